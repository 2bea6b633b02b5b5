#pragma once
// The in-game logout as the sessions, the world and the window framework
// ask for it. The shell's logout sequence answers; the shell installs it at
// start-up (InstallLogoutRequests). Without it no logout starts and none
// runs.
#include <cstdint>

struct LogoutRequests {
    // Starts the logout (request mode, cancelable).
    void (*start)(int32_t mode, int32_t cancelable) = nullptr;
    // Whether a logout runs (waiting for the server or counting down).
    bool (*running)() = nullptr;
    // Cancels a cancelable logout.
    void (*cancel)() = nullptr;
};
void SetLogoutRequests(const LogoutRequests& requests);

void RequestLogout(int32_t mode, int32_t cancelable);
bool IsLogoutRunning();
void CancelRunningLogout();

// True after the character selection returned to the login screen; starting
// the logout clears it.
bool IsBackFromCharaSelect();
void SetBackFromCharaSelect(bool back);
// Set when the character selection goes back to pick another world; the
// login dialog's list refresh clears it.
bool IsServerReselectPending();
void SetServerReselectPending(bool pending);
