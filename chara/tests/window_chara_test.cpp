// Window characters and their previews: the creators by id with the look
// they give, reuse and deactivation with the window, preview render target
// sizes, and a preview drawn into its window's render target on the
// recording device.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/frame_tick.h"
#include "chara/chara_kinds.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "chara/preview_target_scope.h"
#include "chara/window_preview_view.h"
#include "engine3d/game_model.h"
#include "engine3d/model_draw.h"
#include "engine3d/texture.h"
#include "platform/gfx/d3d_constants.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_previews.h"

namespace {

namespace gfx = platform::gfx;

// Each test starts from the character manager and recording device of CharaTest. The helpers below
// supply what the creators copy from or what a preview needs to be drawn: an own player, a loaded
// model under a window id, and a camera.
class WindowCharaTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        chara_test::SetUpFrontView();
    }
    void TearDown() override {
        // The try-on windows and the preview targets are reached through global accessors and
        // outlive a test, so they are emptied here before the base teardown. Otherwise the next
        // test would start with a leftover target or an open window.
        CTryOnWindow::Instance().Reset();
        CHairTryOnWindow::Instance().Reset();
        for (int i = 0; i < kPreviewTargetCount; ++i) GetPreviewRenderTarget(i).Release();
        CharaTest::TearDown();
    }

    // The own player with a look of its own (A..H) and three worn pictures.
    CMyPlayerChara* MakeOwnPlayer() {
        std::array<uint8_t, 12> c8{};
        std::array<int16_t, 12> c16{};
        // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
        // returns a pointer. The callers that depend on the result assert it themselves.
        EXPECT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
        CMyPlayerChara* me = mng_->GetMyPlayerChara();
        MyPlayerLook& look = me->Look();
        // These numbers are looked for again on the copies: 12 as the face, 34 as the hair style,
        // 5 and 7 as the two hair colours.
        look.a = 1;
        look.c = 1;
        look.d = 12;
        look.e = 34;
        look.f = 5;
        look.g = 56;
        look.h = 7;
        // Form 2 and expression 9 differ from the 0 and 1 that some creators write over them, so a
        // test can tell a kept value from a replaced one.
        me->GetBaseInfo().form = 2;  // look value B
        me->GetBaseInfo().expression = 9;
        const uint32_t worn[3] = {1001, 1002, 1003};
        me->ApplyEquipment(worn, 3, false, true, 0, false);
        return me;
    }

    // Reads the map directly, so it also finds a character that was deactivated.
    // FindWindowCharaById serves as the check for an active one, and comparing the two shows which
    // state a character is in. The result is null for a free id.
    CClientBaseChara* Stored(int32_t id) {
        auto& map = mng_->Map(CCharacterManager::kWindowCharas);
        const auto it = map.find(id);
        return it == map.end() ? nullptr : dynamic_cast<CClientBaseChara*>(it->second.get());
    }

    // A loaded player moved into the window map under id, at the origin.
    CClientBaseChara* LoadedWindowChara(int32_t id) {
        // The player is first entered under 7 among the players, then its owning pointer moves to
        // the window map. The object itself stays where it is, so loaded remains valid. The id
        // must still be free there, since emplace does not replace an existing entry.
        CPlayer* loaded = AddLoadedPlayer(7);
        if (loaded == nullptr) return nullptr;
        auto& players = mng_->Map(CCharacterManager::kPlayers);
        mng_->Map(CCharacterManager::kWindowCharas).emplace(id, std::move(players[7]));
        // The move leaves an empty pointer under 7, which must not stay in the map for later walks
        // over the players.
        players.erase(7);
        loaded->SetObjectId(static_cast<uint32_t>(id));
        loaded->SetPosition(0, 0, 0);
        loaded->Update(0.0f);
        return loaded;
    }

    static void LookAtOrigin(CCamera& camera, uint32_t width, uint32_t height) {
        // The eye stands 600 back on the Z axis at height 82.5, and the identity rotation adds no
        // tilt. Width and height should be those of the target that is drawn into.
        camera.Init();
        camera.SetMode(kCameraModeManual);
        camera.SetEyePosition(0, 82.5f, -600);
        camera.SetOrientation(Quaternion{0, 0, 0, 1});
        camera.SetViewport(static_cast<int32_t>(width), static_cast<int32_t>(height));
    }
};

// One expected result per creator. A row holds the call and the values it must leave on the
// character stored under id, so a new creator is covered by adding a row.
struct CreatorRow {
    const char* name;
    std::function<bool(CCharaMngForCli&)> create;
    int32_t id;
    int form;          // look value B; -1: the own player's (2)
    int expression;    // the byte after D
    bool ownEquipment;  // wears the own player's current pictures
    int32_t showCode;
};

// Walks the creators through one shared set of checks, then tests the values that only the hair
// and face binders take as arguments.
TEST_F(WindowCharaTest, EachCreatorMakesItsCharacterUnderItsIdWithItsLook) {
    CMyPlayerChara* me = MakeOwnPlayer();
    ASSERT_NE(me, nullptr);
    // The differences follow from how each creator copies the own look. Own look, try-on and
    // equipment look force form 0, the parts look forces 1, and the binders keep 2. Only the parts
    // look leaves expression 9 alone. The last two rows wear pictures from the item manager's
    // slots, which are empty here, so picture 0 is expected rather than 1001.
    const std::vector<CreatorRow> rows = {
        {"own look 320006", [](CCharaMngForCli& m) { return m.CreateOwnLookChara(320006); }, 320006, 0, 0, false, 0},
        {"own look 320007", [](CCharaMngForCli& m) { return m.CreateOwnLookChara(320007); }, 320007, 0, 0, false, 0},
        {"try-on", [](CCharaMngForCli& m) { return m.CreateTryOnChara(); }, 310000, 0, 0, true, 0},
        {"hair binder 1", [](CCharaMngForCli& m) { return m.CreateHairBinderChara(1, -1, -1); }, 320001, -1, 0, true, 0},
        {"face binder 3", [](CCharaMngForCli& m) { return m.CreateFaceBinderChara(3, -1); }, 320011, -1, 0, true, 0},
        {"parts look", [](CCharaMngForCli& m) { return m.CreatePartsLookChara(false); }, 320005, 1, 9, false, 4},
        {"equipment look", [](CCharaMngForCli& m) { return m.CreateEquipLookChara(); }, 320004, 0, 0, false, 3},
    };
    for (const CreatorRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.create(*mng_));
        CClientBaseChara* chara = Stored(row.id);
        ASSERT_NE(chara, nullptr);
        // The same pointer from both lookups means that the character is stored and also active.
        EXPECT_EQ(mng_->FindWindowCharaById(row.id), chara) << "active";
        EXPECT_EQ(chara->GetObjectIdSigned(), row.id);
        EXPECT_FLOAT_EQ(chara->GetAlpha(), 1.0f);
        const CharaBaseInfo& info = chara->GetBaseInfo();
        EXPECT_EQ(info.race, 1);
        EXPECT_EQ(info.sex, 1);
        EXPECT_EQ(info.hairColour, 5);
        EXPECT_EQ(info.secondHairColour, 7);
        EXPECT_EQ(info.form, row.form < 0 ? 2 : row.form);
        EXPECT_EQ(info.expression, row.expression);
        EXPECT_EQ(chara->GetCurrentEquipment()[0], row.ownEquipment ? 1001u : 0u);
        EXPECT_EQ(chara->GetShowCode(), row.showCode);
    }
    // The binders' own values: hair E and G from the slot, face D (the own
    // D for a negative entry).
    ASSERT_TRUE(mng_->CreateHairBinderChara(2, 5, 6));
    // Index 2 gives id 320000 + 2. The arguments 5 and 6 replace the own hair styles, while the
    // face is still the own 12.
    EXPECT_EQ(Stored(320002)->GetBaseInfo().hairStyle, 5);
    EXPECT_EQ(Stored(320002)->GetBaseInfo().secondHairStyle, 6);
    EXPECT_EQ(Stored(320002)->GetBaseInfo().face, 12);
    ASSERT_TRUE(mng_->CreateFaceBinderChara(0, -1));
    ASSERT_TRUE(mng_->CreateFaceBinderChara(1, 40));
    EXPECT_EQ(Stored(320008)->GetBaseInfo().face, 12) << "the own face for -1";
    EXPECT_EQ(Stored(320009)->GetBaseInfo().face, 40);
    EXPECT_EQ(Stored(320009)->GetBaseInfo().hairStyle, 34);
    // The loop also meets indexes for which nothing was created, such as hair 0 and face 2.
    for (int32_t i = 0; i < 4; ++i) {
        mng_->ReleaseHairBinderChara(i);
        mng_->ReleaseFaceBinderChara(i);
    }
    EXPECT_EQ(mng_->FindWindowCharaById(320002), nullptr) << "closing deactivates them";
    EXPECT_NE(Stored(320002), nullptr) << "kept for the next opening";
}

// Contrasts the two creators that share id 310000: the try-on copy, which only notes its
// equipment, and the player preview, which also rebuilds the parts and loads the model.
TEST_F(WindowCharaTest, ThePlayerPreviewIsTheOwnPlayerDressedLoadedAndShown) {
    CMyPlayerChara* me = MakeOwnPlayer();
    ASSERT_NE(me, nullptr);
    // Word 5 lies within the words 2 to 10 that the preview copies one by one.
    me->SetStatusWord(5, 0x20);
    // The creator copies the status information first and clears the dead flag after it. In the
    // other order the copy could take over the own player's death.
    me->SetDead(true);  // the copy stands all the same
    CCamera camera;
    LookAtOrigin(camera, 128, 256);
    // Counts the draws of a single preview. Models are committed and the character updated first,
    // and the recorded calls are cleared last, so nothing from the preparation is counted.
    const auto drawsOf = [&](CClientBaseChara* chara) {
        mng_->CommitLoadedModels();
        chara->Update(0.0f);
        device_->ClearCalls();
        mng_->DrawPreviewCharacter(chara, &camera);
        return CallsNamed("DrawIndexedPrimitive").size();
    };

    // The try-on copy alone keeps its parts unloaded: nothing would stand.
    ASSERT_TRUE(mng_->CreateTryOnChara());
    EXPECT_EQ(drawsOf(Stored(310000)), 0u);

    ASSERT_TRUE(mng_->CreatePlayerPreview());
    CClientBaseChara* preview = Stored(310000);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(mng_->FindWindowCharaById(310000), preview) << "active";
    // The own player's id is 9. The creator sets the window id before it copies the base
    // information, so this also proves that the copying does not bring the own id along.
    EXPECT_EQ(preview->GetObjectIdSigned(), 310000) << "never mistaken for the own player";
    EXPECT_EQ(preview->GetShowCode(), 1);
    EXPECT_FLOAT_EQ(preview->GetAlpha(), 1.0f);
    const CharaBaseInfo& info = preview->GetBaseInfo();
    EXPECT_EQ(info.race, 1);
    EXPECT_EQ(info.sex, 1);
    EXPECT_EQ(info.hairColour, 5);
    EXPECT_EQ(info.form, 2) << "the own form as it is";
    EXPECT_EQ(info.expression, 9);
    EXPECT_EQ(preview->GetStatusWord(5), 0x20u) << "the own state words";
    EXPECT_FALSE(preview->IsDead());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(preview->GetCurrentEquipment()[i], 1001u + i);
    EXPECT_GT(drawsOf(preview), 0u) << "its model is loaded and drawn";

    // Closing deactivates it; the next opening reuses and dresses it again.
    mng_->ReleaseTryOnCharas();
    EXPECT_EQ(mng_->FindWindowCharaById(310000), nullptr);
    ASSERT_TRUE(mng_->CreatePlayerPreview());
    // The pointer is unchanged because a stored character is re-initialised in place, not
    // replaced.
    EXPECT_EQ(Stored(310000), preview);
    EXPECT_GT(drawsOf(preview), 0u);
}

// With no own player the copying step is skipped and the reset look remains, with 255 for the
// race. The show code is set outside that step and so is still 1.
TEST_F(WindowCharaTest, ThePlayerPreviewWithoutAnOwnPlayerStaysBlank) {
    ASSERT_TRUE(mng_->CreatePlayerPreview());
    EXPECT_EQ(Stored(310000)->GetBaseInfo().race, 255);
    EXPECT_EQ(Stored(310000)->GetCurrentEquipment()[0], 0u);
    EXPECT_EQ(Stored(310000)->GetShowCode(), 1);
}

TEST_F(WindowCharaTest, BlankLoadingAndSeatCharactersAndRefusedIds) {
    EXPECT_TRUE(mng_->CreateTryOnChara()) << "without an own player the character stays blank";
    EXPECT_EQ(Stored(310000)->GetBaseInfo().race, 255);
    EXPECT_EQ(Stored(310000)->GetCurrentEquipment()[0], 0u);
    ASSERT_TRUE(mng_->CreateLoadingChara());
    const CharaBaseInfo& blank = Stored(320013)->GetBaseInfo();
    EXPECT_EQ(blank.race, 255);
    EXPECT_EQ(blank.sex, 255);
    EXPECT_EQ(blank.face, -1);
    EXPECT_EQ(blank.hairStyle, -1);
    EXPECT_EQ(blank.lateLook, -1);
    ASSERT_TRUE(mng_->CreateTryOnSeat());
    // The window map holds mixed types: this id is created as CFurniture, whereas the other
    // creators make a CPlayer.
    EXPECT_NE(dynamic_cast<CFurniture*>(Stored(310001)), nullptr) << "the seat is furniture";
    // The blank ids are 320012 and 320014 to 320018. The gap at 320013 belongs to the loading
    // character, which has its own creator, and 320019 is just past the end.
    for (int32_t id : {320012, 320014, 320015, 320016, 320017, 320018}) EXPECT_TRUE(mng_->CreateBlankChara(id)) << id;
    for (int32_t id : {320013, 320019, 310000, 1}) EXPECT_FALSE(mng_->CreateBlankChara(id)) << id;
    EXPECT_FALSE(mng_->CreateOwnLookChara(320005));
    // Binder indexes run from 0 to 3, so 4 and -1 are the nearest values outside. They are refused
    // before any character is made.
    EXPECT_FALSE(mng_->CreateHairBinderChara(4, -1, -1));
    EXPECT_FALSE(mng_->CreateFaceBinderChara(-1, -1));
    EXPECT_FALSE(mng_->CreateMappedPreviewChara(10)) << "no such preview slot";
    ASSERT_TRUE(mng_->CreateMappedPreviewChara(1));
    EXPECT_NE(mng_->FindWindowCharaById(320024), nullptr) << "slot 1's mannequin character";
    mng_->ReleaseMappedPreviewChara(1);
    EXPECT_EQ(mng_->FindWindowCharaById(320024), nullptr);
}

TEST_F(WindowCharaTest, OpeningTwiceReusesTheCharacterAndClosingTheTryOnDeactivatesThePair) {
    MakeOwnPlayer();
    // The hair try-on is a real window: it opens on a desktop.
    vanta::CCtrlDesktop desktop;
    // The desktop is a local object, so the global pointer to it must be cleared again before this
    // test returns.
    vanta::CCtrlDesktop::SetInstance(&desktop);
    ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768}, nullptr, 0),
              1);
    CHairTryOnWindow& hair = CHairTryOnWindow::Instance();
    hair.Open(3, 5000, -1);
    CClientBaseChara* outfit = Stored(310000);
    CClientBaseChara* seat = Stored(310001);
    ASSERT_NE(outfit, nullptr);
    ASSERT_NE(seat, nullptr);
    // The queued hit and the changed race are marks: closing must flush the first from the outfit
    // and reset the second on the seat. Only the seat is re-initialised on closing; the outfit is
    // reset at the next opening.
    outfit->QueuePendingHit(PendingHit{});
    seat->GetBaseInfo().race = 3;
    hair.Close();
    EXPECT_EQ(mng_->FindWindowCharaById(310000), nullptr);
    EXPECT_EQ(mng_->FindWindowCharaById(310001), nullptr);
    EXPECT_TRUE(outfit->HasNoPendingHit()) << "pending results flushed";
    EXPECT_EQ(seat->GetBaseInfo().race, 255) << "the seat re-initialised";
    hair.Open(3, 5000, -1);
    EXPECT_EQ(Stored(310000), outfit) << "the stored character is reused";
    EXPECT_EQ(mng_->FindWindowCharaById(310000), outfit);
    hair.Close();
    desktop.Destroy();
    vanta::CCtrlDesktop::SetInstance(nullptr);
}

// The side starts at 1 and doubles while it is below the extent. 300 passes 256 and stops at 512,
// whereas 256 is reached exactly and kept. The comparison is signed, so 0 and -5 stop at once with
// 1.
TEST(WindowCharaSizes, PreviewTargetsArePowersOfTwoNotBelowTheRectangle) {
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(300), 512u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(200), 256u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(256), 256u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(1), 1u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(0), 1u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(-5), 1u);
}

// Half of the spare space goes on either side: (512 - 300) / 2 = 106 and (256 - 200) / 2 = 28.
// Adding the slot's 300 and 200 gives right 406 and bottom 228, so nothing is scaled.
TEST(WindowCharaSizes, ASlotShowsTheCentreOfItsTextureAtOneToOne) {
    const platform::Rect source = CentredPreviewSource(512, 256, 300, 200);
    EXPECT_EQ(source.left, 106);
    EXPECT_EQ(source.top, 28);
    EXPECT_EQ(source.right, 406);
    EXPECT_EQ(source.bottom, 228);
}

TEST_F(WindowCharaTest, APreviewIsDrawnOpaqueIntoItsWindowsTargetUnderThePreviewLight) {
    CClientBaseChara* equip = LoadedWindowChara(320015);
    ASSERT_NE(equip, nullptr);
    equip->SetAlpha(0.5f);  // drawn opaque all the same
    WindowPreviewView& view = EquipWindowPreviewView(0);
    LookAtOrigin(view.camera, 128, 256);
    ASSERT_TRUE(view.Target().Create(device_.get(), 128, 256, gfx::D3DFMT_A8R8G8B8, gfx::D3DFMT_D24S8));
    std::shared_ptr<gfx::Surface> before;
    // The target bound before the previews is remembered, to be compared with the one bound after
    // them.
    device_->GetRenderTarget(&before);
    RegisterStatusPreviews();
    device_->ClearCalls();
    mng_->DrawWindowPreviews();

    const auto draws = CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u) << "only the equipment preview has a target and a character (figure and badge)";
    std::shared_ptr<gfx::Surface> after;
    device_->GetRenderTarget(&after);
    EXPECT_EQ(after, before) << "the frame's target comes back";
    const auto bindings = CallsNamed("SetRenderTarget");
    ASSERT_EQ(bindings.size(), 2u) << "bound and put back";
    EXPECT_EQ(draws[0].target, bindings[0].args[0]) << "drawn into the window's target";
    EXPECT_NE(draws[0].target, bindings[1].args[0]);
    // Device order: stages 2 and 3 off, the preview light, the draw, the map light.
    const auto& calls = device_->Calls();
    // Index 0 doubles as "not found yet" for the first light. The other three keep the last match,
    // so draw is the later of the two draws and the closing light must come after both.
    size_t draw = 0, firstLight = 0, lastLight = 0, stage3Off = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "DrawIndexedPrimitive") draw = i;
        if (calls[i].name == "SetLight" && firstLight == 0) firstLight = i;
        if (calls[i].name == "SetLight") lastLight = i;
        if (calls[i].name == "SetTextureStageState" && calls[i].args[0] == 3 &&
            calls[i].args[1] == gfx::D3DTSS_COLOROP && calls[i].args[2] == gfx::D3DTOP_DISABLE)
            stage3Off = i;
    }
    EXPECT_LT(firstLight, draw);
    EXPECT_GT(lastLight, draw) << "the map light is put back";
    EXPECT_LT(stage3Off, draw);
    // Previews are drawn straight away and must leave the world's own lists untouched. With its
    // alpha of 0.5 this character would be a candidate for the translucent list.
    EXPECT_EQ(mng_->VisibleCount(), 0);
    EXPECT_EQ(CharaTranslucentDrawList().Count(), 0u) << "never the translucent list";

    // Without its target the preview is skipped.
    view.Target().Release();
    device_->ClearCalls();
    mng_->DrawWindowPreviews();
    EXPECT_TRUE(CallsNamed("DrawIndexedPrimitive").empty());
}

TEST_F(WindowCharaTest, TheSeatsShadowIsCentredOnTheOutfitCharacter) {
    CClientBaseChara* outfit = LoadedWindowChara(310000);
    ASSERT_NE(outfit, nullptr);
    // Outfit and seat stand far apart, at X 40 and -300, so a shadow centred on the wrong one
    // gives a clearly different matrix.
    outfit->SetPosition(40, 0, 25);
    ASSERT_TRUE(mng_->CreateTryOnSeat());
    Stored(310001)->SetPosition(-300, 0, 0);
    dxTexture shadow;
    // Direct3D 9 allows render target textures only in the default pool.
    ASSERT_TRUE(shadow.Create({256, 256, gfx::D3DFMT_A8R8G8B8, gfx::D3DUSAGE_RENDERTARGET, gfx::D3DPOOL_DEFAULT}));
    // The shared pointer refers to a local texture and is therefore set back to null right after
    // the render.
    CShadowedModel::SetShadowTexture(&shadow);
    CHairTryOnWindow& window = CHairTryOnWindow::Instance();  // no try-on window open: the hair try-on's
    window.SetSelector(1);
    LookAtOrigin(window.GetCamera(), 128, 128);
    device_->ClearCalls();
    mng_->RenderWindowPreviewShadow(TryOnPreviewEntry());
    CShadowedModel::SetShadowTexture(nullptr);

    // The expected matrix comes from a copy of the same camera, set up around the outfit's
    // position. All 16 elements are then compared.
    CCamera expected = window.GetCamera();
    expected.SetupShadowCamera(Vector3{40, 0, 25}, nullptr);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(window.GetCamera().shadowView.m[r][c], expected.shadowView.m[r][c]);
    const auto clears = CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    // The clear colour is white with zero alpha. The recorded argument is narrowed to 32 bits
    // before the comparison.
    EXPECT_EQ(static_cast<uint32_t>(clears[0].args[2]), 0x00FFFFFFu) << "the shadow texture, colour only";
    EXPECT_EQ(clears[0].args[1], static_cast<uint64_t>(gfx::D3DCLEAR_TARGET));
}

// Follows the preview slots from their initial values through a clear to a release and rebuild of
// their targets. Slot 0 has its own colour and floor; slots 1 to 9 share theirs.
TEST_F(WindowCharaTest, SlotsAreBuiltWithTheirColoursAndClearedToThem) {
    ASSERT_NE(mng_->GetPreviewSlot(0), nullptr);
    EXPECT_EQ(mng_->GetPreviewSlot(0)->clearColour, 0xFFEADB90u);
    EXPECT_EQ(mng_->GetPreviewSlot(0)->floor, 0);
    EXPECT_EQ(mng_->GetPreviewSlot(0)->objectId, 320020);
    for (int32_t slot = 1; slot < CCharaMngForCli::kPreviewSlots; ++slot) {
        EXPECT_EQ(mng_->GetPreviewSlot(slot)->clearColour, 0xFF101010u) << slot;
        EXPECT_EQ(mng_->GetPreviewSlot(slot)->floor, 1) << slot;
        // Each slot has a group of its own, from 21 for slot 1 to 29 for slot 9.
        EXPECT_EQ(mng_->GetPreviewSlot(slot)->effectGroup, 20 + slot) << slot;
    }
    EXPECT_EQ(mng_->GetPreviewSlot(9)->objectId, 320032);
    EXPECT_EQ(mng_->GetPreviewSlot(10), nullptr);
    // Only the target is added to a copy of the slot, so the colour and id under test stay as they
    // were built.
    CCharaMngForCli::PreviewSlot zero = *mng_->GetPreviewSlot(0);
    zero.target = std::make_shared<dxRenderTarget>();
    ASSERT_TRUE(zero.target->Create(device_.get(), 64, 64, gfx::D3DFMT_A8R8G8B8, gfx::D3DFMT_D24S8));
    mng_->SetPreviewSlot(0, zero);
    device_->ClearCalls();
    mng_->ClearPreviewSlots();
    const auto clears = CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u) << "only slot 0 has a target";
    EXPECT_EQ(static_cast<uint32_t>(clears[0].args[2]), 0xFFEADB90u);
    // Releasing frees the device resource but keeps the target object with its 64 by 64 size. The
    // rebuild depends on that, as it is given no size.
    mng_->ReleasePreviewSlotTargets();
    EXPECT_FALSE(mng_->GetPreviewSlot(0)->target->IsCreated());
    EXPECT_EQ(mng_->GetPreviewSlot(0)->target->Width(), 64u) << "its size kept for the restore";
    mng_->RecreatePreviewTargets();
    EXPECT_TRUE(mng_->GetPreviewSlot(0)->target->IsCreated()) << "made again after the reset";
    EXPECT_EQ(mng_->GetPreviewSlot(0)->target->Height(), 64u);
}

}  // namespace
