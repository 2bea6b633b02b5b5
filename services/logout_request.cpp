/*
 * Passes logout requests on to an installed table of functions and keeps two process-wide flags
 * for the way back to login. A null entry makes a request do nothing and the running query answer
 * false, so callers need no check.
 */
#include "services/logout_request.h"

namespace {
LogoutRequests g_logoutRequests;
bool g_backFromCharaSelect = false;
bool g_serverReselect = false;
}  // namespace

// Replaces all three entries at once; an entry left null switches that call off.
void SetLogoutRequests(const LogoutRequests& requests) { g_logoutRequests = requests; }

void RequestLogout(int32_t mode, int32_t cancelable) {
    if (g_logoutRequests.start != nullptr) g_logoutRequests.start(mode, cancelable);
}

bool IsLogoutRunning() { return g_logoutRequests.running != nullptr && g_logoutRequests.running(); }

void CancelRunningLogout() {
    if (g_logoutRequests.cancel != nullptr) g_logoutRequests.cancel();
}

bool IsBackFromCharaSelect() { return g_backFromCharaSelect; }
void SetBackFromCharaSelect(bool back) { g_backFromCharaSelect = back; }

bool IsServerReselectPending() { return g_serverReselect; }
void SetServerReselectPending(bool pending) { g_serverReselect = pending; }
