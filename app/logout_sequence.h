#pragma once
// The in-game logout: the client asks the game server, waits for its ready
// answer, counts five seconds down with a chat line per second, then
// disconnects and returns to the start-up. The countdown runs in the logout
// timer task ("PELD", 18) under the root task. When the server answers that
// a golem stays behind, the golem hops out of the player while it fades out.
#include <array>
#include <cstdint>

#include "core/task/task.h"
#include "services/logout_request.h"  // IsBackFromCharaSelect, SetBackFromCharaSelect

constexpr int32_t kLogoutTimerTaskId = 18;
constexpr uint32_t kLogoutCountdownMs = 5000;

// The logout timer task under parent, started at once.
TaskNode* CreateLogoutTimerTask(TaskNode* parent);

// Starts the logout (request mode, cancelable). Without a game connection or
// when not cancelable the countdown ends at the next frame. Clears the flag
// read by IsBackFromCharaSelect.
void StartLogoutSequence(int32_t mode, int32_t cancelable);
// The server's answer to the logout request; ignored while no logout runs.
void OnLogoutReady(int32_t result);
// Cancels a cancelable logout.
void CancelLogout();
// 0 idle, 1 waiting for the server, 2 counting down.
int32_t GetLogoutState();
bool IsLogoutInProgress();
// The same as IsLogoutInProgress, for the session callers.
bool IsLogoutSequenceRunning();
// Back to idle without any of the logout's steps (tests, shutdown).
void ResetLogoutSequence();
// Answers the logout requests of the lower folders (services/logout_request.h)
// with this sequence; the shell installs it at start-up.
void InstallLogoutRequests();

void SetLogoutGolemItem(int32_t slot);
// The reason the server gave for a forced logout (0 none).
int8_t GetForcedLogoutReason();
void SetForcedLogoutReason(int8_t reason);
uint8_t GetLogoutByServer();
void SetLogoutByServer(uint8_t value);
// The golem result of the last answer (1 placed; -6 after a cancel).
int32_t GetLogoutGolemResult();

// Writes the "visible" setting of each of the eleven windows below (open or
// not), which the default windows read at the next game entry.
void SaveWindowVisibility();
// Closes the eleven in-game windows a logout closes (each when open, in the
// order of LogoutClosedWindows); the heads-up windows stay open.
void CloseWindowsForLogout();
const std::array<const char*, 11>& LogoutClosedWindows();
// The ordinary end when the game connection is gone: asks the account server
// again, returns to the start-up, fades in and disconnects game and lobby.
void FinishLogoutLocally();

// Device loss and restore of the golem model.
void ReleaseLogoutGolemModel();
void RebuildLogoutGolemModel();
// The golem that hops out during the countdown (for the draw pass and tests).
const class CLogoutGolem& GetLogoutGolem();

// IsServerReselectPending (the character selection went back to pick another
// world): services/logout_request.h.
