#pragma once
// The server change and the leave from the game server as the sessions and
// the world see them, and the sessions' news for the connect wait. The
// shell's server change answers; the shell installs it at start-up
// (InstallServerChangeView). Without it no change runs, no leave runs, no
// server-change effect plays and the news is dropped.
#include <cstdint>

struct ServerChangeView {
    bool (*changeInProgress)() = nullptr;
    bool (*leavingGameServer)() = nullptr;
    bool (*effectDone)() = nullptr;
    // The lobby's and the game connection's progress: counts on when the
    // change stands at expected.
    void (*connectProgress)(int32_t expected) = nullptr;
    // The new game server could not be reached (or the lobby named none).
    void (*connectFailed)() = nullptr;
    // The login dialog's cancel: clears a running leave and closes the dialog.
    void (*resetLeave)() = nullptr;
};
void SetServerChangeView(const ServerChangeView& view);

bool IsServerChangeRunning();
bool IsLeavingGameServerNow();
// True when no server-change effect plays (none started, or it ended).
bool IsServerChangeFlightDone();
void NotifyConnectWaitProgress(int32_t expected);
void NotifyConnectWaitFailed();
void ResetGameServerLeave();
