#pragma once
// The X server's time of a button press that SDL passes on as a window
// system message, read apart from the other sources: Xlib's headers define
// macros (None, Bool, Status...) that must not reach them.
#include <SDL.h>

#include <cstdint>
#include <optional>

namespace platform {

// The server time (milliseconds) of the X button press the message carries;
// none for any other message or another window system.
std::optional<uint32_t> X11ButtonPressTime(const SDL_SysWMmsg* message);

}  // namespace platform
