// The guest-id window: agreement and mail page, the check string, the
// request to the local realm and the hand-over of the new id to the login
// dialog; the refusals and the time-out.
#include "windows/login/tests/login_fixture.h"

namespace {

class GuestIdTest : public LoginRealmTest {
protected:
    // The edition with guest ids: the login dialog shows their button.
    std::string ExtraTexts() const override { return "GAME_GUESTID_ENABLE,\"1\"\r\n"; }
    CGuestIDCreateWnd& OpenFromLogin(CLoginDlg& dialog) {
        ClickControl(dialog, kLoginGuestIdButtonId);
        CGuestIDCreateWnd* window = GetGuestIDCreateWnd();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    void Agree(CGuestIDCreateWnd& w) {
        ClickControl(w, kGuestAgreeBoxId);
        EXPECT_EQ(w.AgreeBox().state, 1) << "the box ticked";
    }
    // Enter in the page's edit.
    void Enter(CGuestIDCreateWnd& w) {
        hand_->Click(w.Page() == 0 ? w.MailEdit() : w.CheckEdit());
        Key(platform::VK_RETURN);
    }
    // Opens the window and goes through both pages up to the connection.
    CGuestIDCreateWnd& SendRequest() {
        OpenGuestIDCreateWnd();
        CGuestIDCreateWnd& guest = *GetGuestIDCreateWnd();
        Agree(guest);
        Retype(guest.MailEdit(), u"me@example.org");
        Enter(guest);
        Retype(guest.CheckEdit(), guest.CheckString());
        Enter(guest);
        return guest;
    }
};

TEST(GuestCheckString, UsesOnlyUnambiguousCharacters) {
    for (int i = 0; i < 200; ++i) {
        const std::u16string check = MakeGuestCheckString();
        ASSERT_EQ(check.size(), 8u);
        EXPECT_EQ(check.find_first_of(u"01IOl"), std::u16string::npos) << i;
        EXPECT_EQ(check.find_first_not_of(kGuestCheckChars), std::u16string::npos);
    }
}

TEST(GuestAgreement, SkipsTheMarkAndEndsAtZero) {
    const uint8_t bytes[] = {0xFF, 0xFE, 'O', 0, 'k', 0, 0, 0, 'x', 0, 'y'};
    EXPECT_EQ(DecodeAgreementText(bytes, sizeof bytes), u"Ok");
    EXPECT_EQ(DecodeAgreementText(bytes + 2, 4), u"Ok");
    EXPECT_EQ(DecodeAgreementText(bytes, 1), u"\uFFFD");  // an odd byte alone
}

TEST_F(GuestIdTest, RequestFillsTheLoginDialogWithTheNewId) {
    // The lobby peer hands out guest ids; the account connection goes there too.
    SetServerList("Guest," + LobbyAddress() + "\r\n");
    CLoginDlg& dialog = OpenDialog();
    CGuestIDCreateWnd& guest = OpenFromLogin(dialog);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(guest.Page(), 0);
    EXPECT_FALSE(guest.NextButton().IsEnabled());
    Enter(guest);  // not agreed: nothing
    EXPECT_EQ(guest.Page(), 0);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());

    Agree(guest);
    EXPECT_TRUE(guest.NextButton().IsEnabled());
    Enter(guest);
    EXPECT_EQ(LastBox(), Text("GAME_GUESTID_ERR_MAILADDR_EMPTY"));
    hand_->Click(test_hand::NewestMsgBoxButton());
    EXPECT_EQ(guest.Page(), 0);
    Retype(guest.MailEdit(), u"me@example.org");
    Enter(guest);
    ASSERT_EQ(guest.Page(), 1);
    EXPECT_EQ(guest.State(), kGuestCheckPage);
    EXPECT_TRUE(guest.CheckEdit().IsVisible());
    EXPECT_FALSE(guest.MailEdit().IsVisible());
    const std::u16string check = guest.CheckString();

    AnswerBoxes();
    Enter(guest);
    EXPECT_EQ(LastBox(), Text("GAME_GUESTID_ERR_RNDSTR_EMPTY"));
    hand_->Click(test_hand::NewestMsgBoxButton());
    Retype(guest.CheckEdit(), u"wrong!!!");
    Enter(guest);
    EXPECT_EQ(LastBox(), Text("GAME_GUESTID_ERR_RNDSTR_UNMATCH"));
    EXPECT_EQ(guest.CheckString(), check);  // the same string may be tried again
    AnswerBoxes();
    Retype(guest.CheckEdit(), check);
    Enter(guest);
    EXPECT_EQ(guest.State(), kGuestConnecting);
    EXPECT_FALSE(guest.OkButton().IsEnabled());

    ASSERT_TRUE(FramesUntil([] { return GetGuestIDCreateWnd() == nullptr; }));
    EXPECT_EQ(LastBox(), u"Welcome, me@example.org");
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(std::u16string(dialog.IdEdit().GetText()), u"guest1");
    EXPECT_EQ(std::u16string(dialog.PasswordEdit().GetText()), u"pwguest1");
    EXPECT_EQ(dialog.InputMode(), 1);
    EXPECT_FALSE(dialog.IdEdit().IsEnabled());
    EXPECT_EQ(dialog.SaveIdBox().GetCheck(), 1);
    const RealmPeer::Received* request = lobby_->LastReceived(359);
    ASSERT_NE(request, nullptr);
}

TEST_F(GuestIdTest, RefusalReturnsToTheFirstPage) {
    // The account peer refuses with a text of its own (-999).
    SetServerList("Guest," + AccountAddress() + "\r\n");
    CGuestIDCreateWnd& guest = SendRequest();
    ASSERT_TRUE(FramesUntil([&] { return guest.State() == kGuestIdle; }));
    EXPECT_EQ(guest.Page(), 0);
    EXPECT_TRUE(guest.MailEdit().IsVisible());
    EXPECT_TRUE(guest.OkButton().IsEnabled());
    EXPECT_EQ(LastBox(), u"guest ids are not offered here");
}

// The connections lost while the request waits for its answer: the check
// page takes input again and a second request gets its answer.
TEST_F(GuestIdTest, LostConnectionsWhileWaitingReturnToTheCheckPage) {
    SetServerList("Guest," + AccountAddress() + "\r\n");
    account_->script.dropAt = RealmStage::GuestId;
    CGuestIDCreateWnd& guest = SendRequest();
    ASSERT_TRUE(FramesUntil([&] { return guest.State() == kGuestCheckPage; }));
    EXPECT_EQ(LastBox(), Text("GAME_SMSG_CONNECTERROR_SAVER"));
    EXPECT_TRUE(guest.OkButton().IsEnabled());
    account_->script.dropAt = RealmStage::None;
    AnswerBoxes();
    Enter(guest);
    EXPECT_EQ(guest.State(), kGuestConnecting);
    ASSERT_TRUE(FramesUntil([&] { return guest.State() == kGuestIdle; }));
    EXPECT_EQ(LastBox(), u"guest ids are not offered here");  // the realm's answer this time
}

// A frame longer than the whole limit right after the connects, before a
// poll has sent anything, does not time the request out.
TEST_F(GuestIdTest, AFrameSlowerThanTheLimitBeforeThePollStillGetsTheAnswer) {
    SetServerList("Guest," + AccountAddress() + "\r\n");
    CGuestIDCreateWnd& guest = SendRequest();
    ASSERT_EQ(guest.State(), kGuestConnecting);
    clock_.AdvanceSeconds(static_cast<double>(kGuestConnectTimeoutSeconds) + 2.0);
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return guest.State() == kGuestIdle; }));
    EXPECT_EQ(LastBox(), u"guest ids are not offered here");
}

TEST_F(GuestIdTest, NoAnswerWithinTenSecondsTimesOut) {
    SilentServer silent;
    SetServerList("Mute,127.0.0.1:" + std::to_string(silent.Port()) + "\r\n");
    CGuestIDCreateWnd& guest = SendRequest();
    for (int i = 0; i < 50; ++i) NetFrame();
    ASSERT_EQ(guest.State(), kGuestConnecting);
    clock_.AdvanceSeconds(11.0);
    NetFrame();
    EXPECT_EQ(guest.State(), kGuestConnecting) << "one more poll may still read the answer";
    NetFrame();
    EXPECT_EQ(guest.State(), kGuestCheckPage);
    EXPECT_EQ(LastBox(), Text("GAME_SMSG_LOGIN_ERR_TIMEOUT"));
    EXPECT_TRUE(guest.OkButton().IsEnabled());
    EXPECT_TRUE(FramesUntil([] { return !IsAccountServerConnected() && !IsLobbyServerConnected(); }, 100));
}

}  // namespace
