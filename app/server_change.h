#pragma once
// The game-server change sequence and its connect-wait task as the sessions
// see them.
#include <cstdint>

// True while the game-server change sequence runs.
bool IsServerChangeInProgress();
// True while the client leaves a game server (server change or connection error).
bool IsLeavingGameServer();
void SetServerChangeInProgress(bool running);

// The connect-wait task ("PELD", 19): when it runs and waits at `expected`,
// it moves on by one step.
void AdvanceConnectWaitTask(int32_t expected);
// Abandons a running connect-wait task; nothing when none runs.
void EndConnectWaitTask();
// Step of the connect-wait task, -1 when none runs.
int32_t GetConnectWaitStep();
void StartConnectWaitTask();
