// The characters' shadows in the field's frame, on the recording device: the
// terrain pass renders the shadow texture (bound, cleared, the casters drawn,
// the frame's target back) before the ground and the character pass, the
// preview slots' shadows follow the ground, and the effect pass draws the
// preview slots' effects into their targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "chara/chara_context_cache.h"
#include "chara/chara_pass_hooks.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_tasks.h"
#include "effect/vyr_effect.h"
#include "engine3d/math3d.h"
#include "engine3d/model_draw.h"
#include "engine3d/render_target.h"
#include "engine3d/shader_outline.h"
#include "engine3d/shadow_texture.h"
#include "engine3d/texture.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "field/map_render.h"
#include "platform/gfx/d3d_constants.h"
#include "ui/toolkit/tex_font.h"

namespace {

namespace gfx = platform::gfx;

// A null surface, or one that is not a HeadlessSurface, gives 0. SetUp therefore insists that the
// ids differ from 0 before a test compares recorded calls with them.
uint32_t SurfaceId(const std::shared_ptr<gfx::Surface>& surface) {
    const auto headless = std::dynamic_pointer_cast<gfx::HeadlessSurface>(surface);
    return headless != nullptr ? headless->Id() : 0;
}

// Keeps the surface ids of the shadow texture, the frame and the preview slot, so that a test can
// tell from a recorded call's target where it drew. A fatal assertion in SetUp keeps the test body
// from running with an id missing.
class ShadowFrameTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        LockManager::Create();
        chara_test::SetUpFrontView();
        CFieldMap::Instance().Create();  // the ground with its shadow texture
        dxTexture* shadow = GetModelShadowTexture();
        ASSERT_NE(shadow, nullptr);
        ASSERT_NE(shadow->GetTexture(), nullptr);
        std::shared_ptr<gfx::Surface> level0;
        ASSERT_EQ(shadow->GetTexture()->GetSurfaceLevel(0, &level0), gfx::D3D_OK);
        shadowId_ = SurfaceId(level0);
        std::shared_ptr<gfx::Surface> frame;
        // Whatever target is bound at this point counts as the frame's, so it has to be read
        // before any pass binds another.
        device_->GetRenderTarget(&frame);
        frameId_ = SurfaceId(frame);
        ASSERT_NE(shadowId_, 0u);
        ASSERT_NE(frameId_, 0u);
    }
    void TearDown() override {
        // The outline test ends with the outline switched off, and the switch outlives the
        // fixture, so it is put back on here for the tests that follow.
        SetVertexShaderOutline(tools::kBlendToonShaderId, true);
        if (CGroundModelForCli* ground = CFieldMap::Instance().GetGroundModel()) ground->ReleaseTargets();
        CFieldMap::Instance().Unload();
        vanta::DestroyFontSlots();
        CharaTest::TearDown();
        LockManager::Destroy();
    }

    // A caster in front of the camera beside the own player (who has no
    // model, so casts nothing, and centres the shadow camera).
    CPlayer* AddCasterAndOwnPlayer() {
        CPlayer* other = AddLoadedPlayer(1);
        if (other == nullptr) return nullptr;
        other->SetPosition(100, 0, 0);
        other->Update(0.0f);
        std::array<uint8_t, 12> c8{};
        std::array<int16_t, 12> c16{};
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and do
        // not compile in a function that returns a pointer. The callers assert the result instead,
        // which covers a caster that failed to load.
        EXPECT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
        mng_->GetMyPlayerChara()->SetPosition(0, 0, 0);
        return other;
    }

    // A window character in preview slot 1 with its target and camera.
    void AddPreviewSlot() {
        CPlayer* loaded = AddLoadedPlayer(7);
        ASSERT_NE(loaded, nullptr);
        auto& players = mng_->Map(CCharacterManager::kPlayers);
        // Moving the character out leaves key 7 behind with a moved-from entry. The next line
        // erases it, so the character is listed only as a window character.
        mng_->Map(CCharacterManager::kWindowCharas).emplace(320024, std::move(players[7]));
        players.erase(7);
        CCharacter* mannequin = mng_->FindWindowCharaById(320024);
        ASSERT_NE(mannequin, nullptr);
        mannequin->SetObjectId(320024);
        std::shared_ptr<gfx::Device> device = device_;
        slotTarget_ = std::make_shared<dxRenderTarget>();
        ASSERT_TRUE(slotTarget_->Create(device.get(), 128, 256, gfx::D3DFMT_A8R8G8B8, gfx::D3DFMT_D24S8));
        chara_test::SetUpPreviewCamera(slotCamera_);
        CCharaMngForCli::PreviewSlot slot;
        slot.camera = &slotCamera_;
        slot.target = slotTarget_;
        slot.objectId = 320024;
        mng_->SetPreviewSlot(1, slot);
        std::shared_ptr<gfx::Surface> surface;
        ASSERT_EQ(slotTarget_->GetTexture()->GetSurfaceLevel(0, &surface), gfx::D3D_OK);
        slotId_ = SurfaceId(surface);
    }

    // Index of the first call at or after from that matches, or the call count.
    template <typename Pred>
    size_t Find(Pred pred, size_t from = 0) const {
        // Returning the call count for "no match" lets tests chain searches: the result of one is
        // the start of the next, which proves the order of the calls. A search that starts at the
        // count finds nothing and returns the count again, so a missing step also fails the steps
        // after it.
        const auto& calls = device_->Calls();
        for (size_t i = from; i < calls.size(); ++i)
            if (pred(calls[i])) return i;
        return calls.size();
    }

    uint32_t shadowId_ = 0;
    uint32_t frameId_ = 0;
    uint32_t slotId_ = 0;
    std::shared_ptr<dxRenderTarget> slotTarget_;
    CCamera slotCamera_;
};

TEST_F(ShadowFrameTest, TheTerrainPassRendersTheShadowTextureAndHandsTheFrameTargetBackBeforeTheCharacterPass) {
    ASSERT_NE(AddCasterAndOwnPlayer(), nullptr);
    mng_->SetShadowType(1);
    device_->ClearCalls();
    DrawMapTerrain();               // pass 2
    mng_->DrawCharacters(nullptr, nullptr);  // pass 4

    const auto& calls = device_->Calls();
    const size_t cleared = Find([&](const gfx::RecordedCall& c) { return c.name == "Clear" && c.target == shadowId_; });
    ASSERT_LT(cleared, calls.size()) << "the shadow texture is bound and cleared";
    EXPECT_EQ(static_cast<uint32_t>(calls[cleared].args[2]), 0x00FFFFFFu);
    size_t blobs = 0;
    // The conditional binds looser than &&, so both comparisons together decide between 1 and 0.
    // The own player has no model, hence one blob for two characters.
    for (const auto& c : calls) blobs += c.name == "DrawPrimitiveUP" && c.target == shadowId_ ? 1 : 0;
    EXPECT_EQ(blobs, 1u) << "one blob for the one caster";
    const size_t back = Find(
        [&](const gfx::RecordedCall& c) { return c.name == "SetRenderTarget" && c.args[0] == frameId_; }, cleared);
    ASSERT_LT(back, calls.size()) << "the frame's target comes back";
    const size_t figure = Find(
        [&](const gfx::RecordedCall& c) { return c.name == "DrawIndexedPrimitive" && c.target == frameId_; }, back);
    EXPECT_LT(figure, calls.size()) << "the character pass draws into the frame after the shadow pass";
    for (size_t i = back; i < calls.size(); ++i)
        EXPECT_NE(calls[i].target, shadowId_) << calls[i].name << " after the shadow texture was left";

    // Without a light the shadow camera looks down from over the own
    // player, a unit aside: its view keeps a full right axis.
    const Matrix4& view = mng_->ShadowView();
    // The first column of the view matrix is the right axis, a cross product of the up vector and
    // the view direction. Looking straight down along the up vector would make that product
    // vanish, so a squared length of 1 shows that the eye is off the vertical.
    const float right = view.m[0][0] * view.m[0][0] + view.m[1][0] * view.m[1][0] + view.m[2][0] * view.m[2][0];
    EXPECT_NEAR(right, 1.0f, 1e-3f);
    // The eye is the one the camera places for the ground it shows, not a
    // fixed height: the shadow texture covers what the player sees.
    const Vector3 focus = mng_->GetMyPlayerChara()->GetPosition();
    Vector3 eye = focus;
    // LiftShadowFocus moves the point it is given, so the eye starts as a copy of the focus. The
    // height check that follows keeps the matrices from being compared for an eye that never left
    // the focus.
    GetMainCamera().LiftShadowFocus(&eye);
    ASSERT_GT(eye.y, focus.y) << "the field camera places a shadow eye";
    const Matrix4 expected = LookAtMatrixLH(eye, focus, Vector3{0, 1, 0});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(view.m[r][c], expected.m[r][c], 1e-3f) << r << "," << c;
}

TEST_F(ShadowFrameTest, WithoutAShadowTextureTheTerrainPassLeavesTheCharactersAlone) {
    ASSERT_NE(AddCasterAndOwnPlayer(), nullptr);
    mng_->SetShadowType(1);
    CFieldMap::Instance().GetGroundModel()->ReleaseTargets();
    device_->ClearCalls();
    DrawMapTerrain();
    // Find returning the call count means that no blob was drawn into any target, not only into
    // the shadow texture.
    EXPECT_EQ(Find([](const gfx::RecordedCall& c) { return c.name == "DrawPrimitiveUP"; }), device_->Calls().size());
    EXPECT_EQ(TerrainShadowTarget(), nullptr);
    EXPECT_FALSE(mng_->RenderShadowMap(TerrainShadowTarget(), nullptr));
}

TEST_F(ShadowFrameTest, ThePreviewSlotsShadowsFollowTheFieldsAndTheEffectPassDrawsIntoTheSlots) {
    ASSERT_NE(AddCasterAndOwnPlayer(), nullptr);
    AddPreviewSlot();
    mng_->SetShadowType(1);
    device_->ClearCalls();
    DrawMapTerrain();
    const auto& calls = device_->Calls();
    // The field's clear is not asserted by itself. If it is missing, the search for the slot's
    // target starts at the call count, finds nothing, and the assertion on slot fails.
    const size_t field = Find([&](const gfx::RecordedCall& c) { return c.name == "Clear" && c.target == shadowId_; });
    const size_t slot = Find(
        [&](const gfx::RecordedCall& c) { return c.name == "SetRenderTarget" && c.args[0] == slotId_; }, field);
    ASSERT_LT(slot, calls.size()) << "the slot's target is made current after the field's shadow";
    const size_t preview = Find([&](const gfx::RecordedCall& c) { return c.name == "Clear" && c.target == shadowId_; },
                                slot);
    ASSERT_LT(preview, calls.size()) << "the slot's shadow overwrites the texture";
    EXPECT_LT(Find([&](const gfx::RecordedCall& c) { return c.name == "DrawPrimitiveUP" && c.target == shadowId_; },
                   preview),
              calls.size())
        << "the slot character's blob";
    std::shared_ptr<gfx::Surface> current;
    device_->GetRenderTarget(&current);
    EXPECT_EQ(SurfaceId(current), frameId_);

    CVyrEffectManager effects;
    ASSERT_TRUE(effects.Initialize(0));
    CEffectManager::SetGlobal(&effects);
    // The terrain pass above has already bound the slot's target, so the recording is emptied;
    // otherwise that earlier bind would satisfy the search below.
    device_->ClearCalls();
    DrawEffectPass(6);
    // The manager is a local, so the global pointer is cleared before the manager is finalized and
    // leaves scope.
    CEffectManager::SetGlobal(nullptr);
    effects.Finalize();
    const size_t inSlot =
        Find([&](const gfx::RecordedCall& c) { return c.name == "SetRenderTarget" && c.args[0] == slotId_; });
    EXPECT_LT(inSlot, device_->Calls().size()) << "the slot's effects are drawn into its target";
    device_->GetRenderTarget(&current);
    EXPECT_EQ(SurfaceId(current), frameId_);
}

// The outline switch reaches the passes after the first of a toon context:
// off, a two-pass toon context draws once per part.
TEST_F(ShadowFrameTest, TheOutlineSwitchLeavesOutTheLaterPassesOfTheToonContexts) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    const std::string text = tools::SampleBlendToonContext() + "[Pass1]\r\nEnable = 1\r\nVSEnable = 1\r\nVertexShader = 1001\r\n";
    dxHContextCache context = wrapper->contextCache.LoadFromMemory("OUTLINED_TOON.CT", text.data(), text.size());
    ASSERT_NE(context.Get(), nullptr);
    ASSERT_TRUE(context.Get()->passes[1].enabled);
    CharaContextCache().emplace("OUTLINED_TOON.CT", context);
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    // Every filled LOD of every part gets the two-pass context. A part left with a single-pass
    // context would draw equally often either way, and the exact factor of two at the end would
    // not hold.
    for (auto& part : player->GetModel()->parts)
        for (auto& lod : part->lod)
            if (lod) lod->material.context = context;
    // Each run queues the player, flushes, and then unhooks the callback and empties the list, so
    // the second count does not include the first run's entries.
    const auto drawsWithOutline = [&](bool on) {
        ApplyToonOutline(on);
        device_->ClearCalls();
        player->AddToDrawList(CharaModelDrawList(), GetMainCamera().GetViewRecord().position);
        CharaModelDrawList().queue.callback = OpaqueCharaStateHook;
        CharaModelDrawList().Flush(nullptr);
        CharaModelDrawList().queue.callback = nullptr;
        CharaModelDrawList().Clear();
        size_t draws = 0;
        for (const auto& c : device_->Calls()) draws += c.name == "DrawIndexedPrimitive" ? 1 : 0;
        return draws;
    };
    const size_t withOutline = drawsWithOutline(true);
    const size_t without = drawsWithOutline(false);
    // Without this check a player that draws nothing would pass, as 0 equals 2 * 0. With three
    // draws for the parts, say, the counts would be 3 and 6.
    EXPECT_GT(without, 0u);
    EXPECT_EQ(withOutline, 2 * without);
}

}  // namespace
