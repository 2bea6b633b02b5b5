#pragma once
// The character a key produces on a US keyboard layout, for backends that
// receive raw keys without the operating system's text input.
#include <optional>

#include "platform/window/accelerator.h"

namespace platform {

// The character of virtual key vk with the given modifiers and caps lock, or
// nothing for keys that type no character. Control with a letter gives the
// control character (Ctrl+A is 1); Alt alone does not change the character.
std::optional<char16_t> UsLayoutKeyToChar(uint32_t vk, ModifierState modifiers, bool capsLock);

}  // namespace platform
