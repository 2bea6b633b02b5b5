/*
 * Chooses a key event's message number and packs its lParam bits purely from the arguments,
 * keeping no key state between calls.
 */
#include "platform/window/key_messages.h"

#include "platform/window/messages.h"

namespace platform {

uint32_t KeyMessageFor(uint32_t vk, bool down, bool altHeld, bool controlHeld) {
    // Ctrl+Alt+Q gives WM_KEYDOWN, while Alt itself and F10 stay system keys even with Ctrl held.
    const bool system = (altHeld && !controlHeld) || vk == VK_MENU || vk == VK_F10;
    if (system) return down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    return down ? WM_KEYDOWN : WM_KEYUP;
}

uint32_t KeyMessageFlags(const KeyCode& key, bool altHeld, bool wasDown, bool goingUp) {
    uint32_t flags = 1 | uint32_t{key.scanCode} << 16;
    if (key.extended) flags |= kKeyExtendedBit;
    if (altHeld) flags |= kKeyAltDownBit;
    if (wasDown) flags |= kKeyPreviousDownBit;
    if (goingUp) flags |= kKeyTransitionUpBit;
    return flags;
}

}  // namespace platform
