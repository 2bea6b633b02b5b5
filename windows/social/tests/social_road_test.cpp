// The social windows on the real road: the realm's lobby over 127.0.0.1
// sends, the receive handler runs, the window shows it; what the player types
// goes out as the record the realm reads.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "protocol/lobby_social.h"
#include "session/tests/lobby_realm_fixture.h"
#include "tools/social_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/social/chat_input.h"
#include "windows/social/log_window.h"
#include "windows/social/recruit_board.h"
#include "windows/social/room_windows.h"
#include "game/member_manager.h"
#include "session/lobby_room_send.h"
#include "windows/social/tests/social_desktop.h"
#include "windows/social/whisper_windows.h"

namespace {

// Joins two fixtures: the lobby realm of the base class does the networking, and the desktop gives
// the windows a place to open. Answers arrive over a socket, so a test waits with PollUntil before
// it looks at their effect.
class SocialRoadTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        // The base class goes first, since lobby_ is used below. The login comes last, when
        // settings, windows and chat lines are back at a known start.
        LobbyRealmTest::SetUp();
        desktop_.SetUp();
        // The settings are global, so a flag such as 0x800 set by one test would reach the next
        // one.
        GetClientSettings() = ClientSettings{};
        // Nine bits, 0 to 8, so these chat log filters start switched on.
        GetClientSettings().block.LogWinType = 0x1FF;
        lobby_->players = {{501, "Mira"}};
        Mng().CloseAll();
        // The manager is a singleton and keeps the sender it was last given, so the real one is
        // put in here.
        Mng().sendWhisper = [](const std::u16string& n, const std::u16string& t) { return SendWhisper(n.c_str(), t.c_str()); };
        ClearChatLogLines();
        LobbyLogin();
    }
    // The windows close while the desktop still stands, and the realm goes last.
    void TearDown() override {
        Mng().CloseAll();
        CloseChatLogWnd();
        desktop_.TearDown();
        LobbyRealmTest::TearDown();
    }
    static CWhisperMng& Mng() { return CWhisperMng::GetInstance(); }
    // The realm's last whisper record: addressee and text.
    std::pair<std::string, std::string> LastWhisperHeard() const {
        // An empty pair when nothing was heard, since back() on an empty list is undefined.
        return lobby_->whispersHeard.empty() ? std::pair<std::string, std::string>{} : lobby_->whispersHeard.back();
    }

    SocialDesktop desktop_;
};

TEST_F(SocialRoadTest, AWhisperWindowSendsThePartnerAMessageAndShowsTheAnswer) {
    const int32_t index = Mng().OpenWindow(u"");
    ASSERT_GE(index, 0);
    CWhisperWnd* window = Mng().Window(index);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsCreated()) << "the window opens on the desktop";
    // The name is typed but not confirmed with Enter; the window hands it to Send together with
    // the message.
    window->nameEdit.SetText(u"Mira");
    window->messageEdit.SetText(u"see you at the well");
    // The click puts the focus in the message edit. Enter there reaches CWhisperWnd::OnEditKey as
    // a WM_COMMAND, and from there the manager's Send.
    desktop_.Hand().Click(window->messageEdit);
    desktop_.Hand().Key(platform::VK_RETURN);  // Enter in the message edit
    ASSERT_TRUE(PollUntil([&] { return lobby_->whispersHeard.size() == 1; }));
    EXPECT_EQ(LastWhisperHeard(), (std::pair<std::string, std::string>{"Mira", "see you at the well"}));
    // Two lines: the own message, which Send adds at once as kind 0, and the answer as kind 1. The
    // answer finds this window because Send stored Mira as its lookup name.
    ASSERT_TRUE(PollUntil([&] { return Mng().Slot(index).lines.size() == 2; })) << "the realm answers (206)";
    EXPECT_EQ(Mng().Slot(index).lines[0].kind, 0);
    EXPECT_EQ(Mng().Slot(index).lines[1].kind, 1);
    EXPECT_EQ(Mng().Slot(index).lines[1].text, u"see you at the well");
    EXPECT_TRUE(Mng().Slot(index).locked);
    EXPECT_EQ(window->messageEdit.GetText(), std::u16string()) << "the edit is emptied";

    // A partner the lobby does not know: 202 comes back as a notice in the window.
    const int32_t other = Mng().OpenWindow(u"Nobody");
    // The window was opened with a name and is locked to it, so Send needs no typed one.
    ASSERT_TRUE(Mng().Send(other, u"", u"anyone?"));
    ASSERT_TRUE(PollUntil([&] { return Mng().Slot(other).lines.size() == 2; }));
    EXPECT_EQ(Mng().Slot(other).lines[1].kind, 2);
    EXPECT_EQ(Mng().Slot(other).lines[1].text, u"Nobody could not be found.");
}

TEST_F(SocialRoadTest, AWhisperLineOfTheChatLineGoesOutAndBothLinesReachTheChatLog) {
    OpenChatLogWnd();
    ASSERT_TRUE(IsChatLogWndOpen());
    // The first word is the addressee and one space ends it; the two spaces inside the message
    // stay.
    EXPECT_EQ(SubmitChatLine(DefaultChatLineServices(), chat_mode::kWhisper, 0, u"Mira hi  there"), ChatSubmit::Sent);
    ASSERT_TRUE(PollUntil([&] { return lobby_->whispersHeard.size() == 1; }));
    EXPECT_EQ(LastWhisperHeard(), (std::pair<std::string, std::string>{"Mira", "hi  there"}));
    // The answer arrives (no window, the window setting off): the chat log.
    ASSERT_TRUE(PollUntil([] { return GetChatLogLines().size() == 2; }));
    CLogWin& log = CLogWin::Instance();
    log.Rebuild(true);
    const std::vector<const ChatLogRow*> rows = log.ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->label, u"<Mira");
    EXPECT_EQ(rows[0]->text, u"hi  there");
    EXPECT_EQ(rows[1]->label, u"Mira");
    EXPECT_EQ(rows[1]->kind, -4);
    EXPECT_EQ(rows[1]->labelColour, 0xFFFFAEF5u) << "whispers are pink, readable on the dark log";
    // The whisper filter button hides both; the last set filter stays set.
    desktop_.Hand().Click(*log.FilterButton(5));
    EXPECT_TRUE(log.ShownRows().empty());
    // With bit 5 already off, clearing 0, 1, 2, 6 and 7 takes 0x1DF down to 0x118, which is bits
    // 3, 4 and 8.
    for (int bit : {0, 1, 2, 6, 7}) desktop_.Hand().Click(*log.FilterButton(bit));
    EXPECT_EQ(GetClientSettings().block.LogWinType, (1u << 8) | 0x18u) << "bits 3 and 4 have no buttons";
    // Bits 3 and 4 cannot be clicked away, so the value is set by hand to leave bit 8 alone.
    GetClientSettings().block.LogWinType = 1u << 8;
    desktop_.Hand().Click(*log.FilterButton(8));
    EXPECT_EQ(GetClientSettings().block.LogWinType, 1u << 8) << "the last filter cannot be cleared";
}

TEST_F(SocialRoadTest, AnIncomingWhisperOpensAWindowWhenTheSettingAsks) {
    // Has to be set before the whisper comes in; without this flag it would go to the chat log, as
    // in the test above.
    GetClientSettings().block.SettingsFlags |= 0x800;
    // A 206 record that answers nothing the player sent: the sender's name, then the text.
    ASSERT_TRUE(lobby_->Send(lobby_->LastConnection(), RealmRecord(206).Text("Mira").Text("psst")));
    ASSERT_TRUE(PollUntil([] { return CWhisperMng::GetInstance().IsOpen(u"Mira"); }));
    const int32_t index = Mng().FindWindow(u"Mira");
    ASSERT_NE(Mng().Window(index), nullptr);
    EXPECT_TRUE(Mng().Window(index)->IsCreated());
    EXPECT_EQ(Mng().Slot(index).lines.back().text, u"psst");
    EXPECT_TRUE(GetChatLogLines().empty()) << "nothing in the chat log";
}

TEST_F(SocialRoadTest, TheChatRoomWindowOpensOnEntryTakesTheRoomsLinesAndLeaves) {
    CChatroomWnd& room = CChatroomWnd::GetInstance();
    // The room window is a singleton and the room info is shared, so both are cleared of an
    // earlier test's room.
    room.Reset();
    GetChatRoomInfo().Clear();
    EXPECT_FALSE(room.Submit(u"anyone?")) << "outside a room";
    ASSERT_EQ(SendChatroomCreate(1, u"Tavern", u"Tales and ale", u""), 0);
    ASSERT_TRUE(PollUntil([&] { return room.IsOpen(); })) << "the entry (306) opens the window";
    EXPECT_TRUE(room.WindowShown());
    EXPECT_EQ(room.Title(), u"Tavern");
    EXPECT_EQ(room.Caption(), u"Chat room (1)");
    EXPECT_TRUE(room.Lines().empty()) << "the window starts with its own list";
    // Enter in the window's edit sends the line (320); the room's line (321) comes back.
    ASSERT_TRUE(room.Submit(u"a round for everyone"));
    // Waited for, because the line travels to the realm and back before it is looked at.
    ASSERT_TRUE(PollUntil([&] { return !room.Lines().empty(); }));
    EXPECT_EQ(room.Lines().back().speaker, u"Rowan");
    EXPECT_EQ(room.Lines().back().text, u"a round for everyone");
    EXPECT_EQ(room.History().back(), u"a round for everyone");
    room.ConfirmLeave();  // the leave box's OK (310)
    ASSERT_TRUE(PollUntil([&] { return !room.IsOpen(); })) << "the leave result (311) closes it";
}

TEST_F(SocialRoadTest, TheBoardListsTheRealmsChatRoomAndItsEnterButtonEntersIt) {
    // The room has to exist before the board opens, because opening already sends the request for
    // the page.
    lobby_->AddChatroom("Tavern", "Tales and ale");
    CChatroomWnd::GetInstance().Reset();
    GetChatRoomInfo().Clear();
    OpenRecruitWin(kRecruitChatroomType);
    ASSERT_TRUE(IsRecruitWinOpen());
    EXPECT_TRUE(CRecruitWnd::GetInstance().requestPending);
    // Checked before the first PollUntil, while the request sent on opening is still unanswered.
    EXPECT_FALSE(RequestRecruitPage(0)) << "one request at a time";
    ASSERT_TRUE(PollUntil([] { return !CRecruitWnd::GetInstance().requestPending; })) << "the page (316) arrives";
    const std::vector<RecruitRow> rows = RecruitPageRows(kRecruitChatroomType);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[0], u"Tavern");
    // A count of 1 padded to three places gives two spaces and the digit.
    EXPECT_EQ(rows[0].cells[1], u"  1 inside") << "the member count three places wide";
    ASSERT_TRUE(EnterRecruitRoom(0));
    ASSERT_TRUE(PollUntil([] { return CChatroomWnd::GetInstance().IsOpen(); })) << "the entry (306) opens the room";
    EXPECT_EQ(CChatroomWnd::GetInstance().Title(), u"Tavern");
    CloseRecruitWindows();
    CChatroomWnd::GetInstance().Reset();
}

// Runs without a realm or a desktop: the board's entries are filled by hand and the services
// swapped for small functions.
TEST(RecruitBoardTest, PagesWrapAndRowsStopAtTheFirstEmptyEntry) {
    EXPECT_EQ(RecruitStepPage(2, 3, 1), 0) << "after the last page, page 0";
    EXPECT_EQ(RecruitStepPage(0, 3, 1), 1);
    EXPECT_EQ(RecruitStepPage(0, 3, -1), 2) << "before page 0, the last page";
    // With no pages at all the step stays on 0, where a remainder by the page count would divide
    // by zero.
    EXPECT_EQ(RecruitStepPage(0, 0, -1), 0);
    RecruitmentBoard& board = RecruitmentBoard::Instance();
    board.Reset();
    // Ids 100 to 119, five entries more than a page holds. The 30 comes back in the cell text
    // P(30).
    for (int i = 0; i < 20; ++i) board.entries.push_back({static_cast<uint32_t>(100 + i), 10010000, 30, u"P", u"t", u"c"});
    EXPECT_EQ(RecruitPageRows(1).size(), 15u) << "a page shows 15 rows";
    // An empty name ends the list: rows 0 to 2 remain, although 16 named entries follow the gap.
    board.entries[3].name.clear();
    const std::vector<RecruitRow> rows = RecruitPageRows(2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells[1], u"P(30)");
    EXPECT_EQ(RecruitPageRows(4)[0].cells[1], u"P") << "mentors show the name alone";
    // A copy to put back at the end. The join function set below refers to the local joined, so it
    // must not outlive the test; an ASSERT between here and the restore would return early and
    // skip it.
    RecruitServices saved = GetRecruitServices();
    std::vector<uint32_t> joined;
    GetRecruitServices().join = [&joined](uint32_t id) {
        joined.push_back(id);
        return 0;
    };
    GetRecruitServices().hasOwnPlayer = [] { return true; };
    GetRecruitServices().inParty = [] { return true; };
    CRecruitWnd::GetInstance().kind = 1;
    EXPECT_FALSE(JoinRecruitRow(0)) << "already in a party";
    GetRecruitServices().inParty = [] { return false; };
    EXPECT_TRUE(JoinRecruitRow(1));
    // Row 1 carries id 100 + 1. The refused row 0 left no entry, so the party check comes before
    // the join.
    EXPECT_EQ(joined, (std::vector<uint32_t>{101}));
    GetRecruitServices() = saved;
    board.Reset();
}

// The window's name, room and send functions are replaced by local ones, so its lists can be
// checked without a realm.
TEST(RoomWindowTest, LinesKeepThreeHundredColouredBySpeakerAndTheHistoryTen) {
    const std::string texts = tools::SocialSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    CChatroomWnd& room = CChatroomWnd::GetInstance();
    room.Reset();
    room.ownName = [] { return std::u16string(u"Rowan"); };
    room.inRoom = [] { return true; };
    std::vector<std::u16string> sent;
    room.send = [&sent](const std::u16string& t) {
        sent.push_back(t);
        return 0;
    };
    // With neither speaker nor text there is nothing to show, and the line is dropped.
    room.AddLine(u"", u"");
    EXPECT_TRUE(room.Lines().empty());
    // The $R at the end does not reach the shown text.
    room.AddLine(u"Rowan", u"mine$R");
    room.AddLine(u"Mira", u"hers");
    room.AddLine(u"", u"a notice");
    EXPECT_EQ(room.Lines()[0].text, u"mine");
    EXPECT_EQ(room.Lines()[0].colour, 0xFF7FAFFFu);
    EXPECT_EQ(room.Lines()[1].colour, 0xFF00FF7Fu);
    EXPECT_EQ(room.Lines()[2].colour, 0xFFFFFB60u);
    for (int i = 0; i < 300; ++i) room.AddLine(u"Mira", u"line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    EXPECT_EQ(room.Lines().size(), 300u);
    EXPECT_EQ(room.Lines().front().text, u"line 0") << "the oldest lines went";
    // Submits ha to hl. With ten kept, ha and hb go and hc is the oldest.
    for (int i = 0; i < 12; ++i) room.Submit(u"h" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    EXPECT_EQ(sent.size(), 12u);
    ASSERT_EQ(room.History().size(), 10u);
    EXPECT_EQ(room.History().front(), u"hc");
    std::u16string shown;
    // 38 is the Up key and 40 the Down key. Up gives hl, then hk; Down returns to hl and finds
    // nothing newer after that.
    ASSERT_TRUE(room.RecallHistory(38, &shown));
    EXPECT_EQ(shown, u"hl");
    ASSERT_TRUE(room.RecallHistory(38, &shown));
    EXPECT_EQ(shown, u"hk");
    ASSERT_TRUE(room.RecallHistory(40, &shown));
    EXPECT_EQ(shown, u"hl");
    EXPECT_FALSE(room.RecallHistory(40, &shown)) << "Down stops at the newest";
    // Outside a room Submit returns false, sends nothing and adds a notice without a speaker, so
    // sent stays at 12.
    room.inRoom = [] { return false; };
    EXPECT_FALSE(room.Submit(u"outside"));
    EXPECT_EQ(room.Lines().back().speaker, u"");
    EXPECT_EQ(room.Lines().back().text, u"You are not in a chat room.");
    EXPECT_EQ(sent.size(), 12u);
    GetTextTable().Clear();
    room.Reset();
    room.inRoom = [] { return GetChatRoomInfo().roomId > 0; };
    // The replaced function referred to the local sent, so it has to go before the test ends.
    room.send = [](const std::u16string& t) { return SendChatroomMessage(t.c_str()); };
}

}  // namespace
