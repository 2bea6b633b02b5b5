// Hair try-on, pet growth, guide marker, bond value, title list and cell
// area records through the game receive table.
#include <gtest/gtest.h>

#include "windows/status/chara_titles.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/task/task.h"
#include "effect/effect_manager.h"
#include "data/castle_tables.h"
#include "effect/tests/test_effect_pack.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/weather.h"
#include "game/tests/game_fixture.h"
#include "protocol/other_messages.h"
#include "protocol/tests/game_message_helpers.h"
#include "session/game_dispatch.h"
#include "tools/field_env_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"
#include "tools/realm/record_lists.h"
#include "windows/guide/map_search.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_feature_windows.h"
#include "protocol/tests/test_ids.h"

namespace {

using message_test::Lines;
using message_test::Parse;

using realm::ScalarRecord;

using protocol_test::kOwnId;
using protocol_test::kOwnCharaId;

// Each test sends records by message number through Parse and checks the singletons they change:
// the try-on windows, the own player, the deferred event queue, the title manager, the ground
// areas and the weather. SetUp enters the own character with a real entry record, so the handlers
// find a player to act on, and then empties the chat log and the queue so that entry leaves
// nothing behind in them. The texts here are the log lines the tests expect, looked up by key.
// Because the state is global, TearDown resets the windows before the desktop goes and releases
// the player before the root task is killed.
constexpr char kOtherTexts[] =
    "GAME_HAIRTRYON_ERROR-1,\"no hair\"\n"
    "GAME_SMSG_PET_GROW2,\"pet grew by %d\"\n"
    "GAME_BOND_RELEASE_ERROR_0,\"bond released\"\n";

class OtherMessagesTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadTexts(kOtherTexts);
        InitGameTasks();
        realm::EnteringCharacter own;
        own.objectId = kOwnId;
        own.characterId = kOwnCharaId;
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
        if (vanta::CCtrlBase::GetDesktop() == nullptr) {
            // The try-on windows are real windows: they open on a desktop.
            vanta::CCtrlDesktop::SetInstance(&desktop_);
            ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                      nullptr, 0),
                      1);
        }
        CHairTryOnWindow::Instance().Reset();
        ResetCharaTitleRecords();
        CFieldMap::Instance().GroundAttr().ClearCellAreas();
        GetDeferredEventQueue().Reset();
        // Comes last so that lines logged during entry cannot show up in a test's first call to
        // Lines.
        ClearChatLogLines();
    }
    void TearDown() override {
        CHairTryOnWindow::Instance().Reset();
        CTryOnWindow::Instance().Reset();
        if (desktop_.IsCreated()) desktop_.Destroy();
        if (vanta::CCtrlBase::GetDesktop() == &desktop_) vanta::CCtrlDesktop::SetInstance(nullptr);
        GetDeferredEventQueue().Reset();
        CFieldMap::Instance().GroundAttr().ClearCellAreas();
        ReleaseMyPlayer();
        KillRootTask();
        GetOwnPlayerInfo() = OwnPlayerInfo{};
        GetTextTable().Clear();
    }
    vanta::CCtrlDesktop desktop_;
    // Walks the queue without removing anything, so the result grows over a test: a later call
    // lists the earlier events again, in front of the new ones.
    static std::vector<int32_t> QueuedTypes() {
        std::vector<int32_t> out;
        DeferredEventQueue& q = GetDeferredEventQueue();
        for (DeferredEvent* e = q.Front(); e; e = q.Next(e)) out.push_back(e->type);
        return out;
    }
};

// The server's hair try-on opens the hair try-on window in the mode it
// names on the try-on characters (the equipment try-on window, which shares
// them, closes first); an open catalogue switches to a new mode. A refused
// change logs its line; a granted one gives the own character the style and
// second part; either closes the window and releases the characters.
TEST_F(OtherMessagesTest, HairTryOnAppliesTheChosenHairAndCloses) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CHairTryOnWindow& window = CHairTryOnWindow::Instance();
    // Opened first so that the hair record has an equipment window to close.
    CTryOnWindow::Instance().Open(4);
    ASSERT_TRUE(CTryOnWindow::Instance().IsOpen());
    // Each pair given to ScalarRecord is a field's width in bytes and its value, so {4, 2} is a
    // four-byte 2, here the mode.
    EXPECT_EQ(Parse(ScalarRecord(1558, {{4, 2}})), 0);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_FALSE(CTryOnWindow::Instance().IsOpen());
    EXPECT_EQ(window.Model().Mode(), 2);
    EXPECT_NE(manager->FindFirstPreviewChara(), nullptr) << "the outfit character shows the own look";
    EXPECT_NE(manager->FindPreviewChara2(), nullptr);
    EXPECT_EQ(Parse(ScalarRecord(1558, {{4, 3}})), 0);
    EXPECT_EQ(window.Model().Mode(), 3) << "an open catalogue takes the new mode";
    // The count stays at 1 because the second record changes the mode of the open window instead
    // of opening it again.
    EXPECT_EQ(window.Opens(), 1);
    // The result -1 picks the text whose key ends in -1. The record still carries style 5 and
    // second part 3, and the style must be ignored: it stays 0 below.
    EXPECT_EQ(Parse(ScalarRecord(1560, {{4, static_cast<uint32_t>(-1)}, {4, 12}, {4, 1}, {2, 5}, {2, 3}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"no hair"}));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(manager->FindFirstPreviewChara(), nullptr) << "released with the window";
    EXPECT_EQ(GetOwnPlayerInfo().base.hairStyle, 0);

    // The refusal closed the window, so it is opened again here, this time by a direct call, to
    // show that the granted change closes it too.
    OpenHairTryOnWindow(2, -1, -1);
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(Parse(ScalarRecord(1560, {{4, 0}, {4, 12}, {4, 1}, {2, 5}, {2, 3}})), 0);
    // The look is held twice, in the own player info and in the character's base info, and a
    // granted change has to reach both.
    EXPECT_EQ(GetOwnPlayerInfo().base.hairStyle, 5);
    EXPECT_EQ(GetOwnPlayerInfo().base.secondHairStyle, 3);
    EXPECT_EQ(CCharaMngForCli::Get()->GetMyPlayerChara()->GetBaseInfo().hairStyle, 5);
    EXPECT_EQ(CCharaMngForCli::Get()->GetMyPlayerChara()->GetBaseInfo().secondHairStyle, 3);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(manager->FindFirstPreviewChara(), nullptr);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(OtherMessagesTest, PetGrowthLogsOnlyForTheOwnPetAndAlwaysPlaysItsEffect) {
    // The second field is the owner: kOwnId gets the line with 40 filled in, while 5555 below gets
    // none, though both queue an event.
    EXPECT_EQ(Parse(ScalarRecord(4800, {{4, 7001}, {4, kOwnId}, {4, 2}, {4, 40}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"pet grew by 40"}));
    EXPECT_EQ(Parse(ScalarRecord(4800, {{4, 7002}, {4, 5555}, {4, 2}, {4, 40}})), 0);
    // Lines hands over what was logged since its last call, so the first pet's line is not seen
    // again here.
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(QueuedTypes(), (std::vector<int32_t>{12, 12}));
    const DeferredEvent* e = GetDeferredEventQueue().Front();
    // The effect id is stored low byte first in the event data: 9913 is 185 in byte 4 plus 38
    // times 256 in byte 5.
    EXPECT_EQ(e->data[4] | e->data[5] << 8, 9913);

    // The last byte decides whether a marker record is queued: the two sent with 1 each add an
    // event of type 44, and the third, sent with 0, adds none.
    EXPECT_EQ(Parse(ScalarRecord(6700, {{1, 4}, {1, 5}, {1, 1}})), 0);
    EXPECT_EQ(Parse(ScalarRecord(6701, {{1, 1}})), 0);
    EXPECT_EQ(Parse(ScalarRecord(6700, {{1, 4}, {1, 5}, {1, 0}})), 0);
    EXPECT_EQ(QueuedTypes(), (std::vector<int32_t>{12, 12, 44, 44})) << "only the queued markers wait";
}

// The realm's guide marker (6700) stands at the own player's feet, turned
// towards its cell, and follows the player frame by frame; the clear (6701)
// hides it at the next frame.
TEST_F(OtherMessagesTest, TheRealmsGuideMarkerFollowsTheOwnPlayerUntilItIsCleared) {
    effect_test::AddTestEffectImages({9903, 1802, 9959});
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = m->GetMyPlayerChara();
    ASSERT_NE(me, nullptr);
    me->SetPosition(300, 0, -200);
    ASSERT_EQ(Parse(realm::GuideMarkerRecord(24, 30, false)), 0);
    // A frame of zero length is enough, so the marker takes the player's position at once and does
    // not glide there over time.
    m->ControlMyPlayer(0.0f);
    CEffect* marker = CEffectManager::Instance().FindEffect(m->GetGuideMarker(0).effectId);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(m->GetGuideMarker(0).cellX, 24);
    EXPECT_EQ(m->GetGuideMarker(0).cellY, 30);
    EXPECT_TRUE(marker->visible);
    EXPECT_FLOAT_EQ(marker->position.x, 300.0f);
    EXPECT_FLOAT_EQ(marker->position.z, -200.0f);
    // Kept before the player moves, because the same cell lies in another direction from the new
    // place.
    const float heading = marker->heading;
    me->SetPosition(-500, 0, 400);
    m->ControlMyPlayer(0.0f);
    EXPECT_FLOAT_EQ(marker->position.x, -500.0f);
    EXPECT_FLOAT_EQ(marker->position.z, 400.0f);
    EXPECT_NE(marker->heading, heading) << "turned towards the cell from the new place";
    ASSERT_EQ(Parse(realm::GuideMarkerClearRecord(false)), 0);
    m->ControlMyPlayer(0.0f);
    // The clear only hides the effect, so the pointer found earlier is still read here; the marker
    // is stopped after this check.
    EXPECT_FALSE(marker->visible);
    m->StopGuideMarker1();
    effect_test::ClearTestEffectImages();
}

TEST_F(OtherMessagesTest, BondValueAndTitleList) {
    CMyPlayerChara* own = CCharaMngForCli::Get()->GetMyPlayerChara();
    own->SetCharaId(kOwnCharaId);  // the entry record does not set it
    // The value ends up one above the byte sent: 4 gives 5, while 255, which is -1 as a signed
    // byte, gives 0 and logs the release text.
    EXPECT_EQ(Parse(ScalarRecord(8170, {{4, kOwnCharaId}, {1, 4}})), 0);
    EXPECT_EQ(own->GetBondValue(), 5);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Parse(ScalarRecord(8170, {{4, kOwnCharaId}, {1, 255}})), 0);
    EXPECT_EQ(own->GetBondValue(), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"bond released"}));
    EXPECT_EQ(Parse(ScalarRecord(8170, {{4, 999}, {1, 255}})), 0);
    EXPECT_TRUE(Lines().empty()) << "an unknown character changes nothing";

    CCharaTitleMng& titles = CCharaTitleMng::Instance();
    // A running watch on title 7 makes the stop visible as a change from 7 to 0.
    titles.WatchTitle(7);
    realm::GameRecordWriter w(9244);
    w.U32(static_cast<uint32_t>(-1));
    realm::WriteU64s(w, {11, 12});
    EXPECT_EQ(Parse(w.Record()), 0);
    EXPECT_EQ(titles.WatchedTitleId(), 0) << "a negative id stops the running watch";
    EXPECT_EQ(titles.ProgressTitleId(), -1);
    EXPECT_EQ(titles.ProgressValues(), (std::vector<uint64_t>{11, 12}));
}

TEST_F(OtherMessagesTest, CellAreasAreRecordedAndRemovedByTheirCorners) {
    // The grid size is set before CellToWorld and the area records, and goes back to 0 at the end
    // of the test because TearDown leaves it alone.
    CGroundAttribute::SetGridSize(64, 64);
    float x = 0, z = 0;
    CGroundAttribute::CellToWorld(11, 11, &x, &z);
    CCharaMngForCli::GetMyPlayer()->SetPosition(x, 0, z);
    CGroundAttrForCli& ground = CFieldMap::Instance().GroundAttr();
    // The fields start with attribute 6 and the corners (10, 10) and (12, 11). The player's cell
    // (11, 11) lies inside, and x = 13 is one past the right edge.
    EXPECT_EQ(Parse(ScalarRecord(3200, {{4, 6}, {4, 10}, {4, 10}, {4, 12}, {4, 11}, {4, 0}, {1, 0}})), 0);
    ASSERT_EQ(ground.CellAreas().size(), 1u);
    EXPECT_EQ(ground.CellAreaAttribute(11, 11), 6u);
    EXPECT_EQ(ground.CellAreaAttribute(13, 11), 0u);
    EXPECT_EQ(GetOwnPlayerInfo().cellAttribute, 6u) << "the player stands in the area";
    // Only the last corner value differs, 12 instead of 11, which shows that removal needs all
    // four values to match and not just an overlap.
    EXPECT_EQ(Parse(ScalarRecord(3201, {{4, 10}, {4, 10}, {4, 12}, {4, 12}})), 0);
    EXPECT_EQ(ground.CellAreas().size(), 1u) << "corners that match no area change nothing";
    EXPECT_EQ(Parse(ScalarRecord(3201, {{4, 10}, {4, 10}, {4, 12}, {4, 11}})), 0);
    EXPECT_TRUE(ground.CellAreas().empty());
    EXPECT_EQ(ground.CellAreaAttribute(11, 11), 0u);
    EXPECT_EQ(GetOwnPlayerInfo().cellAttribute, 0u);

    const uint32_t far = 0x7FFFFFF0u;  // corners far off the map: the centre does not overflow
    // The two x corners add up to 0xFFFFFFE8, more than a signed 32-bit sum can hold, though each
    // one fits. The area is still recorded although none of it is on the 64 by 64 grid.
    EXPECT_EQ(Parse(ScalarRecord(3200, {{4, 2}, {4, far}, {4, far}, {4, far + 8}, {4, far + 8}, {4, 0}, {1, 0}})), 0);
    EXPECT_EQ(ground.CellAreas().size(), 1u);
    const uint32_t wide = 0xFFFFFFFFu;  // a rectangle over the whole grid and past it
    // The far corner is 0x7FFFFFFF, the largest signed value. The last grid cell (63, 63) must get
    // attribute 3, and so must the player, who still stands at (11, 11).
    EXPECT_EQ(Parse(ScalarRecord(3200, {{4, 3}, {4, 0}, {4, 0}, {4, wide >> 1}, {4, wide >> 1}, {4, 0}, {1, 0}})), 0);
    EXPECT_EQ(ground.CellAreaAttribute(63, 63), 3u);
    EXPECT_EQ(GetOwnPlayerInfo().cellAttribute, 3u);
    CGroundAttribute::SetGridSize(0, 0);
}

// A heaven environment seen from the heaven camera (mode 14): the weather
// layers that followed the own player fall round the camera's eye instead;
// a layer with another anchor keeps it, and nothing moves in other modes.
TEST_F(OtherMessagesTest, AHeavenEnvironmentInTheHeavenCameraMovesThePlayersWeatherToTheCamera) {
    const std::string heaven = "1,Sky harbour\r\n";
    ASSERT_TRUE(CHeavenContainer::Instance().Load(heaven.data(), heaven.size()));
    CWeatherManager* weather = GetWeatherManager();
    ASSERT_NE(weather, nullptr);
    weather->StopAll();
    // The same data is stored twice to get two separate layers: one keeps its starting anchor on
    // the character, the other is given anchor 5.
    const std::vector<uint8_t> snow = tools::WcdBuilder().Build();
    const int32_t player = weather->StoreWeatherData(snow.data(), static_cast<uint32_t>(snow.size()));
    const int32_t fixed = weather->StoreWeatherData(snow.data(), static_cast<uint32_t>(snow.size()));
    ASSERT_GT(player, 0);
    ASSERT_GT(fixed, 0);
    weather->GetSlot(fixed).follow = 5;
    CCamera& camera = GetMainCamera();
    const int32_t mode = camera.GetMode();

    // The other mode has to be tried first: once mode 14 has moved the layer to the camera, this
    // check could no longer tell that nothing happened.
    camera.SetMode(3);
    EXPECT_EQ(Parse(ScalarRecord(5053, {{1, 1}})), 0);
    EXPECT_EQ(weather->GetSlot(player).follow, CWeatherManager::kFollowCharacter) << "not in the heaven camera";

    camera.SetMode(14);
    EXPECT_EQ(Parse(ScalarRecord(5053, {{1, 1}})), 0);
    EXPECT_EQ(weather->GetSlot(player).follow, CWeatherManager::kFollowCamera);
    EXPECT_EQ(weather->GetSlot(fixed).follow, 5);
    camera.SetMode(mode);
    // The anchors and the camera mode are put back here because TearDown does not reset them
    // itself.
    weather->GetSlot(player).follow = weather->GetSlot(fixed).follow = CWeatherManager::kFollowCharacter;
    weather->StopAll();
}

}  // namespace
