/*
 * Forwards each request through one process-wide table of function pointers, so callers need not
 * know the code that answers. A null entry turns the request into a no-op, or into false for the
 * screenshot query.
 */
#include "services/shell_requests.h"

namespace {
ShellRequests g_shellRequests;
}  // namespace

// Replaces the whole table, so an entry left null in requests also drops the one installed before.
void SetShellRequests(const ShellRequests& requests) { g_shellRequests = requests; }

void RequestClientExit() {
    if (g_shellRequests.postExit != nullptr) g_shellRequests.postExit();
}

void CloseEveryGameWindow(int32_t keepSystemWindows) {
    if (g_shellRequests.closeAllWindows != nullptr) g_shellRequests.closeAllWindows(keepSystemWindows);
}

void RequestInGameStart() {
    if (g_shellRequests.startInGame != nullptr) g_shellRequests.startInGame();
}

void CloseShopButtons() {
    if (g_shellRequests.closeShopButtons != nullptr) g_shellRequests.closeShopButtons();
}

bool IsPostScreenshotRunning() {
    return g_shellRequests.postScreenshotActive != nullptr && g_shellRequests.postScreenshotActive();
}

void StopStreamedMusic() {
    if (g_shellRequests.stopMusic != nullptr) g_shellRequests.stopMusic();
}
