/*
 * Runs the in-game logout as a small state machine held in one file-wide record.
 * StartLogoutSequence goes from idle to waiting (or straight to counting) and sends the request;
 * OnLogoutReady starts the count. From then on the timer task's exec step watches the clock and
 * calls EndCountdown, which picks an ending by the connections still up, while the draw step
 * writes the seconds and draws the golem. An answer that arrives while the state is idle is
 * dropped, so the state has to be set before the request goes out.
 */
#include "app/logout_sequence.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/client_entry.h"
#include "app/complete_logout.h"
#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "services/log/log_lines.h"
#include "app/main_wnd_proc.h"
#include "app/server_change.h"
#include "services/shell_state.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "field/camera.h"
#include "game/item_store.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "session/sessions.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "windows/golem/golem_shop.h"
#include "windows/login/chara_select.h"
#include "windows/status/chara_titles.h"

namespace {

constexpr int32_t kStateIdle = 0;
constexpr int32_t kStateWaiting = 1;
constexpr int32_t kStateCounting = 2;
constexpr uint16_t kMotionLogout = 135;
constexpr int32_t kGolemPlaced = 1;
constexpr int32_t kGolemCancelled = -6;
constexpr int32_t kGolemErrorCancels = -13;
constexpr int32_t kCharaSelectSubTaskId = 22;
constexpr float kPlayerFadeSeconds = 0.7f;
constexpr float kGolemHopSeconds = 0.5f;

struct LogoutState {
    int32_t state = kStateIdle;
    int32_t mode = 0;
    // The tick the count began at. Elapsed time is the unsigned Now() - start, which stays right
    // when the 32-bit tick wraps past zero.
    uint32_t start = 0;
    // Milliseconds left as the draw step last saw them; kept to notice when the whole second
    // changes.
    int32_t remaining = static_cast<int32_t>(kLogoutCountdownMs);
    int32_t cancelable = 0;
    int32_t golemResult = 0;
    int32_t golemItemSlot = 0;
    uint8_t byServer = 0;
    int8_t forcedReason = 0;
    float golemScale = 0, golemSpin = 0, golemTime = 0;
    // Yaw and height at the moment the golem was built. Each frame is worked out from these, so no
    // rounding or offset builds up.
    float golemBaseYaw = 0, golemBaseY = 0;
};

LogoutState g_logout;
CLogoutGolem g_golem;

uint32_t Now() { return platform::TimeGetTime(); }

void ReleaseGolem() { g_golem.Release(); }

// The golem's model from the chosen item's picture, placed on the player.
// False when the player, the item's picture or its parts are missing.
bool BuildGolem() {
    CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (!player) return false;
    const std::u16string parts = FindGolemItemParts(g_logout.golemItemSlot);
    if (parts.empty()) return false;
    g_golem.ApplyPartsDesc(parts);
    if (!g_golem.ReloadModel()) return false;
    float x, y, z;
    player->GetPosition(&x, &y, &z);
    g_golem.SetPosition(x, y, z);
    g_golem.SetYawDegrees(player->GetDirection());
    // Starts at nothing; AnimateGolem sets the scale from its own progress. A rebuild in mid-count
    // keeps that progress, so the next frame brings the size back to where it was.
    g_golem.SetScale(0.0f);
    g_logout.golemBaseYaw = player->GetDirection();
    g_logout.golemBaseY = y;
    return true;
}

void FadePlayer(int32_t type) {
    if (CCharacter* player = CCharaMngForCli::GetMyPlayer()) player->StartFade(type, kPlayerFadeSeconds);
}

void KillCharaSelectSubTask() {
    if (TaskNode* root = GetRootTask()) {
        Task_Kill(Task_Find(root->firstChild, kTagSirk, kCharaSelectSubTaskId));
    }
}

// Lets go of the golem; a placed golem's result becomes "cancelled".
void DropGolemResult() {
    // Error results such as -3 change to -6 too; 0, meaning no answer yet, stays 0.
    if (g_logout.golemResult != 0) g_logout.golemResult = kGolemCancelled;
    ReleaseGolem();
}

// The steps every end of the countdown that returns to the start-up shares.
void ReturnToStartup() {
    CCharaTitleMng::Instance().OnLeaveGame();
    ResetToStartup();
    g_logout.state = kStateIdle;
    GetDesktop().StartFade(1, 1.0f, 0, 0);
    SetGolemShopOpen(false);
    KillCharaSelectSubTask();
    // When the countdown ends here, LogoutTaskExec tests for the placed result right afterwards.
    // Changing it to -6 keeps AnimateGolem from working on the released model.
    DropGolemResult();
}

// Tests the connections from the outside in. Without the account server everything is torn down;
// when leaving the game server the account connection is kept; otherwise the game server is told
// that the count is over, or the logout is finished locally if that connection has gone.
void EndCountdown() {
    if (!IsAccountServerConnected()) {
        ReturnToStartup();
        DisconnectGameServer();
        DisconnectLobbyServer();
        DisconnectAccountServer();
        const LocalSystemSwitches& switches = GetLocalSystemSwitches();
        if (switches.singleSignOn || switches.kphSingleSignOn) {
            // The quit is posted as a command, so it passes through the window procedure instead
            // of shutting the client down inside this task.
            platform::GetWindowSystem().PostMessage(GetShellState().mainWindow, platform::WM_COMMAND,
                                                    kCommandQuit, 0);
        }
    } else if (IsLeavingGameServer()) {
        ReturnToStartup();
        DisconnectGameServer();
        DisconnectLobbyServer();
    } else if (g_logout.state > kStateIdle) {
        g_logout.byServer = 1;
        if (IsGameServerConnected()) {
            SendLogoutCountdownEnd();
        } else {
            FinishLogoutLocally();
        }
    }
    // After SendLogoutCountdownEnd nothing else has set the state to idle; without this the next
    // exec step would end the countdown again.
    g_logout.state = kStateIdle;
}

// Scale (2 per second), spin (720 degrees per second) and time all reach their limit after half a
// second. The height is a parabola: at time 0 and 0.5, t is -0.25 and 0.25, giving 100 - 0.0625 *
// 1592 = 0.5; at 0.25 it peaks at 100. Time advances after the height is taken, so the first frame
// starts at the bottom.
void AnimateGolem(float dt) {
    LogoutState& s = g_logout;
    s.golemScale = std::min(s.golemScale + 2.0f * dt, 1.0f);
    s.golemSpin = std::min(s.golemSpin + 720.0f * dt, 360.0f);
    const float t = s.golemTime - 0.25f;
    const float height = 100.0f - t * t * 1592.0f;
    s.golemTime = std::min(s.golemTime + dt, kGolemHopSeconds);
    float x, y, z;
    g_golem.GetPosition(&x, &y, &z);
    g_golem.SetYawDegrees(s.golemBaseYaw + s.golemSpin);
    g_golem.SetScale(s.golemScale);
    g_golem.SetPosition(x, s.golemBaseY + height, z);
    g_golem.Update(dt);
}

int32_t LogoutTaskInit(TaskNode*) {
    g_logout.state = kStateIdle;
    g_logout.start = Now();
    g_logout.mode = 0;
    return 0;
}

int32_t LogoutTaskExec(TaskNode*) {
    if (g_logout.state != kStateCounting) return 0;
    TaskNode* root = GetRootTask();
    const bool charaSelect = root && Task_Find(root->firstChild, kTagSirk, kCharaSelectTaskId) != nullptr;
    // The test is strict: exactly 5000 ms is not yet the end, so a start set 5000 ms back passes
    // once the tick moves on. A character selection task under the root ends the count early.
    if (Now() - g_logout.start > kLogoutCountdownMs || charaSelect) EndCountdown();
    if (g_logout.golemResult == kGolemPlaced) AnimateGolem(GetFrameDeltaTime());
    return 0;
}

// One chat line per whole second counted down: 5, 4, 3, 2, 1.
void LogRemainingSeconds() {
    // Compares whole seconds. From 5000 the first draw may see 4984: 5 differs from 4, so 4 + 1 =
    // 5 is written. At 3990 it writes 4, and at 990 it writes 1. Slightly past the end, -16 / 1000
    // truncates to 0, so no further line appears.
    const int32_t before = g_logout.remaining;
    g_logout.remaining = static_cast<int32_t>(g_logout.start - Now() + kLogoutCountdownMs);
    if (before / 1000 == g_logout.remaining / 1000) return;
    std::u16string line = LookupTextF("GAME_LOG_REMAINS_LOGOUT");
    const std::string seconds = std::to_string(g_logout.remaining / 1000 + 1);
    line.append(seconds.begin(), seconds.end());
    line += LookupTextF("GAME_LOG_SEC");
    if (line.size() > 255) line.resize(255);
    AddLogMessage(0, line.c_str());
}

// The golem joins the characters' draw list at its distance from the eye.
void AddGolemToDrawList(dxModelDrawList& list, void* golem) {
    static_cast<CLogoutGolem*>(golem)->AddToDrawList(list, GetMainCamera().GetViewRecord().position);
}

int32_t LogoutTaskDraw(TaskNode*, int32_t pass, int32_t) {
    if (g_logout.state != kStateCounting) return 0;
    if (pass == 10) LogRemainingSeconds();
    if (pass == 4) {
        if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->DrawCharacters(AddGolemToDrawList, &g_golem);
    }
    return 0;
}

void LogoutTaskKill(TaskNode*) {
    // The golem is a file-wide object that outlives the task, so its model has to be released
    // here.
    ReleaseGolem();
    g_logout.state = kStateIdle;
}

// Known codes get a chat line, other unexpected ones go to the client log, and 0, -6 and -7 stay
// silent. Code -13 also cancels, but CancelLogout still refuses when the logout is not cancelable.
void LogGolemError(int32_t result) {
    const char* key = nullptr;
    switch (result) {
        case -1: key = "GAME_SMSG_LOGOUT_GOLEMERR1"; break;
        case -2: key = "GAME_SMSG_LOGOUT_GOLEMERR2"; break;
        case -3: key = "GAME_SMSG_LOGOUT_GOLEMERR3"; break;
        case -4: key = "GAME_SMSG_LOGOUT_GOLEMERR4"; break;
        case -5: key = "GAME_SMSG_LOGOUT_GOLEMERR5"; break;
        case -11: key = "GAME_SMSG_LOGOUT_GOLEMERR11"; break;
        case -12: key = "GAME_SMSG_LOGOUT_GOLEMERR12"; break;
        case -13: key = "GAME_SMSG_LOGOUT_GOLEMERR13"; break;
        default: break;
    }
    if (key) {
        AddLogMessage(0, LookupTextF("%s", key).c_str());
        if (result == kGolemErrorCancels && g_logout.state != kStateIdle) CancelLogout();
    } else if (result != 0 && result != kGolemCancelled && result != -7) {
        WriteClientLogF(1, 0, "%s, error code [ %d]", "logout ready", result);
    }
}

}  // namespace

TaskNode* CreateLogoutTimerTask(TaskNode* parent) {
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = kLogoutTimerTaskId, .init = LogoutTaskInit,
                        .exec = LogoutTaskExec, .kill = LogoutTaskKill, .draw = LogoutTaskDraw};
    return Task_CreateStarted(desc);
}

void StartLogoutSequence(int32_t mode, int32_t cancelable) {
    SendPlayMotion(kMotionLogout, 1);
    g_logout.state = kStateWaiting;
    g_logout.start = Now();
    g_logout.remaining = static_cast<int32_t>(kLogoutCountdownMs);
    g_logout.mode = mode;
    g_logout.golemResult = 0;
    g_logout.cancelable = cancelable;
    g_logout.byServer = 0;
    SetBackFromCharaSelect(false);
    ReleaseGolem();
    if (!IsGameServerConnected() || cancelable == 0) {
        // Puts the start a full countdown back, so the next exec step finds the time used up
        // instead of waiting for an answer.
        g_logout.start = Now() - kLogoutCountdownMs;
        g_logout.state = kStateCounting;
    }
    SendLogoutRequest(mode);
    // What the player had open comes back at the next game entry (the
    // default windows read these settings); the closes below would lose it.
    SaveWindowVisibility();
    CloseWindowsForLogout();
}

void OnLogoutReady(int32_t result) {
    if (g_logout.state == kStateIdle) return;
    g_logout.golemResult = result;
    // Error answers start the count as well. This must come before LogGolemError, because -13 can
    // cancel there and a later assignment would undo the return to idle.
    g_logout.state = kStateCounting;
    g_logout.start = Now();
    if (result == kGolemPlaced) {
        g_logout.golemScale = g_logout.golemSpin = g_logout.golemTime = 0;
        // The player fades out only once the golem stands in its place; if the model cannot be
        // built, the player stays visible.
        if (BuildGolem()) FadePlayer(2);
        return;
    }
    LogGolemError(result);
    ReleaseGolem();
    CCharacter* player = CCharaMngForCli::GetMyPlayer();
    // Brings back a player who was already fading or gone from an earlier placed answer.
    if (player && player->GetFadeValue() < 1.0f) player->StartFade(1, kPlayerFadeSeconds);
}

void CancelLogout() {
    // This looks at cancelable, not at the state; LogGolemError checks the state itself before
    // calling.
    if (!g_logout.cancelable) return;
    AddLogMessage(0, LookupTextF("GAME_LOG_CANCELED_LOGOUT").c_str());
    SendLogoutRequest(-1);
    g_logout.state = kStateIdle;
    if (g_logout.golemResult != 0) {
        g_logout.golemResult = kGolemCancelled;
        ReleaseGolem();
    }
    if (g_logout.mode == 1) FadePlayer(1);
}

int32_t GetLogoutState() { return g_logout.state; }
bool IsLogoutInProgress() { return g_logout.state != kStateIdle; }
bool IsLogoutSequenceRunning() { return IsLogoutInProgress(); }

void InstallLogoutRequests() {
    LogoutRequests requests;
    requests.start = &StartLogoutSequence;
    requests.running = &IsLogoutInProgress;
    requests.cancel = &CancelLogout;
    SetLogoutRequests(requests);
}

void ResetLogoutSequence() {
    ReleaseGolem();
    // A fresh record also clears the chosen item slot, the forced reason and the by-server mark,
    // so anyone who needs those must read them first. CompleteLogout comes through here too.
    g_logout = LogoutState{};
}

// Read when the golem is built, so it has to be set before the server's answer arrives. Starting a
// logout leaves it as it is.
void SetLogoutGolemItem(int32_t slot) { g_logout.golemItemSlot = slot; }
int8_t GetForcedLogoutReason() { return g_logout.forcedReason; }
void SetForcedLogoutReason(int8_t reason) { g_logout.forcedReason = reason; }
uint8_t GetLogoutByServer() { return g_logout.byServer; }
void SetLogoutByServer(uint8_t value) { g_logout.byServer = value; }
int32_t GetLogoutGolemResult() { return g_logout.golemResult; }

// SaveWindowVisibility has one save action per name, in the same order. A window added here needs
// its action there, or its open state is lost when it is closed.
const std::array<const char*, 11>& LogoutClosedWindows() {
    static const std::array<const char*, 11> kNames = {
        "StatusUpWin",   "SkillWnd",         "MiniMap",           "ItemWindow",  "EquipWindow",       "QuestInfoWnd",
        "MissionInfoWnd", "MapInformationWnd", "TransCatalogWnd", "JobChatLogWin", "SimpleAISettingWnd"};
    return kNames;
}

void SaveWindowVisibility() {
    RunWindowAction("SaveStatusUpWinVisible");
    RunWindowAction("SaveSkillWndVisible");
    RunWindowAction("SaveMiniMapVisibility");
    RunWindowAction("SaveItemWindowVisible");
    RunWindowAction("SaveEquipWindowState");
    RunWindowAction("SaveQuestWndVisible");
    RunWindowAction("SaveMissionWndVisible");
    RunWindowAction("SaveMapInfoWndVisibility");
    RunWindowAction("SaveTransCatalogWndVisible");
    RunWindowAction("SaveJobChatLogVisible");
    RunWindowAction("SaveSimpleAISettingWndVisible");
}

void CloseWindowsForLogout() {
    // The heads-up windows stay: a cancelled logout goes on with them.
    for (const char* name : LogoutClosedWindows()) {
        if (IsGameWindowOpen(name)) CloseGameWindow(name);
    }
}

void FinishLogoutLocally() {
    // Sent before ReturnToStartup and the disconnects; the account connection itself is left open.
    SendAccountMessage47();
    ReturnToStartup();
    DisconnectGameServer();
    DisconnectLobbyServer();
}

void ReleaseLogoutGolemModel() {
    if (g_logout.state <= kStateIdle || !g_logout.cancelable) return;
    // The result is left alone, unlike in CancelLogout: RebuildLogoutGolemModel needs it to still
    // say placed.
    if (g_logout.golemResult != 0) ReleaseGolem();
    if (g_logout.mode == 1) FadePlayer(1);
}

void RebuildLogoutGolemModel() {
    // Only a golem the server placed comes back.
    if (g_logout.state <= kStateIdle || !g_logout.cancelable || g_logout.golemResult != kGolemPlaced) return;
    if (BuildGolem()) FadePlayer(2);
}

const CLogoutGolem& GetLogoutGolem() { return g_golem; }

void CompleteLogout() {
    if (IsAccountServerWritable()) SendAccountMessage47();
    ResetToStartup();
    // Resets the whole record where ReturnToStartup would mark the golem cancelled, so afterwards
    // the golem result reads 0 instead of -6.
    ResetLogoutSequence();
    GetDesktop().StartFade(1, 1.0f, 0, 0);
    KillCharaSelectSubTask();
    ReleaseGolem();
    DisconnectGameServer();
    DisconnectLobbyServer();
}
