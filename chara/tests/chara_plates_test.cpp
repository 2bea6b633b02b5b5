// The name plates' marks on the recording device: the mark each flag or
// relation brings, the posting shot's privacy options, the ring emblems
// drawn from their cache, and the furniture's expansion names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "app/client_entry.h"
#include "services/settings/client_settings.h"
#include "app/desktop/desktop.h"
#include "chara/chara_kinds.h"
#include "chara/chara_model_world.h"
#include "engine3d/game_model.h"
#include "chara/my_player.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "core/fs/base_directory.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/draw_list.h"
#include "engine3d/render_context.h"
#include "field/castle_lists.h"
#include "game/member_lists.h"
#include "game/member_manager.h"
#include "media/sns_manager.h"
#include "platform/os/process.h"
#include "tools/realm/emblem_image.h"
#include "tools/texture_samples.h"

namespace {

namespace fs = std::filesystem;
using Kind = CCharaMngForCli::OverheadKind;

// The ring whose emblem files the tests write. A file is named by ring and version, so 31_7.png is
// version 7 of this ring.
constexpr int32_t kRing = 31;

// The tests draw plates for two players, the own one with id 9 and another with id 1, and read
// back what the manager recorded. Settings, modes, block list, texts and emblem requests are
// global, so SetUp brings them to a known state and TearDown puts them back.
class PlateMarkTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        chara_test::SetUpFrontView();
        // The whole block is copied before its first change, so a test may alter any setting and
        // TearDown still restores it.
        saved_ = GetClientSettings().block;
        SettingsBlock& s = GetClientSettings().block;
        s.NameType = 0;
        s.GrpName = 0;
        s.Emblem = 0;
        // The sprites have a size but no texture. Their width of 12 enters the layout of the
        // marks, which the emblem test below measures.
        for (int32_t sprite = 7; sprite < CCharaMngForCli::kOverheadSprites; ++sprite)
            mng_->SetOverheadSprite(sprite, ImageRecord{nullptr, {}, 12, 12});
        // The process id keeps test programs running at the same time out of each other's folder,
        // and the removal clears what an earlier run with the same id may have left.
        root_ = fs::temp_directory_path() / ("vyr_plates_" + std::to_string(platform::GetProcessId()));
        fs::remove_all(root_);
        fs::create_directories(Folder());
        SetBaseDirectory(root_.string().c_str());
        // The requests wait in a singleton. The cache test expects exactly one of them, so none
        // may be left from before.
        CRingMng::GetInstance().ClearEmblemRequests();
        std::array<uint8_t, 12> c8{};
        std::array<int16_t, 12> c16{};
        ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
        me_ = mng_->GetMyPlayerChara();
        me_->SetPosition(0, 0, 0);
        me_->StartFade(0, 0.7f);
        other_ = AddLoadedPlayer(1);
        ASSERT_NE(other_, nullptr);
        // The block list and the ring's member list are filled with this same name further down,
        // so the spelling has to agree.
        other_->SetName(u"Birch");
    }
    void TearDown() override {
        GetClientSettings().block = saved_;
        SetPostingCapture(false);
        CharaModes().knightWarMode = false;
        BlockList::GetInstance().Clear();
        // The table is emptied before the switches are applied, since applying is what carries the
        // texts into the switches. The other way round the guest switch of a finished test would
        // stay on.
        GetTextTable().Clear();
        ApplyLocalSystemSwitches();
        CRingMng::GetInstance().ClearEmblemRequests();
        CastleExpansionList::Instance().Clear();
        vanta::DestroyFontSlots();
        CharaTest::TearDown();
        fs::remove_all(root_);
    }
    fs::path Folder() const { return root_ / "data" / "sprite" / "emblem" / "save"; }
    // Writes a real PNG of 24 by 24 pixels in one colour, because the loader decodes the file. The
    // stream is a temporary that closes at the end of the statement, so the file is complete when
    // the function returns.
    void PutEmblem(const std::string& name) {
        const std::vector<uint8_t> png = tools::EncodePng(24, 24, std::vector<uint32_t>(24 * 24, 0xFF2040C0u));
        std::ofstream(Folder() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // The marks of the character drawn from entry `from` of the drawn list on.
    std::vector<int32_t> MarksOf(const CClientBaseChara& chara, size_t from = 0) const {
        std::vector<int32_t> out;
        const auto& drawn = mng_->GetDrawnOverheads();
        for (size_t i = from; i < drawn.size(); ++i)
            if (drawn[i].kind == Kind::kPlateMark && drawn[i].id == chara.GetObjectIdSigned()) out.push_back(drawn[i].fill);
        return out;
    }
    // Draws the plate and answers its marks.
    std::vector<int32_t> PlateMarks(CPlayer& player) {
        // The list of drawn items grows with every plate drawn this way. Its size before the draw
        // is the point from which the new marks are read, which keeps those of earlier plates out.
        const size_t from = mng_->GetDrawnOverheads().size();
        mng_->DrawNamePlate(&player, 0xFFFFFFFFu);
        return MarksOf(player, from);
    }
    // Returns every item of the kind still on the list, including those of earlier draws, so the
    // tests compare the number before and after a step.
    std::vector<CCharaMngForCli::DrawnOverhead> Of(Kind kind) const {
        std::vector<CCharaMngForCli::DrawnOverhead> out;
        for (const auto& e : mng_->GetDrawnOverheads())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // A loaded text changes nothing until the switches are applied, so the two steps belong
    // together.
    void LoadTexts(const std::string& texts) {
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        ApplyLocalSystemSwitches();
    }

    SettingsBlock saved_{};
    fs::path root_;
    CMyPlayerChara* me_ = nullptr;
    CPlayer* other_ = nullptr;
};

TEST_F(PlateMarkTest, EachFlagBringsItsMark) {
    // Without this switch a guest flag brings no mark, and the two guest rows would come out empty
    // or one short.
    LoadTexts("GAME_GUESTID_ENABLE,\"1\"\r\n");
    struct Case {
        const char* what;
        bool self;
        std::function<void(CPlayer&)> set;
        std::vector<int32_t> marks;
    };
    // The knight war group is a bit mask and the order is the index of its bit: 0x1 is order 0
    // with mark 8, and 0x4 is order 2 with mark 10, or 14 during the knight war. The camp value is
    // one more than the camp, so 1 is camp 0 with mark 17 and 0 means no camp. Marks are listed in
    // drawing order.
    const Case cases[] = {
        {"nothing", false, [](CPlayer&) {}, {}},
        {"knight order 2", false, [](CPlayer& p) { p.GetBaseInfo().knightWarGroup = 0x4; }, {10}},
        {"knight order 2 in the knight war", false,
         [](CPlayer& p) {
             p.GetBaseInfo().knightWarGroup = 0x4;
             CharaModes().knightWarMode = true;
         },
         {14}},
        {"camp 0", false, [](CPlayer& p) { p.GetBattleInfo().campValue = 1; }, {17}},
        {"camp 1", false, [](CPlayer& p) { p.GetBattleInfo().campValue = 2; }, {18}},
        {"a knight order before the camp", false,
         [](CPlayer& p) {
             p.GetBaseInfo().knightWarGroup = 0x1;
             p.GetBattleInfo().campValue = 1;
         },
         {8}},
        {"battle mode", false, [](CPlayer& p) { p.GetBattleInfo().battleStance = 1; }, {31}},
        {"battle state", false, [](CPlayer& p) { p.SetStatusBit(6, 0x100, true); }, {32}},
        {"battle mode wins over the state", false,
         [](CPlayer& p) {
             p.GetBattleInfo().battleStance = 1;
             p.SetStatusBit(6, 0x100, true);
         },
         {31}},
        {"guest", false, [](CPlayer& p) { p.GetBattleInfo().guestFlag = 1; }, {16}},
        {"blocked name", false, [](CPlayer&) { BlockList::GetInstance().Add(u"Birch"); }, {33}},
        {"level sync", true, [this](CPlayer&) { mng_->SetLevelSync(4, 0); }, {43}},
        {"guest, blocked and rank in a row", false,
         [](CPlayer& p) {
             p.GetBattleInfo().guestFlag = 1;
             BlockList::GetInstance().Add(u"Birch");
             p.SetPlateRankValue(1);
         },
         {16, 33, 39}},
    };
    // The rows share the two players and the global modes. Whatever a row sets has to be undone at
    // the end of the loop, so a row that sets something new needs its own line there. The level
    // sync belongs to the manager and shows on the own plate, which is why that row draws the own
    // player.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlayer& target = c.self ? static_cast<CPlayer&>(*me_) : *other_;
        c.set(target);
        EXPECT_EQ(PlateMarks(target), c.marks);
        // Back to plain for the next case.
        target.GetBaseInfo().knightWarGroup = 0;
        target.GetBattleInfo() = CharaBattleInfo{};
        target.SetStatusBit(6, 0x100, false);
        target.SetPlateRankValue(0);
        CharaModes().knightWarMode = false;
        BlockList::GetInstance().Clear();
        mng_->SetLevelSync(0, 0);
    }
}

TEST_F(PlateMarkTest, TheOwnGuestMarkIsThePlatesTooltipRegionUntilTheInterfaceHides) {
    LoadTexts("GAME_GUESTID_ENABLE,\"1\"\r\n");
    me_->GetBattleInfo().guestFlag = 1;
    ASSERT_EQ(PlateMarks(*me_), std::vector<int32_t>{16});
    // The mark is the last item drawn for the plate, so the end of the list is the guest mark
    // itself. The tooltip region must match its four edges exactly.
    const auto mark = mng_->GetDrawnOverheads().back();
    const platform::Rect& tip = mng_->GetPlateTipRect();
    EXPECT_EQ((std::array<int32_t, 4>{tip.left, tip.top, tip.right, tip.bottom}),
              (std::array<int32_t, 4>{mark.left, mark.top, mark.right, mark.bottom}));
    // The region is a single one for the whole manager. If the other player's mark were written to
    // it as well, the tooltip would jump to whichever guest was drawn last.
    other_->GetBattleInfo().guestFlag = 1;
    PlateMarks(*other_);
    EXPECT_EQ(mng_->GetPlateTipRect().left, mark.left) << "another player's guest mark leaves it";

    // The screenshot mode is global and is held for just this one pass. The full pass, unlike a
    // single plate, empties both lists, and it moves the tooltip region to an empty place so that
    // no tooltip stays over a mark that is gone.
    ScreenshotMode = 1;
    mng_->DrawOverheadDisplays();
    ScreenshotMode = 0;
    EXPECT_TRUE(mng_->GetDrawnPlates().empty());
    EXPECT_TRUE(mng_->GetDrawnOverheads().empty());
    const platform::Rect& off = mng_->GetPlateTipRect();
    EXPECT_EQ((std::array<int32_t, 4>{off.left, off.top, off.right, off.bottom}), (std::array<int32_t, 4>{-1, -1, 0, 0}));

    // The own guest flag is still set, so the missing mark comes from the switch alone.
    LoadTexts("GAME_GUESTID_ENABLE,\"0\"\r\n");
    EXPECT_TRUE(PlateMarks(*me_).empty()) << "no guest accounts in this edition";
}

TEST_F(PlateMarkTest, ThePostingShotDrawsOnlyWhatItsOptionsLetIn) {
    SettingsBlock& s = GetClientSettings().block;
    // One mark for each player: the open stall gives the other player mark 7, and the level sync
    // gives the own player mark 43. Both are checked outside the posting shot first, so their
    // absence in the shot means something.
    other_->SetStallOpen(1);
    mng_->SetLevelSync(4, 0);
    // A plate is recorded even when its name is held back, with the flag telling which. The last
    // entry is therefore the plate just drawn, and not an earlier one with a name.
    const auto named = [this](CPlayer& p) {
        mng_->DrawNamePlate(&p, 0xFFFFFFFFu);
        return mng_->GetDrawnPlates().back().named;
    };
    EXPECT_TRUE(named(*me_));
    EXPECT_TRUE(named(*other_));
    EXPECT_EQ(PlateMarks(*other_), std::vector<int32_t>{7});
    EXPECT_EQ(PlateMarks(*me_), std::vector<int32_t>{43});

    SetPostingCapture(true);
    EXPECT_FALSE(named(*me_)) << "the own name needs SNSHideMy";
    EXPECT_FALSE(named(*other_)) << "others' names need their word";
    EXPECT_TRUE(PlateMarks(*other_).empty()) << "no stall mark or emblem of others in the shot";
    EXPECT_TRUE(PlateMarks(*me_).empty()) << "the level-sync mark needs SNSHideRing";
    // Despite their names, the options let things in when they are set: 1 in SNSHideMy draws the
    // own name. SNSHideRing opens the own level-sync mark, while the other player's stall mark
    // stays out even with all three set.
    s.OptionValues[kOptionSnsHideMy] = 1;
    s.OptionValues[kOptionSnsOthersNames] = 1;
    s.OptionValues[kOptionSnsHideRing] = 1;
    EXPECT_TRUE(named(*me_));
    EXPECT_TRUE(named(*other_));
    EXPECT_TRUE(PlateMarks(*other_).empty()) << "SNSHideRing lets in the own marks only";
    EXPECT_EQ(PlateMarks(*me_), std::vector<int32_t>{43});
}

TEST_F(PlateMarkTest, TheEmblemCacheSearchesTheNewestFileOnceAndLoadsWhatTheServerConfirms) {
    // Three files separate the rules. Version 5 is written after 7, so the time of writing beats
    // the higher number. The last file begins with the same digits but belongs to ring 310, so the
    // ring number must match up to the underscore.
    PutEmblem("31_7.png");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a later creation time
    PutEmblem("31_5.png");
    PutEmblem("310_9.png");
    EXPECT_EQ(NewestEmblemVersion(kRing), 5) << "the newest file, whatever its number";
    EXPECT_EQ(NewestEmblemVersion(32), 0) << "a ring without a file";

    // The first question makes the entry, notes the newest version on disk and queues a request,
    // but hands out no emblem yet. Later questions find the entry and queue nothing more, which
    // matters because plates ask on every draw.
    EXPECT_EQ(mng_->GetRingEmblem(kRing), nullptr);
    const RingEmblemEntry* entry = mng_->RingEmblems().Find(kRing);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->state, 0);
    EXPECT_EQ(entry->version, 5);
    EXPECT_EQ(CRingMng::GetInstance().EmblemRequestsWaiting(), 1) << "the pair goes to the server";
    EXPECT_EQ(mng_->GetRingEmblem(kRing), nullptr);
    EXPECT_EQ(CRingMng::GetInstance().EmblemRequestsWaiting(), 1) << "asked once per ring";

    // Loading fills an entry that an earlier question has made, so it fails for ring 99, which
    // nobody asked about. The version loaded is the one passed in: 7 is taken although 5 was found
    // as the newest.
    EXPECT_FALSE(mng_->LoadRingEmblem(99, 1)) << "no entry for the ring";
    EXPECT_FALSE(mng_->LoadRingEmblem(kRing, 8)) << "no file of that version";
    EXPECT_EQ(mng_->GetRingEmblem(kRing), nullptr);
    ASSERT_TRUE(mng_->LoadRingEmblem(kRing, 7));
    // The entry is updated in place, so the pointer fetched before the load stays good and shows
    // the new version and size.
    ASSERT_EQ(mng_->GetRingEmblem(kRing), entry);
    EXPECT_EQ(entry->version, 7);
    EXPECT_EQ(entry->texture.width, 24u);

    // Only the texture goes with the device. The entry stays in the cache, which is how the
    // restore knows what to load again.
    mng_->InvalidateDeviceObjects();
    EXPECT_EQ(entry->texture.GetTexture(), nullptr) << "device loss releases the emblem textures";
    mng_->RestoreDeviceObjects();
    EXPECT_NE(entry->texture.GetTexture(), nullptr) << "and the restore loads them again";

    // The file exists and its name is right, so this failure comes from its content. The ring
    // keeps showing its former emblem instead of losing it to a bad file.
    std::ofstream(Folder() / "31_6.png") << "not a picture";
    EXPECT_FALSE(mng_->LoadRingEmblem(kRing, 6));
    EXPECT_NE(mng_->GetRingEmblem(kRing), nullptr) << "a file that is no PNG leaves the loaded emblem";

    // Removing drops the entry itself and not just its texture, so the next question about this
    // ring would start over with a search and a request.
    mng_->RemoveRingEmblem(kRing);
    EXPECT_EQ(mng_->RingEmblems().Find(kRing), nullptr);
}

TEST_F(PlateMarkTest, AModelsRingEmblemSwapBindsItsOwnersLoadedEmblem) {
    // The model world is installed globally for this test and taken out again at its end. It is
    // asked by the owner's object id and goes from there to the player, the player's ring and that
    // ring's cached emblem.
    InstallCharaModelWorld(true);
    dxModelWorld* world = GetModelWorld();
    ASSERT_NE(world, nullptr);
    PutEmblem("31_4.png");
    const int32_t owner = other_->GetObjectIdSigned();
    EXPECT_EQ(world->RingEmblemTexture(owner), nullptr) << "a player without a ring";
    // This lookup returns nothing but still makes the cache entry, as a drawn plate would. The
    // load that follows depends on it.
    other_->SetRingId(kRing);
    EXPECT_EQ(world->RingEmblemTexture(owner), nullptr) << "asked for, not loaded yet";
    ASSERT_TRUE(mng_->LoadRingEmblem(kRing, 4));
    const auto texture = world->RingEmblemTexture(owner);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, mng_->GetRingEmblem(kRing)->texture.GetTexture());
    EXPECT_EQ(world->RingEmblemTexture(123456), nullptr) << "no player of that id";
    // The entry survives the device loss, so the lookup still finds the ring. It must then answer
    // null and not a texture of the lost device.
    mng_->InvalidateDeviceObjects();
    EXPECT_EQ(world->RingEmblemTexture(owner), nullptr) << "the device loss took the texture";
    InstallCharaModelWorld(false);
}

// The players' description gives the badge mesh a "RingEmblem" stage; the
// loaded body then binds its owner's ring emblem to it when drawn, and the
// body keeps its own material's texture.
TEST_F(PlateMarkTest, APlayersBadgeTakesTheEmblemOfItsRingWhenDrawn) {
    InstallCharaModelWorld(true);
    CToonModel* body = other_->GetModel();
    // The swap names a part, a texture stage and a kind. Stage 0 is the one that the draws below
    // read back from the device.
    ASSERT_EQ(body->textureSwaps.size(), 1u) << "the description's typed stage reaches the model";
    EXPECT_EQ(body->textureSwaps[0].partName, "emblem");
    EXPECT_EQ(body->textureSwaps[0].stage, 0u);
    EXPECT_EQ(body->textureSwaps[0].kind, "RingEmblem");
    dxModelPart* badge = body->FindPart("emblem");
    dxModelPart* figure = body->FindPart("body");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(figure, nullptr);
    dxContextPasses passes;
    dxContextCacheObj::SetDefault(passes);
    // Stage 0 is unbound first, so a null afterwards means that the part bound nothing, and not
    // that an earlier texture was left there. The device is asked between the start and the end of
    // the pass, while the part's textures are in effect.
    const auto boundWhenDrawn = [&](dxModelPart* part) {
        SetTextureCached(0, nullptr);
        dxModelLod& lod = *part->Lod(0);
        body->BeginPass(lod, lod.material, passes, 0);
        std::shared_ptr<platform::gfx::Texture> bound;
        device_->GetTexture(0, &bound);
        body->EndPass(lod, lod.material, passes, 0);
        return bound;
    };
    EXPECT_EQ(boundWhenDrawn(badge), nullptr) << "a player outside a ring shows the plain badge";
    // The local realm's emblem, as its lobby sends it.
    std::ofstream(Folder() / "31_4.png", std::ios::binary) << realm::RealmEmblemPng(0xFF2E7D32u);
    // The first question after the ring is set makes the entry that the load needs, and it is
    // expected to come back empty.
    other_->SetRingId(kRing);
    EXPECT_EQ(mng_->GetRingEmblem(kRing), nullptr);
    ASSERT_TRUE(mng_->LoadRingEmblem(kRing, 4));
    EXPECT_EQ(mng_->GetRingEmblem(kRing)->texture.width, realm::kRealmEmblemSide);
    const auto emblem = mng_->GetRingEmblem(kRing)->texture.GetTexture();
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(boundWhenDrawn(badge), emblem);
    // The figure is drawn with the emblem loaded and the owner in the ring, so the null shows that
    // the swap is tied to the part it names.
    EXPECT_EQ(boundWhenDrawn(figure), nullptr) << "only the badge takes the emblem";
    InstallCharaModelWorld(false);
}

TEST_F(PlateMarkTest, TheRingEmblemSitsLeftOfTheNameAsTheEmblemSettingAllows) {
    PutEmblem("31_2.png");
    other_->SetRingId(kRing);
    // This is the id under which the member list below knows the player. The open stall adds mark
    // 7, which shows how the emblem and the marks share the space left of the name.
    other_->SetCharaId(501);
    other_->SetStallOpen(1);
    PlateMarks(*other_);
    EXPECT_TRUE(Of(Kind::kRingEmblem).empty()) << "asked for, not loaded yet";
    ASSERT_TRUE(mng_->LoadRingEmblem(kRing, 2));

    const size_t from = mng_->GetDrawnOverheads().size();
    mng_->DrawNamePlate(other_, 0xFFFFFFFFu);
    // The name's left edge is the point everything is measured from. The emblem is 24 wide with a
    // gap of 2, so it begins 26 to the left. The mark is 12 wide with a gap of 2, so it begins
    // another 14 further out, at 40.
    const float left = mng_->GetDrawnPlates().back().x;
    const auto emblems = Of(Kind::kRingEmblem);
    ASSERT_EQ(emblems.size(), 1u);
    EXPECT_EQ(emblems[0].fill, kRing);
    EXPECT_NEAR(emblems[0].left, left - 26, 1.0);
    EXPECT_EQ(emblems[0].right - emblems[0].left, 24);
    ASSERT_EQ(MarksOf(*other_, from), std::vector<int32_t>{7});
    EXPECT_NEAR(mng_->GetDrawnOverheads().back().left, left - 26 - 14, 1.0) << "the stall mark left of the emblem";

    struct Case {
        int32_t emblemSetting;
        bool member;
        bool drawn;
    };
    // The rows fit two hiding bits: 0x2 hides the emblem of a player outside the own ring's member
    // list, and 0x8 that of a member. A member is therefore seen under 0x2 but not under 0xA,
    // which has both bits, and an outsider is seen under 0x8.
    const Case cases[] = {{0x2, false, false}, {0x2, true, true}, {0xA, true, false}, {0x8, false, true}};
    for (const Case& c : cases) {
        GetClientSettings().block.Emblem = c.emblemSetting;
        // The member list is emptied for every row, so a member added by the row before does not
        // count for the next.
        CRingMng::GetInstance().Clear();
        if (c.member) CRingMng::GetInstance().SetMember(0, 501, u"Birch", 1, 1, 0);
        const size_t before = Of(Kind::kRingEmblem).size();
        PlateMarks(*other_);
        EXPECT_EQ(Of(Kind::kRingEmblem).size() - before, c.drawn ? 1u : 0u) << c.emblemSetting << " " << c.member;
    }
    CRingMng::GetInstance().Clear();
}

TEST_F(PlateMarkTest, FurnitureShowsTheNameOfItsExpansion) {
    // The name is reached in two steps: the furniture's object id 60001 is looked up as the castle
    // id, and the expansion id 3 found there picks the row with the text. The booth is passed to
    // the drawing directly and is in none of the manager's maps.
    const std::string rows = "3,Tea booth\n";
    ASSERT_TRUE(CExpansionContainer::Instance().Load(rows.data(), rows.size(), 65001));
    CFurniture booth;
    booth.SetObjectId(60001);
    CastleExpansionEntry entry;
    entry.castleId = 60001;
    entry.expansionIds[0] = 3;
    entry.expansionCount = 1;
    CastleExpansionList::Instance().Set(entry);
    mng_->DrawFurnitureName(&booth, 0xFFFFFFFFu);
    auto names = Of(Kind::kFurnitureName);
    ASSERT_EQ(names.size(), 1u);
    const Vector3 at = booth.GetOverheadScreenPos(60.0f);
    EXPECT_NEAR((names[0].left + names[0].right) / 2.0, at.x, 1.0) << "centred";

    // The name was drawn a moment ago with the same booth and settings, so the count staying at 1
    // is due to the posting shot. Setting the option lets the second name in.
    SetPostingCapture(true);
    mng_->DrawFurnitureName(&booth, 0xFFFFFFFFu);
    EXPECT_EQ(Of(Kind::kFurnitureName).size(), 1u) << "not in the shot without SNSHideRoten";
    GetClientSettings().block.OptionValues[kOptionSnsHideRoten] = 1;
    mng_->DrawFurnitureName(&booth, 0xFFFFFFFFu);
    EXPECT_EQ(Of(Kind::kFurnitureName).size(), 2u);
    SetPostingCapture(false);

    // Two draws are checked by one count, since neither may add a name. The first has an expansion
    // but names switched off; the second has names on again but no expansion.
    GetClientSettings().block.NameType = 2;
    mng_->DrawFurnitureName(&booth, 0xFFFFFFFFu);
    CastleExpansionList::Instance().Clear();
    GetClientSettings().block.NameType = 0;
    mng_->DrawFurnitureName(&booth, 0xFFFFFFFFu);
    EXPECT_EQ(Of(Kind::kFurnitureName).size(), 2u) << "no names by the setting, none without an expansion";
}

// What the device drew of the overhead pass, split at the state reset (the
// textures of stages 0..3 unbound): the quads per texture in each batch, in
// the order their draws came.
struct PlateBatch {
    std::vector<std::pair<uint64_t, uint64_t>> runs;  // (texture id, quads)
    // A texture may come back after another one within the same batch, so all of its runs are
    // added up.
    uint64_t QuadsOf(uint64_t texture) const {
        uint64_t n = 0;
        for (const auto& [id, quads] : runs)
            if (id == texture) n += quads;
        return n;
    }
};

std::vector<PlateBatch> SplitAtStateResets(const std::vector<platform::gfx::RecordedCall>& calls,
                                           std::vector<std::vector<uint64_t>>* statesAfterReset) {
    // One batch is open from the start, so the result has one more batch than there were resets,
    // and a pass without a reset gives a single batch.
    std::vector<PlateBatch> batches(1);
    uint64_t bound = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        // Draws use what is bound to stage 0, so that texture is remembered for the next draw.
        // Unbinding stage 3 closes the batch because it is the last of the four stages that a
        // reset clears.
        if (c.name == "SetTexture" && c.args[0] == 0) bound = c.args[1];
        if (c.name == "SetTexture" && c.args[0] == 3 && c.args[1] == 0) {
            batches.emplace_back();
            // The render states set between the unbinding and the next draw.
            std::vector<uint64_t> states;
            // This looks ahead without moving the outer loop, which still visits those calls
            // itself. The caller receives one list per reset, empty if no render state was set
            // before the next draw.
            for (size_t k = i + 1; k < calls.size() && calls[k].name != "DrawIndexedPrimitive"; ++k)
                if (calls[k].name == "SetRenderState") states.push_back(calls[k].args[0]);
            statesAfterReset->push_back(states);
        }
        // Two triangles make a quad, so a draw of 200 triangles counts as 100 quads.
        if (c.name == "DrawIndexedPrimitive") batches.back().runs.emplace_back(bound, c.args[4] / 2);
    }
    return batches;
}

// The engine's 2D list, made for one test.
struct PlateTestDrawList {
    // The list is global. Releasing it in the destructor also covers a test that a failed
    // assertion leaves early, and the flag lets the test stop when the list could not be made.
    PlateTestDrawList() : made(GetDrawList2D().Create(1 << 16, 1024)) {}
    ~PlateTestDrawList() { GetDrawList2D().Release(); }
    bool made;
};

TEST_F(PlateMarkTest, TheDeviceStatesResetAfterEveryHundredthCharacterWithItsPlatesDrawnFirst) {
    const PlateTestDrawList list;
    ASSERT_TRUE(list.made);
    PutEmblem("31_2.png");
    mng_->GetRingEmblem(kRing);
    ASSERT_TRUE(mng_->LoadRingEmblem(kRing, 2));
    // The recorded calls name textures by number, so the headless texture is needed for its id, by
    // which emblem quads are told from glyph quads.
    const auto* emblemTexture =
        dynamic_cast<const platform::gfx::HeadlessTexture*>(mng_->GetRingEmblem(kRing)->texture.GetTexture().get());
    ASSERT_NE(emblemTexture, nullptr);
    // 131 players in map order (the own one, id 9, among them), each with the ring's
    // emblem left of one name.
    for (int32_t id = 2; id <= 131; ++id) {
        // Ids 1 and 9 exist from the fixture, so 129 players are added here to make 131. That puts
        // 100 before the reset and 31 after it.
        if (id == 9) continue;
        ASSERT_TRUE(mng_->AddPlayer(id, u"R", 1, 0, 1, 2, 50, -1, 0xFF, 0, 0, 0, 0, -1, 0));
    }
    for (int32_t id = 1; id <= 131; ++id) {
        CPlayer* p = mng_->FindPlayer(id);
        ASSERT_NE(p, nullptr);
        p->StartFade(0, 0.7f);
        p->SetRangeFlags(true, true, true);
        // Everyone gets the same name, so every plate needs the same number of glyph quads. The
        // ratio checked at the end rests on this.
        p->SetName(u"R");
        p->SetRingId(kRing);
    }
    DrawNamePlates();  // the glyphs are made, then uploaded, as between two frames
    vanta::GetTexFont(1)->UploadPages();
    SetStateCacheEnabled(false);  // as the frame runs its passes
    // The calls of the preparing draw are dropped, so the batches come from the second pass alone.
    // The plate list starts anew with each pass as well, which is why 131 plates are expected and
    // not 262.
    device_->ClearCalls();
    DrawNamePlates();
    SetStateCacheEnabled(true);
    ASSERT_EQ(mng_->GetDrawnPlates().size(), 131u);

    std::vector<std::vector<uint64_t>> states;
    const std::vector<PlateBatch> batches = SplitAtStateResets(device_->Calls(), &states);
    ASSERT_EQ(batches.size(), 2u) << "one reset, after the hundredth character";
    const uint64_t emblem = emblemTexture->Id();
    EXPECT_EQ(batches[0].QuadsOf(emblem), 100u);
    EXPECT_EQ(batches[1].QuadsOf(emblem), 31u);
    // The names of the first hundred are drawn before the reset, over their
    // emblems; the rest after it.
    const auto glyphQuads = [emblem](const PlateBatch& batch) {
        return std::accumulate(batch.runs.begin(), batch.runs.end(), uint64_t{0},
                               [emblem](uint64_t n, const auto& run) { return run.first != emblem ? n + run.second : n; });
    };
    EXPECT_EQ(batches[0].QuadsOf(0) + batches[1].QuadsOf(0), 0u) << "every quad is textured";
    ASSERT_GT(glyphQuads(batches[0]), 0u);
    // Multiplying crosswise compares the two batches without knowing how many quads a name takes.
    // With g quads per name, the first batch holds 100g and the second 31g, and both products are
    // 3100g.
    EXPECT_EQ(glyphQuads(batches[0]) * 31, glyphQuads(batches[1]) * 100)
        << "each batch holds the names of its own characters";
    // Looking at the first and last run of each batch shows that the names of the first hundred
    // are not held back until after the reset, where they would be drawn with the remaining 31.
    for (const PlateBatch& batch : batches) {
        ASSERT_FALSE(batch.runs.empty());
        EXPECT_EQ(batch.runs.front().first, emblem) << "the emblems first";
        EXPECT_NE(batch.runs.back().first, emblem) << "the names last";
    }
    ASSERT_EQ(states.size(), 1u);
    ASSERT_FALSE(states[0].empty()) << "the default states are set again";
    // Two of the defaults that only the reset sets (the 2D list sets its own).
    for (const uint64_t state : {platform::gfx::D3DRS_CLIPPING, platform::gfx::D3DRS_LASTPIXEL})
        EXPECT_NE(std::find(states[0].begin(), states[0].end(), state), states[0].end()) << state;
}

}  // namespace
