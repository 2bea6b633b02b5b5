// The account and lobby sessions against the local realm over 127.0.0.1:
// the login road from the account server to the game login, the refusals,
// lost connections and malformed answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "app/logout_sequence.h"
#include "app/map_change.h"
#include "core/util/md5_hex_string.h"
#include "game/server_events.h"
#include "services/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "app/server_change.h"
#include "services/local_switches.h"
#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "app/loading_task.h"
#include "protocol/chara_entry.h"
#include "field/map_services.h"
#include "game/ground_items.h"
#include "game/picked_items.h"
#include "game/player_actions.h"
#include "game/targeted_actions.h"
#include "chara/player.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "platform/os/clock.h"
#include "session/game_session.h"
#include "protocol/lobby_chara.h"
#include "session/login_digest.h"
#include "session/ranking_requests.h"
#include "session/server_link.h"
#include "session/sessions.h"
#include "tools/realm/account_peer.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/lobby_peer.h"
#include "ui/framework/msg_box.h"
#include "windows/login/chara_select.h"
#include "windows/login/startup_task.h"
#include "protocol/lobby_emblem.h"
#include "windows/login/login_session_views.h"

namespace {

constexpr char kRealmLoginTexts[] =
    "GAME_SMSG_LOGIN_ERR_UNKNOWN_ACC,\"unknown account\"\n"
    "GAME_SMSG_LOGIN_ERR_BADPASS,\"bad password\"\n"
    "GAME_SMSG_LOGIN_ERR_BFALOCK,\"locked\"\n"
    "GAME_SMSG_LOGIN_ERR_ALREADY,\"already on line\"\n"
    "GAME_SMSG_LOGIN_ERR_IPBLOCK,\"address blocked\"\n"
    "GAME_SMSG_LOGIN_ERR_BANLOCK,\"banned\"\n"
    "GAME_SMSG_QZLOGIN_ERR_101,\"qz 101\"\n"
    "GAME_SMSG_QZLOGIN_ERR_103,\"qz 103\"\n"
    "GAME_SMSG_QZLOGIN_ERR_110,\"qz 110\"\n"
    "GAME_SMSG_LOGIN_ERR_WEBLOGIN_OTP_LIMIT,\"otp limit\"\n"
    "GAME_SMSG_LOGIN_ERR_IRAUTH_CONNERR,\"auth connection\"\n"
    "GAME_SMSG_LOGIN_ERR_STATE_NOT_100,\"state\"\n"
    "GAME_SMSG_LOGIN_ERR_ERR,\"error %d %s %n\"\n"
    "LOCAL_KPHUSER_ERR_0003,\"portal says %s %d\"\n"
    "GAME_SMSG_LOGIN_ERR_PROTO_VERSION,\"old client\"\n"
    "GAME_LOGIN_NOT_FOUND_GMSV,\"no game server\"\n"
    "GAME_SMSG_CONNECTERROR_SAVER,\"cannot connect\"\n";

constexpr uint8_t kAddress[6] = {1, 2, 3, 4, 5, 6};

class RealmLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        nmw_set_verbose_mode(0);
        nmw_set_errout_dir("", 0);
        nmw_set_poll_wait_mode(0);
        NmwLimits limits{16, 16, 1000, 64, 256, 8192, 8192};
        ASSERT_EQ(nmw_initialize_with_limits(&limits), 0);
        ASSERT_TRUE(GetTextTable().Load(kRealmLoginTexts, sizeof kRealmLoginTexts - 1));
        GetDesktop().SetCreated(true);
        for (int i = 0; i < 4; ++i) GetDesktop().SetConnectionLamp(i, 0);
        CloseAllMsgBoxes();
        ResetLogoutSequence();
        InstallLogoutRequests();
        SetServerChangeInProgress(false);
        InstallServerChangeView();
        InstallSessionViews();
        InstallLobbyEmblemSender();
        GetSessionStateBlock() = SessionStateBlock{};
        GetAccountServerTable().Clear();
        InitGameTasks();
        SetLoginCredentials("alice", "secret");

        ASSERT_EQ(CreateAccountServerContext(NMW_OPT_RIJNDAEL), 0);
        ASSERT_EQ(CreateLobbyServerContext(NMW_OPT_RIJNDAEL), 0);
        ASSERT_EQ(CreateGameServerContext(NMW_OPT_RIJNDAEL), 0);

        realm::GamePeerScript game_script;
        game_script.userId = "alice";
        game_script.passwordText = Md5HexString("secret");
        game_ = std::make_unique<realm::GamePeer>(game_script);
        ASSERT_TRUE(game_->Start());
        lobby_ = std::make_unique<LobbyPeer>();
        ASSERT_TRUE(lobby_->IsListening());
        lobby_->accounts = {{"alice", "secret"}};
        lobby_->characters = {{"Rowan", 0, 0, 1, 10010000, 7, {100, 200}}, {"Ilse", 3, 1, 12, 20020000, 3, {300}}};
        lobby_->gamePort = game_->Port();
        account_ = std::make_unique<AccountPeer>();
        ASSERT_TRUE(account_->IsListening());
        account_->accounts = {{"alice", "secret"}};
        account_->servers = {{"Realm", "127.0.0.1:" + std::to_string(lobby_->Port())}};
    }

    void TearDown() override {
        DisconnectGameServer();
        DisconnectLobbyServer();
        DisconnectAccountServer();
        nmw_poll();
        DestroyAccountServerContext();
        DestroyLobbyServerContext();
        DestroyGameServerContext();
        account_.reset();
        lobby_.reset();
        game_.reset();
        KillRootTask();
        ReleaseMyPlayer();
        GetGameSession() = GameSession{};
        nmw_set_verbose_mode(-1);
        nmw_finalize();
        nmw_set_verbose_mode(0);
        GetTextTable().Clear();
        CloseAllMsgBoxes();
        ClearLoginCredentials();
    }

    static bool PollUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 100000; ++i) {
            if (pred()) return true;
            nmw_poll();
        }
        return pred();
    }
    // A few polls more, for checks that something did not happen.
    static void Settle() {
        for (int i = 0; i < 200; ++i) nmw_poll();
    }

    static int32_t& AccountState() { return GetSessionStateBlock().accountState; }
    static std::u16string LastBox() {
        const auto& boxes = GetOpenMsgBoxes();
        return boxes.empty() ? u"" : boxes.back()->text;
    }

    // The login dialog's account steps up to the answer of the login.
    void AccountLogin(const char* password = "secret") {
        ASSERT_EQ(ConnectAccountServer("127.0.0.1", account_->Port()), 0);
        ASSERT_TRUE(PollUntil(IsAccountServerWritable));
        AccountState() = kSessionVersionSent;
        ASSERT_EQ(SendAccountServerVersion(), 0);
        ASSERT_TRUE(PollUntil([] { return AccountState() == kSessionLoginUnderWay; }));
        ASSERT_EQ(SendAccountServerLogin("alice", Md5HexString(password), kAddress, 0), 0);
        ASSERT_TRUE(PollUntil([] { return AccountState() == kSessionLoggedIn || AccountState() == kSessionRefused; }));
    }

    // The login dialog's lobby steps up to the answer of the login.
    void LobbyLogin(const char* password = "secret", bool wait_answer = true) {
        ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
        ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
        LobbyLoginState() = kSessionVersionSent;
        ASSERT_EQ(SendLobbyServerVersion(), 0);
        ASSERT_TRUE(PollUntil([] { return LobbyLoginState() == kSessionLoginUnderWay; }));
        ASSERT_EQ(SendLobbyServerLogin("alice", Md5HexString(password), kAddress, 0), 0);
        if (!wait_answer) return;
        ASSERT_TRUE(
            PollUntil([] { return LobbyLoginState() == kSessionLoggedIn || LobbyLoginState() == kSessionRefused; }));
    }

    static bool SelectTaskGot(int32_t code) {
        for (const auto& n : GetCharaSelectNotices()) {
            if (n.first == code) return true;
        }
        return false;
    }

    // Logged in on the game server with the first character (map 10010000),
    // which the server has taken (game message 509).
    void EnterGame() {
        AccountLogin();
        LobbyLogin();
        ASSERT_EQ(SendLobbyCharaSelect(0), 0);
        ASSERT_TRUE(PollUntil(IsGameServerWritable));
        ASSERT_EQ(SendGameServerVersion(), 0);
        ASSERT_TRUE(PollUntil([] { return GetGameLoginState() == kSessionLoggedIn; }));
        ASSERT_TRUE(PollUntil([&] { return Received509(*game_) != nullptr; }));
        // The game server answers with the own character (511).
        ASSERT_TRUE(PollUntil([] { return CCharaMngForCli::GetMyPlayer() != nullptr; }));
    }

    static realm::GamePeerScript AliceOnTheGameServer() {
        realm::GamePeerScript script;
        script.userId = "alice";
        script.passwordText = Md5HexString("secret");
        return script;
    }

    // The game server's record 509 (the character taken), or null.
    static const std::vector<uint8_t>* Received509(const realm::GamePeer& peer) {
        const realm::GamePeerLog& log = peer.Log();
        for (size_t i = 0; i < log.received.size(); ++i) {
            if (log.received[i] == 509) return &log.records[i];
        }
        return nullptr;
    }

    // One frame of the task tree (the root task polls the network).
    static void Frame() {
        SetFrameDeltaTime(0.05f);
        Task_ExecTree(GetRootTask());
        Task_RemoveDead(GetRootTask());
    }
    static bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
            for (int j = 0; j < 50; ++j) nmw_poll();
        }
        return pred();
    }

    // Frames, with the map loads' results taken, until the client has
    // entered a map that many times and no map change runs.
    bool FramesUntilMapEntered(int32_t entries) {
        return FramesUntil([&] {
            JobManager::GetInstance()->Update(false);
            return GetMapChange().state == 0 && game_->Log().mapEntries == entries;
        }, 2000);
    }

    // Logs in through the account server and the lobby and has the game
    // server take the lobby's selected character (511), with a job thread
    // running for the map loads that follow.
    void EnterGameWithSelectedCharacter() {
        ASSERT_TRUE(JobManager::Create());
        JobManager::GetInstance()->StartThreads(1);
        game_->Script().enteringCharacter = [this] { return lobby_->SelectedCharacterEntry(); };
        AccountLogin();
        LobbyLogin();
        ASSERT_TRUE(PollUntil([] { return SelectTaskGot(kCharaSelectMsgEquipment); }));
        ASSERT_EQ(SendLobbyCharaSelect(1), 0);
        ASSERT_TRUE(PollUntil(IsGameServerWritable));
        ASSERT_EQ(SendGameServerVersion(), 0);
        ASSERT_TRUE(PollUntil([] { return SelectTaskGot(kCharaSelectMsgGameLoggedIn); }));
    }

    std::unique_ptr<AccountPeer> account_;
    std::unique_ptr<LobbyPeer> lobby_;
    std::unique_ptr<realm::GamePeer> game_;
};

// A server change end to end: the old game connection goes, the lobby names
// the next game server for the current map (48, 49, 50, 51), a second game
// server takes the connection and the log-in, the character is handed over
// with the change flag (509), and once the game server has accepted the
// player the map is entered again through the map change.
TEST_F(RealmLoginTest, ServerChangeMovesThePlayerToTheNextGameServer) {
    EnterGame();
    realm::GamePeer next(AliceOnTheGameServer());
    ASSERT_TRUE(next.Start());
    lobby_->gamePort = next.Port();
    RequestMapLoad(10010000, 0xff, 0, 0);

    // The next server places the character elsewhere on the map.
    next.Script().enteringCharacter = [] {
        realm::EnteringCharacter chara;
        chara.cellX = 12;
        chara.cellY = 34;
        chara.direction = 2;
        return chara;
    };
    ReleaseMyPlayer();
    SetReservedSkill(31);
    SetAwaitingAttackResult(1);

    StartServerChange(0, 0);
    ASSERT_TRUE(IsServerChangeInProgress());
    ASSERT_TRUE(FramesUntil([&] { return Received509(next) != nullptr; }));
    EXPECT_EQ(game_->Log().closed, 1);  // the old server's connection was closed by the client
    EXPECT_EQ(lobby_->CountReceived(48), 1);
    ASSERT_NE(lobby_->LastReceived(50), nullptr);
    EXPECT_EQ(lobby_->LastReceived(50)->record, (std::vector<uint8_t>{0, 50, 0x00, 0x98, 0xBD, 0x90}));
    EXPECT_TRUE(next.Log().loginAccepted);
    EXPECT_EQ(Received509(next)->back(), 1) << "the character is handed over as a server change";
    EXPECT_EQ(GetDesktop().GetConnectionLamp(2), 2);

    // The new game server hands the character over (511), which finishes
    // the change.
    ASSERT_TRUE(FramesUntil([] { return CCharaMngForCli::GetMyPlayer() != nullptr; }));
    EXPECT_EQ(next.Log().entries, 1);
    Frame();
    EXPECT_FALSE(IsServerChangeInProgress());
    const MapChangeRequest& change = GetMapChange();
    // Requested (1), or already loading (2) when the flight effect ended
    // while the hand-over was on its way: that depends on how many frames
    // the loopback took.
    EXPECT_TRUE(change.state == 1 || change.state == 2) << int{change.state};
    EXPECT_EQ(change.mapId, 10010000);
    EXPECT_EQ(change.cellX, 12);
    EXPECT_EQ(change.cellY, 34);
    EXPECT_EQ(change.direction, 2);
    EXPECT_EQ(change.cameraDirection, 4);
    EXPECT_EQ(GetReservedSkill(), 0);  // nothing asked of the old server is awaited
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
    EXPECT_TRUE(IsGameServerConnected());
    EXPECT_TRUE(IsLobbyServerConnected());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    CancelMapChange();
}

// The game server orders a change to another server (35 {mode, server,
// kind}): with the account and lobby links alive the change waits in the
// event queue as {0, mode, server, kind}, the boxes of kinds 8 and 7 close and
// the game-login lamp goes out; without the account link the client closes
// the game connection itself and tells the character selection.
TEST_F(RealmLoginTest, ServerOrderedChangeIsQueuedOrEndsTheGameConnection) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    GetDeferredEventQueue().Reset();
    std::vector<CMsgBox*> boxes;
    for (MsgBoxKind kind : {MsgBoxKind{8}, MsgBoxKind{7}, MsgBoxKind{0}}) {
        boxes.push_back(ShowMsgBox(nullptr, u"box", false, kMsgBoxOk, 0, 0, 0, nullptr, 1));
        boxes.back()->kind = kind;
    }
    const auto order = realm::GameRecordWriter(35).U32(0x0103).U32(7).U32(2).Record();
    ASSERT_TRUE(game_->Send(order));
    ASSERT_TRUE(PollUntil([] { return GetDeferredEventQueue().Front() != nullptr; }));
    const DeferredEvent* event = GetDeferredEventQueue().Front();
    EXPECT_EQ(event->type, COMM_SVRCHG);
    int32_t words[4] = {};
    std::memcpy(words, event->data, sizeof words);
    EXPECT_EQ(std::vector<int32_t>(words, words + 4), (std::vector<int32_t>{0, 0x0103, 7, 2}));
    EXPECT_FALSE(IsMsgBoxOpen(boxes[0]));
    EXPECT_FALSE(IsMsgBoxOpen(boxes[1]));
    EXPECT_TRUE(IsMsgBoxOpen(boxes[2])) << "a plain box stays";
    EXPECT_EQ(GetDesktop().GetConnectionLamp(3), 0);
    EXPECT_TRUE(IsGameServerConnected()) << "the queued change drops the connection";

    GetDeferredEventQueue().Reset();
    DisconnectAccountServer();
    ASSERT_TRUE(PollUntil([] { return !IsAccountServerConnected(); }));
    Settle();  // the account link's own close tells the selection first
    const auto lostNotices = [] {
        const auto& notices = GetCharaSelectNotices();
        return std::count_if(notices.begin(), notices.end(),
                             [](const auto& n) { return n.first == kCharaSelectMsgConnectionLost; });
    };
    const auto before = lostNotices();
    ASSERT_TRUE(game_->Send(order));
    ASSERT_TRUE(PollUntil([&] { return game_->Log().closed == 1; }));
    EXPECT_EQ(GetDeferredEventQueue().Front(), nullptr);
    EXPECT_EQ(lostNotices(), before + 1);
    CloseAllMsgBoxes();
}

// The lobby names a game server that does not answer: the player is told and
// the client goes back to the login screen (no black screen).
TEST_F(RealmLoginTest, ServerChangeToAnUnreachableServerReturnsToLogin) {
    EnterGame();
    int closedPort = 0;
    {
        realm::GamePeer gone(AliceOnTheGameServer());
        ASSERT_TRUE(gone.Start());
        closedPort = gone.Port();
    }
    lobby_->gamePort = closedPort;
    RequestMapLoad(10010000, 0xff, 0, 0);

    StartServerChange(0, 0);
    ASSERT_TRUE(FramesUntil([] { return !GetOpenMsgBoxes().empty(); }));
    EXPECT_EQ(LastBox(), u"cannot connect");
    EXPECT_EQ(lobby_->CountReceived(50), 2);  // the selection's and the change's
    Frame();
    EXPECT_FALSE(IsServerChangeInProgress());
    EXPECT_FALSE(IsGameServerConnected());
    EXPECT_FALSE(IsMapChangeInProgress());
    ASSERT_NE(GetGameTask(), nullptr);
    EXPECT_NE(Task_Find(GetGameTask()->firstChild, kTagTorv, kStartupTaskId), nullptr);  // the login screen
}

TEST_F(RealmLoginTest, FullLoginFromAccountServerToGameEntry) {
    AccountLogin();
    ASSERT_EQ(AccountState(), kSessionLoggedIn);
    ASSERT_TRUE(PollUntil([] { return GetAccountServerTable().count == 1; }));
    EXPECT_EQ(std::u16string(GetAccountServerTable().entries[0].name), u"Realm");
    EXPECT_EQ(std::string(GetAccountServerTable().entries[0].addressList), "127.0.0.1:" + std::to_string(lobby_->Port()));
    EXPECT_TRUE(PollUntil([&] { return account_->CountReceived(47) == 1; }));  // sent on the login result
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetPortalLoginStore().loginKey)), "realm-login-key");

    LobbyLogin();
    ASSERT_EQ(LobbyLoginState(), kSessionLoggedIn);
    EXPECT_EQ(GetDesktop().GetConnectionLamp(kLampLobbyLogin), 2);
    ASSERT_NE(FindCharaSelectTask(), nullptr);
    ASSERT_TRUE(PollUntil([] { return SelectTaskGot(kCharaSelectMsgEquipment); }));
    const CCharaSelectManager* manager = GetCharaSelectManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->SlotCount(), 2);
    EXPECT_EQ(std::u16string(manager->Look(0).name), u"Rowan");
    EXPECT_EQ(manager->Record(0).mapId, 10010000);
    EXPECT_EQ(manager->Look(1).job, -100);  // race 3 shows the DEM job
    EXPECT_EQ(manager->Record(0).equipment, (std::vector<uint32_t>{100, 200}));
    EXPECT_EQ(manager->Record(1).equipment, (std::vector<uint32_t>{300, 0}));

    ASSERT_EQ(SendLobbyCharaSelect(1), 0);
    ASSERT_TRUE(PollUntil([] { return SelectTaskGot(kCharaSelectMsgGameConnecting); }));
    const auto* request = lobby_->LastReceived(50);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->record, (std::vector<uint8_t>{0, 50, 0x01, 0x31, 0x7B, 0x20}));  // map 20020000

    // The selection task's part: the version once the game connection is ready.
    ASSERT_TRUE(PollUntil(IsGameServerWritable));
    ASSERT_EQ(SendGameServerVersion(), 0);
    ASSERT_TRUE(PollUntil([] { return GetGameLoginState() == kSessionLoggedIn; }));
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(42) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(42)->record, (std::vector<uint8_t>{0, 42, 0, 0, 0, 1}));
    // Lobby 43 lets the game server take the character: game message 509.
    ASSERT_TRUE(PollUntil([&] {
        for (uint16_t id : game_->Log().received) {
            if (id == 509) return true;
        }
        return false;
    }));
    EXPECT_TRUE(IsAccountServerConnected());
    EXPECT_TRUE(IsLobbyServerConnected());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

// From the lobby's selection into the game: the game server takes the
// character (509) and hands it over (511), which creates the own player and
// tells the selection; the in-game start-up then loads the character's map
// through the map change, and the server hears that the map was entered
// (4606).
TEST_F(RealmLoginTest, SelectedCharacterEntersTheGameAndItsMap) {
    ASSERT_NO_FATAL_FAILURE(EnterGameWithSelectedCharacter());
    EXPECT_EQ(game_->Log().entries, 1);

    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetObjectId(), 1002u);
    EXPECT_EQ(GetMyPlayerCreateValues().name, u"Ilse");
    EXPECT_EQ(GetMyPlayerEntryValues().equipment, (std::vector<uint32_t>{300}));
    EXPECT_EQ(GetCurrentMapId(), 20020000);

    // The selection's last step.
    StartInGame();
    ASSERT_EQ(GetMapChange().state, 1);
    EXPECT_EQ(GetMapChange().mapId, 20020000);
    ASSERT_TRUE(FramesUntilMapEntered(1));
    EXPECT_TRUE(IsMapDataLoaded());
    EXPECT_TRUE(IsLoadingComplete());
    float x = 0, y = 0, z = 0;
    player->GetPosition(&x, &y, &z);
    EXPECT_EQ(x, 50 * 100.0f + 50.0f);
    EXPECT_TRUE(game_->Log().loadingHolds.empty());
    KillRootTask();
    JobManager::Destroy();
}

// The scripted field session after the game entry: the peer's status
// change, attack, motion and map change arrive in order through the real
// receive table, the map change runs to a second map entry on the new cell,
// the apple dropped beside that cell lies there until the own player picks
// it up (the peer answers the pick-up), and a logout request is answered and
// starts the countdown.
TEST_F(RealmLoginTest, ScriptedFieldSessionPlaysAfterTheMapEntry) {
    game_->Script().fieldEvents = true;
    ClearAnnouncedPickedItems();
    ASSERT_NO_FATAL_FAILURE(EnterGameWithSelectedCharacter());
    StartInGame();
    ASSERT_TRUE(FramesUntilMapEntered(1));
    auto* player = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(player, nullptr);
    const int32_t enteredX = player->GetCellX();

    game_->Tick(0);
    EXPECT_FALSE(game_->FieldEvents().Done());
    // The status change (half a second in), before the arrival on the next
    // map sends the own states again.
    game_->Tick(500);
    EXPECT_TRUE(FramesUntil([&] { return player->GetStatusWord(0) == realm::kFieldEventStatusWord; }));
    game_->Tick(4000);  // up to the map change
    ASSERT_TRUE(FramesUntilMapEntered(2)) << "the scripted map change runs to a second map entry";
    EXPECT_EQ(player->GetCellX(), enteredX + realm::kFieldEventCellStep);

    const auto apple = [] { return FindGroundItem(static_cast<int32_t>(realm::kFieldEventGroundItemId)); };
    game_->Tick(realm::kFieldEventGroundItemAtMs);
    ASSERT_TRUE(game_->FieldEvents().Done());
    ASSERT_TRUE(FramesUntil([&] { return apple() != nullptr; }, 500)) << "the apple arrives";
    EXPECT_EQ(apple()->itemId, static_cast<int32_t>(realm::kFieldEventGroundItem));
    EXPECT_EQ(apple()->cellX, enteredX + realm::kFieldEventCellStep + 1);
    game_->Tick(600000);
    EXPECT_FALSE(FramesUntil([&] { return apple() == nullptr; }, 30)) << "it lies until it is picked up";
    EXPECT_EQ(game_->Log().pickUps, 0);

    PickUpGroundItem(apple());
    ASSERT_TRUE(FramesUntil([&] { return apple() == nullptr; }, 500)) << "the peer answers the pick-up";
    EXPECT_EQ(game_->Log().pickUps, 1);
    EXPECT_EQ(GetAnnouncedPickedItems(), std::vector<int32_t>{static_cast<int32_t>(realm::kFieldEventGroundItemId)})
        << "the dropped item was picked up by the own player";
    EXPECT_TRUE(IsGameServerConnected()) << "records not yet handled are dropped, the connection kept";

    StartLogoutSequence(1, 1);
    ASSERT_TRUE(PollUntil([&] { return game_->Log().logoutRequests == 1; }));
    ASSERT_TRUE(PollUntil([] { return GetLogoutState() == 2; })) << "the answer starts the countdown";
    ResetLogoutSequence();
    KillRootTask();
    JobManager::Destroy();
}

// The realm's field players around a character of the second lobby slot
// (object id 1002): their ids lie apart from every own id, so both appear
// beside the own player, and each detail answer carries the character's own
// name; an id the realm does not know gets the script's fallback name.
TEST_F(RealmLoginTest, FieldPlayersKeepTheirOwnIdsAndNames) {
    game_->Script().fieldCharacters = true;
    lobby_->characters[1].mapId = realm::kFieldMeadowMapId;  // the map whose cast the realm places
    ASSERT_NO_FATAL_FAILURE(EnterGameWithSelectedCharacter());
    StartInGame();
    ASSERT_TRUE(FramesUntilMapEntered(1));
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_EQ(manager->GetMyPlayerId(), 1002);
    game_->Tick(0);
    game_->Tick(300);  // the placements
    for (const realm::FieldPlayer& p : realm::kFieldPlayers) {
        SCOPED_TRACE(p.name);
        const std::u16string name(p.name, p.name + std::char_traits<char>::length(p.name));
        ASSERT_TRUE(FramesUntil([&] {
            const CPlayer* other = manager->FindOtherPlayer(static_cast<int32_t>(p.id));
            return other != nullptr && other->GetName() == name;
        }, 1000)) << "placed and named by its detail answer";
    }
    EXPECT_EQ(manager->GetMyPlayer()->GetName(), u"Ilse") << "the own player is not taken over";
    EXPECT_EQ(game_->DetailNameOf(1002), "Ilse");
    EXPECT_EQ(game_->DetailNameOf(31337), game_->Script().detailName);
    KillRootTask();
    JobManager::Destroy();
}

TEST_F(RealmLoginTest, WrongPasswordIsRefusedByBothServers) {
    AccountLogin("not the password");
    EXPECT_EQ(AccountState(), kSessionRefused);
    EXPECT_EQ(LastBox(), u"bad password");
    EXPECT_TRUE(PollUntil([] { return !IsAccountServerConnected(); }));
    EXPECT_EQ(GetAccountServerTable().count, 0u);

    LobbyLogin("not the password");
    EXPECT_EQ(LobbyLoginState(), kSessionRefused);
    EXPECT_EQ(LastBox(), u"bad password");
    EXPECT_EQ(GetDesktop().GetConnectionLamp(kLampLobbyLogin), 0);
    EXPECT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    EXPECT_EQ(FindCharaSelectTask(), nullptr);
}

// Every result code of the login answer, through the lobby and the account
// server. Text-table texts are filled, never used as formats: "%n" stays.
TEST_F(RealmLoginTest, EveryRefusalCodeShowsItsText) {
    struct Case {
        int32_t code;
        std::u16string text;
    };
    const Case cases[] = {
        {-2, u"unknown account"}, {-3, u"bad password"},     {-4, u"locked"},
        {-5, u"already on line"}, {-6, u"address blocked"},  {-7, u"banned"},
        {-11, u"qz 101"},         {-13, u"qz 103"},          {-20, u"qz 110"},
        {-30, u"otp limit"},      {-50, u"auth connection"}, {-51, u"state"},
        {-1, u"error -1 %s %n"},  {-8, u"error -8 %s %n"},   {-21, u"error -21 %s %n"},
        {3, u"portal says  %d"},  {4, u"error 4 %s %n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        lobby_->script.loginResult = c.code;
        account_->script.loginResult = c.code;
        CloseAllMsgBoxes();
        LobbyLogin();
        EXPECT_EQ(LobbyLoginState(), kSessionRefused);
        EXPECT_EQ(LastBox(), c.text);
        ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));

        CloseAllMsgBoxes();
        AccountLogin();
        EXPECT_EQ(AccountState(), kSessionRefused);
        EXPECT_EQ(LastBox(), c.text);
        ASSERT_TRUE(PollUntil([] { return !IsAccountServerConnected(); }));
    }
}

TEST_F(RealmLoginTest, VersionMismatchEndsTheLogin) {
    lobby_->script.version = 1017;
    ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
    ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
    LobbyLoginState() = kSessionVersionSent;
    ASSERT_EQ(SendLobbyServerVersion(), 0);
    ASSERT_TRUE(PollUntil([] { return LobbyLoginState() == kSessionRefused; }));
    EXPECT_EQ(LastBox(), u"old client");
    EXPECT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    EXPECT_FALSE(IsLogoutSequenceRunning());  // closed at the client's request
}

// The server drops the connection at each stage of the road.
TEST_F(RealmLoginTest, LostConnectionAtEachStage) {
    const RealmStage stages[] = {RealmStage::Version, RealmStage::Login};
    for (RealmStage stage : stages) {
        SCOPED_TRACE(static_cast<int>(stage));
        account_->script.dropAt = stage;
        ResetLogoutSequence();
        AccountState() = kSessionIdle;
        ASSERT_EQ(ConnectAccountServer("127.0.0.1", account_->Port()), 0);
        ASSERT_TRUE(PollUntil(IsAccountServerWritable));
        SendAccountServerVersion();
        if (stage == RealmStage::Login) {
            ASSERT_TRUE(PollUntil([] { return AccountState() == kSessionLoginUnderWay; }));
            SendAccountServerLogin("alice", Md5HexString("secret"), kAddress, 0);
        }
        ASSERT_TRUE(PollUntil([] { return !IsAccountServerConnected(); }));
        EXPECT_TRUE(IsLogoutSequenceRunning());  // no selection task: the logout starts
        EXPECT_NE(AccountState(), kSessionLoggedIn);
    }
    account_->script.dropAt = RealmStage::None;

    // Lobby before the selection: the logout starts.
    for (RealmStage stage : stages) {
        SCOPED_TRACE(static_cast<int>(stage));
        lobby_->script.dropAt = stage;
        ResetLogoutSequence();
        LobbyLoginState() = kSessionIdle;
        ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
        ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
        SendLobbyServerVersion();
        if (stage == RealmStage::Login) {
            ASSERT_TRUE(PollUntil([] { return LobbyLoginState() == kSessionLoginUnderWay; }));
            SendLobbyServerLogin("alice", Md5HexString("secret"), kAddress, 0);
        }
        ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
        EXPECT_TRUE(IsLogoutSequenceRunning());
        EXPECT_EQ(FindCharaSelectTask(), nullptr);
    }

    // Lobby in character selection: the loss reaches the selection task.
    for (RealmStage stage : {RealmStage::Select, RealmStage::GameServer}) {
        SCOPED_TRACE(static_cast<int>(stage));
        lobby_->script.dropAt = stage;
        LobbyLogin();
        ASSERT_NE(FindCharaSelectTask(), nullptr);
        ResetLogoutSequence();
        if (stage == RealmStage::Select) {
            SendLobbyCharaSelect(0);
        } else {
            SendLobbyGameServerRequest(10010000);
        }
        ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
        EXPECT_TRUE(SelectTaskGot(kCharaSelectMsgConnectionLost));
        EXPECT_FALSE(IsLogoutSequenceRunning());
        EXPECT_EQ(GetDesktop().GetConnectionLamp(kLampLobbyConnection), 0);
        EXPECT_EQ(GetDesktop().GetConnectionLamp(kLampLobbyLogin), 0);
        Task_RemoveDead(GetRootTask());
    }
}

TEST_F(RealmLoginTest, LossDuringPlayStartsTheLogoutOnce) {
    lobby_->script.dropAt = RealmStage::LoginNotice;
    LobbyLogin();
    ASSERT_EQ(LobbyLoginState(), kSessionLoggedIn);
    Task_Kill(FindCharaSelectTask());  // in play: the selection is gone
    SendLobbyGameLoginNotice(0);
    ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    EXPECT_TRUE(IsLogoutSequenceRunning());

    // A second loss does not start it again until a connect clears the flag.
    ResetLogoutSequence();
    LobbyLogin();
    SendLobbyGameLoginNotice(0);
    ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    EXPECT_TRUE(IsLogoutSequenceRunning());

    ResetLogoutSequence();
    lobby_->script.dropAt = RealmStage::None;
    LobbyLogin();
    LogoutLobbyServer();  // the client's own close never starts it
    ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    Settle();
    EXPECT_FALSE(IsLogoutSequenceRunning());
}

// A player who stands in the field for longer than the links' five minutes
// of idle time keeps all three: each server answers the keep-alives the
// client sends every 20 s. (Unanswered, the account link closed after five
// minutes; that loss started the logout, and the client logged in to the
// account server again by itself and ended.)
TEST_F(RealmLoginTest, AnIdlePlayerKeepsItsLinksPastTheIdleTimeOut) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    Task_Kill(FindCharaSelectTask());  // in play: the selection is gone
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    for (int step = 0; step < 18; ++step) {  // six minutes
        clock.AdvanceSeconds(20.0);
        SendAccountServerKeepAlive();
        SendLobbyServerKeepAlive();
        SendGameServerKeepAlive();
        Settle();
    }
    EXPECT_TRUE(IsAccountServerConnected());
    EXPECT_TRUE(IsLobbyServerConnected());
    EXPECT_TRUE(IsGameServerConnected());
    EXPECT_FALSE(IsLogoutSequenceRunning());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

// A malformed answer is dropped and the connection stays open.
TEST_F(RealmLoginTest, MalformedAnswersAreDroppedAndTheConnectionStays) {
    account_->script.malformedAt = RealmStage::Version;
    ASSERT_EQ(ConnectAccountServer("127.0.0.1", account_->Port()), 0);
    ASSERT_TRUE(PollUntil(IsAccountServerWritable));
    AccountState() = kSessionVersionSent;
    SendAccountServerVersion();
    Settle();
    EXPECT_EQ(AccountState(), kSessionVersionSent);
    EXPECT_TRUE(IsAccountServerConnected());

    lobby_->script.malformedAt = RealmStage::Login;
    LobbyLogin("secret", false);
    Settle();
    EXPECT_EQ(LobbyLoginState(), kSessionLoginUnderWay);
    EXPECT_TRUE(IsLobbyServerConnected());
    EXPECT_EQ(FindCharaSelectTask(), nullptr);
}

TEST_F(RealmLoginTest, GameServerNotFoundNeverConnects) {
    lobby_->gameHost.clear();
    LobbyLogin();
    ASSERT_NE(FindCharaSelectTask(), nullptr);
    SendLobbyCharaSelect(0);
    ASSERT_TRUE(PollUntil([] { return SelectTaskGot(kCharaSelectMsgConnectionLost); }));
    EXPECT_EQ(GetOpenMsgBoxes().front()->text, u"no game server");
    EXPECT_FALSE(IsGameServerConnected());
    EXPECT_EQ(game_->Log().accepted, 0);
}

TEST_F(RealmLoginTest, CharacterMessagesOnTheWire) {
    LobbyLogin();
    ASSERT_EQ(SendLobbyCharaCreate(2, u"Nia", 1, 0, 200, 3, 5), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(kLobbyMsgCharaCreate) == 1; }));
    // The hair style goes out as its low byte widened with its sign.
    EXPECT_EQ(lobby_->LastReceived(kLobbyMsgCharaCreate)->record,
              (std::vector<uint8_t>{0, 160, 2, 4, 'N', 'i', 'a', 0, 1, 0, 0xFF, 0xC8, 3, 0, 5}));
    // A name over its 32 bytes is not sent.
    EXPECT_EQ(SendLobbyCharaCreate(2, std::u16string(32, u'x').c_str(), 1, 0, 1, 3, 5), -2);

    ASSERT_EQ(SendLobbyCharaDelete(1, u"key"), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(kLobbyMsgCharaDelete) == 1; }));
    std::vector<uint8_t> expected{0, 165, 1, 33};
    const std::string hex = Md5HexString("key");
    expected.insert(expected.end(), hex.begin(), hex.end());
    expected.push_back(0);
    EXPECT_EQ(lobby_->LastReceived(kLobbyMsgCharaDelete)->record, expected);
    // A partner-portal login (the portal kept in the settings, the login
    // dialog long gone) sends the key as typed.
    EditLocalSystemSwitches().kphLogin = true;
    GetClientSettings().block.KphUser = 2;
    ASSERT_EQ(SendLobbyCharaDelete(1, u"key"), 0);
    EditLocalSystemSwitches().kphLogin = false;
    GetClientSettings().block.KphUser = 0;
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(kLobbyMsgCharaDelete) == 2; }));
    EXPECT_EQ(lobby_->LastReceived(kLobbyMsgCharaDelete)->record, (std::vector<uint8_t>{0, 165, 1, 4, 'k', 'e', 'y', 0}));
    Settle();
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgCharaCreate), 1);
}

TEST_F(RealmLoginTest, PortalLoginsAndGuestRequestOnTheWire) {
    ASSERT_EQ(ConnectAccountServer("127.0.0.1", account_->Port()), 0);
    ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
    ASSERT_TRUE(PollUntil([] { return IsAccountServerWritable() && IsLobbyServerWritable(); }));
    // The letter goes out as a signed byte widened to 32 bits.
    ASSERT_EQ(SendLobbyPortalLogin("u", "pw", static_cast<char>(0xE9), 7), 0);
    ASSERT_EQ(SendAccountServerPortalLogin("u", "pw", 'S', 1), 0);
    ASSERT_EQ(SendGuestIdRequest("guest"), 0);
    EXPECT_EQ(SendGuestIdRequest(std::string(256, 'g').c_str()), -2);  // 257 bytes with the zero
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(280) == 1 && account_->CountReceived(53) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(280)->record,
              (std::vector<uint8_t>{1, 24, 2, 'u', 0, 3, 'p', 'w', 0, 0xFF, 0xFF, 0xFF, 0xE9, 7}));
    ASSERT_TRUE(PollUntil([&] { return account_->CountReceived(35) == 1; }));
    EXPECT_EQ(account_->LastReceived(35)->record,
              (std::vector<uint8_t>{0, 35, 2, 'u', 0, 3, 'p', 'w', 0, 0, 0, 0, 'S', 1}));
    EXPECT_EQ(account_->LastReceived(53)->record,
              (std::vector<uint8_t>{0, 53, 0, 0, 0x03, 0xE8, 6, 'g', 'u', 'e', 's', 't', 0}));
    EXPECT_EQ(GetDesktop().GetConnectionLamp(kLampLobbyLogin), 1);
}

TEST_F(RealmLoginTest, PortalLoginsAreAnsweredByBothServers) {
    ASSERT_EQ(ConnectAccountServer("127.0.0.1", account_->Port()), 0);
    ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
    ASSERT_TRUE(PollUntil([] { return IsAccountServerWritable() && IsLobbyServerWritable(); }));
    // The portal logins carry the MD5 text of the password.
    const std::string digest = RealmMd5Hex("secret");
    ASSERT_EQ(SendAccountServerPortalLogin("alice", digest.c_str(), 'S', 1), 0);
    ASSERT_EQ(SendLobbyPortalLogin("alice", digest.c_str(), 'S', 1), 0);
    ASSERT_TRUE(PollUntil([] {
        return GetSessionStateBlock().accountState == kSessionLoggedIn && LobbyLoginState() == kSessionLoggedIn;
    }));
    ASSERT_TRUE(PollUntil([] { return SelectTaskGot(kCharaSelectMsgList); }));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(RealmLoginTest, APortalLoginWithAWrongPasswordIsRefused) {
    ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
    ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
    ASSERT_EQ(SendLobbyPortalLogin("alice", "guess", 'S', 1), 0);
    ASSERT_TRUE(PollUntil([] { return LobbyLoginState() == kSessionRefused; }));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
}

TEST_F(RealmLoginTest, AccountQuery48IsAnsweredBy47Or49) {
    AccountLogin();
    ASSERT_TRUE(PollUntil([&] { return account_->CountReceived(47) == 1; }));
    ASSERT_TRUE(account_->Send(account_->LastConnection(), RealmRecord(48).U32(0)));
    ASSERT_TRUE(PollUntil([&] { return account_->CountReceived(49) == 1; }));
    ASSERT_TRUE(account_->Send(account_->LastConnection(), RealmRecord(48).U32(5)));
    ASSERT_TRUE(PollUntil([&] { return account_->CountReceived(47) == 2; }));
    EXPECT_EQ(account_->CountReceived(49), 1);
}

TEST_F(RealmLoginTest, CharactersAreCreatedAndDeletedByTheLobby) {
    LobbyLogin();
    ASSERT_TRUE(PollUntil([] { return SelectTaskGot(kCharaSelectMsgList); }));
    const size_t before = lobby_->characters.size();
    ASSERT_EQ(SendLobbyCharaCreate(static_cast<int32_t>(before), u"Nia", 1, 0, 2, 3, 5), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(kLobbyMsgCharaCreate) == 1; }));
    ASSERT_TRUE(PollUntil([&] { return lobby_->characters.size() == before + 1; }));
    EXPECT_EQ(lobby_->characters.back().name, "Nia");
    // A taken slot is refused.
    ASSERT_EQ(SendLobbyCharaCreate(0, u"Again", 1, 0, 2, 3, 5), 0);
    ASSERT_TRUE(PollUntil([&] { return !GetOpenMsgBoxes().empty(); }));
    EXPECT_EQ(lobby_->characters.size(), before + 1);
    CloseAllMsgBoxes();
    // Deletion needs the account's key.
    ASSERT_EQ(SendLobbyCharaDelete(static_cast<int32_t>(before), u"wrong"), 0);
    ASSERT_TRUE(PollUntil([&] { return !GetOpenMsgBoxes().empty(); }));
    EXPECT_EQ(lobby_->characters.size(), before + 1);
    CloseAllMsgBoxes();
    ASSERT_EQ(SendLobbyCharaDelete(static_cast<int32_t>(before), u"secret"), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->characters.size() == before; }));
    Settle();
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
}

TEST_F(RealmLoginTest, LobbyMessage261AsksTheGameServerForRingEmblems) {
    LobbyLogin();
    ASSERT_EQ(SendLobbyCharaSelect(1), 0);
    ASSERT_TRUE(PollUntil(IsGameServerWritable));
    const size_t before = game_->Log().received.size();
    ASSERT_TRUE(lobby_->Send(lobby_->LastConnection(), RealmRecord(261).U32(7)));
    ASSERT_TRUE(PollUntil([&] { return game_->Log().received.size() > before; }));
    EXPECT_EQ(game_->Log().received.back(), kGameMsgRingEmblemRequest);
    EXPECT_EQ(game_->Log().records.back(), (std::vector<uint8_t>{0x1A, 0xDE}));
}

TEST_F(RealmLoginTest, RankingRequestsGoToTheLobby) {
    EXPECT_EQ(SendPvpRankingRequest(), -1);  // no lobby connection yet
    LobbyLogin();
    RequestPvpRanking();
    RequestFishRanking();
    ASSERT_EQ(SendAbyssRankingRequest(3), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(560) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(370)->record, (std::vector<uint8_t>{1, 114}));
    EXPECT_EQ(lobby_->LastReceived(540)->record, (std::vector<uint8_t>{2, 28}));
    EXPECT_EQ(lobby_->LastReceived(560)->record, (std::vector<uint8_t>{2, 48, 0, 3}));
}

TEST_F(RealmLoginTest, KeepAlivesReachConnectedServersAndAreRefusedWithout) {
    EXPECT_EQ(SendAccountServerKeepAlive(), -1);
    EXPECT_EQ(SendLobbyServerKeepAlive(), -1);
    LobbyLogin();
    ASSERT_EQ(SendLobbyServerKeepAlive(), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(10) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(10)->record, (std::vector<uint8_t>{0, 10, 0, 0, 0, 0}));
}

}  // namespace
