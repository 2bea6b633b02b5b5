// The login dialog's input rules with keys and characters injected through
// the toolkit desktop, its server list fills and its edition switches.
#include <cstring>
#include <set>
#include <string>

#include "platform/window/messages.h"
#include "windows/login/tests/login_fixture.h"

namespace {

class LoginDlgTest : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        LoadServerListBytes("One,127.0.0.1:7000\r\nTwo,127.0.0.1:7001\r\nThree,127.0.0.1:7002\r\n");
    }
};

TEST_F(LoginDlgTest, EditsTakeTheirLengthsAndCharacters) {
    CLoginDlg& dialog = OpenDialog();
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &dialog.IdEdit());  // empty id: the id edit has the focus
    Type(std::u16string(70, u'a'));
    EXPECT_EQ(std::u16string(dialog.IdEdit().GetText()).size(), 60u);
    dialog.IdEdit().SetText(u"");
    Type(u"al\u00e9x\u30a2");  // only ASCII reaches the id
    EXPECT_EQ(std::u16string(dialog.IdEdit().GetText()), u"alx");

    Key(platform::VK_TAB);
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &dialog.PasswordEdit());
    Type(std::u16string(50, u'p'));
    EXPECT_EQ(std::u16string(dialog.PasswordEdit().GetText()).size(), 40u);
    EXPECT_NE(dialog.PasswordEdit().style & vanta::kEditPassword, 0u);  // drawn masked, never copied
    EXPECT_EQ(dialog.IdEdit().style & vanta::kEditPassword, 0u);
}

// Enter on the client's sessions, against a server that takes the
// connection and never speaks: the login waits while the frames pass.
class LoginDlgEnterTest : public LoginRealmTest {};

TEST_F(LoginDlgEnterTest, EnterStartsTheLoginOnlyWithIdAndPassword) {
    SilentServer silent;
    SetServerList("Mute,127.0.0.1:" + std::to_string(silent.Port()) + "\r\n");
    CLoginDlg& dialog = OpenDialog();
    Key(platform::VK_RETURN);  // both empty: the id edit keeps the focus
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseIdle);
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &dialog.IdEdit());
    Type(u"alice");
    Key(platform::VK_RETURN);  // no password: it gets the focus
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseIdle);
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &dialog.PasswordEdit());
    Type(u"secret");
    Key(platform::VK_RETURN);
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseRunning);
    EXPECT_FALSE(dialog.IsEnabled());
    const int32_t step = dialog.LoginStep();
    Key(platform::VK_RETURN);  // a second OK while running changes nothing
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseRunning);
    EXPECT_EQ(dialog.LoginStep(), step) << "the login goes on where it was";
}

TEST_F(LoginDlgTest, SaveIdBoxDecidesWhetherTheIdIsKept) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        CLoginDlg& dialog = OpenDialog();
        if (dialog.SaveIdBox().GetCheck() != (keep ? 1 : 0)) hand_->Click(dialog.SaveIdBox());
        TypeCredentials(dialog, u"alice", u"secret");
        ClickControl(dialog, kIdOk);
        EXPECT_EQ((GetClientSettings().block.SettingsFlags & kSettingsKeepID) != 0, keep);
        CloseLoginDlg();
        AnswerBoxes();  // no session here: the login's error
    }
    // The next dialog shows the kept id and puts the focus on the password.
    std::strcpy(GetClientSettings().block.ID, "alice");
    GetClientSettings().block.SettingsFlags |= kSettingsKeepID;
    CLoginDlg& dialog = OpenDialog();
    EXPECT_EQ(std::u16string(dialog.IdEdit().GetText()), u"alice");
    EXPECT_EQ(dialog.SaveIdBox().GetCheck(), 1);
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &dialog.PasswordEdit());
}

TEST_F(LoginDlgTest, FirstFillShowsEveryServerOnceWithTheFirstRowSelected) {
    std::set<std::u16string> orders;
    for (int round = 0; round < 12; ++round) {
        CLoginDlg& dialog = OpenDialog();
        ASSERT_EQ(dialog.ServerList().GetCount(), 3);
        EXPECT_EQ(dialog.ServerList().GetCurSel(), 0);
        std::set<std::u16string> names;
        std::u16string order;
        for (int i = 0; i < 3; ++i) {
            names.insert(dialog.ServerName(i));
            order += dialog.ServerName(i);
        }
        EXPECT_EQ(names, (std::set<std::u16string>{u"One", u"Two", u"Three"}));
        orders.insert(order);
        CloseLoginDlg();
    }
    EXPECT_GT(orders.size(), 1u);  // drawn at random
    // A saved server address lists in file order, its entry selected.
    std::strcpy(GetClientSettings().loginServerName, "127.0.0.1:7002");
    CLoginDlg& dialog = OpenDialog();
    EXPECT_EQ(dialog.ServerName(0), u"One");
    EXPECT_EQ(dialog.ServerList().GetCurSel(), 2);
}

TEST_F(LoginDlgTest, OneServerAndKnownCredentialsStartByThemselves) {
    LoadServerListBytes("One,127.0.0.1:7000\r\n");
    SetLoginCredentials("alice", "secret");
    std::strcpy(GetClientSettings().loginServerName, "127.0.0.1:7000");
    CLoginDlg& dialog = OpenDialog();
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseRunning);
    EXPECT_EQ(ComputeAutoLoginMode(), 1);
    CloseLoginDlg();
    ClearLoginCredentials();
    EXPECT_EQ(OpenDialog().LoginPhase(), kLoginPhaseIdle);  // the password is not known
    EXPECT_EQ(ComputeAutoLoginMode(), 0);
}

TEST_F(LoginDlgTest, InputModeOneLocksTheCredentials) {
    CLoginDlg& dialog = OpenDialog();
    dialog.SetInputMode(1);
    EXPECT_FALSE(dialog.IdEdit().IsEnabled());
    EXPECT_FALSE(dialog.PasswordEdit().IsEnabled());
    EXPECT_FALSE(dialog.GuestIdButton().IsEnabled());
    dialog.SetInputMode(0);
    EXPECT_TRUE(dialog.IdEdit().IsEnabled());
    EXPECT_TRUE(dialog.PasswordEdit().IsEnabled());
    EXPECT_FALSE(dialog.GuestIdButton().IsVisible());  // guest ids are off in this edition
}

class SoftwareKeyboardEditionTest : public LoginScreenTest {
protected:
    std::string ExtraTexts() const override {
        return "LOCAL_SYSTEM_VIRTUAL_KEYBOARD_ENABLE,\"1\"\r\nLOCAL_SYSTEM_VIRTUAL_KEYBOARD_FORCHINA,\"1\"\r\n";
    }
};

TEST_F(SoftwareKeyboardEditionTest, KeyboardButtonTogglesThePasswordEdit) {
    CLoginDlg& dialog = OpenDialog();
    ASSERT_TRUE(dialog.KeyboardButton().IsCreated());
    EXPECT_TRUE(dialog.PasswordEdit().IsEnabled());
    ClickControl(dialog, kLoginKeyboardButtonId);
    EXPECT_TRUE(IsCreateVirtualKeyWndOpen());
    EXPECT_FALSE(dialog.PasswordEdit().IsEnabled());
    ClickControl(dialog, kLoginKeyboardButtonId);
    EXPECT_FALSE(IsCreateVirtualKeyWndOpen());
    EXPECT_TRUE(dialog.PasswordEdit().IsEnabled());
}

}  // namespace
