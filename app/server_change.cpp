/*
 * Takes the player off a game server, either back to the login screen or over to another game
 * server on the same map. Both are step machines driven once per frame by tasks: g_leave belongs
 * to the leave screen task and g_svc to the server change task. A third task flies the camera
 * along a curve, and the server change polls it before going on. A failed change is handed from
 * g_svc to the leave screen task, because returning to the login screen replaces the game task
 * that the server change runs under.
 */
#include "app/server_change.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/frame_tick.h"
#include "app/game_init.h"
#include "services/input_snapshot.h"
#include "app/logout_sequence.h"
#include "app/map_change.h"
#include "app/scene_tasks.h"
#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "services/server_change_view.h"
#include "services/shell_state.h"
#include "chara/chara_manager.h"
#include "chara/map_load_services.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "engine3d/draw_list.h"
#include "engine3d/image_draw.h"
#include "effect/effect_manager.h"
#include "field/camera.h"
#include "field/field_tasks.h"
#include "field/castle_models.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"
#include "field/weather.h"
#include "game/item_store.h"
#include "game/member_lists.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "session/lobby_session.h"
#include "session/sessions.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "windows/login/loading_model.h"
#include "windows/login/login_dlg.h"
#include "windows/login/login_windows.h"

namespace {

// ---- leaving ----

struct LeaveState {
    uint8_t leaving = 0;
    uint8_t specialLeave = 0;
    // 0 is idle, 1 resets and disconnects, 2 waits for both connections to go down, 3 waits for
    // the login dialog, and 4 has sent the character-select message and rests until the state is
    // cleared.
    int32_t step = 0;
    int32_t reset = 0;
    int32_t reconnectCode = -1;
};
LeaveState g_leave;

constexpr int32_t kLoginDialogTaskId = 11;

// A connection counts as alive while either test holds, so a connection that is writable but not
// yet reported as connected still blocks the steps that wait for it to go down.
bool CanReachLobby() { return IsLobbyServerConnected() || IsLobbyServerWritable(); }
bool CanReachGame() { return IsGameServerConnected() || IsGameServerWritable(); }

constexpr uint32_t kLeavePictureColourKey = 0xFFFF00FF;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Returns an object even when the file does not open. The drawing code therefore tests IsLoaded as
// well as the pointer.
std::unique_ptr<CTextureFile> LoadLeavePicture(const char* path) {
    auto picture = std::make_unique<CTextureFile>();
    picture->SetOwned(false);
    if (picture->Open(path)) picture->SetColorKey(kLeavePictureColourKey);
    return picture;
}

void DrawLeavePictureAt(const CTextureFile* picture, float x, float y) {
    if (!picture || !picture->IsLoaded()) return;
    DrawImagePartsAt(picture->PartCount(), picture->Parts().data(), x, y, 0.0f, kOpaqueWhite, 0.0f, false, false);
}

int32_t LeaveScreenInit(TaskNode* task) {
    g_leave.step = 0;
    g_leave.reset = 0;
    g_leave.reconnectCode = -1;
    // The lower bound of 1 keeps the remainder below from dividing by zero when the text gives 0.
    // A count of 4 picks a background from 0 to 3.
    const int32_t count = std::max(1, TextToInt(LookupTextF("GAME_LOADING_BG_NUM")));
    LoadLeaveScreenPictures(*static_cast<LeaveScreenPictures*>(task->work), std::rand() % count);
    GetDesktop().StartFade(1, 0.3f, 0, 0);
    return 0;
}

int32_t LeaveScreenDraw(TaskNode* task, int32_t pass, int32_t) {
    // With step 0 nobody is leaving and the task draws nothing, although its pictures are already
    // loaded.
    if (pass != 10 || g_leave.step == 0) return 0;
    DrawLeaveScreenPictures(*static_cast<LeaveScreenPictures*>(task->work), GetShellState().clientRect);
    return 0;
}

// Declared ahead because LeaveScreenExec calls it, while its body needs g_svc, which is defined
// further down.
void FinishFailedServerChange();

int32_t LeaveScreenExec(TaskNode*) {
    // Runs before the switch and whatever the step is, because a failed server change is normally
    // reported while step is 0.
    FinishFailedServerChange();
    switch (g_leave.step) {
        case 1:
            ResetToStartup();
            GetDesktop().StartFade(1, 1.0f, 0, 0);
            DisconnectGameServer();
            DisconnectLobbyServer();
            g_leave.step = 2;
            GetAccountServerTable().Clear();  // the login dialog asks the account server again
            return 0;
        case 2:
            // The account message waits until the lobby and the game connection are both down, so
            // it is not sent while an old session is still closing.
            if (!CanReachLobby() && !CanReachGame()) {
                SendAccountMessage47();
                g_leave.step = 3;
            }
            return 0;
        case 3: {
            TaskNode* game = GetGameTask();
            const bool loginTask = game && Task_Find(game->firstChild, kTagTorv, kLoginDialogTaskId) != nullptr;
            // An open dialog is not enough: the step also waits until the login dialog's own task
            // is gone from under the game task.
            if (IsLoginDlgOpen() && !loginTask) {
                // Just the low byte is sent, so the unset code -1 goes out as 255.
                SendLobbyMsg<LobbyCharaSelectMsg>(g_leave.reconnectCode & 0xff);
                g_leave.step = 4;
            }
            return 0;
        }
        default:
            return 0;
    }
}

void LeaveScreenKill(TaskNode* task) {
    if (auto* pictures = static_cast<LeaveScreenPictures*>(task->work)) {
        // Resetting the three pointers releases the pictures while the work block itself stays in
        // place; the task may also have no work at all.
        pictures->background.reset();
        pictures->decoration.reset();
        pictures->logo.reset();
    }
    g_leave.step = 0;
    ResetEffectArea();
    ResetFrameStats();
}

// ---- the camera flight ----

struct FlightPath {
    // Four control points of a cubic curve, each x, y, z: the camera starts at the first, ends at
    // the last and is drawn towards the two between without having to pass through them.
    float p[4][3];
};

// Records 0 to 6 are path set 0, flown before a server change, and 7 to 13 are set 1, flown on the
// special leave. FlightRecord, the random pick and the clamp in ServerChangeFlightPoint depend on
// this layout, so adding a path means changing them too.
constexpr FlightPath kFlightPaths[14] = {
    {{{3000, 1000, -5000}, {-1500, -300, -500}, {4000, 2000, 5000}, {-500, -500, 10000}}},
    {{{-3000, 1000, -9000}, {2500, -300, -500}, {-4000, 2000, 5000}, {-500, -500, 10000}}},
    {{{3000, 100, -5000}, {-5000, 3000, 0}, {3000, 1500, 5000}, {-500, -500, 10000}}},
    {{{-3000, 100, -5000}, {5000, 3000, 0}, {-3000, 1500, 5000}, {-500, -500, 10000}}},
    {{{500, 2000, 5000}, {3000, -2500, -7000}, {-4000, 2000, -5000}, {-500, -500, 10000}}},
    {{{1000, 300, -10000}, {1000, 300, 0}, {1000, 300, 0}, {1000, 300, 10000}}},
    {{{3000, 1000, -5000}, {-1500, -300, -500}, {4000, 2000, 5000}, {-500, -500, 10000}}},
    {{{2000, 1000, -10000}, {-3000, 1000, -5000}, {-3000, 8000, -4000}, {2000, -1000, 30000}}},
    {{{3000, 1500, -12000}, {2500, 500, -500}, {-1000, 2000, 5000}, {-500, -1000, 30000}}},
    {{{3000, 100, -10000}, {-5000, 3000, 0}, {3000, 1500, 5000}, {-500, -500, 30000}}},
    {{{-3000, 1000, -8000}, {8000, 3000, 0}, {-1000, 1500, 5000}, {-500, -500, 30000}}},
    {{{1500, 3000, 15000}, {3000, 500, -20000}, {-4000, 3000, -15000}, {-500, 0, 20000}}},
    {{{1500, 1000, -10000}, {1500, 1000, 0}, {1500, 1000, 0}, {1500, 1000, 30000}}},
    {{{0, 1000, -20000}, {-1000, 1000, 19000}, {5000, 1000, -22000}, {-1000, 1000, 30000}}},
};

constexpr float kFlightMs = 9000.0f;
// Used twice: as the length of the fade after a skip, and as the last stretch of the flight, in
// which a click no longer skips because the normal ending is already fading.
constexpr float kSkipMs = 1000.0f;
constexpr float kLookAt[3] = {0.0f, 140.0f, 0.0f};
constexpr int32_t kEffectFlightFirst = 9932;
constexpr int32_t kEffectFlightSecond = 9933;
constexpr uint32_t kEffectFlagFollowView = 0x20;
constexpr int32_t kBgmServerChange = 1149;
constexpr int32_t kGardenMotionFlight = 121;

struct FlightWork {
    float remaining = kFlightMs;
    uint8_t done = 0;
    int32_t pathIndex = 0;
    // 0 waits for the opening fade to end, 1 flies.
    int32_t stage = 0;
    float skipRemaining = kSkipMs;
    uint8_t skipping = 0;
    // -1 means that no effect is held, so there is nothing to move or stop.
    int32_t effectId = -1;
    // 0 before the flight, 1 while the first effect runs, 2 between the effects, 3 once the second
    // has started.
    int32_t effectStage = 0;
    int32_t pathSet = 0;
};

TaskNode* FindEffectTask() {
    TaskNode* game = GetGameTask();
    return game ? Task_Find(game->firstChild, kTagPeld, kServerChangeEffectTaskId) : nullptr;
}

// Path set 1 with index 3 gives record 10.
int32_t FlightRecord(const FlightWork& w) { return w.pathSet * 7 + w.pathIndex; }

int32_t FlightInit(TaskNode*) {
    // The camera does not jump to the path yet: FlightExec waits for this fade to finish before it
    // calls StartFlight.
    GetDesktop().StartFade(2, 1.0f, 0, 0);
    PlayBgm(kBgmServerChange);
    return 0;
}

void StartFlight(FlightWork& w) {
    // Leaving stage 0 makes this a one-time step; from the next frame on FlightExec calls Fly.
    w.stage = 1;
    HideAllWindowsKeepingLotteryButton();
    GetMainCamera().SetMode(0);
    const float* p0 = kFlightPaths[FlightRecord(w)].p[0];
    GetMainCamera().SetEyePosition(p0[0], p0[1], p0[2]);
    // The effect starts at the same point as the camera, and Fly then moves both together.
    w.effectId = StartEffect(kEffectFlightFirst, p0[0], p0[1], p0[2], -1.0f, true);
    SetEffectFlags(w.effectId, kEffectFlagFollowView);
    w.effectStage = 1;
    PlayGardenModelMotion(GetGardenModels(), 1, kGardenMotionFlight);
    GetDesktop().StartFade(1, 1.5f, 0, 0);
}

void Fly(FlightWork& w, float dt) {
    CDesktop& desktop = GetDesktop();
    // The frame time is in seconds and the clocks are in milliseconds, so a frame of 0.02 takes
    // off 20. This clock also runs during a skip, which keeps the camera moving while the screen
    // fades.
    w.remaining -= 1000.0f * dt;
    if (w.skipping) w.skipRemaining -= 1000.0f * dt;
    // The skipping flag lets the first click count and ignores later ones, which would otherwise
    // start the fade again.
    if (!w.skipping && w.remaining > kSkipMs && IsKeyPressed(platform::VK_LBUTTON)) {
        w.skipping = 1;
        desktop.StartFade(2, w.skipRemaining / 1000.0f, 0, 0);
    }
    // The normal ending starts its one-second fade when one second is left, so the picture and the
    // flight end together. A fade that is still running is not interrupted.
    if (w.remaining <= kSkipMs && !w.skipping && desktop.GetFadeMode() == 0) desktop.StartFade(2, 1.0f, 0, 0);
    const Vector3 eye = GetMainCamera().GetViewRecord().position;
    // Tested before the stage 1 case below, so a long frame that crosses both limits, say from
    // 7100 to 1900, stops the first effect now and starts the second one on the next frame.
    if (w.remaining <= 2000.0f && w.effectStage == 2) {
        w.effectId = StartEffect(kEffectFlightSecond, eye[0], eye[1], eye[2], -1.0f, false);
        SetEffectFlags(w.effectId, kEffectFlagFollowView);
        w.effectStage = 3;
    }
    // With 7000 of 9000 left, the first effect has run for two seconds.
    if (w.remaining <= 7000.0f && w.effectStage == 1) {
        StopEffect(w.effectId);
        w.effectId = -1;
        w.effectStage = 2;
    }
    // After a skip the shorter clock decides. Setting done does not end the task: it keeps flying
    // until whoever polls it kills it.
    if ((w.skipping ? w.skipRemaining : w.remaining) <= 0.0f) w.done = 1;
    float point[3];
    // Turns the time left into progress along the curve: 9000 gives 0 and 4500 gives 0.5. The
    // limit of 1 keeps progress from falling below 0.
    ServerChangeFlightPoint(FlightRecord(w), 1.0f - std::min(w.remaining / kFlightMs, 1.0f), point);
    GetMainCamera().SetEyePosition(point[0], point[1], point[2]);
    GetMainCamera().SetOrientation(
        LookAtOrientation({point[0], point[1], point[2]}, {kLookAt[0], kLookAt[1], kLookAt[2]}, {0.0f, 1.0f, 0.0f}));
    // An effect started above used the eye position from before this frame's move, and this call
    // brings it to the new point.
    if (w.effectId != -1) MoveEffect(w.effectId, point[0], point[1], point[2]);
}

int32_t FlightExec(TaskNode* task) {
    auto& w = *static_cast<FlightWork*>(task->work);
    if (w.stage == 0) {
        if (GetDesktop().GetFadeMode() == 0) StartFlight(w);
        return 0;
    }
    Fly(w, GetFrameDeltaTime());
    return 0;
}

void FlightKill(TaskNode* task) {
    auto* w = static_cast<FlightWork*>(task->work);
    // A flight that is killed early may still hold an effect, which would otherwise outlive the
    // task that moves it.
    if (w && w->effectId != -1) StopEffect(w->effectId);
}

// ---- the server change ----

struct ServerChangeState {
    // 0 is idle, 1 waits for the fade, 2 for the old connection to close, 3 for the new one to
    // open, 4 for the call that sets 5, and 5 enters the map or fails. 6 and 7 play the camera
    // flight and then lead to 1.
    int32_t state = 0;
    int32_t mode = 0;
    int32_t kind = 0;
    // Counts how far the new connection has come; state 3 reads a count of 2 without a connection
    // as a failure.
    int32_t counter = 0;
    int32_t targetX = -1, targetY = -1, targetDirection = -1;
    // Milliseconds for which the old connection has stayed up; downTime below counts the time it
    // has been gone.
    float disconnectWait = 0;
    float downTime = 0;
    bool forcedClose = false;
    bool failed = false;  // the new connection failed; reported by the leave screen task
};
ServerChangeState g_svc;

TaskNode* FindServerChangeTask() {
    TaskNode* game = GetGameTask();
    return game ? Task_Find(game->firstChild, kTagPeld, kServerChangeTaskId) : nullptr;
}

int32_t ServerChangeInit(TaskNode*) {
    // For these two kinds on a map of kind 9 the flight plays first. This branch leaves the target
    // cell as it was, while the other one clears it to -1.
    if ((g_svc.kind == 1 || g_svc.kind == 2) && GetMapKind(GetCurrentMapId()) == 9) {
        g_svc.state = 6;
    } else {
        g_svc.targetX = g_svc.targetY = -1;
        g_svc.state = 1;
        // A screen that is already fully covered needs no second fade, and state 1 can then pass
        // at once.
        if (GetDesktop().GetFadeAlpha() < 1.0f) GetDesktop().StartFade(2, 0.3f, 0, 0);
    }
    g_svc.counter = 0;
    return 0;
}

// The in-game managers forget the old server's world: its characters,
// targets, level sync, guide markers and timed items.
void ResetCharactersForNewServer() {
    CharaMngMapChangeReset(1);
    CGroundAttribute::SetGridSize(0, 0);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->SetTargetPair(0, 0);
        manager->SetLevelSync(0, 0);
        manager->SetPlayerMotionFlags(0);
        manager->StopGuideMarker1();
        manager->StopGuideMarker2();
        manager->StopGuideMarker3();
        manager->ClearTimedItemList();
    }
    if (CCharacter* player = CCharaMngForCli::GetMyPlayer()) player->SetActionState(0);
}

// The field's effects went with the old server; the own player's status
// effects play again from the status words it keeps.
void ReapplyOwnStatus() {
    if (auto* me = dynamic_cast<CMyPlayerChara*>(CCharaMngForCli::GetMyPlayer())) me->ApplyStateChange(-1, -1);
}

void ResetGroupsForNewServer() {
    ResetDeferredEvents();
    ResetItemStoreMapItems();
    if (CMouseCursor* cursor = GetMouseCursor()) cursor->ResetToDefault();
    GetPartyMembers().Reset();
    GetAbyssTeamMembers().Reset();
    GetPartnerProtectMembers().Reset();
}

void ReleaseFieldForNewServer() {
    ReleaseMapEffects();
    ReleaseMapData();
    // Either manager may be missing, since each belongs to a weather task of its own.
    if (CWeatherManager* weather = GetWeatherManager()) weather->ResetForMapChange();
    if (CWeatherManager* weather = GetWeatherManager2()) weather->ResetForMapChange();
}

// The windows that show state of the old server.
void ResetWindowsForNewServer() {
    RunWindowAction("ResetBonusStateWnd");
    RunWindowAction("ResetMiniMapInfo");
    CloseDesktopMsgBoxes();
    RunWindowAction("CancelTranceTextWnd");
    RunWindowAction("CancelSignBoardTextWnd");
}

void ResetForNewServer() {
    // The lobby names the next game server for the map the player stays on.
    LobbyServerChangeMapId() = GetCurrentMapId();
    SendLobbyServerChangeRequest();
    ResetCharactersForNewServer();
    ResetGroupsForNewServer();
    ReleaseFieldForNewServer();
    // Has to follow ReleaseFieldForNewServer, because releasing the map effects would take the
    // replayed status effects away again.
    ReapplyOwnStatus();
    ResetWindowsForNewServer();
}

// The old connection must be gone for a while before the lobby is asked.
void WaitForOldConnection() {
    const float ms = GetFrameDeltaTime() * 1000.0f;
    // While the old connection is alive, just its own clock advances. Past the limit it is closed
    // from this side, and forcedClose keeps the close and the log line from repeating each frame.
    if (CanReachGame()) {
        g_svc.disconnectWait += ms;
        if (g_svc.disconnectWait > kServerChangeDisconnectWaitMs && !g_svc.forcedClose) {
            g_svc.forcedClose = true;
            DisconnectGameServer();
            WriteClientLog(u"ERROR : MainSvrChgProc DisconnectWait\n", 1, 0);
        }
        return;
    }
    // Reached just when the connection is gone. The same limit applies again, so a server that
    // does not close by itself costs about twice the limit before the reset.
    g_svc.downTime += ms;
    if (g_svc.downTime > kServerChangeDisconnectWaitMs) {
        ResetForNewServer();
        g_svc.state = 3;
    }
}

void EnterMapOnNewServer() {
    if (CCharacter* player = CCharaMngForCli::GetMyPlayer()) {
        // A dead character keeps its state instead of being stood up by the move.
        if (!player->IsDead()) player->ReturnToIdle();
    }
    // A long-range attack aimed on the old server is not finished on the new one.
    if (auto* me = dynamic_cast<CMyPlayerChara*>(CCharaMngForCli::GetMyPlayer())) me->SetLongRangeState(0);
    // Nothing the old server was asked for is awaited from the new one.
    SetReservedSkill(0);
    SetAwaitingAttackResult(0);
    // The map id is the current one, so the player enters the same map again on the new server.
    // The target values are cut to one byte each, which turns an unset -1 into 255.
    SetMapChange(PackMapChangeWord(1, static_cast<uint8_t>(g_svc.targetX), static_cast<uint8_t>(g_svc.targetY),
                                   static_cast<uint8_t>(g_svc.targetDirection)),
                 PackMapChangeWord(4, 0xff, 0xff, 0), GetCurrentMapId(), 0, 0);
}

// The new game server could not be reached: said so, and back to the login
// screen instead of staying on a black screen.
void TellServerChangeFailed() {
    WriteClientLog(u"ERROR : MainSvrChgProc connect\n", 1, 0);
    ShowMsgBox(nullptr, LookupTextF("GAME_SMSG_CONNECTERROR_SAVER").c_str(), true, 0, 0, 0, 0, nullptr, 0);
}

void ReportFailedServerChange() {
    GetDesktop().StartFade(1, 0.3f, 0, 0);
    // The local logout runs before the message box is opened, so the box belongs to the login
    // screen and not to the windows being left.
    FinishLogoutLocally();
    TellServerChangeFailed();
}

void FinishFailedServerChange() {
    if (!g_svc.failed) return;
    // Cleared before the report, so one failure leads to one logout and one message although this
    // is called each frame.
    g_svc.failed = false;
    ReportFailedServerChange();
}

// The usual path is 1, 2, 3, 4, 5, with 6 and 7 in front when the camera flight is shown. At most
// one state is handled per frame, and each has to set the next one itself.
int32_t MainSvrChgProc(TaskNode* task) {
    switch (g_svc.state) {
        case 1:
            // The world is torn down in state 2, so the change waits here until the fade has
            // finished covering the screen.
            if (GetDesktop().GetFadeMode() == 0) {
                g_svc.disconnectWait = 0;
                g_svc.downTime = 0;
                g_svc.forcedClose = false;
                g_svc.state = 2;
            }
            return 0;
        case 2:
            WaitForOldConnection();
            return 0;
        case 3:
            if (IsGameServerWritable()) {
                GetDesktop().SetConnectionLamp(2, 2);
                SendGameServerVersion();
                ++g_svc.counter;
                // State 4 has no case here, so the task rests until EnterServerChangeStep5 is
                // called.
                g_svc.state = 4;
            } else if (!IsGameServerConnected() && g_svc.counter == 2) {
                g_svc.state = 5;
            }
            return 0;
        case 5:
            if (IsGameServerConnected()) {
                EnterMapOnNewServer();
            } else {
                // The return to the login screen replaces the game task this
                // task lives in, so it runs from the leave screen task.
                g_svc.failed = true;
            }
            g_svc.state = 0;
            Task_Kill(task);
            return 0;
        case 6:
            CreateServerChangeEffectTask(0);
            g_svc.state = 7;
            return 0;
        case 7:
            // Also true when the flight task could not be created, so a failed allocation skips
            // the flight instead of stopping the change.
            if (IsServerChangeEffectDone()) {
                KillServerChangeEffectTask();
                g_svc.state = 1;
            }
            return 0;
        default:
            return 0;
    }
}

// Covers a kill from outside as well, so IsServerChangeInProgress does not stay true after the
// task has gone.
void ServerChangeKill(TaskNode*) { g_svc.state = 0; }

}  // namespace

// ---- leaving ----

void LeaveGameServer(int32_t, int32_t useSpecialMap) {
    g_leave.leaving = 1;
    if (useSpecialMap && GetCurrentMapId() == kSpecialExitMapId) {
        // The special leave plays a flight from path set 1 first. It leaves step alone and sends
        // no logout request here.
        CreateServerChangeEffectTask(1);
        g_leave.specialLeave = 1;
    } else {
        // LeaveScreenExec acts on this step when it next runs, after this function has returned,
        // so the logout request below goes out before the connections are closed.
        g_leave.step = 1;
        g_leave.reset = 1;
        g_leave.specialLeave = 0;
        SendLogoutRequest(0);
    }
    CloseWindowsForLogout();
}

bool IsLeavingGameServer() { return g_leave.leaving != 0; }
bool IsSpecialLeave() { return g_leave.specialLeave != 0; }
int32_t GetLeaveStep() { return g_leave.step; }
void SetLeaveReconnectCode(int32_t code) { g_leave.reconnectCode = code; }

// Sets the leave back to idle but keeps specialLeave, which the next LeaveGameServer decides anew.
void ClearLeaveState() {
    g_leave.step = 0;
    g_leave.reset = 0;
    g_leave.reconnectCode = -1;
    g_leave.leaving = 0;
}

void ResetLeaveState() {
    // Outside a running leave this does nothing, so a login dialog opened for another reason is
    // not closed.
    if (g_leave.step == 0) return;
    ClearLeaveState();
    CloseLoginDlg();
}

TaskNode* CreateLoadingBackgroundTask(TaskNode* parent) {
    void* memory = TaskAllocWork(sizeof(LeaveScreenPictures));
    if (!memory) return nullptr;
    auto* pictures = new (memory) LeaveScreenPictures;
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = kLeaveScreenTaskId, .init = LeaveScreenInit,
                        .exec = LeaveScreenExec, .kill = LeaveScreenKill, .draw = LeaveScreenDraw, .work = pictures};
    TaskNode* task = Task_CreateStarted(desc);
    if (!task) {
        // If no task was created, its kill callback will not clean up, so the pictures are
        // destroyed by hand and then their block is freed.
        pictures->~LeaveScreenPictures();
        std::free(memory);
    }
    return task;
}

void LoadLeaveScreenPictures(LeaveScreenPictures& pictures, int32_t backgroundNumber) {
    char path[96];
    pictures.background = LoadLeavePicture(LeaveBackgroundPath(backgroundNumber, WideScreenFlag == 0, path));
    pictures.decoration = LoadLeavePicture("data/sprite/interface/nowload_BG1.bmp");
    pictures.logo = LoadLeavePicture("data/sprite/interface/nowload_logo.bmp");
}

void DrawLeaveScreenPictures(const LeaveScreenPictures& pictures, const platform::Rect& client) {
    dxDrawList2D& list = GetDrawList2D();
    // The background is stretched to the window, and linear filtering smooths it when it is
    // enlarged or shrunk.
    list.SetTextureStageState(0, platform::gfx::D3DTSS_MAGFILTER, platform::gfx::D3DTEXF_LINEAR);
    list.SetTextureStageState(0, platform::gfx::D3DTSS_MINFILTER, platform::gfx::D3DTEXF_LINEAR);
    // Drawn first so that the decoration and the logo lie on top of it.
    if (const CTextureFile* background = pictures.background.get(); background && background->IsLoaded()) {
        const FloatRect whole{static_cast<float>(client.left), static_cast<float>(client.top),
                              static_cast<float>(client.right), static_cast<float>(client.bottom)};
        DrawImagePartsStretched(background->PartCount(), background->Parts().data(), whole, 0.0f, kOpaqueWhite,
                                0.0f, false, false);
    }
    if (const CTextureFile* decoration = pictures.decoration.get()) {
        // The picture keeps its own size and stands on the bottom edge: a window bottom of 768 and
        // a height of 128 give a y of 640. The logo does the same against the right edge.
        DrawLeavePictureAt(decoration, static_cast<float>(client.left),
                           static_cast<float>(client.bottom - decoration->Height()));
    }
    if (const CTextureFile* logo = pictures.logo.get()) {
        DrawLeavePictureAt(logo, static_cast<float>(client.right - logo->Width()),
                           static_cast<float>(client.bottom - logo->Height()));
    }
}

// ---- the server change ----

void StartServerChange(int32_t mode, int32_t kind) {
    TaskNode* game = GetGameTask();
    // A second request during a running change is dropped, which keeps g_svc in the hands of one
    // task.
    if (!game || FindServerChangeTask()) return;
    const TaskDesc desc{.parent = game, .tag = kTagPeld, .id = kServerChangeTaskId, .init = ServerChangeInit,
                        .exec = MainSvrChgProc, .kill = ServerChangeKill};
    TaskNode* task = Task_Create(desc);
    if (!task) return;
    // Stored between creating and starting the task because ServerChangeInit reads kind to choose
    // its first state.
    g_svc.mode = mode;
    g_svc.kind = kind;
    CancelMapChange();
    Task_Start(task);
}

bool IsServerChangeInProgress() { return g_svc.state != 0; }
int32_t GetServerChangeState() { return g_svc.state; }

void SetServerChangeTarget(int32_t cellX, int32_t cellY, int32_t direction) {
    // EnterMapOnNewServer reads these in state 5, so they must be set before then. A change that
    // starts without the flight clears x and y in ServerChangeInit, so values set before the start
    // are lost there.
    g_svc.targetX = cellX;
    g_svc.targetY = cellY;
    g_svc.targetDirection = direction;
}

void EnterServerChangeStep5() { g_svc.state = 5; }

void AdvanceServerChangeCounter(int32_t expected) {
    // The expected value makes a repeated report harmless: the first call with 1 raises the count
    // from 1 to 2, and the second no longer matches.
    if (FindServerChangeTask() && g_svc.counter == expected) ++g_svc.counter;
}

void AbortServerChange() {
    TaskNode* task = FindServerChangeTask();
    if (!task) return;
    // Killed before the local logout below, which replaces the game task that this task hangs
    // under.
    Task_Kill(task);
    g_svc.disconnectWait = 0;
    g_svc.state = 0;
    GetDesktop().StartFade(1, 0.3f, 0, 0);
    FinishLogoutLocally();
}

void AdvanceConnectWaitTask(int32_t expected) { AdvanceServerChangeCounter(expected); }
// The lobby named no game server, or the connection to it could not start:
// back to the start screen, and the player is told.
void EndConnectWaitTask() {
    // AbortServerChange returns quietly when no change is running; without this test the error
    // message would still appear.
    if (!FindServerChangeTask()) return;
    AbortServerChange();
    TellServerChangeFailed();
}
// Changes the state value alone: no task is created by true or killed by false.
void SetServerChangeInProgress(bool running) { g_svc.state = running ? 1 : 0; }

void InstallServerChangeView() {
    ServerChangeView view;
    view.changeInProgress = &IsServerChangeInProgress;
    view.leavingGameServer = &IsLeavingGameServer;
    view.effectDone = &IsServerChangeEffectDone;
    view.connectProgress = &AdvanceConnectWaitTask;
    view.connectFailed = &EndConnectWaitTask;
    view.resetLeave = &ResetLeaveState;
    SetServerChangeView(view);
}

// ---- the camera flight ----

void CreateServerChangeEffectTask(int32_t pathSet) {
    TaskNode* game = GetGameTask();
    if (!game) return;
    void* memory = TaskAllocWork(sizeof(FlightWork));
    if (!memory) return;
    auto* work = new (memory) FlightWork;
    work->pathIndex = std::rand() % 7;
    // Values other than 1 count as set 0, so with an index from 0 to 6 the record stays between 0
    // and 13.
    work->pathSet = pathSet == 1 ? 1 : 0;
    const TaskDesc desc{.parent = game, .tag = kTagPeld, .id = kServerChangeEffectTaskId, .init = FlightInit,
                        .exec = FlightExec, .kill = FlightKill, .work = work};
    TaskNode* task = Task_Create(desc);
    if (!task) {
        // FlightWork holds plain numbers, so freeing the block is enough and no destructor call is
        // needed.
        std::free(memory);
        return;
    }
    Task_Start(task);
}

bool IsServerChangeEffectDone() {
    TaskNode* task = FindEffectTask();
    // A missing or dead task counts as done, so a waiting state machine cannot hang on it, and its
    // work is not read.
    if (!task || (task->flags & kTaskDead) != 0) return true;
    return static_cast<FlightWork*>(task->work)->done != 0;
}

void KillServerChangeEffectTask() { Task_Kill(FindEffectTask()); }

void ServerChangeFlightPoint(int32_t record, float t, float out[3]) {
    const FlightPath& path = kFlightPaths[std::clamp(record, 0, 13)];
    const float u = 1.0f - t;
    for (int i = 0; i < 3; ++i) {
        out[i] = path.p[0][i] * u * u * u + 3.0f * path.p[1][i] * u * u * t + 3.0f * path.p[2][i] * u * t * t +
                 path.p[3][i] * t * t * t;
    }
}
