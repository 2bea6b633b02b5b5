/*
 * Finds the command for a key message by testing the table's entries in order, so an earlier entry
 * hides a later duplicate.
 */
#include "platform/window/accelerator.h"

namespace platform {

uint16_t AcceleratorTable::Match(const Message& msg, ModifierState modifiers) const {
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (!keyDown && !character) return 0;
    for (const Accelerator& entry : entries_) {
        const bool virtualKey = (entry.flags & FVIRTKEY) != 0;
        if (virtualKey ? !keyDown : !character) continue;
        if ((msg.wParam & 0xFFFF) != entry.key) continue;
        if (virtualKey) {
            // Character entries skip Shift and Control because the character code already reflects
            // them: Shift with the A key arrives as 'A', not 'a'. Alt is compared for both kinds.
            if (((entry.flags & FSHIFT) != 0) != modifiers.shift) continue;
            if (((entry.flags & FCONTROL) != 0) != modifiers.control) continue;
        }
        if (((entry.flags & FALT) != 0) != modifiers.alt) continue;
        return entry.command;
    }
    return 0;
}

}  // namespace platform
