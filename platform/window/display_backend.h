#pragma once
// The window backend of a real display.
#include <memory>

#include "platform/window/window_backend.h"

namespace platform {

// The SDL2 backend when a display is reachable (SDL's video starts), null
// otherwise; the caller falls back to the headless backend. Create it on the
// thread that will run the message loop: only that thread reads its events.
std::unique_ptr<WindowBackend> CreateDisplayWindowBackend();

}  // namespace platform
