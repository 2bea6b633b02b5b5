// The login flow driven frame by frame against the local realm over
// 127.0.0.1: from the typed id and password to the character selection, the
// refusals, lost connections and time-outs, and a retry after each failure.
#include <cstring>

#include "app/main_wnd_proc.h"
#include "services/shell_state.h"
#include "platform/window/window_system.h"
#include "windows/login/adapter_address.h"
#include "windows/login/chara_select.h"
#include "windows/login/tests/login_fixture.h"

namespace {

bool SelectTaskGot(int32_t code) {
    for (const auto& n : GetCharaSelectNotices()) {
        if (n.first == code) return true;
    }
    return false;
}

}  // namespace

class LoginFlowTest : public LoginRealmTest {
protected:
    // The client asked to end (the hand keeps its quit command).
    bool TakeQuitCommand() { return hand_->TakeQuit(); }

    void SetUp() override {
        LoginRealmTest::SetUp();
        // Two account servers, so that a refusal returns to the dialog.
        SetServerList("Local," + AccountAddress() + "\r\nSecond," + AccountAddress() + "\r\n");
        TakeQuitCommand();
    }

    CLoginDlg& StartLogin(const std::u16string& id, const std::u16string& password) {
        CLoginDlg& dialog = OpenDialog();
        TypeCredentials(dialog, id, password);
        ClickControl(dialog, kIdOk);
        // Running, or (a server that cannot be reached) already answered by a box.
        EXPECT_TRUE(dialog.LoginPhase() == kLoginPhaseRunning || !GetOpenMsgBoxes().empty()) << "OK started the login";
        return dialog;
    }

    // Back in the idle dialog with both servers disconnected.
    void ExpectResetTo(CLoginDlg& dialog, const std::u16string& box) {
        ASSERT_TRUE(FramesUntil([&] { return Idle(dialog) && !IsAccountServerConnected(); }));
        EXPECT_EQ(LastBox(), box);
        EXPECT_EQ(GetOpenMsgBoxes().size(), 1u);
        EXPECT_FALSE(IsLobbyServerConnected());
        EXPECT_TRUE(dialog.IsEnabled());
        EXPECT_EQ(GetSessionStateBlock().accountState, kSessionIdle);
        EXPECT_EQ(GetDesktop().GetConnectionLamp(0), 0);
        EXPECT_EQ(dialog.ServerList().GetCount(), 2);  // the account servers again
        EXPECT_FALSE(TakeQuitCommand());
    }
};

TEST_F(LoginFlowTest, TypedLoginReachesCharacterSelection) {
    account_->servers = {{"Realm", LobbyAddress()}, {"Realm B", LobbyAddress()}};
    CLoginDlg& dialog = StartLogin(u"alice", u"secret");
    EXPECT_FALSE(dialog.IsEnabled());

    // The account login ends with the worlds listed and the dialog waiting.
    ASSERT_TRUE(FramesUntil([&] { return dialog.LoginPhase() == kLoginPhaseIdle && dialog.ServerList().GetCount() == 2; }));
    EXPECT_EQ(dialog.LoginStep(), kStepLobbyConnect);
    EXPECT_EQ(dialog.ServerName(0), u"Realm");
    EXPECT_EQ(dialog.ServerName(1), u"Realm B");
    EXPECT_FALSE(dialog.IdEdit().IsVisible());  // the short dialog
    EXPECT_EQ(std::string(GetClientSettings().loginServerName), AccountAddress());

    hand_->Click(test_hand::ListRow(dialog.ServerList(), 1));
    ClickControl(dialog, kIdOk);
    ASSERT_TRUE(FramesUntil([] { return GetLoginDlg() == nullptr; }));
    EXPECT_TRUE(SelectTaskGot(1121));
    EXPECT_EQ(GetChosenServerName(), u"Realm B");
    EXPECT_EQ(std::string(GetClientSettings().host), LobbyAddress());
    EXPECT_EQ(ClientStateWord & 2u, 0u);
    EXPECT_TRUE(IsAccountServerConnected());
    EXPECT_TRUE(IsLobbyServerConnected());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());

    // The id is saved; the password is in no settings field.
    EXPECT_STREQ(GetClientSettings().block.ID, "alice");
    EXPECT_STREQ(GetClientSettings().block.ID_T, "alice");
    const char zeros[64] = {};
    EXPECT_EQ(std::memcmp(GetClientSettings().block.SavedPassword, zeros, sizeof zeros), 0);

    // Both logins carried the adapter's hardware address and flag 0.
    for (RealmPeer* peer : {static_cast<RealmPeer*>(account_.get()), static_cast<RealmPeer*>(lobby_.get())}) {
        const RealmPeer::Received* login = peer->LastReceived(31);
        ASSERT_NE(login, nullptr);
        const std::vector<uint8_t>& r = login->record;
        ASSERT_GE(r.size(), 14u);
        const uint8_t* tail = r.data() + r.size() - 14;  // count word, 6 bytes, flag
        EXPECT_EQ(std::memcmp(tail + 4, GetAdapterAddress(), 6), 0);
        EXPECT_EQ(tail[13], 0);
    }
}

TEST_F(LoginFlowTest, OneWorldContinuesToTheLobbyByItself) {
    CLoginDlg& dialog = StartLogin(u"alice", u"secret");
    ASSERT_TRUE(FramesUntil([] { return GetLoginDlg() == nullptr; }));
    EXPECT_EQ(lobby_->CountReceived(31), 1);
    EXPECT_EQ(dialog.LoginStep(), kStepWaitCharaSelect);
    EXPECT_NE(GetCharaSelectManager(), nullptr);
}

TEST_F(LoginFlowTest, EachRefusalIsShownAndTheDialogCanRetry) {
    struct Case {
        int32_t code;
        bool lobby;
        const char* text;
    };
    const Case cases[] = {
        {-2, false, "GAME_SMSG_LOGIN_ERR_UNKNOWN_ACC"}, {-3, false, "GAME_SMSG_LOGIN_ERR_BADPASS"},
        {-4, false, "GAME_SMSG_LOGIN_ERR_BFALOCK"},     {-5, true, "GAME_SMSG_LOGIN_ERR_ALREADY"},
        {-6, true, "GAME_SMSG_LOGIN_ERR_IPBLOCK"},      {-7, true, "GAME_SMSG_LOGIN_ERR_BANLOCK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CloseAllMsgBoxes();
        (c.lobby ? lobby_->script : account_->script).loginResult = c.code;
        CLoginDlg& dialog = StartLogin(u"alice", u"secret");
        ExpectResetTo(dialog, Text(c.text));
        EXPECT_EQ(FindCharaSelectTask(), nullptr);
        (c.lobby ? lobby_->script : account_->script).loginResult = 0;
        CloseLoginDlg();
    }
    // A wrong password, then the right one.
    CloseAllMsgBoxes();
    CLoginDlg& dialog = StartLogin(u"alice", u"wrong");
    ExpectResetTo(dialog, Text("GAME_SMSG_LOGIN_ERR_BADPASS"));
    EXPECT_STREQ(GetClientSettings().block.ID, "alice");  // the saved id survives the reset
    CloseAllMsgBoxes();
    Retype(dialog.PasswordEdit(), u"secret");
    ClickControl(dialog, kIdOk);
    ASSERT_TRUE(FramesUntil([] { return GetLoginDlg() == nullptr; }));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

// A connection lost at any stage of the login (version, challenge, result,
// and the account's world list while it is shown) shows the connection
// error and leaves the dialog where the same person logs in again.
TEST_F(LoginFlowTest, LostConnectionAtEachStepShowsTheConnectionErrorAndTheLoginWorksAgain) {
    struct Case {
        RealmStage stage;
        bool lobby;
    };
    const Case cases[] = {{RealmStage::Version, false}, {RealmStage::Challenge, false}, {RealmStage::Login, false},
                          {RealmStage::WorldList, false}, {RealmStage::Version, true}, {RealmStage::Challenge, true},
                          {RealmStage::Login, true}};
    // Two worlds, so that the list is shown and waits for a choice.
    account_->servers = {{"Realm", LobbyAddress()}, {"Realm B", LobbyAddress()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.stage) << (c.lobby ? " lobby" : " account"));
        CloseAllMsgBoxes();
        (c.lobby ? lobby_->script : account_->script).dropAt = c.stage;
        CLoginDlg& dialog = StartLogin(u"alice", u"secret");
        if (c.lobby) {
            ASSERT_TRUE(FramesUntil([&] { return dialog.LoginPhase() == kLoginPhaseIdle && dialog.ServerList().GetCount() == 2; }));
            ClickControl(dialog, kIdOk);  // the first world
        }
        ExpectResetTo(dialog, Text("GAME_SMSG_CONNECTERROR_SAVER"));
        (c.lobby ? lobby_->script : account_->script).dropAt = RealmStage::None;

        // The same person logs in again from here.
        CloseAllMsgBoxes();
        ClickControl(dialog, kIdOk);
        ASSERT_TRUE(FramesUntil([&] { return dialog.LoginPhase() == kLoginPhaseIdle && dialog.ServerList().GetCount() == 2; }));
        EXPECT_TRUE(GetOpenMsgBoxes().empty());
        ClickControl(dialog, kIdOk);
        ASSERT_TRUE(FramesUntil([] { return GetLoginDlg() == nullptr; }));
        EXPECT_TRUE(GetOpenMsgBoxes().empty());
        DisconnectLobbyServer();
        DisconnectAccountServer();
        GetSessionStateBlock() = SessionStateBlock{};
        ASSERT_TRUE(FramesUntil([] { return !IsAccountServerConnected() && !IsLobbyServerConnected(); }));
        CloseLoginDlg();
    }
}

TEST_F(LoginFlowTest, OtherProtocolVersionShowsOneBox) {
    account_->script.version = 999;
    CLoginDlg& dialog = StartLogin(u"alice", u"secret");
    ExpectResetTo(dialog, Text("GAME_SMSG_LOGIN_ERR_PROTO_VERSION"));
}

TEST_F(LoginFlowTest, UnreachableServerTimesOutAfterTenWholeSeconds) {
    // A server that takes the connection and never speaks: no record can go.
    SilentServer silent;
    const std::string address = "127.0.0.1:" + std::to_string(silent.Port());
    SetServerList("Mute," + address + "\r\nMute too," + address + "\r\n");
    CLoginDlg& dialog = StartLogin(u"alice", u"secret");
    ASSERT_TRUE(FramesUntil([&] { return dialog.LoginStep() == kStepAccountWaitConnection; }));
    for (int i = 0; i < 50; ++i) NetFrame();
    clock_.AdvanceSeconds(10.0);
    for (int i = 0; i < 50; ++i) NetFrame();
    EXPECT_EQ(dialog.LoginStep(), kStepAccountWaitConnection);  // 10 s is not yet more than 10
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    clock_.AdvanceSeconds(1.0);
    NetFrame();
    EXPECT_TRUE(GetOpenMsgBoxes().empty());  // one more poll may still read the answer
    NetFrame();
    EXPECT_EQ(LastBox(), Text("GAME_SMSG_LOGIN_ERR_TIMEOUT"));
    ASSERT_TRUE(FramesUntil([&] { return Idle(dialog); }));
}

TEST_F(LoginFlowTest, AFrameSlowerThanTheLimitBeforeThePollStillLogsIn) {
    account_->servers = {{"Realm", LobbyAddress()}};
    CLoginDlg& dialog = StartLogin(u"alice", u"secret");
    ASSERT_TRUE(FramesUntil([&] { return dialog.LoginStep() == kStepAccountWaitConnection; }));
    // The frame after the connect takes longer than the whole limit before
    // its check, and no poll has sent the connect's first bytes yet.
    clock_.AdvanceSeconds(static_cast<double>(kLoginConnectTimeoutSeconds) + 2.0);
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return dialog.LoginStep() != kStepAccountWaitConnection; }));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetSessionStateBlock().accountState, kSessionVersionSent);
}

TEST_F(LoginFlowTest, ServerNobodyListensOnIsAConnectionError) {
    const std::string closed = "127.0.0.1:" + std::to_string(SilentServer().Port());  // closed again at once
    SetServerList("Gone," + closed + "\r\nGone too," + closed + "\r\n");
    CLoginDlg& dialog = StartLogin(u"alice", u"secret");
    ExpectResetTo(dialog, Text("GAME_SMSG_CONNECTERROR_SAVER"));
    EXPECT_EQ(account_->Accepted(), 0);
}

TEST_F(LoginFlowTest, ServerEntryWithoutAddressIsAConnectionError) {
    GetServerListFileTable().Clear();
    GetServerListFileTable().Add(u"Empty", u",,");
    GetServerListFileTable().Add(u"Also empty", u":7000");
    CLoginDlg& dialog = StartLogin(u"alice", u"secret");
    NetFrame();
    EXPECT_EQ(LastBox(), Text("GAME_SMSG_CONNECTERROR_SAVER"));
    EXPECT_TRUE(FramesUntil([&] { return Idle(dialog); })) << "reset to the idle dialog";
}

// With one account server a mistyped password ends the client, but only
// after the player has read why: the box stands, the client lives and tries
// nothing again until the box's OK.
TEST_F(LoginFlowTest, SingleServerRefusalEndsTheClientAfterItsBoxIsRead) {
    SetServerList("Local," + AccountAddress() + "\r\n");
    CLoginDlg& dialog = StartLogin(u"alice", u"mistyped");
    ASSERT_TRUE(FramesUntil([] { return !GetOpenMsgBoxes().empty(); }));
    for (int i = 0; i < 200; ++i) {
        clock_.AdvanceSeconds(0.05);
        NetFrame();
    }
    EXPECT_FALSE(TakeQuitCommand()) << "the client ended under the refusal's box";
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(LastBox(), Text("GAME_SMSG_LOGIN_ERR_BADPASS"));
    EXPECT_EQ(account_->CountReceived(31), 1) << "the refused login was not sent again";
    EXPECT_NE(dialog.LoginPhase(), kLoginPhaseIdle) << "the dialog holds while the box is read";

    AnswerBoxes();
    EXPECT_TRUE(FramesUntil([this] { return TakeQuitCommand(); }, 10));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(LoginFlowTest, ExitButtonEndsTheClientOnlyWhileIdle) {
    CLoginDlg& dialog = OpenDialog();
    dialog.SetLoginPhase(kLoginPhaseRunning);
    ClickControl(dialog, kIdCancel);
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseRunning);
    dialog.SetLoginPhase(kLoginPhaseIdle);
    ClickControl(dialog, kIdCancel);
    EXPECT_EQ(dialog.LoginPhase(), kLoginPhaseExit);
    NetFrame();
    EXPECT_TRUE(TakeQuitCommand());
}

TEST(ServerAddressPairs, SplitsHostsAndPorts) {
    struct Case {
        const char* list;
        std::vector<std::pair<std::string, uint16_t>> pairs;
    };
    const Case cases[] = {
        {"a:1", {{"a", 1}}},
        {"a:1,b:2", {{"a", 1}, {"b", 2}}},
        {"host", {{"host", 0}}},  // no port part: port 0
        {",,:5,", {}},            // no host anywhere
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::vector<std::pair<std::string, uint16_t>> got;
        for (const ServerAddressPair& p : SplitServerAddressPairs(c.list)) got.emplace_back(p.host, p.port);
        EXPECT_EQ(got, c.pairs);
    }
}

class PortalLoginTest : public LoginFlowTest {
protected:
    std::string ExtraTexts() const override { return "LOCAL_SYSTEM_KPH_LOGIN_ENABLE,\"1\"\r\n"; }
    void SetUp() override {
        LoginFlowTest::SetUp();
        GetShellState().launcher.accountId = u"alice";
        GetShellState().launcher.password = u"secret";
        GetShellState().launcher.s = u"V";
        // The realm knows the password the player types; the portal logins
        // carry its MD5 text.
        account_->accounts = {{"alice", "secret"}};
        lobby_->accounts = {{"alice", "secret"}};
    }
    void TearDown() override {
        GetShellState().launcher = LauncherValues{};
        LoginFlowTest::TearDown();
    }
};

TEST_F(PortalLoginTest, LauncherValuesLogInAndTypedOnesAreNeverSent) {
    CLoginDlg& dialog = OpenDialog();
    EXPECT_EQ(dialog.PortalIndex(), 2);  // "-s:V" names the third portal
    EXPECT_FALSE(dialog.IdEdit().IsEnabled());
    TypeCredentials(dialog, u"mallory", u"typed");
    ClickControl(dialog, kIdOk);
    ASSERT_TRUE(FramesUntil([] { return GetLoginDlg() == nullptr; }));
    EXPECT_EQ(account_->CountReceived(31), 0);
    EXPECT_EQ(account_->CountReceived(35), 1);
    EXPECT_EQ(lobby_->CountReceived(280), 1);
    EXPECT_EQ(GetPortalCodeChar(), 'V');
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}
