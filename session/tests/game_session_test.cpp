// The game session against the local realm's game server over 127.0.0.1.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/logout_sequence.h"
#include "core/util/md5_hex_string.h"
#include "app/server_change.h"
#include "core/text/text_table.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "session/game_dispatch.h"
#include "protocol/game_login.h"
#include "session/game_session.h"
#include "session/login_digest.h"
#include "session/server_link.h"
#include "session/sessions.h"
#include "tools/realm/game_peer.h"
#include "ui/framework/msg_box.h"
#include "protocol/lobby_emblem.h"
#include "windows/login/login_session_views.h"

namespace {

using realm::GameDropStage;
using realm::GamePeer;
using realm::GamePeerScript;
using realm::GameRecordWriter;

constexpr char kTexts[] =
    "GAME_SMSG_LOGIN_ERR_UNKNOWN_ACC,\"unknown account\"\n"
    "GAME_SMSG_LOGIN_ERR_BADPASS,\"bad password\"\n"
    "GAME_SMSG_LOGIN_ERR_BFALOCK,\"locked\"\n"
    "GAME_SMSG_LOGIN_ERR_ALREADY,\"already on line\"\n"
    "GAME_SMSG_LOGIN_ERR_IPBLOCK,\"address blocked\"\n"
    "GAME_SMSG_LOGIN_ERR_BANLOCK,\"banned\"\n"
    "GAME_SMSG_QZLOGIN_ERR_101,\"qz 101\"\n"
    "GAME_SMSG_QZLOGIN_ERR_105,\"qz 105\"\n"
    "GAME_SMSG_QZLOGIN_ERR_110,\"qz 110\"\n"
    "GAME_SMSG_LOGIN_ERR_WEBLOGIN_OTP_LIMIT,\"otp limit\"\n"
    "GAME_SMSG_LOGIN_ERR_IRAUTH_CONNERR,\"auth connection\"\n"
    "GAME_SMSG_LOGIN_ERR_STATE_NOT_100,\"state\"\n"
    "GAME_SMSG_LOGIN_ERR_ERR,\"error %d %s\"\n"
    "LOCAL_KPHUSER_ERR_1234,\"portal refused\"\n"
    "LOCAL_KPHUSER_ERR_0003,\"portal code (%s)\"\n"
    "GAME_SMSG_LOGIN_ERR_PROTO_VERSION,\"old client\"\n"
    "GAME_SMSG_RECV_DISCONNECT_GAMESV_TEXT,\"game server lost\"\n";

class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        nmw_set_verbose_mode(0);
        nmw_set_errout_dir("", 0);
        nmw_set_poll_wait_mode(0);
        NmwLimits limits{16, 16, 1000, 64, 256, 8192, 8192};
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
        ASSERT_TRUE(GetTextTable().Load(kTexts, sizeof kTexts - 1));
        GetDesktop().SetCreated(true);
        for (int i = 0; i < 4; ++i) GetDesktop().SetConnectionLamp(i, 0);
        CloseAllMsgBoxes();
        ResetLogoutSequence();
        InstallLogoutRequests();
        SetServerChangeInProgress(false);
        InstallServerChangeView();
        InstallSessionViews();
        InstallLobbyEmblemSender();
        SetGameLoginState(kSessionIdle);
        SetLoginCredentials("player1", "secret");
        script_.userId = "player1";
        script_.passwordText = Md5HexString("secret");
        ASSERT_EQ(CreateGameServerContext(NMW_OPT_RIJNDAEL), 0);
    }
    void TearDown() override {
        SetSwitches("");
        DestroyGameServerContext();
        peer_.reset();
        GetGameSession() = GameSession{};
        nmw_set_verbose_mode(-1);
        nmw_finalize();
        nmw_set_verbose_mode(0);
        GetTextTable().Clear();
        CloseAllMsgBoxes();
        ClearLoginCredentials();
    }

    // Reloads the text table with the extra rows and reads the edition switches.
    static void SetSwitches(const std::string& rows) {
        const std::string all = std::string(kTexts) + rows;
        ASSERT_TRUE(GetTextTable().Load(all.data(), all.size()));
        ApplyLocalSystemSwitches();
    }

    static bool PollUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 200000; ++i) {
            if (pred()) return true;
            nmw_poll();
        }
        return pred();
    }

    // Starts the peer, connects and sends the version once the key exchange
    // is done, as the character selection does.
    void Connect() {
        peer_ = std::make_unique<GamePeer>(script_);
        ASSERT_TRUE(peer_->Start());
        ASSERT_EQ(ConnectGameServer("127.0.0.1", peer_->Port()), 0);
        EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 1);
        if (script_.dropAt == GameDropStage::OnConnect) return;
        ASSERT_TRUE(PollUntil([] { return IsGameServerWritable(); }));
        GetDesktop().SetConnectionLamp(2, 2);
        ASSERT_EQ(SendGameServerVersion(), 0);
        EXPECT_EQ(GetGameLoginState(), kSessionVersionSent);
    }
    bool LoginSettled() {
        return PollUntil([] { return GetGameLoginState() == kSessionLoggedIn || GetGameLoginState() == kSessionRefused; });
    }
    static std::u16string BoxText(size_t i) {
        return i < GetOpenMsgBoxes().size() ? GetOpenMsgBoxes()[i]->text : u"<no box>";
    }
    // A loss as the player sees it without the character selection: the
    // logout starts and the 30-second box is shown.
    void ExpectLossReported() {
        EXPECT_FALSE(IsGameServerConnected());
        EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 0);
        EXPECT_TRUE(IsLogoutSequenceRunning());
        EXPECT_EQ(GetGameSession().link.closeRequested, 1);
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        const CBaseMsgBox& box = *GetOpenMsgBoxes().back();
        EXPECT_EQ(box.text, u"game server lost");
        EXPECT_EQ(box.autoCloseMs, 30000u);
        EXPECT_FALSE(box.modal);
    }

    GamePeerScript script_;
    std::unique_ptr<GamePeer> peer_;
};

TEST_F(GameSessionTest, LoginFromVersionToResult) {
    script_.serverTime = 1234567;
    Connect();
    ASSERT_TRUE(LoginSettled());
    EXPECT_EQ(GetGameLoginState(), kSessionLoggedIn);
    const realm::GamePeerLog& log = peer_->Log();
    EXPECT_EQ(log.clientVersion, kGameProtocolVersion);
    EXPECT_EQ(log.clientIdNumber, kGameClientIdNumber);
    EXPECT_TRUE(log.loginAccepted);
    EXPECT_EQ(log.loginDigest.size(), 40u);
    EXPECT_EQ(log.hardwareAddress.size(), 6u);
    EXPECT_EQ(log.loginFlag, 0u);
    EXPECT_EQ(GetDesktop().GetConnectionLamp(3), 2);
    EXPECT_EQ(GetGameServerTime(), 1234567);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    EXPECT_TRUE(IsGameServerConnected());

    // Keep-alive, then the logout: the server closes and nothing is reported.
    EXPECT_EQ(SendGameServerKeepAlive(), 0);
    LogoutGameServer();
    ASSERT_TRUE(PollUntil([] { return !IsGameServerConnected(); }));
    EXPECT_EQ(peer_->Log().keepAlives, 1);
    EXPECT_EQ(peer_->Log().logouts, 1);
    EXPECT_EQ(GetDesktop().GetConnectionLamp(3), 0);
    EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 0);
    EXPECT_FALSE(IsLogoutSequenceRunning());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(GameSessionTest, TheCloseOfAReplacedConnectionChangesNothing) {
    Connect();
    ASSERT_TRUE(LoginSettled());
    // A close reported for an older connection of the same slot (another
    // serial), as after a reconnect: the current connection stays.
    const NmwConnHandle now = GetGameSession().link.connection;
    OnGameServerClosed(now.conn, now.serial - 1, 0);
    EXPECT_TRUE(IsGameServerConnected());
    EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 2);
    EXPECT_FALSE(IsLogoutSequenceRunning());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(GameSessionTest, CharacterDetailRequestsAreAnswered) {
    Connect();
    ASSERT_TRUE(LoginSettled());
    ASSERT_EQ(SendCharaDetailRequest(GetGameSession().link.connection, 77), 0);
    ASSERT_TRUE(PollUntil([&] { return peer_->Log().detailAnswers == 1; }));
    for (int i = 0; i < 2000; ++i) nmw_poll();
    EXPECT_TRUE(IsGameServerConnected());
}

TEST_F(GameSessionTest, SingleSignOnDigestsThePasswordUnchanged) {
    SetSwitches("LOCAL_SYSTEM_SINGLESIGNON_ENABLE,\"1\"\n");
    script_.password = "secret";  // the MD5 text stays what a normal login digests
    Connect();
    ASSERT_TRUE(LoginSettled());
    EXPECT_TRUE(peer_->Log().loginAccepted);
    EXPECT_EQ(peer_->Log().loginFlag, 1u);
    EXPECT_EQ(GetGameLoginState(), kSessionLoggedIn);
}

TEST_F(GameSessionTest, PortalLoginDigestsTheLatestAccountOrLobbyChallenge) {
    SetSwitches("LOCAL_SYSTEM_KPH_LOGIN_ENABLE,\"1\"\n");
    GetPortalLoginStore().challenge1 = 31;
    GetPortalLoginStore().challenge2 = -32;
    // A key longer than the store is cut to it; the login sends what it holds.
    const std::string key(40, 'k');
    StoreLoginKey(reinterpret_cast<const uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    SetPortalCodeChar('Q');
    script_.portalChallenge1 = 31;
    script_.portalChallenge2 = -32;
    script_.loginKey = std::string(reinterpret_cast<const char*>(GetPortalLoginStore().loginKey),
                                   sizeof GetPortalLoginStore().loginKey)
                           .c_str();
    ASSERT_GE(script_.loginKey.size(), 31u);
    script_.serverTime = 77;
    Connect();
    ASSERT_TRUE(LoginSettled());
    EXPECT_TRUE(peer_->Log().loginAccepted);
    EXPECT_EQ(peer_->Log().portalCode, 'Q');
    EXPECT_EQ(GetGameLoginState(), kSessionLoggedIn);
    EXPECT_EQ(GetGameServerTime(), 77);
}

TEST_F(GameSessionTest, AWrongPasswordIsRefusedByThePeer) {
    SetLoginCredentials("player1", "not the secret");
    Connect();
    ASSERT_TRUE(LoginSettled());
    EXPECT_FALSE(peer_->Log().loginAccepted);
    EXPECT_EQ(GetGameLoginState(), kSessionRefused);
    EXPECT_EQ(BoxText(0), u"bad password");
}

TEST_F(GameSessionTest, EveryRefusalCodeShowsItsTextAndClosesTheConnection) {
    struct Case {
        int32_t code;
        std::u16string text;
    };
    const Case cases[] = {
        {-2, u"unknown account"}, {-3, u"bad password"},     {-4, u"locked"},
        {-5, u"already on line"}, {-6, u"address blocked"},  {-7, u"banned"},
        {-11, u"qz 101"},         {-15, u"qz 105"},          {-20, u"qz 110"},
        {-30, u"otp limit"},      {-50, u"auth connection"}, {-51, u"state"},
        {-1, u"error -1 %s"},     {-8, u"error -8 %s"},      {-10, u"error -10 %s"},
        {-21, u"error -21 %s"},   {-52, u"error -52 %s"},    {1234, u"portal refused"},
        {77, u"error 77 %s"},     {3, u"portal code (%s)"},  // the game login has no detail to fill in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        script_.loginResult = c.code;
        Connect();
        ASSERT_TRUE(LoginSettled());
        EXPECT_EQ(GetGameLoginState(), kSessionRefused);
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        EXPECT_EQ(BoxText(0), c.text);
        EXPECT_TRUE(GetOpenMsgBoxes()[0]->modal);
        EXPECT_EQ(GetDesktop().GetConnectionLamp(3), 1);
        ASSERT_TRUE(PollUntil([] { return !IsGameServerConnected(); }));
        ExpectLossReported();
    }
}

TEST_F(GameSessionTest, ALostConnectionAtEachStageIsReported) {
    const GameDropStage stages[] = {GameDropStage::OnConnect, GameDropStage::OnVersion,
                                    GameDropStage::AfterChallenge, GameDropStage::OnLogin,
                                    GameDropStage::AfterLogin};
    for (GameDropStage stage : stages) {
        SCOPED_TRACE(static_cast<int>(stage));
        TearDown();
        SetUp();
        script_.dropAt = stage;
        Connect();
        ASSERT_TRUE(PollUntil([] { return !IsGameServerConnected(); }));
        ExpectLossReported();
    }
}

TEST_F(GameSessionTest, ClosesOfTheClientOrDuringAServerChangeAreNotLosses) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        TearDown();
        SetUp();
        Connect();
        ASSERT_TRUE(LoginSettled());
        if (variant == 0) {
            DisconnectGameServer();
        } else {
            SetServerChangeInProgress(true);
            peer_->Drop();
        }
        // A connection the client dropped reads as gone at once; the
        // middleware frees it (and calls the close watcher) at a poll.
        if (variant == 0) {
            EXPECT_FALSE(IsGameServerConnected());
        }
        ASSERT_TRUE(PollUntil([] { return !nmw_conn_is_valid(GetGameSession().link.connection); }));
        EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 0);
        EXPECT_FALSE(IsLogoutSequenceRunning());
        EXPECT_TRUE(GetOpenMsgBoxes().empty());
    }
}

TEST_F(GameSessionTest, MalformedRecordsAreDroppedAndTheLoginGoesOn) {
    script_.recordsAfterChallenge = {
        GameRecordWriter(7).U32(1).Record(),              // no entry
        GameRecordWriter(17).U32(0).Record(),             // login result cut short
        GameRecordWriter(17).U32(0).U8(200).Record(),     // text over its cap
        GameRecordWriter(0xFFFF).U32(5).Record(),         // not a message
        GameRecordWriter(11).U8(255).Record(),            // version cut short
    };
    Connect();
    ASSERT_TRUE(LoginSettled());
    EXPECT_EQ(GetGameLoginState(), kSessionLoggedIn);
    EXPECT_TRUE(IsGameServerConnected());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(GameSessionTest, AnotherProtocolVersionClosesTheGameConnection) {
    script_.version = 1056;
    Connect();
    ASSERT_TRUE(PollUntil([] { return !IsGameServerConnected(); }));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(BoxText(0), u"old client");
    EXPECT_TRUE(GetOpenMsgBoxes()[0]->modal);
    EXPECT_NE(GetGameLoginState(), kSessionLoggedIn);
}

TEST_F(GameSessionTest, WithoutAConnectionNothingIsSentOrReported) {
    EXPECT_EQ(SendGameServerKeepAlive(), -1);
    EXPECT_EQ(SendGameServerVersion(), -1);
    GetDesktop().SetConnectionLamp(2, 2);
    GetDesktop().SetConnectionLamp(3, 2);
    GetGameSession().link.closeRequested = 0;
    LogoutGameServer();
    EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 0);
    EXPECT_EQ(GetDesktop().GetConnectionLamp(3), 0);
    EXPECT_EQ(GetGameSession().link.closeRequested, 0);
    // A failed connect changes nothing.
    GetDesktop().SetConnectionLamp(2, 2);
    EXPECT_EQ(ConnectGameServer("127.0.0.1", 1), 1);
    EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 2);
}

TEST_F(GameSessionTest, AnOverlongUserIdIsNotSent) {
    Connect();
    ASSERT_TRUE(PollUntil([this] { return peer_->Log().received.size() >= 1; }));
    const std::string longId(64, 'u');  // 65 bytes with its zero
    const uint8_t address[6] = {};
    EXPECT_EQ(SendGameServerLogin(longId.c_str(), "x", address, 0), -2);
    EXPECT_EQ(GetGameLoginState(), kSessionLoginUnderWay);
}

}  // namespace
