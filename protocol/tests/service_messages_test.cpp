// Navigation, recruitment, mission, Hart transfer, job switch, map object
// text and map grid records in, their data, windows and answers out,
// through the game receive table.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/guide_farm_tables.h"
#include "data/misc_tables.h"
#include "field/field_map.h"
#include "field/map_object_text.h"
#include "game/member_manager.h"
#include "protocol/tests/social_messages_fixture.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/service_records.h"
#include "tools/realm/social_records.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/request_boxes.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/guide/event_navi_store.h"
#include "windows/guide/mission_windows.h"
#include "windows/minigame/hart_trans_list.h"
#include "windows/minigame/hart_trans_status.h"
#include "windows/social/recruit_board.h"
#include "windows/social/room_windows.h"
#include "windows/status/job_switch.h"

namespace {

// Feeds service records to the parser and checks what they leave behind: chat lines, message
// boxes, answers caught by a recording sender, and singleton stores for jobs, recruitment,
// navigation, missions and the map. The texts here are what the result codes are looked up in, so
// a code without its line shows in the tests as no chat line. Since the stores outlive a test, the
// fixture resets them both before and after it. Within a test the records build on each other, so
// their order matters.
constexpr char kServiceTexts[] =
    "GAME_JOBSWITCH_ERR_1,\"switch 1\"\n"
    "GAME_JOBSWITCH_ERR_2,\"switch 2\"\n"
    "GAME_HARTTRANSSTATUS_ERROR,\"hart error\"\n"
    "GAME_HARTTRANS_TRANSRELEASE_1,\"released 1\"\n"
    "GAME_RECRUIT_ADD_SUCCESS,\"posted\"\n"
    "GAME_RECRUIT_ADD_ERR,\"post err\"\n"
    "GAME_RECRUIT_ADD_ERR2,\"post err 2\"\n"
    "GAME_RECRUIT_DEL_ERR,\"del err\"\n"
    "GAME_RECRUIT_ERR_0,\"join 0\"\n"
    "GAME_RECRUIT_ERR_7,\"join 7\"\n"
    "GAME_NGWORD_CAUTION,\"(hidden)\"\n"
    "GAME_PARTY_REQ_TITLE,\"Party\"\n"
    "GAME_PARTY_REQ,\"%s wants to join (%s)\"\n"
    "GAME_NAVIGATION_DATA_CLEAR,\"cleared!\"\n";

using social_test::RecordingSender;

// Adds the service stores and an answer recorder to the social fixture, which receives this file's
// texts through the constructor.
class ServiceMessagesTest : public social_test::SocialMessagesTest {
protected:
    ServiceMessagesTest() : SocialMessagesTest(kServiceTexts) {}
    // The base fixture is set up first and torn down last, so the sender and the resets work
    // inside its lifetime.
    void SetUp() override {
        SocialMessagesTest::SetUp();
        SetAnswerSender(&sender_);
        Reset();
    }
    void TearDown() override {
        // The sender is a member of the fixture, so the global pointer to it must be dropped
        // before the fixture is destroyed.
        SetAnswerSender(nullptr);
        Reset();
        SocialMessagesTest::TearDown();
    }
    // Called from both setup and teardown, so it has to work whether or not a window is open or a
    // store is filled.
    static void Reset() {
        EventNaviStore::Instance().Reset();
        CloseMissionListWnd();
        CloseMissionWnd();
        ResetMissionState();
        RecruitmentBoard::Instance().Reset();
        CloseJobSwitchWindows();
        GetJobSwitchState() = JobSwitchState{};
        CHartTransStatusMng::Instance().Reset();
        CloseHartTransListWnd();
        CFieldMap::Instance().ClearTileGrid();
        // Notice 8 is put back to 0 because the navigation test expects a message to raise it to
        // 1.
        ShortcutToolNotice::Set(8, 0);
    }
    RecordingSender sender_;
};

TEST_F(ServiceMessagesTest, ResultTexts) {
    struct Case {
        std::vector<uint8_t> record;
        std::vector<std::u16string> lines;
    };
    // Negative results travel as unsigned 32-bit values, hence the casts. Some codes have a text
    // of their own and others share one: for 7051, -2 gives "post err 2" while -5 falls back to
    // "post err". Join results use the negated code in the text's name, so -7 finds
    // GAME_RECRUIT_ERR_7. An empty list means that the code shows nothing.
    const Case cases[] = {
        {realm::ValueRecord(704, static_cast<uint32_t>(-1)), {u"switch 1"}},
        {realm::ValueRecord(704, static_cast<uint32_t>(-2)), {u"switch 2"}},
        {realm::ValueRecord(704, static_cast<uint32_t>(-3)), {}},
        {realm::ValueRecord(7051, 0), {u"posted"}},
        {realm::ValueRecord(7051, static_cast<uint32_t>(-2)), {u"post err 2"}},
        {realm::ValueRecord(7051, static_cast<uint32_t>(-5)), {u"post err"}},
        {realm::ValueRecord(7061, static_cast<uint32_t>(-1)), {u"del err"}},
        {realm::RecruitJoinResultRecord(0), {u"join 0"}},
        {realm::RecruitJoinResultRecord(-7), {u"join 7"}},
        {realm::RecruitJoinResultRecord(-8), {}},
        {realm::RecruitJoinResultRecord(1), {}},
        {realm::HartTransEndRecord(1), {u"released 1"}},
        {realm::HartTransEndRecord(2), {}},
        {realm::HartTransStartRecord(-1, 0, 0, 0), {u"hart error"}},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, so the comparison sees only the lines of that one
        // record.
        ClearChatLogLines();
        ASSERT_EQ(Parse(c.record), 0);
        // On failure the message id is printed, put together from the record's first two bytes,
        // high byte first.
        EXPECT_EQ(ChatTexts(), c.lines) << ((c.record[0] << 8) | c.record[1]);
    }
}

TEST_F(ServiceMessagesTest, HartTransferAndJobSwitch) {
    // 8880 asks the lobby for the list (none here): no window yet.
    ASSERT_EQ(Parse(realm::EventEmptyRecord(8880)), 0);
    EXPECT_FALSE(IsHartTransListWndOpen());
    // The arguments are the result, the end time, the rate and the job class; result 0 stores the
    // last three, while -1 in the text test shows an error.
    ASSERT_EQ(Parse(realm::HartTransStartRecord(0, 90000, 3, 2)), 0);
    CHartTransStatusMng& hart = CHartTransStatusMng::Instance();
    EXPECT_EQ(hart.jobClass, 2);
    EXPECT_EQ(hart.endTime, 90000);
    EXPECT_EQ(hart.rate, 3);
    EXPECT_FALSE(IsHartTransListWndOpen());
    ASSERT_EQ(Parse(realm::HartTransEndRecord(2)), 0);
    EXPECT_EQ(hart.jobClass, -1) << "any result ends the transfer";

    // Skill ids and levels travel as two parallel lists and are joined by position: 101 gets level
    // 1 and 102 gets level 0.
    ASSERT_EQ(Parse(realm::JobSwitchOpenRecord(12, 1, 2, 5, {101, 102}, {1, 0})), 0);
    const JobSwitchState& job = GetJobSwitchState();
    EXPECT_EQ(job.newJobId, 12);
    EXPECT_EQ(job.newJobLevel, 1);
    EXPECT_EQ(job.extra, 2);
    EXPECT_EQ(job.requiredCount, 5);
    ASSERT_EQ(job.skills.size(), 2u);
    EXPECT_EQ(job.skills[1].skillId, 102);
    EXPECT_EQ(job.skills[0].level, 1);
    EXPECT_EQ(job.currentJobId, 0) << "no own player: the current values stay 0";
}

TEST_F(ServiceMessagesTest, RecruitmentPagesFilterBlockedNamesAndBannedTexts) {
    // The name must be blocked before the list arrives, since the filter is applied while the
    // record is read into the board.
    BlockList::GetInstance().Add(u"Mallory");
    const std::vector<realm::RealmRecruit> entries = {
        {11, 30, 1, "Ada", "Wolves at dawn", "bring potions"},
        {12, 31, 2, "Mallory", "spam", "spam"},
        {13, 32, 3, "Bo", "curse hunt", "plain"},
    };
    ASSERT_EQ(Parse(realm::RecruitListRecord(2, 1, 4, entries)), 0);
    const RecruitmentBoard& board = RecruitmentBoard::Instance();
    // Three entries came and the blocked one was dropped, so Bo moves up from index 2 to index 1.
    ASSERT_EQ(board.entries.size(), 2u);
    EXPECT_EQ(board.entries[0].title, u"Wolves at dawn");
    EXPECT_EQ(board.entries[1].name, u"Bo");
    EXPECT_EQ(board.entries[1].title, u"(hidden)") << "a banned word shows the caution";
    EXPECT_EQ(board.entries[1].comment, u"plain");
    EXPECT_EQ(CRecruitWnd::GetInstance().pages, 4);

    // The same entries sent again leave one, not three, so a page replaces the board's entries and
    // is not added to them.
    ASSERT_EQ(Parse(realm::RecruitListRecord(2, 0, 4, entries, true)), 0);
    EXPECT_EQ(board.entries.size(), 1u) << "lists of unequal length: only entries every list holds";
}

TEST_F(ServiceMessagesTest, JoinRequestsOpenABoxOrAreRefused) {
    ASSERT_EQ(Parse(realm::RecruitJoinRequestRecord(801, "Ada")), 0);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->GetKind(), kPartyListMsgBoxKind);
    // The text has two %s places and the sender's name fills both.
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Ada wants to join (Ada)");
    ASSERT_EQ(Parse(realm::ValueRecord(7082, 801)), 0);
    EXPECT_EQ(FindMsgBox(kPartyListMsgBoxKind, 801), nullptr) << "7082 closes the box";
    // Whatever was sent up to here is dropped, so the count below covers the refusal alone.
    sender_.sent.clear();

    BlockList::GetInstance().Add(u"Mallory");
    ASSERT_EQ(Parse(realm::RecruitJoinRequestRecord(802, "Mallory")), 0);
    EXPECT_EQ(FindMsgBox(kPartyListMsgBoxKind, 802), nullptr);
    // A blocked player's request opens no box but is still answered: 7086 carries 0, the request's
    // id 802 and the name.
    ASSERT_EQ(sender_.sent.size(), 1u);
    EXPECT_EQ(sender_.sent[0].id, 7086);
    EXPECT_EQ(sender_.sent[0].values, (std::vector<uint32_t>{0, 802}));
    EXPECT_EQ(sender_.sent[0].text, u"Mallory");
}

TEST_F(ServiceMessagesTest, EventNavigationMessagesFillTheStoreWithinTheirArrays) {
    // Two events of category 1 (ordinals 0 and 1), the first of two steps.
    const std::string rows = "7001,1,1,1,1,x,40,0,0,0,0\n7002,1,1,2,1,x,60,0,0,0,0\n7011,1,2,1,2,x,100,0,0,0,0\n";
    ASSERT_TRUE(CEventProgressContainer::Instance().Load(rows.data(), rows.size(), 932));
    EventNaviStore& store = EventNaviStore::Instance();

    // Flags of three ordinals with the masks of one: the second reads its
    // masks as none, the third (no such event) ends the message.
    ASSERT_EQ(Parse(realm::EventNaviCategoryRecord(1, {0x1, 0x3, 0x1}, {0x3, 0, 0x1, 0})), 0);
    // Category 1 sits at index 0 of the store, so its two events are (0, 0) and (0, 1).
    const NaviEvent* first = store.Event(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->available);
    EXPECT_TRUE(first->started);
    EXPECT_EQ(first->currentStep, 1) << "the done first step moves the current step on";
    EXPECT_EQ(EventNaviStore::Progress(*first), 40);
    EXPECT_TRUE(store.Event(0, 1)->cleared);
    EXPECT_FALSE(store.Event(0, 1)->started) << "no masks: no open step";

    // The flag is set by hand to show both outcomes: 7855 with value 0 leaves navigation active
    // and value 1 ends it.
    store.naviActive = true;
    ASSERT_EQ(Parse(realm::ValueRecord(7855, 0)), 0);
    EXPECT_TRUE(store.naviActive);
    ASSERT_EQ(Parse(realm::ValueRecord(7855, 1)), 0);
    EXPECT_FALSE(store.naviActive);
    ASSERT_EQ(Parse(realm::EventProgressRecord(7856, 9999, {1, 2, 3, 4})), 0);
    EXPECT_EQ(store.navigatedId, 9999) << "an unknown event is kept and ends the marks";
    ASSERT_EQ(Parse(realm::EventProgressRecord(7858, 7011, {0x1, 0, 0x1, 0})), 0);
    EXPECT_TRUE(store.Event(0, 1)->cleared);
    EXPECT_EQ(ShortcutToolNotice::Get(8), 1);
    // Parse still returns 0 for a record it cannot use, so the rejection shows only in the id that
    // did not change to 7001.
    ASSERT_EQ(Parse(realm::EventProgressRecord(7856, 7001, {1, 2, 3, 4, 5})), 0);
    EXPECT_EQ(store.navigatedId, 9999) << "five words do not read";
}

TEST_F(ServiceMessagesTest, MissionsKeepStepsAndTheValueOfEarlierSteps) {
    const std::string info = "5,Wolves\n";
    // The last column is the step's share of the gauge: 10, 20 and 40 for steps 0, 1 and 2 of
    // mission 5.
    const std::string steps = "5,0,one,10\n5,1,two,20\n5,2,three,40\n";
    ASSERT_TRUE(CMissionInfoContainer::Instance().Load(info.data(), info.size()));
    ASSERT_TRUE(CMissionDetailContainer::Instance().Load(steps.data(), steps.size()));
    ASSERT_EQ(Parse(realm::MissionListRecord(3, {5, 6})), 0);
    ASSERT_EQ(Parse(realm::MissionListRecord(3, {7})), 0);
    MissionState& m = GetMissionState();
    // Two records arrive in a row; the second adds 7 behind 5 and 6 where a replacing handler
    // would leave 7 alone.
    EXPECT_EQ(m.offered, (std::vector<int32_t>{5, 6, 7})) << "ids are appended";
    EXPECT_EQ(m.entryItem, 3);
    EXPECT_TRUE(IsMissionListWndOpen());
    ASSERT_EQ(Parse(realm::EventEmptyRecord(6662)), 0);
    EXPECT_FALSE(IsMissionListWndOpen());

    // The mission is at step 2, so the gauge adds up the steps before it: 10 + 20 = 30. The
    // current step's 40 does not count yet.
    ASSERT_EQ(Parse(realm::MissionStateRecord(5, 2, 1, {3, 4}, 600)), 0);
    EXPECT_EQ(m.missionId, 5);
    EXPECT_EQ(m.state, 1);
    EXPECT_EQ(m.progress[1], 4);
    EXPECT_EQ(m.timeValue, 600);
    EXPECT_EQ(m.gauge, 30) << "steps 0 and 1";
    // Going back to step 1 recomputes the gauge from step 0 alone, giving 10; it is not added to
    // the earlier 30.
    ASSERT_EQ(Parse(realm::MissionProgressRecord(5, 1, {9})), 0);
    EXPECT_EQ(m.gauge, 10);
    EXPECT_EQ(m.state, 1) << "6664 keeps the state";
    EXPECT_EQ(m.timeValue, 600) << "and the time";
    ASSERT_EQ(Parse(realm::MissionStateOnlyRecord(5, 3)), 0);
    EXPECT_EQ(m.state, 3);
    ASSERT_EQ(Parse(realm::MissionStateOnlyRecord(5, 0)), 0);
    EXPECT_EQ(m.state, 0) << "state 0 resets the mission";
    // The reset writes -1 into the id and the time, so -1 and not 0 marks that no mission is held.
    EXPECT_EQ(m.missionId, -1);
    EXPECT_EQ(m.timeValue, -1);
}

TEST_F(ServiceMessagesTest, MapObjectTextsAndTheMapGrid) {
    ASSERT_EQ(Parse(realm::MemberMapGridRecord(42, 10010000, 3, 4, 2)), 0);
    ASSERT_NE(CFieldMap::Instance().GetTileEntry(3, 4), nullptr);
    EXPECT_EQ(CFieldMap::Instance().GetTileEntry(3, 4)->mapId, 10010000);
    // With all fields at their highest value the record is a command to reset, not a cell to fill,
    // so it has to be recognised before the cell bounds are checked.
    ASSERT_EQ(Parse(realm::MemberMapGridRecord(0xFFFFFFFF, 0xFFFFFFFF, 0xFF, 0xFF, 0xFF)), 0);
    EXPECT_EQ(CFieldMap::Instance().GetTileEntry(3, 4)->mapId, 0) << "the all-none record resets the grid";
    ASSERT_EQ(Parse(realm::MemberMapGridRecord(42, 10010000, 25, 4, 2)), 0) << "a cell past the grid changes nothing";
    ASSERT_EQ(Parse(realm::MapObjectTextRecord(3004, 777, "no such object")), 0);
    // A text is kept only for an object that was added before; the record does not create one, so
    // this first text is lost.
    EXPECT_EQ(GetMapObjectText(777), nullptr);
    AddTextMapObject(777);
    ASSERT_EQ(Parse(realm::MapObjectTextRecord(3004, 777, "Rowan was here")), 0);
    ASSERT_NE(GetMapObjectText(777), nullptr);
    EXPECT_EQ(*GetMapObjectText(777), u"Rowan was here");
    ASSERT_EQ(Parse(realm::MapObjectTextRecord(3004, 777, "curse it")), 0);
    // The entry stays and holds an empty string, which differs from the null returned for an
    // unknown object.
    EXPECT_EQ(*GetMapObjectText(777), u"") << "a banned word empties the text";
    // A record cut short is also taken with result 0, so bad input does not stop the parser.
    ASSERT_EQ(Parse(Cut(realm::MapObjectTextRecord(3004, 777, "cut"), 5)), 0);
    // The object was added by hand and the fixture's reset does not remove it, so the test does so
    // itself.
    RemoveTextMapObject(777);
}

}  // namespace
