/*
 * Exercises the quit window, the gauge and the text entry windows by setting global session and
 * player state, opening a window through its free function and pressing its buttons or running
 * desktop updates. Outgoing messages land in a recording sender and gauge completion in the
 * recording owner, so a test sees what would be sent and whether the window closed. Much of this
 * state outlives a test, so the fixture resets it on both sides. Pointers to windows are fetched
 * again after a close, since closing ends them.
 */
#include "ui/framework/quit_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logout_sequence.h"
#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "platform/web/browser_view.h"
#include "field/map_object_text.h"
#include "session/account_session.h"
#include "session/sessions.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/tests/framework_fixture.h"
#include "windows/social/browser_window.h"

namespace {

class SmallWindowTest : public FrameworkTest {
protected:
    // The own player's existence and the two facts the quit window reads.
    void SetOwnPlayer(bool exists, bool possessing, uint8_t channelFlag) {
        // The manager is given a pointer to a fixture member, so TearDown must set it back to null
        // before the fixture is destroyed.
        CCharaMngForCli::SetMyPlayer(exists ? &player_ : nullptr);
        GetOwnPlayerInfo().possessing = possessing;
        GetOwnPlayerInfo().base.channelFlag = channelFlag;
    }
    CCharacter player_;
    void SetUp() override {
        FrameworkTest::SetUp();
        InstallLogoutRequests();
        GetSessionStateBlock() = SessionStateBlock{};
        SetAnswerSender(&sender_);
        // Text entry windows remember where they were closed. Without this reset, a position left
        // by an earlier test would break the check that a first opening is centred.
        ResetStringWinPositions();
    }
    void TearDown() override {
        CloseQuitWin();
        CloseGaugeWnd();
        GetSessionStateBlock() = SessionStateBlock{};
        SetAccountChannelType(0);
        SetOwnPlayer(false, false, 0);
        SetAnswerSender(nullptr);
        SetFrameDeltaTime(0);
        FrameworkTest::TearDown();
    }
    std::vector<int32_t> QuitButtonIds() const {
        std::vector<int32_t> ids;
        // Ids come in the order of the child list, so the tests fix the buttons' order as well as
        // which ones exist.
        for (vanta::CCtrlBase* c = GetQuitWin()->firstChild; c != nullptr; c = c->nextSibling) ids.push_back(c->id);
        return ids;
    }
    RecordingAnswerSender sender_;
};

TEST_F(SmallWindowTest, QuitWindowNeedsALoggedInServer) {
    EXPECT_FALSE(ShowQuitWin(true));
    EXPECT_FALSE(IsQuitWinOpen());
    // One logged-in server is enough: this test sets just the lobby state, others just the game
    // state.
    GetSessionStateBlock().lobbyState = kSessionLoggedIn;
    EXPECT_TRUE(ShowQuitWin(false));
    EXPECT_FALSE(ShowQuitWin(false));  // one at a time
    EXPECT_EQ(GetQuitWin()->Width(), 236);
    EXPECT_EQ(GetQuitWin()->Height(), 82);
    EXPECT_EQ(QuitButtonIds(), (std::vector<int32_t>{58, 57}));
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &GetQuitWin()->cancelButton);
    EXPECT_EQ(GetQuitWin()->layer, 1);
    GetQuitWin()->cancelButton.OnClicked();  // 58 only closes
    EXPECT_FALSE(IsQuitWinOpen());
    EXPECT_FALSE(IsLogoutSequenceRunning());
    ASSERT_TRUE(ShowQuitWin(false));
    GetQuitWin()->leaveButton.OnClicked();  // 57: closes, then the logout starts
    EXPECT_FALSE(IsQuitWinOpen());
    EXPECT_TRUE(IsLogoutSequenceRunning());
    // The running logout is global and the fixture doesn't stop it, so the test does.
    ResetLogoutSequence();
}

TEST_F(SmallWindowTest, QuitWindowClosesTheWebPageWindow) {
    platform::web::SelectBrowserBackend(platform::web::BrowserBackend::Headless);
    InstallHelpPageBrowser();  // as the game's start-up does
    vanta::SetMainWindow(7);   // the page view's parent
    OpenBrowserWindow(u"Shop", u"https://shop.example/", 640, 480, -1, -1, 0);
    ASSERT_TRUE(IsBrowserWindowOpen());
    // The login check has to come before the page is closed; otherwise a refused request would
    // still cost the player the open page.
    EXPECT_FALSE(ShowQuitWin(false));  // refused: nothing logged in, the page stays
    EXPECT_TRUE(IsBrowserWindowOpen());
    GetSessionStateBlock().gameState = kSessionLoggedIn;
    ASSERT_TRUE(ShowQuitWin(false));
    EXPECT_FALSE(IsBrowserWindowOpen()) << "the page would cover the quit window";
    CloseBrowserWindow();
    SetHelpPageBrowser({});
    vanta::SetMainWindow(0);
}

TEST_F(SmallWindowTest, QuitWindowWithBothExtraButtons) {
    GetSessionStateBlock().gameState = kSessionLoggedIn;
    SetAccountChannelType(2);
    SetOwnPlayer(true, false, 1);
    ASSERT_TRUE(ShowQuitWin(true));
    // Each extra button adds a row of 27 pixels: 82 + 2 * 27 = 136. The keep button takes the
    // fourth row, at 18 + 81 = 99.
    EXPECT_EQ(GetQuitWin()->Height(), 136);
    EXPECT_EQ(QuitButtonIds(), (std::vector<int32_t>{11010, 58, 57, 59}));
    EXPECT_EQ(GetQuitWin()->keepButton.rect.top, 18 + 3 * 27);
    CloseQuitWin();
    // The argument and the account's channel type are the same as before, yet both extra buttons
    // are gone.
    SetOwnPlayer(true, true, 0);  // possessing: no second leave button
    ASSERT_TRUE(ShowQuitWin(true));
    EXPECT_EQ(QuitButtonIds(), (std::vector<int32_t>{58, 57}));
}

TEST_F(SmallWindowTest, GaugeCompletesOnceAfterItsDuration) {
    ShowGaugeWnd(u"", u"Casting", 1.5f, &owner_, 77);
    CGaugeWnd& gauge = GetGaugeWnd();
    ASSERT_TRUE(gauge.IsCreated());
    // The gauge is centred for a height of 120 and then lowered by 150, so its top is 240 + 150 =
    // 390.
    EXPECT_EQ(gauge.rect.top, (600 - 120) / 2 + 150);
    EXPECT_EQ(std::u16string(gauge.textStatic.GetText()), u"Casting");
    // Steps of 0.5 are exact in binary floating point, so three of them sum to 1.5 without
    // rounding and the limit itself can be tested.
    SetFrameDeltaTime(0.5f);
    for (int i = 0; i < 3; ++i) desktop.UpdateAll();  // exactly 1.5 s: not beyond it yet
    EXPECT_TRUE(gauge.IsCreated());
    EXPECT_TRUE(owner_.commands.empty());
    desktop.UpdateAll();
    EXPECT_FALSE(gauge.IsCreated());
    // One more update after the close must not report again; the owner ends up with a single
    // command.
    desktop.UpdateAll();
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{77, 0}}));
    // The elapsed time stops at the duration and doesn't show the 2.0 that a fourth step would add
    // up to.
    EXPECT_FLOAT_EQ(gauge.elapsed, 1.5f);
}

TEST_F(SmallWindowTest, SignBoardReopensWhereItWasClosed) {
    GetSessionStateBlock().gameState = kSessionLoggedIn;
    OpenSignBoardStringWin(u"Sign");
    CSignBoardStringWin* first = GetSignBoardStringWin();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect.left, (800 - 245) / 2);  // the first opening centres it
    first->SetWindowPos(0, 30, 40, 0, 0, 0x1 | 0x4 | 0x10);
    first->edit.SetText(u"hello");
    // The window closes and its position is stored even though nothing is sent. The first pointer
    // is no longer valid after this call.
    first->OnOK();  // no own player: nothing sent
    EXPECT_EQ(GetSignBoardStringWin(), nullptr);
    EXPECT_TRUE(sender_.sent.empty());

    SetOwnPlayer(true, false, 0);
    OpenSignBoardStringWin(u"Sign");
    CSignBoardStringWin* second = GetSignBoardStringWin();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rect.left, 30);
    EXPECT_EQ(second->rect.top, 40);
    second->edit.SetText(u"hello");
    // Going through the button this time shows that a click reaches the same answer path as OnOK.
    second->okButton.OnClicked();
    ASSERT_EQ(sender_.sent.size(), 1u);
    EXPECT_EQ(sender_.sent[0], (AnswerMessage{AnswerServer::Game, 1050, {}, true, u"hello"}));
}

TEST_F(SmallWindowTest, MapObjectWindowKeepsItsFirstObjectAndWritesTheText) {
    // The object must be registered before the text can be stored for it; it is removed at the end
    // because the registry outlives the test.
    AddTextMapObject(12);
    OpenMapObjectStringWin(12, u"Board");
    OpenMapObjectStringWin(13, u"Board");  // open already: activated, object kept
    CMapObjectStringWin* window = GetMapObjectStringWin();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mapObjectId, 12u);
    window->edit.SetText(u"for sale");
    window->OnOK();
    // The message carries the id of the first object, 12. The text is also stored locally at once,
    // without waiting for a reply.
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{{AnswerServer::Game, 3003, {12}, true, u"for sale"}}));
    ASSERT_NE(GetMapObjectText(12), nullptr);
    EXPECT_EQ(*GetMapObjectText(12), u"for sale");
    RemoveTextMapObject(12);
}

TEST_F(SmallWindowTest, BannedWordKeepsThePossessionWindowOpen) {
    const std::string csv = "GAME_NGWORD_FIND,\"That word is not allowed\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
    OpenTranceStringWin(u"Comment", 900, 3);
    CTranceStringWin* window = GetTranceStringWin();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->edit.lengthLimit, 90);
    window->edit.SetText(u"a badword here");  // typed before the word was listed
    const std::string words = "badword\r\n";
    // The list is filled after the text is in the edit, so OnOK is the step that meets the banned
    // word.
    GetBannedWordList().Load(u"\r\n", reinterpret_cast<const uint8_t*>(words.data()), words.size());
    window->OnOK();
    EXPECT_EQ(GetTranceStringWin(), window);
    EXPECT_TRUE(sender_.sent.empty());
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0]->text, u"That word is not allowed");
    // A refused text is cleared from the edit while the window stays open, so the player can type
    // again. The second attempt sends the two numbers given when the window was opened.
    EXPECT_EQ(window->edit.GetTextLength(), 0);
    CloseAllMsgBoxes();
    window->edit.SetText(u"fine");
    window->OnOK();
    EXPECT_EQ(GetTranceStringWin(), nullptr);
    EXPECT_EQ(sender_.sent, (std::vector<AnswerMessage>{{AnswerServer::Game, 6010, {900, 3}, true, u"fine"}}));
    // The fixture doesn't reset the word list and the text table, so both are emptied here to keep
    // later tests unaffected.
    GetBannedWordList().Clear();
    GetTextTable().Clear();
}

}  // namespace
