/*
 * Forwards server-change queries and notices to an installed table of functions, held as a copy.
 * Each entry is checked for null on its own, so a partly filled table works too.
 */
#include "services/server_change_view.h"

namespace {
ServerChangeView g_serverChangeView;
}  // namespace

void SetServerChangeView(const ServerChangeView& view) { g_serverChangeView = view; }

bool IsServerChangeRunning() {
    return g_serverChangeView.changeInProgress != nullptr && g_serverChangeView.changeInProgress();
}

bool IsLeavingGameServerNow() {
    return g_serverChangeView.leavingGameServer != nullptr && g_serverChangeView.leavingGameServer();
}

// The default is reversed here: a missing entry answers true, because an effect that cannot play
// counts as ended.
bool IsServerChangeFlightDone() {
    return g_serverChangeView.effectDone == nullptr || g_serverChangeView.effectDone();
}

void NotifyConnectWaitProgress(int32_t expected) {
    if (g_serverChangeView.connectProgress != nullptr) g_serverChangeView.connectProgress(expected);
}

void NotifyConnectWaitFailed() {
    if (g_serverChangeView.connectFailed != nullptr) g_serverChangeView.connectFailed();
}

void ResetGameServerLeave() {
    if (g_serverChangeView.resetLeave != nullptr) g_serverChangeView.resetLeave();
}
