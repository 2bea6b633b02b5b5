// Abyss team and mission records through the game receive table: the team
// list and its request mark, creation, joining, leaving and the member list,
// and the mission window with its traps; malformed lists are dropped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "field/field_map.h"
#include "game/member_manager.h"
#include "protocol/abyss_team.h"
#include "protocol/reply_sends.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/team_room_records.h"
#include "platform/font/font.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/abyss_mission.h"
#include "windows/war/abyss_ranking.h"
#include "windows/war/abyss_team.h"
#include "windows/war/abyss_team_boxes.h"
#include "windows/social/recruit_set_wnd.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::TextList;
using realm::U16List;
using realm::U32List;

// Only results whose text a test expects have a line. The open family has -4 but not -5, the join
// errors have -10 but not -11, and the create family has neither -4 nor 5; the cases with those
// values expect an empty log.
constexpr char kAbyssTeamTexts[] =
    "GAME_ABYSSTEAM_SET_OPEN_ERROR-4,\"open -4\"\n"
    "GAME_ABYSSTEAM_SET_CREATE_ERROR0,\"created\"\n"
    "GAME_ABYSSTEAM_SET_CREATE_ERROR-2,\"create -2\"\n"
    "GAME_ABYSSTEAM_SET_CREATE_ERROR-3,\"create -3\"\n"
    "GAME_ABYSSTEAM_REGIST,\"joined %s\"\n"
    "GAME_ABYSSTEAM_REQUEST,\"asked\"\n"
    "GAME_ABYSSTEAM_REGIST_ERROR-10,\"join -10\"\n"
    "GAME_ABYSSTEAM_REGIST_MSG,\"%s asks\"\n"
    "GAME_ABYSSTEAM_REPLY_ERROR-3,\"reply -3\"\n"
    "GAME_ABYSSTEAM_LEAVE_MSG,\"left %s\"\n"
    "GAME_ABYSSTEAM_LEAVE_ERROR-1,\"leave -1\"\n"
    "GAME_ABYSSTEAM_BREAK_MSG,\"broke %s\"\n"
    "GAME_ABYSSTEAM_BREAK_ERROR1,\"break 1\"\n"
    "GAME_ABYSSTEAM_LEAVE_MEMBER_MSG,\"%s went\"\n"
    "GAME_ABYSSMISSION_FLOOR,\"floor %d\"\n"
    "GAME_ABYSSMISSION_INFO_1,\"%d left\"\n";

// Runs the records against the real managers and windows on a headless desktop. The managers are
// process-wide, so they are cleared around each test, and the two page requests are replaced by
// recorders that store the page and send nothing.
class AbyssTeamMessagesTest : public message_test::MessageTest {
protected:
    AbyssTeamMessagesTest() : MessageTest(kAbyssTeamTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        // The state is renewed before the desktop is registered and created, so nothing from an
        // earlier test's windows carries over into this one.
        vanta::GetUIState() = vanta::UIState{};
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        CAbyssTeamListMng::Instance().Reset();
        CAbyssRankingMng::GetInstance().Reset();
        CAbyssTeamMng::GetInstance().Clear();
        // The comma expression stores the page and returns 0 to the caller. The lambda holds this
        // fixture's pointer, which is why TearDown has to put the default sends back.
        GetReplySends().abyssTeamListPage = [this](int32_t page) { return pages_.push_back(page), 0; };
        GetReplySends().abyssRanking = [this](int32_t page) { return rankingPages_.push_back(page), 0; };
    }
    void TearDown() override {
        // Restored first, so that nothing later in the teardown can call a recorder of a fixture
        // that is going away.
        GetReplySends() = DefaultReplySends();
        CAbyssTeamMng::GetInstance().Clear();
        // The windows are closed while the desktop still exists; it is destroyed only near the
        // end.
        CloseAbyssTeamWindows();
        ResetAbyssMission();
        CloseRecruitSetWin();
        MessageTest::TearDown();
        // The check is needed because googletest runs TearDown even when an assertion in SetUp
        // failed, possibly before the desktop was created.
        if (desktop_.IsCreated()) desktop_.Destroy();
        vanta::GetUIState() = vanta::UIState{};
    }
    // Declaration order matters for this member and the next: scopedFonts_ binds to *fonts_, so
    // the font system must be built first and destroyed last.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    vanta::CCtrlDesktop desktop_;
    // A list page of teams 7 and 8 (result 0, 3 pages, page 1).
    static std::vector<uint8_t> TwoTeams() {
        // Team seven has odd values and team eight even ones in the five small fields and the job
        // masks, and none repeats within those fields, so a swapped column or a swapped team shows
        // up as a wrong number.
        const realm::RealmAbyssTeam seven{7, "seven", "lead7", "c7", {1, 3, 5, 7, 9}, 70, {11, 13, 15, 17}};
        const realm::RealmAbyssTeam eight{8, "eight", "lead8", "c8", {2, 4, 6, 8, 10}, 80, {12, 14, 16, 18}};
        return realm::AbyssTeamListRecord(0, 3, 1, {seven, eight});
    }
    // The same page whose comment list holds only one text.
    static std::vector<uint8_t> TwoTeamsOneComment() {
        // Written out as the wire has it, one list per column and not one block per team: the
        // lists {1, 2}, {3, 4} and {5, 6} hold the first three small numbers of teams 7 and 8.
        return LayoutRecord<AbyssTeamListMsg>(0, 3, 1, U32List{7, 8}, TextList{"seven", "eight"},
                                              TextList{"lead7", "lead8"}, ByteList{1, 2}, ByteList{3, 4},
                                              ByteList{5, 6}, U32List{70, 80}, ByteList{7, 8}, ByteList{9, 10},
                                              U16List{11, 12}, U16List{13, 14}, U16List{15, 16}, U16List{17, 18},
                                              TextList{"only one"});
    }
    // Job 40, level 50 and map 300 are the same for every member, so a test can tell them from the
    // later value records with 41, 51 and 301. Key 0 stands for the team itself, other keys for
    // its members.
    static std::vector<uint8_t> Member(uint32_t id, uint8_t key, const std::string& name, uint8_t status) {
        return LayoutRecord<AbyssTeamMemberMsg>(id, key, TextBytes(name), status, 40, 50, 2, 300u, 4u);
    }
    // The id only picks the layout: 8941 is the join result, 8947 the leave result, and any other
    // value gives the break result. The signed result is stored as a byte, so -10 travels as 246.
    static std::vector<uint8_t> Result(uint16_t id, int8_t result, const std::string& name) {
        if (id == 8941) return LayoutRecord<AbyssTeamJoinResultMsg>(static_cast<uint8_t>(result), TextBytes(name));
        if (id == 8947) return LayoutRecord<AbyssTeamLeaveResultMsg>(static_cast<uint8_t>(result), TextBytes(name));
        return LayoutRecord<AbyssTeamBreakResultMsg>(static_cast<uint8_t>(result), TextBytes(name));
    }
    // The pages asked for, in call order; its length shows how many requests went out.
    std::vector<int32_t> pages_;
    std::vector<int32_t> rankingPages_;
};

// The first reload sets the pending mark and asks for page 0, the second finds the mark set and
// asks for nothing. Only an arriving list clears it, after which a reload asks again.
TEST_F(AbyssTeamMessagesTest, ReloadAsksOnceUntilTheListArrives) {
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamListReloadMsg>()), 0);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamListReloadMsg>()), 0);
    EXPECT_EQ(pages_, (std::vector<int32_t>{0})) << "a request is outstanding";
    EXPECT_EQ(Parse(TwoTeams()), 0);
    EXPECT_FALSE(list.requestPending);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamListReloadMsg>()), 0);
    EXPECT_EQ(pages_, (std::vector<int32_t>{0, 0}));

    // The ranking is never answered here, so its second request is held back in the same way and
    // one page is recorded.
    EXPECT_EQ(Parse(LayoutRecord<AbyssRankingRequestMsg>()), 0);
    EXPECT_EQ(Parse(LayoutRecord<AbyssRankingRequestMsg>()), 0);
    EXPECT_EQ(rankingPages_, (std::vector<int32_t>{0}));
}

TEST_F(AbyssTeamMessagesTest, ListPageFillsEntriesAndOpensTheWindow) {
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    ASSERT_EQ(Parse(TwoTeams()), 0);
    EXPECT_TRUE(IsAbyssTeamListWndOpen());
    EXPECT_EQ(list.pageCount, 3);
    EXPECT_EQ(list.currentPage, 1);
    ASSERT_EQ(list.teams.size(), 2u);
    // The second team is checked, because reading element 0 of every column would already satisfy
    // a test of the first.
    const AbyssTeamInfo& e = list.teams[1];
    EXPECT_EQ(e.teamId, 8);
    EXPECT_EQ(e.teamName, u"eight");
    EXPECT_EQ(e.leaderName, u"lead8");
    EXPECT_EQ(e.comment, u"c8");
    EXPECT_EQ((std::array<int32_t, 5>{e.nameNumber, e.passwordFlag, e.floorState, e.minLevel, e.maxLevel}),
              (std::array<int32_t, 5>{2, 4, 6, 8, 10}));
    EXPECT_EQ(e.floor, 80);
    EXPECT_EQ(e.jobMasks, (std::array<int32_t, 4>{12, 14, 16, 18}));

    // A failed page empties the list, goes back to the page asked for and
    // opens nothing.
    CloseAbyssTeamListWnd();
    // Page 2 is asked for so that the answer can be told from the request: the failed record says
    // page 0 of 9, yet the list ends on page 2 and keeps the 3 pages it knew.
    list.RequestPage(2, nullptr);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamListMsg>(1, 9, 0, U32List{}, TextList{}, TextList{}, ByteList{}, ByteList{},
                                                   ByteList{}, U32List{}, ByteList{}, ByteList{}, U16List{},
                                                   U16List{}, U16List{}, U16List{}, TextList{})),
              0);
    EXPECT_TRUE(list.teams.empty());
    EXPECT_EQ(list.currentPage, 2);
    EXPECT_EQ(list.pageCount, 3);
    EXPECT_FALSE(list.requestPending);
    EXPECT_FALSE(IsAbyssTeamListWndOpen());
}

// Each bad record must return 0 and leave the data alone; a final good page proves that the reader
// goes on after them.
TEST_F(AbyssTeamMessagesTest, MalformedListsAreDroppedAndTheSessionGoesOn) {
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    // Sets the pending mark first, so that the test can see a dropped list release it. If it
    // stayed set, no further page could be requested.
    list.RequestPage(0, nullptr);
    EXPECT_EQ(Parse(TwoTeamsOneComment()), 0);
    EXPECT_TRUE(list.teams.empty()) << "a comment list shorter than the ids";
    EXPECT_FALSE(IsAbyssTeamListWndOpen());
    EXPECT_FALSE(list.requestPending) << "the next page can still be asked for";
    // Sixteen ids while every other list is empty; parsing it must return 0 as well.
    U32List sixteen(16, 1);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamListMsg>(0, 1, 0, sixteen, TextList{}, TextList{}, ByteList{}, ByteList{},
                                                   ByteList{}, U32List{}, ByteList{}, ByteList{}, U16List{},
                                                   U16List{}, U16List{}, U16List{}, TextList{})),
              0);
    // The record loses its last two bytes and so ends before its declared fields do. The mission
    // window must not open on half a record.
    std::vector<uint8_t> cut = LayoutRecord<AbyssMissionMsg>(U16List{3}, 1u, 2, 60u, 4u);
    cut.resize(cut.size() - 2);
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_FALSE(IsAbyssMissionWndOpen());
    EXPECT_EQ(Parse(TwoTeams()), 0);
    EXPECT_EQ(list.teams.size(), 2u) << "the next record is read as usual";
}

// Runs the result codes through one table, then checks the successes, which change windows and not
// only the log.
TEST_F(AbyssTeamMessagesTest, SetOpenAndJoinResults) {
    struct Case {
        std::vector<uint8_t> record;
        Texts log;
    };
    // The results go out as bytes and are read back signed. Each family has its own range with a
    // text: join result 2 means the request was passed on, -10 is an error with a line, and -11
    // logs nothing.
    const Case cases[] = {
        {LayoutRecord<AbyssTeamSetOpenMsg>(static_cast<uint8_t>(-5), 1u), {}},
        {LayoutRecord<AbyssTeamSetOpenMsg>(static_cast<uint8_t>(-4), 1u), {u"open -4"}},
        {LayoutRecord<AbyssTeamCreateResultMsg>(static_cast<uint8_t>(-2)), {u"create -2"}},
        {LayoutRecord<AbyssTeamCreateResultMsg>(static_cast<uint8_t>(-4)), {}},
        {LayoutRecord<AbyssTeamCreateResultMsg>(5), {}},
        {Result(8941, 2, "x"), {u"asked"}},
        {Result(8941, -10, "x"), {u"join -10"}},
        {Result(8941, -11, "x"), {}},
        {LayoutRecord<AbyssTeamJoinAnswerResultMsg>(static_cast<uint8_t>(-3)), {u"reply -3"}},
        {LayoutRecord<AbyssTeamJoinAnswerResultMsg>(static_cast<uint8_t>(-4)), {}},
        {Result(8947, -1, "t"), {u"leave -1"}},
        {Result(8949, 1, "t"), {u"break 1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.record), 0);
        // The label rebuilds the message number from the record's first two bytes, high byte
        // first: 34 and 237 give 34 * 256 + 237 = 8941.
        EXPECT_EQ(TakeChatTexts(), c.log) << c.record[0] * 256 + c.record[1];
    }
    // None of the codes above may have opened the window; only result 0 does, and its second field
    // becomes the log point.
    EXPECT_FALSE(IsAbyssTeamSetWndOpen());
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamSetOpenMsg>(0, 77u)), 0);
    EXPECT_TRUE(IsAbyssTeamSetWndOpen());
    EXPECT_EQ(CAbyssTeamListMng::Instance().logPoint, 77);

    // The set window is still open from the step before, so with the list opened here a successful
    // join has both windows to close.
    OpenAbyssTeamListWnd();
    EXPECT_EQ(Parse(Result(8941, 0, "Deep")), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"joined Deep"}));
    EXPECT_FALSE(IsAbyssTeamListWndOpen());
    EXPECT_FALSE(IsAbyssTeamSetWndOpen());

    // Create error -3 appears in a message box, whereas -2 in the table above went to the chat
    // log.
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamCreateResultMsg>(static_cast<uint8_t>(-3))), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"create -3"}));
}

TEST_F(AbyssTeamMessagesTest, CreatingATeamNeedsTheOwnPlayer) {
    OpenAbyssTeamListWnd();
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    // Asks for a chat room along with the team. The first success uses the mark up, so the second
    // creation further down must not open the recruit window again.
    list.chatRoom = true;
    list.savedName = u"come";
    // Without an own player the log line, the closing of the list and the chat room still happen;
    // only the team entry is left out.
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamCreateResultMsg>(0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"created"}));
    EXPECT_EQ(list.myTeamId, -1) << "no own player: no team entry";
    EXPECT_FALSE(IsAbyssTeamListWndOpen());
    EXPECT_TRUE(IsRecruitSetWinOpen()) << "the chat room was asked for";
    EXPECT_FALSE(list.chatRoom) << "once";
    CloseRecruitSetWin();

    const CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamCreateResultMsg>(0)), 0);
    // The new team takes the founder's character id as its id, while its own entry holds the
    // founder's object id and name.
    EXPECT_EQ(list.myTeamId, static_cast<int32_t>(me->GetCharaId()));
    EXPECT_EQ(CAbyssTeamMng::GetInstance().team.charaId, me->GetObjectIdSigned());
    EXPECT_EQ(CAbyssTeamMng::GetInstance().team.name, me->GetName());
    EXPECT_FALSE(IsRecruitSetWinOpen()) << "no chat room this time";
}

// Requester 55 asks twice and 56 once, which must leave two boxes, because a second request from
// the same player adds none.
TEST_F(AbyssTeamMessagesTest, JoinRequestBoxesUntilCancelled) {
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamJoinRequestMsg>(55u, TextBytes("Ann"), 1, 2, 3)), 0);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamJoinRequestMsg>(55u, TextBytes("Ann"), 1, 2, 3)), 0);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamJoinRequestMsg>(56u, TextBytes("Bo"), 3, 2, 3)), 0);
    ASSERT_NE(FindAbyssTeamRequestBox(55), nullptr);
    // The box text comes from the "%s asks" line, so its first three characters are the
    // requester's name.
    EXPECT_EQ(FindAbyssTeamRequestBox(55)->text.substr(0, 3), u"Ann");
    EXPECT_EQ(FindAbyssTeamRequestBox(56)->jobId, kAbyssDemJobId) << "job kind 3";
    EXPECT_EQ(GetOpenMsgBoxes().size(), 2u) << "one box per requester";
    // The cancel record names no requester and closes the boxes of both.
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamRequestCancelMsg>()), 0);
    EXPECT_EQ(FindAbyssTeamRequestBox(55), nullptr);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

// Follows a team from its own entry through its members' changes to its end. Later records address
// members by the key from the member record, whereas FindMember takes the character id: key 2 is
// member 901.
TEST_F(AbyssTeamMessagesTest, MembersJoinChangeAndLeave) {
    CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    CAbyssTeamListMng& list = CAbyssTeamListMng::Instance();
    // Key 0 fills the team entry and is not counted as a member, which is why three records lead
    // to a count of 2.
    ASSERT_EQ(Parse(Member(900, 0, "Lead", 1)), 0);
    EXPECT_EQ(list.myTeamId, 900) << "the team's own entry names the team";
    EXPECT_EQ(team.team.name, u"Lead");
    ASSERT_EQ(Parse(Member(901, 2, "Bo", 1)), 0);
    ASSERT_EQ(Parse(Member(902, 3, "Cy", 3)), 0);
    ASSERT_EQ(team.Count(), 2);
    // Status 3 replaces the job: member 902 was sent with job 40 like the others but reads -100.
    EXPECT_EQ(team.FindMember(902)->jobId, -100) << "status 3";
    EXPECT_EQ(team.FindMember(901)->jobId, 40);

    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamMemberValuesMsg>(2, 41, 51, 3, 301u, 5u)), 0);
    EXPECT_EQ(team.FindMember(901)->level, 51);
    EXPECT_EQ(team.FindMember(901)->mapId, 301);
    // The same four numbers land differently by key: member key 2 keeps the last two, 3 and 4,
    // while key 0 gives the team the last three, 2, 3 and 4.
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamValuesMsg>(2, 1, 2, 3, 4)), 0);
    EXPECT_EQ(team.FindMember(901)->abyssValues, (std::array<int32_t, 2>{3, 4}));
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamValuesMsg>(0, 1, 2, 3, 4)), 0);
    EXPECT_EQ(team.teamValues, (std::array<int32_t, 3>{2, 3, 4}));

    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamMemberLeaveMsg>(2)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Bo went"}));
    EXPECT_EQ(team.FindMember(901), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamMemberLeaveMsg>(9)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "an unknown key";
    // When key 0 leaves, the team itself is gone and the team id goes back to -1.
    EXPECT_EQ(Parse(LayoutRecord<AbyssTeamMemberLeaveMsg>(0)), 0);
    EXPECT_EQ(list.myTeamId, -1);

    // The own team entry has to be set again before the window opens, since the register button
    // depends on being in a team.
    ASSERT_EQ(Parse(Member(900, 0, "Lead", 1)), 0);
    OpenAbyssTeamListWnd();
    EXPECT_FALSE(CAbyssTeamListWnd::Instance().RegisterEnabled()) << "a member of a team founds none";
    // A successful break clears the id, the remaining members and the list window in one go.
    EXPECT_EQ(Parse(Result(8949, 0, "Deep")), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"broke Deep"}));
    EXPECT_EQ(list.myTeamId, -1);
    EXPECT_EQ(team.Count(), 0);
    EXPECT_FALSE(IsAbyssTeamListWndOpen());
}

// The mission record holds the trap list, the target, the number left, the time limit and the
// floor, in that order. Whether the window opens or closes depends on the time limit.
TEST_F(AbyssTeamMessagesTest, MissionOpensWithItsTrapsAndCloseWithNoTimeLimit) {
    CAbyssMissionWnd& window = CAbyssMissionWnd::Instance();
    // Sent before any mission is open: the count must not be stored for a later window.
    EXPECT_EQ(Parse(LayoutRecord<AbyssMissionCountMsg>(4)), 0);
    EXPECT_EQ(window.Count(), 0) << "a closed window takes no count";
    ASSERT_EQ(Parse(LayoutRecord<AbyssMissionMsg>(U16List{3, 4, 0, 5}, 0u, 6, 600u, 12u)), 0);
    EXPECT_TRUE(IsAbyssMissionWndOpen());
    EXPECT_TRUE(window.Active());
    EXPECT_EQ(window.FloorText(), u"floor 12");
    EXPECT_EQ(window.InfoText(), u"6 left");
    EXPECT_EQ(window.InfoColour(), CAbyssMissionWnd::kCountColour);
    // A count record changes only the number of the open mission. At 0 the colour changes too,
    // while the window stays open.
    EXPECT_EQ(Parse(LayoutRecord<AbyssMissionCountMsg>(0)), 0);
    EXPECT_EQ(window.InfoText(), u"0 left");
    EXPECT_EQ(window.InfoColour(), CAbyssMissionWnd::kDoneColour) << "nothing left to defeat";
    EXPECT_EQ(Parse(LayoutRecord<AbyssMissionMsg>(U16List{}, 0u, 0, 0u, 12u)), 0);
    EXPECT_FALSE(IsAbyssMissionWndOpen()) << "no target and no time limit";
    EXPECT_FALSE(window.Active());
    // Opens a mission with a target this time, so that the closing record after it shows that the
    // target doesn't keep the window open.
    ASSERT_EQ(Parse(LayoutRecord<AbyssMissionMsg>(U16List{}, 40001u, 6, 600u, 12u)), 0);
    ASSERT_TRUE(IsAbyssMissionWndOpen());
    EXPECT_EQ(Parse(LayoutRecord<AbyssMissionMsg>(U16List{}, 40001u, 6, 0u, 12u)), 0);
    EXPECT_FALSE(IsAbyssMissionWndOpen()) << "a time limit of 0 ends the mission, target or not";
}

}  // namespace
