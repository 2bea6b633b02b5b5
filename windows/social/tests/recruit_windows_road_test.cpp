// The posting window and the chat room password prompt on the real road: the
// window's OK goes out as the record the realm's game or lobby peer reads,
// the realm's answer comes back through the receive table into the board,
// the chat log and the chat room window.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_bond_list.h"
#include "field/field_map.h"
#include "game/member_manager.h"
#include "nmw/pack.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "session/game_msg_ids.h"
#include "session/lobby_msg_ids.h"
#include "session/tests/game_peer_connection.h"
#include "session/tests/lobby_realm_fixture.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "windows/social/chatroom_pwd_wnd.h"
#include "windows/social/recruit_board.h"
#include "windows/social/recruit_menu.h"
#include "windows/social/recruit_set_wnd.h"
#include "windows/social/room_windows.h"
#include "windows/social/tests/social_desktop.h"

namespace {

// An empty log gives an empty string, so a test can poll on this before the first line has
// arrived. The text is copied out, so the result stays good when later lines are added.
std::u16string LastLine() {
    const auto& lines = GetChatLogLines();
    return lines.empty() ? u"" : std::u16string(lines.back()->text);
}

// The text fields of a client record from a byte offset.
std::vector<std::string> RecordTexts(const std::vector<uint8_t>& record, int pos, int count) {
    // Each read starts where the one before ended, since the reader returns the next position, and
    // a negative one ends the loop. A record that runs out early gives fewer texts than asked for,
    // so a comparison with the expected list fails on its length.
    std::vector<std::string> texts;
    for (int i = 0; i < count && pos >= 0; ++i) {
        uint8_t bytes[600];
        // The length goes in as the buffer's room and comes back as the bytes read, so it has to
        // be set again for every field.
        int n = sizeof bytes;
        pos = nmw_get_bytes(record.data(), static_cast<int>(record.size()), pos, bytes, &n);
        if (pos < 0) break;
        std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
        // The text is cut at its first zero byte. Without this, a terminator or padding inside the
        // field would count as characters, and "Short" would not compare equal.
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        texts.push_back(text);
    }
    return texts;
}

// ---- the game server's recruitment (types 1 to 4) ----

class RecruitPostingRoadTest : public ::testing::Test {
protected:
    // The settings, the chat log, the room info and the board are shared by the whole process, so
    // what one test leaves would show in the next. They are put back before the connection opens,
    // so nothing the realm sends can land in old state.
    void SetUp() override {
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        // This has to follow the line that assigns fresh settings, which would otherwise wipe the
        // mask. 0x1FF sets the nine lowest bits.
        GetClientSettings().block.LogWinType = 0x1FF;
        ClearChatLogLines();
        GetChatRoomInfo().Clear();
        CRecruitWnd::GetInstance().ResetList(1, 0, 0);
        connection_.Open();
    }
    // The windows close while the desktop they stand on is still up, and the desktop goes last.
    // The character manager is destroyed here even after tests that created no player.
    void TearDown() override {
        CloseRecruitWindows();
        connection_.Close();
        ResetOwnBondList();
        CCharaMngForCli::Destroy();
        desktop_.TearDown();
    }
    // The own player of a job and level, known to the realm as character 1.
    static CMyPlayerChara* MakeOwnPlayer(int32_t job, int32_t level) {
        // The old manager goes first, so one test may call this repeatedly, as the rank table does
        // with a new job and level each time. A failed step returns null, so callers check the
        // result before they use it.
        CCharaMngForCli::Destroy();
        if (!CCharaMngForCli::Create()) return nullptr;
        if (!CCharaMngForCli::Get()->CreateMyPlayer(7, u"Rowan", {}, {}, 0, 0, 0, 10, 10)) return nullptr;
        CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
        me->SetLive(true);
        // The id is written here and again in the entry values below. Both must hold the same
        // number, as that is the character the realm knows.
        me->SetCharaId(1);
        me->GetBaseInfo().jobId = job;
        me->GetBaseInfo().level = level;
        GetMyPlayerEntryValues().characterId = 1;
        return me;
    }
    SocialDesktop desktop_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(RecruitPostingRoadTest, APostingGoesOutAppearsOnTheBoardAndAnEmptyOneWithdrawsIt) {
    OpenRecruitWin(2);
    ASSERT_TRUE(IsRecruitWinOpen());
    // The request has to reach the realm and its answer has to clear the pending flag before the
    // board is used. Going on earlier would work on a list that is not filled yet.
    ASSERT_NE(connection_.AwaitAnswer(kGameMsgRecruitList), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !CRecruitWnd::GetInstance().requestPending; }));
    // The board's post button opens the posting window on the board's type.
    CRecruitWnd::GetInstance().Refresh();
    // Checked again after the refresh, because the next line dereferences the board's window.
    ASSERT_TRUE(IsRecruitWinOpen());
    desktop_.Hand().Click(test_hand::ControlById(*GetRecruitBoardWindow(), kRecruitPostButtonId));
    CRecruitSetWnd* window = GetRecruitSetWin();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Type(), 2);
    EXPECT_TRUE(window->titleImage.IsVisible());
    EXPECT_FALSE(window->passwordBox.IsVisible()) << "no password for a recruitment";
    window->titleEdit.SetText(u"Ruins at dusk");
    window->textEdit.SetText(u"Healer wanted");
    desktop_.Hand().Click(test_hand::ControlById(*window, kIdOk));
    EXPECT_FALSE(IsRecruitSetWinOpen()) << "the window closes once the posting went out";

    const std::vector<uint8_t>* post = connection_.AwaitAnswer(kGameMsgRecruitPost);
    ASSERT_NE(post, nullptr);
    // The size is checked before byte 2 is read. The posting's content starts at offset 2 with one
    // byte for the type, so the title and the text follow from offset 3.
    ASSERT_GE(post->size(), 3u);
    EXPECT_EQ((*post)[2], 2) << "the posting type";
    EXPECT_EQ(RecordTexts(*post, 3, 2), (std::vector<std::string>{"Ruins at dusk", "Healer wanted"}));
    // The line comes from the realm's answer, some polls after the click, so it is waited for and
    // not read at once.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return LastLine() == u"Your recruitment was posted."; }));

    // The board's update lists the own posting.
    ASSERT_TRUE(RequestRecruitPage(0));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !CRecruitWnd::GetInstance().requestPending; }));
    const std::vector<RecruitRow> rows = RecruitPageRows(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[0], u"Ruins at dusk");
    // This test makes no own player, so the name and the level in brackets come with the realm's
    // list.
    EXPECT_EQ(rows[0].cells[1], u"Rowan(12)");

    // Both edits empty: the own recruitment is withdrawn.
    OpenRecruitSetWin(2);
    // The window was opened anew and neither edit is filled, so this OK carries two empty texts,
    // which means withdraw and not post.
    desktop_.Hand().Click(test_hand::ControlById(*GetRecruitSetWin(), kIdOk));
    ASSERT_NE(connection_.AwaitAnswer(kGameMsgRecruitDelete), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return LastLine() == u"Your recruitment was withdrawn."; }));
    // Postings have types 1 to 4, so type 0 on the realm's side means that no own posting is left.
    EXPECT_EQ(connection_.Peer().Recruits().Own().type, 0);
}

// The board's rows name each poster's level and map; pointed at, the name,
// text and map cells tell their whole value.
TEST_F(RecruitPostingRoadTest, TheBoardShowsEachPostersLevelAndMapAndItsCellsTellTheirWholeValue) {
    // The size passed below is one less than the array's, which leaves out the terminating zero so
    // that it is not read as part of the table.
    constexpr char kNames[] = "10010000,Sunny meadow\r\n";
    ASSERT_TRUE(CFieldMap::Instance().LoadMapNames(kNames, sizeof kNames - 1));
    OpenRecruitWin(1);
    ASSERT_NE(connection_.AwaitAnswer(kGameMsgRecruitList), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !CRecruitWnd::GetInstance().requestPending; }));
    const std::vector<RecruitRow> rows = RecruitPageRows(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cells[1], u"Brandt(24)") << "the poster's level";
    EXPECT_EQ(rows[1].cells[1], u"Wren(18)");
    EXPECT_EQ(rows[0].cells[3], u"Sunny meadow") << "the poster's map";
    EXPECT_EQ(RecruitPageLabel(), u"Page 1 / 1");

    ASSERT_NE(GetRecruitBoardWindow(), nullptr);
    const vanta::CCtrlBase& board = *GetRecruitBoardWindow();
    // The layout holds the box of the first row, and each further row lies 22 lower. Top and
    // bottom move together, so the height stays: row 1 is moved by 22 and row 5 by 110.
    const auto cell = [&board](const char16_t* part, int32_t row) {
        platform::Rect r = LayoutBoxRect(GetLayoutBox(21, part));
        r.top += 22 * row;
        r.bottom += 22 * row;
        return test_hand::At(board, r);
    };
    test_hand::TipReader tips(desktop_.Hand());
    // The tip tells the bare name, while the cell itself shows "Brandt(24)" with the level.
    EXPECT_EQ(tips.TipAt(cell(u"NAMESTC_BASE", 0)), u"Brandt");
    EXPECT_EQ(tips.TipAt(cell(u"MAINTEXTSTC_BASE", 1)), u"Easy going, all welcome");
    EXPECT_EQ(tips.TipAt(cell(u"MAPNAMESTC_BASE", 1)), u"Sunny meadow");
    // The list has two rows, so row 5 is on the board but holds no posting.
    EXPECT_EQ(tips.TipAt(cell(u"MAPNAMESTC_BASE", 5)), u"") << "an empty row tells nothing";
    // The map names are shared by the process, so they are cleared once the last map cell has been
    // read.
    CFieldMap::Instance().ClearMapTables();

    // The type button's list opens over the button; its fifth item lists the chat rooms.
    InitRecruitTypeMenu();  // as the client's start-up fills it
    const vanta::CCtrlBase& typeButton = test_hand::ControlById(board, 1701);
    desktop_.Hand().Click(typeButton);
    ASSERT_TRUE(IsPopupMenuOpen());
    // The position of the list is not fixed to exact numbers. It must start at or before the
    // button's left and top edges and reach past them, which holds wherever the list is placed
    // over that corner.
    const vanta::Rect menu = GetCurrentPopupMenu()->GetAbsRect();
    const vanta::Rect button = typeButton.GetAbsRect();
    EXPECT_TRUE(menu.left <= button.left && menu.top <= button.top && menu.right > button.left &&
                menu.bottom > button.top)
        << "the list covers the button's corner";
    // Rows count from 0, so 4 is the fifth item.
    desktop_.Hand().Click(test_hand::PopupMenuRow(4));
    EXPECT_EQ(CRecruitWnd::GetInstance().kind, kRecruitChatroomType);
}

// A mentor posting (type 4): the row's button asks the poster for a bond as
// the own rank allows (8164 from a young first-tier player), never the party
// join; the realm takes it and the bond list gains the mentor.
TEST_F(RecruitPostingRoadTest, AMentorPostingsButtonAsksForTheBondAndTheListGainsTheMentor) {
    // The player has to exist before the button is pressed, since the request is chosen from his
    // job and level. Job 1 at level 12 falls under the rule that asks for a master.
    CMyPlayerChara* me = MakeOwnPlayer(1, 12);
    ASSERT_NE(me, nullptr);
    OpenRecruitWin(kRecruitMentorType);
    ASSERT_NE(connection_.AwaitAnswer(kGameMsgRecruitList), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !CRecruitWnd::GetInstance().requestPending; }));
    const std::vector<RecruitRow> rows = RecruitPageRows(kRecruitMentorType);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[1], u"Wren") << "a mentor's name without a level";
    ASSERT_NE(GetRecruitBoardWindow(), nullptr);
    desktop_.Hand().Click(test_hand::ControlById(*GetRecruitBoardWindow(), kRecruitFirstRowButtonId));

    const std::vector<uint8_t>* ask = connection_.AwaitAnswer(kGameMsgBondMasterInvite);
    ASSERT_NE(ask, nullptr) << "asked as a master";
    // The poster's id stands as four bytes, high byte first, from offset 2. The same 2002 must
    // turn up below as the first entry of the bond list, which shows that the request reached the
    // right character.
    EXPECT_EQ(game_peer_test::Be32(*ask, 2), 2002u);
    EXPECT_TRUE(connection_.Received(kGameMsgRecruitMember7080).empty()) << "no party join";
    // Both conditions are polled together, because the list changes only when the realm's answer
    // has been read. Two entries are the mentor and the own player.
    ASSERT_TRUE(game_peer_test::PollUntil([] {
        const OwnBondList& bond = GetOwnBondList();
        return bond.entries.size() == 2 && bond.entries[0].charaId == 2002;
    }));
    EXPECT_EQ(me->GetBondValue(), 2) << "bonded to the mentor";
    // The list's own position and the character's bond value both have to be 2; the realm's answer
    // must update the two of them.
    EXPECT_EQ(GetOwnBondList().ownPosition, 2);
}

// Which request a mentor posting's button sends, by the own rank.
TEST_F(RecruitPostingRoadTest, TheMentorRequestFollowsTheOwnRank) {
    // The levels sit close to the limits: 50 still asks for a master, 52 sends nothing and 55
    // takes a pupil, all with job 1. A change to either limit should be followed by a change to
    // these rows.
    struct Case {
        int32_t job, level;
        uint16_t sent;  // 0: nothing
    } cases[] = {
        {7, 10, kGameMsgBondPupilInvite},   // third tier: takes a pupil at any level
        {1, 55, kGameMsgBondPupilInvite},   // past 54
        {1, 50, kGameMsgBondMasterInvite},  // first tier up to 50 asks for a master
        {1, 52, 0},                         // between the two
        {3, 30, 0},                         // second tier, young: neither
    };
    OpenRecruitWin(kRecruitMentorType);
    // The requests below name row 0, so the mentor list must have arrived first. The board is
    // opened once and serves all the cases.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !RecruitPageRows(kRecruitMentorType).empty(); }));
    for (const Case& c : cases) {
        ASSERT_NE(MakeOwnPlayer(c.job, c.level), nullptr);
        // Received records add up over the cases, so each case compares with the counts taken
        // before it. Before the third case two pupil requests are in, so its differences are 0
        // pupils and 1 master.
        const size_t pupils = connection_.Received(kGameMsgBondPupilInvite).size();
        const size_t masters = connection_.Received(kGameMsgBondMasterInvite).size();
        // The return value tells whether a request went out, so it must be false for the two cases
        // that send nothing.
        EXPECT_EQ(RequestRecruitMentor(0), c.sent != 0) << c.job << "/" << c.level;
        EXPECT_EQ(connection_.Received(kGameMsgBondPupilInvite).size() - pupils, c.sent == kGameMsgBondPupilInvite ? 1u : 0u);
        EXPECT_EQ(connection_.Received(kGameMsgBondMasterInvite).size() - masters,
                  c.sent == kGameMsgBondMasterInvite ? 1u : 0u);
        CCharaMngForCli::Destroy();
    }
}

TEST_F(RecruitPostingRoadTest, ATitleTooLongForTheRecordIsRefusedAndTheWindowStays) {
    OpenRecruitSetWin(1);
    CRecruitSetWnd* window = GetRecruitSetWin();
    ASSERT_NE(window, nullptr);
    // 30 characters of three UTF-8 bytes each: 90 bytes, over the record's 64.
    window->titleEdit.SetText(std::u16string(30, u'\u72e9').c_str());
    window->textEdit.SetText(u"x");
    // The edit took all 30 characters, so the refusal below comes from the size in bytes and not
    // from a limit on typing.
    EXPECT_EQ(std::u16string(window->titleEdit.GetText()).size(), 30u);
    desktop_.Hand().Click(test_hand::ControlById(*window, kIdOk));
    // No polling is needed here: the client refuses the posting itself, before anything goes to
    // the realm.
    EXPECT_EQ(LastLine(), u"The recruitment could not be posted.");
    EXPECT_TRUE(IsRecruitSetWinOpen()) << "nothing went out: the player may shorten it";
    window->titleEdit.SetText(u"Short");
    desktop_.Hand().Click(test_hand::ControlById(*window, kIdOk));
    const std::vector<uint8_t>* post = connection_.AwaitAnswer(kGameMsgRecruitPost);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(RecordTexts(*post, 3, 1), std::vector<std::string>{"Short"}) << "only the shortened posting went out";
}

// ---- the lobby's chat rooms ----

class ChatroomRoadTest : public LobbyRealmTest {
protected:
    // The lobby realm has to stand before anything else, and the login comes last, when the room
    // state and the board are already clean.
    void SetUp() override {
        LobbyRealmTest::SetUp();
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        GetChatRoomInfo().Clear();
        CChatroomWnd::GetInstance().Reset();
        CRecruitWnd::GetInstance().ResetList(1, 0, 0);
        LobbyLogin();
    }
    // The prompt and the board close first, then the room state is cleared, and the desktop and
    // the realm go last, the reverse of the set-up.
    void TearDown() override {
        CloseChatroomPwdInput();
        CloseRecruitWindows();
        CChatroomWnd::GetInstance().Reset();
        GetChatRoomInfo().Clear();
        desktop_.TearDown();
        LobbyRealmTest::TearDown();
    }
    SocialDesktop desktop_;
};

TEST_F(ChatroomRoadTest, ARoomWithAPasswordAsksForItAndOnlyTheRightOneEnters) {
    // The order of adding matters: it makes the open room row 0 and the one with a password row 1,
    // which the checks below rely on.
    lobby_->AddChatroom("Tavern", "Tales and ale");
    lobby_->AddChatroom("Garden", "Quiet talk", "rose");
    OpenRecruitWin(kRecruitChatroomType);
    ASSERT_TRUE(PollUntil([] { return !CRecruitWnd::GetInstance().requestPending; }));
    const std::vector<RecruitRow> rows = RecruitPageRows(kRecruitChatroomType);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].password);
    EXPECT_TRUE(rows[1].password) << "the list's password flag";
    EXPECT_FALSE(RecruitRowKeyShown(0));
    EXPECT_TRUE(RecruitRowKeyShown(1)) << "the key picture marks the room with a password";
    EXPECT_FALSE(RecruitRowKeyShown(2)) << "no room, no key";
    // Rows count from 0, so -1 stands for no row at all.
    EXPECT_EQ(RecruitAdministeredRow(), -1) << "not in a room";

    ASSERT_TRUE(EnterRecruitRoom(1));
    CChatroomPwdInputWnd* prompt = GetChatroomPwdInput();
    ASSERT_NE(prompt, nullptr) << "the prompt comes first";
    // Room ids count from 1 and rows from 0, so row 1 is room 2. Mixing the two up would ask for
    // the Tavern's password.
    EXPECT_EQ(prompt->RoomId(), 2);
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgChatroomEnter), 0) << "nothing is sent before the password";
    // This asks for the other room while the prompt for room 2 is open. If the prompt changed
    // rooms, a password typed for one would be sent for another.
    OpenChatroomPwdInput(1);
    EXPECT_EQ(GetChatroomPwdInput()->RoomId(), 2) << "an open prompt stays on its room";

    prompt->passwordEdit.SetText(u"tulip");
    desktop_.Hand().Click(test_hand::ControlById(*prompt, kIdOk));
    EXPECT_FALSE(IsChatroomPwdInputOpen());
    ASSERT_TRUE(PollUntil([this] { return lobby_->CountReceived(kLobbyMsgChatroomEnter) == 1; }));
    // An entry that must not happen gives nothing to wait for, so a fixed number of polls leaves
    // time for one to arrive before the checks.
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_FALSE(CChatroomWnd::GetInstance().IsOpen()) << "a wrong password enters nothing";
    EXPECT_EQ(GetChatRoomInfo().roomId, 0);

    ASSERT_TRUE(EnterRecruitRoom(1));
    // The first prompt closed with its OK, so the old pointer must not be used again and is
    // fetched anew.
    prompt = GetChatroomPwdInput();
    ASSERT_NE(prompt, nullptr);
    prompt->passwordEdit.SetText(u"rose");
    desktop_.Hand().Click(test_hand::ControlById(*prompt, kIdOk));
    ASSERT_TRUE(PollUntil([] { return CChatroomWnd::GetInstance().IsOpen(); })) << "the entry (306) opens the room";
    EXPECT_EQ(CChatroomWnd::GetInstance().Title(), u"Garden");
    EXPECT_EQ(GetChatRoomInfo().roomId, 2);
    // Row 0 has no password, so the refusal comes from being in a room already. It returns false
    // and opens no prompt.
    EXPECT_FALSE(EnterRecruitRoom(0)) << "no other room while in one";
    EXPECT_FALSE(IsChatroomPwdInputOpen());
}

TEST_F(ChatroomRoadTest, TheEscapeKeyClosesThePromptWithoutEntering) {
    // The prompt is opened directly, without a board or a listed room, so this test covers the
    // window alone.
    OpenChatroomPwdInput(4);
    CChatroomPwdInputWnd* prompt = GetChatroomPwdInput();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->passwordEdit.lengthLimit, CChatroomPwdInputWnd::kPasswordLimit);
    // The click puts the focus into the edit, so the test shows that Escape closes the window even
    // while the player is typing.
    desktop_.Hand().Click(prompt->passwordEdit);
    desktop_.Hand().Key(platform::VK_ESCAPE);
    EXPECT_FALSE(IsChatroomPwdInputOpen());
    // The polls give a wrongly sent record time to reach the lobby; without them the count of 0
    // would prove little.
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgChatroomEnter), 0);
}

TEST_F(ChatroomRoadTest, ThePostingWindowOpensARoomWithAPasswordAndItsAdministratorChangesIt) {
    OpenRecruitSetWin(kRecruitChatroomType);
    CRecruitSetWnd* window = GetRecruitSetWin();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->roomNameImage.IsVisible());
    EXPECT_TRUE(window->passwordBox.IsVisible());
    EXPECT_FALSE(window->passwordEdit.IsEnabled()) << "the password waits for the box";
    // Ticking the box enables the password edit. The tick also decides whether the password is
    // sent, so it has to come before OK.
    desktop_.Hand().Click(window->passwordBox);
    EXPECT_EQ(window->passwordBox.GetCheck(), 1);
    EXPECT_TRUE(window->passwordEdit.IsEnabled());
    window->titleEdit.SetText(u"Fireside");
    window->textEdit.SetText(u"Songs and stories");
    window->passwordEdit.SetText(u"ember");
    desktop_.Hand().Click(test_hand::ControlById(*window, kIdOk));
    ASSERT_TRUE(PollUntil([] { return CChatroomWnd::GetInstance().IsOpen(); })) << "the maker enters his room";
    ASSERT_FALSE(lobby_->Chatrooms().empty());
    EXPECT_EQ(lobby_->Chatrooms().back().title, "Fireside");
    EXPECT_EQ(lobby_->Chatrooms().back().text, "Songs and stories");
    EXPECT_EQ(lobby_->Chatrooms().back().password, "ember");
    // This flag makes the client the room's administrator, and the second half of the test depends
    // on it: the same window now changes the room and does not make one.
    EXPECT_EQ(GetChatRoomInfo().ownerFlag, 1);

    // As the administrator: the window shows the room and changes it.
    OpenRecruitSetWin(kRecruitChatroomType);
    window = GetRecruitSetWin();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->changeNameImage.IsVisible());
    EXPECT_FALSE(window->passwordBox.IsVisible());
    // The edits are filled from the room, so the administrator can change the title and leave the
    // text as it is.
    EXPECT_EQ(std::u16string(window->titleEdit.GetText()), u"Fireside");
    window->titleEdit.SetText(u"Fireside tales");
    desktop_.Hand().Click(test_hand::ControlById(*window, kIdOk));
    ASSERT_TRUE(PollUntil([] { return CChatroomWnd::GetInstance().Title() == u"Fireside tales"; }))
        << "the change (302) comes back as the room's new title (306)";
    EXPECT_EQ(lobby_->Chatrooms().back().title, "Fireside tales");
    EXPECT_EQ(lobby_->Chatrooms().back().password, "ember") << "a change keeps the password";

    // The board marks the administered room and keys the rooms with a password.
    lobby_->AddChatroom("Tavern", "Tales and ale");
    OpenRecruitWin(kRecruitChatroomType);
    // The row count is polled and not the pending flag: the own room and the Tavern make two, so
    // the wait ends when the fresh list is in.
    ASSERT_TRUE(PollUntil([] { return RecruitPageRows(kRecruitChatroomType).size() == 2; }));
    const std::vector<RecruitRow> listed = RecruitPageRows(kRecruitChatroomType);
    // The order of the list is not taken for granted. The own row is found by its room id, and
    // with two rows the other one is 1 - own: 1 for 0 and 0 for 1.
    const int32_t own = listed[0].roomId == GetChatRoomInfo().roomId ? 0 : 1;
    EXPECT_EQ(listed[static_cast<size_t>(own)].cells[0], u"Fireside tales");
    EXPECT_EQ(RecruitAdministeredRow(), own) << "the board marks the room its administrator is in";
    EXPECT_TRUE(RecruitRowKeyShown(own)) << "his room has a password";
    EXPECT_FALSE(RecruitRowKeyShown(1 - own));
}

TEST(RecruitSetRulesTest, TheTypeDecidesWhatTheWindowShowsAndWhatOkSends) {
    struct Case {
        uint8_t type;
        bool admin;
        bool title, room, change, password, fromRoom;
    };
    // The second row passes the administrator flag with type 4 and expects the same view as a
    // plain recruitment, so the flag counts for type 5 only.
    const Case cases[] = {
        {1, false, true, false, false, false, false},
        {4, true, true, false, false, false, false},
        {5, false, false, true, false, true, false},
        {5, true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        const RecruitSetView v = RecruitSetViewOf(c.type, c.admin);
        EXPECT_EQ(v.titleImage, c.title) << int(c.type) << c.admin;
        EXPECT_EQ(v.roomImages, c.room) << int(c.type) << c.admin;
        EXPECT_EQ(v.changeImages, c.change) << int(c.type) << c.admin;
        EXPECT_EQ(v.passwordBox, c.password) << int(c.type) << c.admin;
        EXPECT_EQ(v.editsFromRoom, c.fromRoom) << int(c.type) << c.admin;
    }
    RecruitPostServices saved = GetRecruitPostServices();
    std::vector<std::string> sent;
    bool admin = false;
    int32_t failWith = 0;
    RecruitPostServices& s = GetRecruitPostServices();
    s.post = [&](uint8_t type, const std::u16string&, const std::u16string&) {
        sent.push_back("post" + std::to_string(type));
        return failWith;
    };
    s.withdraw = [&] {
        sent.push_back("withdraw");
        return failWith;
    };
    s.createRoom = [&](const std::u16string&, const std::u16string&, const std::u16string& password) {
        sent.push_back("create:" + std::string(password.begin(), password.end()));
        return failWith;
    };
    s.changeRoom = [&](const std::u16string&, const std::u16string&) {
        sent.push_back("change");
        return failWith;
    };
    s.roomAdministrator = [&] { return admin; };
    // A title alone is enough for a posting. The next call has both texts empty and withdraws,
    // though its type is the same.
    EXPECT_EQ(SubmitRecruitPosting(3, u"t", u"", false, u""), RecruitPostSent::Posted);
    EXPECT_EQ(SubmitRecruitPosting(3, u"", u"", false, u""), RecruitPostSent::Withdrawn);
    EXPECT_EQ(SubmitRecruitPosting(5, u"t", u"x", false, u"pw"), RecruitPostSent::RoomCreated);
    // The box is ticked here, so the password goes along, cut from nine characters to eight:
    // "123456789" is sent as "12345678".
    EXPECT_EQ(SubmitRecruitPosting(5, u"t", u"x", true, u"123456789"), RecruitPostSent::RoomCreated);
    admin = true;
    // The type and the ticked box are as before, and the administrator's answer alone turns making
    // a room into changing one. The change takes no password, so "pw" goes nowhere.
    EXPECT_EQ(SubmitRecruitPosting(5, u"t", u"x", true, u"pw"), RecruitPostSent::RoomChanged);
    failWith = -1;
    EXPECT_EQ(SubmitRecruitPosting(1, u"t", u"x", false, u""), RecruitPostSent::NotSent);
    // The list also proves the order and that each call reached one service. The failed last call
    // is in it as "post1", since the service was asked before it reported -1.
    EXPECT_EQ(sent, (std::vector<std::string>{"post3", "withdraw", "create:", "create:12345678", "change", "post1"}))
        << "an unticked box sends no password; a password keeps 8 characters";
    s = saved;
}

}  // namespace
