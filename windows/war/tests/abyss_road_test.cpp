// The abyss windows on their real road: the realm's game peer lists its
// teams (8930 makes the client ask, 8932 answers), the list window shows
// them and pages, a join (8940) and the password box reach the peer field by
// field, the register button opens the creation window whose OK founds a
// team (8937), and closing the list brings the mission window. The model
// rules (paging, rows, the creation checks, the mission clock) in tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "services/util/name_tables.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/abyss_keeper.h"
#include "tools/realm/game_peer.h"
#include "tools/war_samples.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/abyss_mission.h"
#include "windows/war/abyss_ranking.h"
#include "windows/war/abyss_team.h"
#include "windows/war/abyss_team_boxes.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr uint32_t kBrown = 0xFF86411F;
constexpr uint32_t kBlue = 0xFF0099FF;

class AbyssRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        hand_ = std::make_unique<test_hand::Hand>();
        const std::string texts =
            tools::WarSampleTexts() + "FONT_3POINT_LEADER,\"...\"\r\nGAME_JOB_JOKER,\"Joker\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        BuildJobNameTable();
        CAbyssTeamListMng::Instance().Reset();
        CAbyssTeamMng::GetInstance().Clear();
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseAbyssTeamWindows();
        ResetAbyssMission();
        CloseAllMsgBoxes();
        connection_.Close();
        CAbyssTeamListMng::Instance().Reset();
        CAbyssTeamMng::GetInstance().Clear();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
    }
    void OpenList() {
        ASSERT_TRUE(connection_.Peer().Send(realm::AbyssKeeper::ReloadRecord()));
        ASSERT_TRUE(PollUntil([] { return IsAbyssTeamListWndOpen() && !CAbyssTeamListMng::Instance().teams.empty(); }));
    }
    // Waits for the page that answers a request.
    static bool PageArrived() {
        return PollUntil([] { return !CAbyssTeamListMng::Instance().requestPending; });
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(AbyssRoadTest, TheListShowsThePeersTeamsAndPages) {
    OpenList();
    CAbyssTeamListWnd& list = CAbyssTeamListWnd::Instance();
    EXPECT_EQ(list.PageText(), u"1 / 2");
    EXPECT_EQ(list.CellText(0, 0), u"Deep divers");
    EXPECT_EQ(list.CellText(0, 1), u"Brandt (1/30)") << "a short name stays whole";
    EXPECT_EQ(list.CellText(0, 2), u"Inside 14 F");
    EXPECT_EQ(list.CellColour(0, 2), kBrown);
    EXPECT_EQ(list.CellText(1, 2), u"From 9 F");
    EXPECT_EQ(list.CellColour(1, 2), kBlue) << "restarts from a logged floor";
    EXPECT_EQ(list.CellText(2, 2), u"Out (1 F)");
    EXPECT_EQ(list.CellText(0, 3), u"Details");
    EXPECT_EQ(list.CellText(0, 4), u"Floor 20 tonight, healers welcome");
    EXPECT_FALSE(list.KeyShown(0));
    EXPECT_TRUE(list.KeyShown(1)) << "the locked team";
    EXPECT_TRUE(list.JoinShown(2));
    EXPECT_TRUE(list.JoinEnabled(2)) << "no team yet: every row joins";
    EXPECT_FALSE(list.JoinShown(3)) << "rows past the teams are empty";
    EXPECT_FALSE(list.DetailShown(3));
    EXPECT_EQ(list.CellText(3, 0), u"");
    EXPECT_TRUE(list.RegisterEnabled());
    EXPECT_EQ(list.TipOf(17), u"Maelis the Far-Wandering Cartographer") << "the leader cell's tooltip is the full name";
    EXPECT_EQ(list.TipOf(18), u"") << "no fourth team";

    // Next, twice before the answer: one request.
    hand_->Click(test_hand::ControlById(list, CAbyssTeamListWnd::kNextId));
    hand_->Click(test_hand::ControlById(list, CAbyssTeamListWnd::kNextId));
    ASSERT_TRUE(PageArrived());
    EXPECT_EQ(connection_.Peer().Abyss().pagesAsked, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(list.PageText(), u"2 / 2");
    EXPECT_EQ(list.CellText(0, 0), u"Last lanterns");
    EXPECT_FALSE(list.JoinShown(1));
    // Next on the last page wraps to the first.
    hand_->Click(test_hand::ControlById(list, CAbyssTeamListWnd::kNextId));
    ASSERT_TRUE(PageArrived());
    EXPECT_EQ(connection_.Peer().Abyss().pagesAsked.back(), 0);
    EXPECT_EQ(list.CellText(0, 0), u"Deep divers");

    // The detail window of row 0: its levels and tab 0's jobs.
    hand_->Click(test_hand::ControlById(list, CAbyssTeamListWnd::kDetailFirstId));
    ASSERT_TRUE(IsAbyssTeamDetailWndOpen());
    CAbyssTeamDetailWnd& detail = CAbyssTeamDetailWnd::Instance();
    EXPECT_EQ(detail.LevelText(), u"Levels 30 to 80");
    EXPECT_EQ(detail.JobText(0), u"Gladiator");
    EXPECT_EQ(detail.JobColour(0), CAbyssTeamDetailWnd::kAcceptedColour) << "tab 0's mask is 15";
    // Tab 1's mask is 3: its last two jobs are refused.
    hand_->Click(test_hand::TabOf(detail.tabs, 1));
    EXPECT_EQ(detail.JobText(3), u"Soul taker");
    EXPECT_EQ(detail.JobColour(3), CAbyssTeamDetailWnd::kRefusedColour);
    EXPECT_EQ(detail.JobColour(1), CAbyssTeamDetailWnd::kAcceptedColour);
    // Tab 3: the joker and the DEM job only.
    hand_->Click(test_hand::TabOf(detail.tabs, 3));
    EXPECT_TRUE(detail.JobShown(0));
    EXPECT_EQ(detail.JobText(1), u"DEM");
    EXPECT_FALSE(detail.JobShown(2));
    EXPECT_FALSE(detail.JobShown(3));
    EXPECT_FALSE(list.OnCommand(CAbyssTeamListWnd::kDetailFirstId + 5)) << "a row without a team";
}

TEST_F(AbyssRoadTest, JoiningTheOpenTeamAndTheLockedOneWithItsPassword) {
    OpenList();
    CAbyssTeamListWnd& list = CAbyssTeamListWnd::Instance();
    // The locked team asks for its password first.
    hand_->Click(test_hand::ControlById(list, CAbyssTeamListWnd::kJoinFirstId + 1));
    ASSERT_TRUE(IsAbyssTeamPwdInputWndOpen());
    CAbyssTeamPwdInputWnd& box = CAbyssTeamPwdInputWnd::Instance();
    EXPECT_EQ(box.TeamId(), static_cast<int32_t>(realm::kRealmAbyssLockedTeamId));
    OpenAbyssTeamPwdInputWnd(static_cast<int32_t>(realm::kRealmAbyssOpenTeamId));
    EXPECT_EQ(box.TeamId(), static_cast<int32_t>(realm::kRealmAbyssLockedTeamId)) << "a second request is ignored";
    for (const vanta::CCtrlBase* c : {static_cast<const vanta::CCtrlBase*>(&box.edit),
                                      static_cast<const vanta::CCtrlBase*>(&box.okButton),
                                      static_cast<const vanta::CCtrlBase*>(&box.cancelButton)}) {
        EXPECT_GE(c->rect.top, box.captionHeight) << "the box's controls sit below its caption, id " << c->id;
    }
    box.edit.SetText(u"abyss");
    hand_->Click(test_hand::ControlById(box, kIdOk));
    const std::vector<uint8_t>* join = connection_.AwaitAnswer(8940);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(Be32(*join, 2), realm::kRealmAbyssLockedTeamId);
    // The password travels with its zero byte: count 6, then "abyss\0".
    ASSERT_EQ(join->size(), 13u);
    EXPECT_EQ((*join)[6], 6);
    EXPECT_EQ(std::string(join->begin() + 7, join->begin() + 12), "abyss");
    EXPECT_EQ((*join)[12], 0);
    EXPECT_FALSE(IsAbyssTeamPwdInputWndOpen());

    // The peer takes the player in: the windows close, the team is the locked one.
    ASSERT_TRUE(PollUntil([] { return CAbyssTeamListMng::Instance().myTeamId != -1 && !IsAbyssTeamListWndOpen(); }));
    EXPECT_EQ(CAbyssTeamListMng::Instance().myTeamId, static_cast<int32_t>(realm::kRealmAbyssLockedTeamId));
    EXPECT_EQ(CAbyssTeamMng::GetInstance().Count(), 1) << "the own entry beside the leader's";

    // Listed again, the own team's row leaves and the others are off.
    OpenList();
    EXPECT_TRUE(list.LeaveImages(1));
    EXPECT_TRUE(list.JoinEnabled(1));
    EXPECT_FALSE(list.JoinEnabled(0));
    EXPECT_FALSE(list.LeaveImages(0));
    EXPECT_FALSE(list.RegisterEnabled()) << "a member founds no team";
    // Its button asks first; OK leaves (the player does not lead it).
    hand_->Click(test_hand::ControlById(list, CAbyssTeamListWnd::kJoinFirstId + 1));
    CAbyssTeamLeaveMsgBox* leave = FindAbyssTeamLeaveMsgBox();
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->text, u"Leave the team?");
    EXPECT_EQ(ShowAbyssTeamLeaveMsgBox(u"", u"again", false, kMsgBoxOkCancel, 0, 0, 0, nullptr, 1), nullptr)
        << "one leave box at a time";
    hand_->Click(test_hand::ControlById(*leave, kIdOk));
    ASSERT_NE(connection_.AwaitAnswer(8946), nullptr);
    ASSERT_TRUE(PollUntil([] { return CAbyssTeamListMng::Instance().myTeamId == -1; }));
    EXPECT_EQ(CAbyssTeamMng::GetInstance().Count(), 0);
}

TEST_F(AbyssRoadTest, RegisterOpensTheCreationWindowWhoseOkFoundsATeam) {
    OpenList();
    hand_->Click(test_hand::ControlById(CAbyssTeamListWnd::Instance(), CAbyssTeamListWnd::kRegisterId));
    ASSERT_NE(connection_.AwaitAnswer(8934), nullptr);
    ASSERT_TRUE(PollUntil([] { return IsAbyssTeamSetWndOpen(); }));
    CAbyssTeamSetWnd& set = CAbyssTeamSetWnd::Instance();
    EXPECT_EQ(CAbyssTeamListMng::Instance().logPoint, static_cast<int32_t>(realm::kRealmAbyssLogPoint));
    EXPECT_FALSE(set.DetailOpen());
    EXPECT_FALSE(set.passwordEdit.IsEnabled()) << "the password box is unticked";

    // An empty name is refused with a box and nothing is sent.
    hand_->Click(test_hand::ControlById(set, kIdOk));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0]->text, u"Give the team a name.");
    CloseAllMsgBoxes();

    set.nameEdit.SetText(u"Lantern bearers");
    set.commentEdit.SetText(u"Slow and sure");
    set.passwordEdit.SetText(u"secret");  // unticked: not sent
    set.ToggleDetail();
    EXPECT_TRUE(set.DetailOpen());
    set.minLevelEdit.SetText(u"90");
    set.maxLevelEdit.SetText(u"20");
    hand_->Click(test_hand::ControlById(set, kIdOk));
    const std::vector<uint8_t>* create = connection_.AwaitAnswer(8937);
    ASSERT_NE(create, nullptr);
    // name (count 16 + 16 bytes), comment (14 + 14), no password (0), then the flags.
    const std::vector<uint8_t>& r = *create;
    ASSERT_GE(r.size(), 2u + 17 + 15 + 1 + 3 + 1 + 8);
    EXPECT_EQ(r[2], 16);
    EXPECT_EQ(std::string(r.begin() + 3, r.begin() + 18), "Lantern bearers");
    EXPECT_EQ(r[19], 14);
    size_t at = 20 + 14;
    EXPECT_EQ(r[at], 0) << "no password";
    EXPECT_EQ(r[at + 1], 0) << "restart";
    EXPECT_EQ(r[at + 2], 20) << "the levels in order";
    EXPECT_EQ(r[at + 3], 90);
    EXPECT_EQ(r[at + 4], 4) << "four job masks";
    EXPECT_EQ((std::vector<uint8_t>(r.begin() + static_cast<std::ptrdiff_t>(at) + 5, r.end())),
              (std::vector<uint8_t>{0, 15, 0, 15, 0, 15, 0, 3}));
    EXPECT_EQ(connection_.Peer().Abyss().createdName, "Lantern bearers");

    // The peer's 8938 closes the windows and the player leads the new team.
    ASSERT_TRUE(PollUntil([] { return !IsAbyssTeamSetWndOpen() && CAbyssTeamListMng::Instance().myTeamId != -1; }));
    EXPECT_FALSE(IsAbyssTeamListWndOpen());
    ASSERT_NE(connection_.AwaitAnswer(8936), nullptr) << "the closed creation window says so";
}

// The player's own way through the detail part: the fold-out button, the
// job tabs and the job boxes as clicked. Two jobs of tab 1 are unticked,
// tab 2 is shown before OK: tab 1's mask goes out with exactly the jobs left.
TEST_F(AbyssRoadTest, TheJobsUntickedOnATabGoOutWithItsMaskAfterAnotherTabIsShown) {
    OpenList();
    hand_->Click(test_hand::ControlById(CAbyssTeamListWnd::Instance(), CAbyssTeamListWnd::kRegisterId));
    ASSERT_TRUE(PollUntil([] { return IsAbyssTeamSetWndOpen(); }));
    CAbyssTeamSetWnd& set = CAbyssTeamSetWnd::Instance();
    hand_->Click(set.nameEdit);
    hand_->Type(u"Moths");
    hand_->Click(set.passwordBox);
    EXPECT_TRUE(set.passwordEdit.IsEnabled()) << "the ticked box lets the password in";
    hand_->Click(set.passwordEdit);
    hand_->Type(u"wick");

    hand_->Click(test_hand::ControlById(set, CAbyssTeamSetWnd::kDetailId));
    ASSERT_TRUE(set.DetailOpen());
    ASSERT_TRUE(set.tabs.IsVisible());
    EXPECT_NE(set.minLevelEdit.textFormat & vanta::kTextCentred, 0u) << "the levels stand centred";
    hand_->Click(test_hand::TabOf(set.tabs, 1));
    ASSERT_EQ(set.TabOnScreen(), 1);
    ASSERT_TRUE(set.jobBoxes[0].IsVisible());
    EXPECT_EQ(std::u16string(set.jobLabels[0].GetText()), u"Force master");
    hand_->Click(set.jobBoxes[0]);
    hand_->Click(set.jobBoxes[2]);
    hand_->Click(test_hand::TabOf(set.tabs, 2));
    EXPECT_EQ(set.TabOnScreen(), 2);
    EXPECT_EQ(set.Mask(1), 0b1010);
    EXPECT_NE(set.jobBoxes[0].GetCheck(), 0) << "tab 2 shows its own jobs, all accepted";

    hand_->Click(test_hand::ControlById(set, kIdOk));
    const std::vector<uint8_t>* create = connection_.AwaitAnswer(8937);
    ASSERT_NE(create, nullptr);
    const std::vector<uint8_t>& r = *create;
    // name (count 6 + "Moths\0"), comment (1 + "\0"), password (5 + "wick\0"), restart, levels, masks.
    ASSERT_EQ(r.size(), 2u + 7 + 2 + 6 + 3 + 1 + 8);
    EXPECT_EQ(std::string(r.begin() + 3, r.begin() + 8), "Moths");
    EXPECT_EQ(r[11], 5);
    EXPECT_EQ(std::string(r.begin() + 12, r.begin() + 16), "wick");
    EXPECT_EQ(r[18], 1);
    EXPECT_EQ(r[19], 110);
    EXPECT_EQ((std::vector<uint8_t>(r.end() - 8, r.end())), (std::vector<uint8_t>{0, 15, 0, 10, 0, 15, 0, 3}));
}

// A leader's join requests arrive as boxes (8942): one per requester, OK
// accepts and Cancel refuses (8943), and the server's 8945 closes the boxes
// left open, each refusing as it goes.
TEST_F(AbyssRoadTest, JoinRequestsComeAsOneBoxPerRequesterThatAnswersTheServer) {
    const auto request = [](uint32_t id, const std::string& name, uint8_t jobKind, uint8_t level, uint16_t job) {
        return realm::GameRecordWriter(8942).U32(id).Text(name).U8(jobKind).U8(level).U16(job).Record();
    };
    ASSERT_TRUE(connection_.Peer().Send(request(501, "Ilse", 0, 42, 7)));
    ASSERT_TRUE(PollUntil([] { return FindAbyssTeamRequestBox(501) != nullptr; }));
    CAbyssTeamRequestMsgBox* first = FindAbyssTeamRequestBox(501);
    EXPECT_EQ(first->text, u"Ilse (level 42, Gladiator) asks to join your team.");
    ASSERT_TRUE(connection_.Peer().Send(request(502, "Brandt", 3, 50, 0)));
    ASSERT_TRUE(PollUntil([] { return FindAbyssTeamRequestBox(502) != nullptr; }));
    EXPECT_EQ(FindAbyssTeamRequestBox(502)->text, u"Brandt (level 50, DEM) asks to join your team.")
        << "job kind 3 is the DEM job";
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), FindAbyssTeamRequestBox(502));
    // The same requester again only brings the open box forward, over Brandt's.
    ASSERT_TRUE(connection_.Peer().Send(request(501, "Ilse", 0, 42, 7)));
    ASSERT_TRUE(PollUntil([first] { return vanta::CCtrlBase::GetActiveWindow() == first; }));
    EXPECT_EQ(GetOpenMsgBoxes().size(), 2u) << "one box per requester";

    hand_->Click(test_hand::ControlById(*first, kIdOk));
    const std::vector<uint8_t>* accepted = connection_.AwaitAnswer(8943);
    ASSERT_NE(accepted, nullptr);
    ASSERT_EQ(accepted->size(), 7u);
    EXPECT_EQ((*accepted)[2], 0) << "accepted";
    EXPECT_EQ(Be32(*accepted, 3), 501u);
    EXPECT_EQ(FindAbyssTeamRequestBox(501), nullptr);

    // The server withdraws the requests still open: Brandt's box refuses.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8945).Record()));
    ASSERT_TRUE(PollUntil([] { return FindAbyssTeamRequestBox(502) == nullptr; }));
    const std::vector<uint8_t>* refused = connection_.AwaitAnswer(8943);
    ASSERT_NE(refused, nullptr);
    ASSERT_EQ(refused->size(), 7u);
    EXPECT_EQ((*refused)[2], 1) << "refused";
    EXPECT_EQ(Be32(*refused, 3), 502u);
}

TEST_F(AbyssRoadTest, ClosingTheListBringsTheMission) {
    OpenList();
    CloseAbyssTeamListWnd();
    ASSERT_NE(connection_.AwaitAnswer(8933), nullptr);
    ASSERT_TRUE(PollUntil([] { return IsAbyssMissionWndOpen(); }));
    CAbyssMissionWnd& mission = CAbyssMissionWnd::Instance();
    EXPECT_EQ(mission.FloorText(), u"Floor 7");
    EXPECT_EQ(mission.TimeText(), u"1 h 0 min");
    EXPECT_TRUE(mission.Active());
    EXPECT_EQ(mission.Count(), realm::kRealmAbyssMissionCount);
    EXPECT_EQ(mission.InfoColour(), CAbyssMissionWnd::kCountColour);
    EXPECT_FALSE(CAbyssRankingMng::GetInstance().requestPending)
        << "without a lobby the ranking's ask fails and blocks no later one";
    ResetAbyssMission();
    EXPECT_FALSE(IsAbyssMissionWndOpen());
    EXPECT_FALSE(mission.Active());
}

TEST(AbyssTeamPagingTest, PreviousAndNextWrapOverThePageCount) {
    struct Case {
        int32_t pageCount, current, previous, next;
    };
    const Case cases[] = {{0, 0, -1, 0}, {5, 0, 4, 1}, {5, 4, 3, 0}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        CAbyssTeamListMng list;
        list.pageCount = c.pageCount;
        list.currentPage = c.current;
        EXPECT_EQ(list.PreviousPage(), c.previous) << c.pageCount << "/" << c.current;
        EXPECT_EQ(list.NextPage(), c.next) << c.pageCount << "/" << c.current;
    }
    // No pages: "previous" asks for -1 (65535 on the wire) and keeps the
    // requested page at the current one; a second ask waits for the answer.
    CAbyssTeamListMng list;
    std::vector<int32_t> sent;
    EXPECT_TRUE(list.RequestPage(list.PreviousPage(), [&](int32_t p) { return sent.push_back(p), 0; }));
    EXPECT_FALSE(list.RequestPage(3, [&](int32_t p) { return sent.push_back(p), 0; }));
    EXPECT_EQ(sent, (std::vector<int32_t>{-1}));
    EXPECT_EQ(list.requestedPage, 0);
    list.SetPageInfo(-1, -1);
    EXPECT_FALSE(list.requestPending);
    // A request that did not go out is not waited for.
    EXPECT_FALSE(list.RequestPage(2, [](int32_t) { return -1; }));
    EXPECT_FALSE(list.requestPending);
    EXPECT_TRUE(list.RequestPage(2, [](int32_t) { return 0; }));

    CAbyssRankingMng ranking;
    EXPECT_EQ(ranking.PreviousPage(), 9);
    ranking.currentPage = 9;
    EXPECT_EQ(ranking.NextPage(), 0);
    ranking.AddEntry(u"a", u"b", 0);
    EXPECT_TRUE(ranking.entries.empty()) << "a floor below 1 is dropped";
}

TEST(AbyssTeamCreateTest, TextsLevelsAndPasswordFollowTheRules) {
    struct Case {
        std::u16string name, low, high;
        bool ticked;
        AbyssTeamCreateCheck check;
        uint8_t minLevel, maxLevel;
        size_t passwordBytes;
    };
    const std::u16string longName(46, u'x');   // 47 bytes with its zero: past the limit
    const std::u16string wideName(16, u'\u6DF1');  // 48 bytes of UTF-8 in 16 characters
    const Case cases[] = {
        {u"Deep", u"90", u"20", false, AbyssTeamCreateCheck::Ok, 20, 90, 0},
        {u"Deep", u"0", u"200", true, AbyssTeamCreateCheck::Ok, 1, 110, 4},
        {u"Deep", u"ab", u"", false, AbyssTeamCreateCheck::Ok, 1, 1, 0},
        {u"", u"1", u"110", false, AbyssTeamCreateCheck::EmptyName, 0, 0, 0},
        {longName, u"1", u"110", false, AbyssTeamCreateCheck::TooLong, 0, 0, 0},
        {wideName, u"1", u"110", false, AbyssTeamCreateCheck::TooLong, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AbyssTeamCreateInput in;
        in.name = c.name;
        in.password = u"abc";
        in.passwordTicked = c.ticked;
        in.minLevelText = c.low;
        in.maxLevelText = c.high;
        AbyssTeamCreateRequest out;
        ASSERT_EQ(BuildAbyssTeamCreate(in, &out), c.check) << c.low.size();
        if (c.check != AbyssTeamCreateCheck::Ok) continue;
        EXPECT_EQ(out.minLevel, c.minLevel);
        EXPECT_EQ(out.maxLevel, c.maxLevel);
        EXPECT_EQ(out.password.size(), c.passwordBytes) << "the password only while ticked";
        EXPECT_EQ(out.masks, (std::array<uint16_t, 4>{15, 15, 15, 3}));
    }
}

TEST(AbyssMissionClockTest, SecondsLeftRoundUpToMinutes) {
    struct Case {
        int64_t left;
        int32_t hours, minutes;
    };
    const Case cases[] = {{90, 0, 2}, {60, 0, 1}, {3601, 1, 1}, {0, 0, 0}, {-30, 0, 0}, {59, 0, 1}};
    for (const Case& c : cases) {
        const AbyssMissionClock clock = AbyssMissionClockOf(c.left);
        EXPECT_EQ(clock.hours, c.hours) << c.left;
        EXPECT_EQ(clock.minutes, c.minutes) << c.left;
    }
}

}  // namespace
