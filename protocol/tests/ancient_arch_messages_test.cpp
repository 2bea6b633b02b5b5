// Ancient arch records through the game receive table: a capture's start,
// its stages with their environments and entries, the clear announcement,
// the visitor answers and the records dropped for values out of range.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/area_tables.h"
#include "data/look_soul_tables.h"
#include "field/env_effect.h"
#include "field/env_slots.h"
#include "field/field_map.h"
#include "chara/my_player_entry.h"
#include "game/member_manager.h"
#include "game/chat_balloons.h"
#include "protocol/ancient_arch.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "windows/guide/login_stamp.h"
#include "windows/guide/map_search.h"
#include "windows/guide/mini_map_state.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_world.h"
#include "windows/minigame/capture_talk_log.h"
#include "windows/status/battle_status.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/ancient_arch_visitor_wnd.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;
using realm::U32List;

constexpr char kAncientArchTexts[] =
    "GAME_AARCHVISITOR_ERR,\"cannot visit %s\"\n"
    "GAME_AARCHVISITOR_ERR2,\"no such capture\"\n"
    "GAME_AARCHVISITOR_ERR_HELP0,\"help 0\"\n"
    "GAME_AARCHVISITOR_ERR_HELP1,\"help 1\"\n"
    "GAME_AARCHVISITOR_ERR_HELP2,\"help 2\"\n"
    "GAME_AARCH_ANNOUNCE_CLEAR_1,\"cleared 1\"\n";

// The two captures differ in what the tests need: 31 has side 0 and no help text, 32 has side 1
// and the help "ask".
constexpr uint32_t kCapture = 31;
constexpr uint32_t kAnotherCapture = 32;

// A capture table row: id, side, group, group name, title, ..., column 7 help.
std::string CaptureRow(uint32_t id, int32_t side, const std::string& title, const std::string& help) {
    // Every column starts as "0", so the row has all 64 cells and only the four that matter are
    // set.
    std::vector<std::string> c(64, "0");
    c[0] = std::to_string(id);
    c[1] = std::to_string(side);
    c[4] = title;
    c[7] = help;
    std::string row;
    // The comma goes in front of each cell but the first. The test on an empty row works because
    // the first cell is the id and never empty.
    for (const std::string& s : c) row += (row.empty() ? "" : ",") + s;
    return row + "\n";
}

// Loads a small capture and gimmick table and clears the shared arch, talk, party and environment
// state before each test, since these objects outlive a single test.
class AncientArchMessagesTest : public message_test::MessageTest {
protected:
    AncientArchMessagesTest() : MessageTest(kAncientArchTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        const std::string rows = CaptureRow(kCapture, 0, "Ruins", "") + CaptureRow(kAnotherCapture, 1, "Far", "ask");
        ASSERT_TRUE(CCaptureContainer::Instance().Load(rows.data(), rows.size()));
        // Gimmicks 70 and 71 have names, 72 has an empty one, and the short rows 4, 5, 6 and 9 are
        // there for the stage lists. An id without a row, such as 999, is unknown to the handlers.
        const std::string gimmicks = "70,Gate,0\n71,Bell,0\n72,,0\n4,A\n5,B\n6,C\n9,D\n";
        ASSERT_TRUE(CGimmickContainer::Instance().Load(gimmicks.data(), gimmicks.size()));
        GetArchState() = ArchState{};
        CAncientArchInfoMng::Instance().Reset();
        CloseAnotherTalkWnd();
        ClearAnotherTalkLog();
        ClearHeardTalkList();
        ResetAnotherWorld();
        ClearPendingEnvironmentValues();
        CPartyMng::GetInstance().Clear();
        CloseBattleStatusWnd();
        CloseCharaInfoWindows();
    }
};

TEST_F(AncientArchMessagesTest, CaptureStartResetsTheRunAndTakesTheVariant) {
    ArchState& state = GetArchState();
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    // The run is given values that differ from the reset state first; otherwise the checks below
    // would pass without any reset.
    state.stageCounter = 5;
    mng.warning = true;
    mng.startPhase = true;
    MiniMapState::Instance().largeRoom = true;
    EXPECT_EQ(Parse(LayoutRecord<ArchCaptureStartMsg>(kAnotherCapture, 600u)), 0);
    EXPECT_FALSE(MiniMapState::Instance().largeRoom) << "the minimap's large-room flag";
    EXPECT_EQ(mng.captureId, static_cast<int32_t>(kAnotherCapture));
    EXPECT_EQ(state.stageCounter, -1);
    EXPECT_FALSE(mng.warning);
    EXPECT_FALSE(mng.startPhase);
    EXPECT_EQ(mng.stageIndex, -1);
    // Index 23 is the last of the 24 stages, so the reset has to reach the end of the array; -1
    // means no environment is kept.
    EXPECT_EQ(state.environments[23], -1);
    EXPECT_EQ(mng.another, 1) << "the capture row's another-world flag";
    EXPECT_EQ(mng.secondsLeft, 600);
    // The second start has the opposite side, which shows that the flag is written each time and
    // not only switched on.
    EXPECT_EQ(Parse(LayoutRecord<ArchCaptureStartMsg>(kCapture, 1u)), 0);
    EXPECT_EQ(mng.another, 0);
}

// A stage number counts from 1 and its index from 0. The index splits into groups of five slots:
// stage 7 is index 6, so group 1, slot 1, and stage 3 is index 2, so group 0, slot 2.
TEST_F(AncientArchMessagesTest, StagesApplyTheirEnvironmentByGroupAndSlot) {
    // The entry values are shared by the whole process, so the real id is kept here and put back
    // once the party check is done.
    const uint32_t ownId = GetMyPlayerEntryValues().characterId;
    GetMyPlayerEntryValues().characterId = 321;
    CPartyMng::GetInstance().SetMember(0, 321, u"Own");
    // Puts 555 in force first, so that the stage has an environment to replace and keep.
    ApplyEnvironmentValue(555, 0, 0);
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    // One gimmick each in sections 0 and 1, to show which of them the stage record clears.
    mng.SetGimmick(4, 0, 0, 0, {}, 0);
    mng.SetGimmick(70, 1, 0, 0, {}, 0);
    // The first list with its steps fills section 1, the last one section 2. Section 0 keeps its
    // single gimmick, which gives the counts 1, 2 and 1.
    EXPECT_EQ(Parse(LayoutRecord<ArchStageMsg>(7, 80012345u, 0u, U32List{5, 6}, ByteList{1, 0}, U32List{9})), 0);
    ArchState& state = GetArchState();
    EXPECT_EQ(mng.stageIndex, 6);
    EXPECT_EQ(state.environments[6], 555) << "the stage keeps the environment it replaced";
    EXPECT_EQ(CFieldMap::Instance().EnvEffects().SlotValue(1, 1), 80012345u) << "stage 7: group 1, slot 1";
    EXPECT_EQ(CPartyMng::GetInstance().FindMember(321)->archValue, 6) << "the own party entry keeps the stage";
    GetMyPlayerEntryValues().characterId = ownId;
    EXPECT_FALSE(mng.stageMusic);
    ASSERT_EQ(mng.Section(0).size(), 1u) << "section 0 stays";
    ASSERT_EQ(mng.Section(1).size(), 2u) << "section 1 starts again";
    EXPECT_EQ(mng.Section(1)[0].gimmickId, 5);
    EXPECT_EQ(mng.Section(1)[0].step, 1);
    ASSERT_EQ(mng.Section(2).size(), 1u);
    EXPECT_EQ((std::array<int32_t, 3>{mng.counts[0], mng.counts[1], mng.counts[2]}), (std::array<int32_t, 3>{1, 2, 1}));
    EXPECT_EQ(mng.pendingAnnounce, -1);

    EXPECT_EQ(Parse(LayoutRecord<ArchStageEnvironmentMsg>(3, 80012345u)), 0);
    // The state keeps the full value 80012345, while the slot gets it rounded down to a multiple
    // of 1000.
    EXPECT_EQ(state.environments[2], 80012345);
    EXPECT_EQ(CFieldMap::Instance().EnvEffects().SlotValue(0, 2), 80012000u) << "the remainder of 1000 is dropped";

    // Stage numbers outside 1..24 and entry lists that do not pair are dropped.
    const size_t before = mng.Section(1).size();
    // Three records that must change nothing: a stage above 24, two ids with a single step, and
    // stage 0.
    EXPECT_EQ(Parse(LayoutRecord<ArchStageMsg>(25, 1u, 0u, U32List{}, ByteList{}, U32List{})), 0);
    EXPECT_EQ(Parse(LayoutRecord<ArchStageMsg>(2, 1u, 0u, U32List{1, 2}, ByteList{1}, U32List{})), 0);
    EXPECT_EQ(Parse(LayoutRecord<ArchStageEnvironmentMsg>(0, 1u)), 0);
    EXPECT_EQ(mng.stageIndex, 6);
    EXPECT_EQ(mng.Section(1).size(), before);
}

TEST_F(AncientArchMessagesTest, StageResetAndStageStart) {
    EXPECT_EQ(Parse(LayoutRecord<ArchCaptureStartMsg>(kCapture, 1u)), 0);
    // The counter runs on for the whole process, so the test compares with its value before the
    // record.
    const int32_t closes = GetLoginStampWindows().closes;
    // The stage number sets the counter to 3, and the ids and steps pair up by index into section
    // 0: gimmick 5 gets step 8.
    EXPECT_EQ(Parse(LayoutRecord<ArchStageResetMsg>(3, U32List{4, 5, 6}, ByteList{7, 8, 9})), 0);
    ArchState& state = GetArchState();
    EXPECT_EQ(state.stageCounter, 3);
    EXPECT_EQ(GetLoginStampWindows().closes, closes + 1);
    EXPECT_EQ(CAncientArchInfoMng::Instance().Section(0).size(), 3u);
    EXPECT_EQ(CAncientArchInfoMng::Instance().Section(0)[1].step, 8);

    ApplyEnvironmentValue(777, 0, 0);
    // The counter goes from 3 to 4. The stage index becomes 12, which is group 2, slot 2 by the
    // same split into fives, and the environment in force, 777, is kept under that index.
    EXPECT_EQ(Parse(LayoutRecord<ArchStageStartMsg>(9000u)), 0);
    EXPECT_EQ(state.stageCounter, 4);
    EXPECT_EQ(CAncientArchInfoMng::Instance().stageIndex, 12);
    EXPECT_TRUE(CAncientArchInfoMng::Instance().startPhase);
    EXPECT_EQ(CAncientArchInfoMng::Instance().secondsLeft, 9000);
    EXPECT_EQ(state.environments[12], 777);
    EXPECT_EQ(CFieldMap::Instance().EnvEffects().SlotValue(2, 2), kArchEnvironment);
    EXPECT_FALSE(CFieldMap::Instance().EnvEffects().SlotValue(0, 0)) << "the stage start resets the slots";
    EXPECT_TRUE(CAncientArchInfoMng::Instance().Section(0).empty());
    EXPECT_TRUE(HeardTalkList().empty()) << "nothing heard: no talk log written";
}

TEST_F(AncientArchMessagesTest, ClearAnnouncementShowsOnceOnTheNextEntry) {
    CAncientArchInfoMng& mng = CAncientArchInfoMng::Instance();
    const int32_t balloons = GetChatBalloonCount();
    // A new step-0 gimmick of section 1 announces that section once.
    EXPECT_EQ(Parse(LayoutRecord<ArchEntryStateMsg>(1, 70u, 0, 0x1u, U32List{2, 5, 13})), 0);
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    EXPECT_EQ(GetLastChatBalloonText(), u"cleared 1");
    EXPECT_EQ(mng.pendingAnnounce, -1);
    ASSERT_EQ(mng.Section(1).size(), 1u);
    EXPECT_EQ(mng.Section(1)[0].current, 2);
    EXPECT_EQ(mng.Section(1)[0].target, 5);
    EXPECT_EQ(mng.Section(1)[0].seconds, -1) << "bit 1 is clear";
    // The same gimmick again: numbers updated, nothing announced.
    EXPECT_EQ(Parse(LayoutRecord<ArchEntryStateMsg>(1, 70u, 0, 0x3u, U32List{4, 5, 90})), 0);
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    EXPECT_EQ(mng.Section(1)[0].seconds, 90);
    EXPECT_EQ(mng.counts[1], 1);
    // A nameless gimmick is hidden; section 3 and unknown gimmicks are dropped.
    EXPECT_EQ(Parse(LayoutRecord<ArchEntryStateMsg>(0, 72u, 0, 0u, U32List{})), 0);
    EXPECT_EQ(mng.Hidden().size(), 1u);
    EXPECT_TRUE(mng.Section(0).empty());
    // The sections run from 0 to 2, so 3 is out of range, and 999 has no row in the gimmick table.
    EXPECT_EQ(Parse(LayoutRecord<ArchEntryStateMsg>(3, 71u, 0, 0u, U32List{})), 0);
    EXPECT_EQ(Parse(LayoutRecord<ArchEntryStateMsg>(1, 999u, 0, 0u, U32List{})), 0);
    EXPECT_EQ(mng.Section(1).size(), 1u);
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
}

TEST_F(AncientArchMessagesTest, VisitErrorsNameTheCaptureAndItsHelp) {
    struct Case {
        uint32_t capture;
        uint16_t flags;
        Texts lines;
    };
    // Each set bit of the flags adds its help line: 5 is bits 0 and 2, 6 is bits 1 and 2. Capture
    // 32 has a help text of its own, which replaces the general line for bit 2, and flags of 0 log
    // nothing at all.
    const Case cases[] = {
        {99, 5, {u"no such capture", u"help 0", u"help 2"}},
        {kCapture, 6, {u"cannot visit Ruins", u"help 1", u"help 2"}},
        {kAnotherCapture, 4, {u"cannot visit Far", u"ask"}},
        {kCapture, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(LayoutRecord<ArchVisitErrorMsg>(c.capture, c.flags)), 0);
        EXPECT_EQ(TakeChatTexts(), c.lines) << c.capture << " " << c.flags;
    }
}

TEST_F(AncientArchMessagesTest, VisitorsMembersDetailsAndTalk) {
    // Two visitor ids with only one number beside them do not pair up.
    EXPECT_EQ(Parse(LayoutRecord<ArchVisitorListMsg>(kCapture, U32List{1, 2}, U16List{5})), 0);
    EXPECT_FALSE(IsAAVisitorListWndOpen()) << "unpaired visitors are dropped";
    // Capture 40 has no table row and is still marked open, because the list alone decides; 41 was
    // not in the list.
    EXPECT_EQ(Parse(LayoutRecord<ArchVisitorIdsMsg>(U32List{kCapture, 40})), 0);
    EXPECT_TRUE(GetAArchCaptureSelection().IsCaptureOpen(40));
    EXPECT_FALSE(GetAArchCaptureSelection().IsCaptureOpen(41));

    EXPECT_EQ(Parse(LayoutRecord<ArchMemberStageMsg>(445u, 3)), 0);  // not in the party: nothing
    CPartyMng::GetInstance().SetMember(1, 444, u"Mate");
    EXPECT_EQ(CPartyMng::GetInstance().FindMember(444)->archValue, -1);
    // The member's stage is stored as an index like the own one, so stage 3 reads 2; before any
    // record it is -1.
    EXPECT_EQ(Parse(LayoutRecord<ArchMemberStageMsg>(444u, 3)), 0);
    EXPECT_EQ(CPartyMng::GetInstance().FindMember(444)->archValue, 2);

    // The window is opened first, so that its closing by the detail record can be seen although no
    // cast is stored.
    ASSERT_TRUE(OpenCharaInfoWnd(10050, nullptr));
    ASSERT_NE(FindCharaInfoWnd(10050), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<ArchEntryDetailMsg>(1, 0, 10050u, 9, 0, 1, 2, 3)), 0);
    EXPECT_TRUE(CAncientArchInfoMng::Instance().Casts().empty()) << "no capture is running";
    EXPECT_EQ(FindCharaInfoWnd(10050), nullptr) << "its plate closes";

    EXPECT_EQ(Parse(LayoutRecord<ArchCaptureModeMsg>(1, 77u)), 0);
    EXPECT_EQ(CAncientArchInfoMng::Instance().another, 1);
    EXPECT_EQ(GetArchState().orderListValue, 77u);
    EXPECT_EQ(GetAnotherWorldTeam().captureMode, 77) << "the order list's capture mode";
}

}  // namespace
