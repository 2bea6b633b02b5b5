#pragma once
// The main window's procedure.
#include "platform/window/messages.h"

// Interface command that quits the client.
constexpr uint32_t kCommandQuit = 105;

platform::LResult MainWndProc(platform::WindowHandle window, uint32_t message, platform::WParam wParam,
                              platform::LParam lParam);
