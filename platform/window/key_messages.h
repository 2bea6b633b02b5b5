#pragma once
// Key messages as a keyboard produces them: which message a key event
// becomes, and the bits of its lParam.
#include <cstdint>

namespace platform {

// A physical key: its virtual key, the keyboard's scan code and whether the
// key is one of the extended keys (right Ctrl and Alt, the navigation block,
// keypad Enter and divide).
struct KeyCode {
    uint32_t vk = 0;
    uint8_t scanCode = 0;
    bool extended = false;
};

// WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP for keys pressed with Alt (not with
// Ctrl+Alt, which types characters on many layouts), for Alt itself and F10.
uint32_t KeyMessageFor(uint32_t vk, bool down, bool altHeld, bool controlHeld);

// Repeat count 1, the scan code in bits 16-23, bit 24 extended, bit 29 Alt
// held, bit 30 the key was already down, bit 31 the key goes up.
uint32_t KeyMessageFlags(const KeyCode& key, bool altHeld, bool wasDown, bool goingUp);

}  // namespace platform
