#pragma once
// The main window's procedure: raw input for the snapshot, the desktop and
// the input handler, and the window-level events (activation, moving and
// sizing, painting, closing, edit commands, the screen mode toggle, the
// alarm timer and power events).
#include <cstdint>

#include "platform/window/messages.h"
#include "services/desktop_view.h"

// Commands the main window handles.
constexpr uint32_t kCommandQuit = 105;
constexpr uint32_t kCommandToggleScreen = 106;
constexpr uint32_t kCommandQuitConfirm = 1001;
constexpr uint32_t kCommandPaste = 57637;
constexpr uint32_t kCommandCopy = 57639;
constexpr uint32_t kCommandCut = 57638;
// The alarm timer of the main window.
constexpr uintptr_t kAlarmTimerId = 1000;
// The movie player's graph event message.
constexpr uint32_t kMovieGraphEventMessage = platform::WM_APP + 1;

// WindowMoving (1 between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE):
// services/desktop_view.h.

platform::LResult MainWndProc(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                              platform::LParam lParam);

// Posts the quit command to the main window, which ends the client.
void PostExitCommand();

// enter non-zero: one more menu or move loop; zero: one less (never below 0).
// The frame timer stands still while any is under way.
void PauseCounters(int32_t enter);

// 1 when the character was routed to an edit or must be swallowed, 0 when
// the controls should see it. Typing anywhere starts a chat line.
int32_t RouteCharInput(uint32_t character, platform::LParam lParam);
