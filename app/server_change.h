#pragma once
// Moving the player off the current game server. Leaving (a kick, an error,
// the special exit map) disconnects behind a full-screen loading picture and
// lets the login dialog reconnect. The server change keeps the player logged
// in: fade out, drop the old game connection, reset the in-game managers, let
// the lobby hand the client to the new game server, log in there and re-enter
// the map. A camera flight (the server-change effect) plays first on maps of
// kind 9 and before the special exit.
#include <cstdint>
#include <memory>

#include "core/task/task.h"
#include "engine3d/texture_file.h"
#include "platform/window/geometry.h"

constexpr int32_t kServerChangeTaskId = 19;
constexpr int32_t kServerChangeEffectTaskId = 25;
constexpr int32_t kLeaveScreenTaskId = 26;
constexpr int32_t kSpecialExitMapId = 30220001;
constexpr uint32_t kServerChangeDisconnectWaitMs = 555;

// Leaving the game server.
void LeaveGameServer(int32_t code, int32_t useSpecialMap);
bool IsLeavingGameServer();
bool IsSpecialLeave();
int32_t GetLeaveStep();
void SetLeaveReconnectCode(int32_t code);
// Clears the leave state (the loading task's kill).
void ClearLeaveState();
// The same when a leave runs, then the login dialog's cancel.
void ResetLeaveState();
// The leave screen task under parent ("PELD", 26).
TaskNode* CreateLoadingBackgroundTask(TaskNode* parent);
// LeaveBackgroundPath (the background picture's path): windows/login/loading_model.h.

// The leave screen's pictures: the background stretched over the client
// area, the decoration at its bottom-left and the logo at its bottom-right.
struct LeaveScreenPictures {
    std::unique_ptr<CTextureFile> background;
    std::unique_ptr<CTextureFile> decoration;
    std::unique_ptr<CTextureFile> logo;
};
// Loads the three pictures with their colour key; background number of
// "GAME_LOADING_BG_NUM" (at least 1), the 4:3 one unless the screen is wide.
// A picture that does not load stays empty.
void LoadLeaveScreenPictures(LeaveScreenPictures& pictures, int32_t backgroundNumber);
// Records the loaded pictures into the 2D draw list, linearly filtered.
void DrawLeaveScreenPictures(const LeaveScreenPictures& pictures, const platform::Rect& client);

// The server change. Created under the game task unless it runs.
void StartServerChange(int32_t mode, int32_t kind);
bool IsServerChangeInProgress();
int32_t GetServerChangeState();
void SetServerChangeTarget(int32_t cellX, int32_t cellY, int32_t direction);
// The new server accepted the log-in.
void EnterServerChangeStep5();
// The lobby's and the game connection's progress: counts on when it stands
// at expected and the task runs.
void AdvanceServerChangeCounter(int32_t expected);
// The lobby refused the change: back to the start-up.
void AbortServerChange();
// The session side's names: the server change's counter, and the end of the
// connect wait when the new game server could not be reached.
void AdvanceConnectWaitTask(int32_t expected);
void EndConnectWaitTask();
// Marks a change as running or not without its task (session tests).
void SetServerChangeInProgress(bool running);
// Answers the sessions' and the world's view of the server change
// (services/server_change_view.h) with this one; the shell installs it at
// start-up.
void InstallServerChangeView();

// The camera flight.
void CreateServerChangeEffectTask(int32_t pathSet);
bool IsServerChangeEffectDone();
void KillServerChangeEffectTask();
// Point of the flight path record (pathSet x 7 + pathIndex) at t in 0..1.
void ServerChangeFlightPoint(int32_t record, float t, float out[3]);
