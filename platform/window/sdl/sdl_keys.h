#pragma once
// The virtual key and scan code of a physical key reported by SDL.
#include <optional>

#include "platform/window/key_messages.h"

namespace platform {

// sdlScancode is an SDL_Scancode (the key's place on a US keyboard). With
// Num Lock off the keypad keys act as the navigation keys they are labelled
// with. None for keys the client has no virtual key for.
std::optional<KeyCode> KeyFromSdlScancode(int sdlScancode, bool numLock);

}  // namespace platform
