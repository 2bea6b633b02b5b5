/*
 * Turns a virtual key into a character by a fixed order of tests: letters, then Control, then
 * digits, keypad, named keys and the punctuation table. The Control branch returns in every case,
 * so the steps after it see only keys without Control. No state is kept; the caller passes Shift
 * and caps lock each time.
 */
#include "platform/window/keyboard_layout.h"

#include <array>

#include "platform/window/messages.h"

namespace platform {
namespace {

struct OemKey {
    uint32_t vk;
    char16_t plain;
    char16_t shifted;
};

constexpr std::array<OemKey, 11> kOemKeys{{
    {0xBA, u';', u':'},
    {0xBB, u'=', u'+'},
    {0xBC, u',', u'<'},
    {0xBD, u'-', u'_'},
    {0xBE, u'.', u'>'},
    {0xBF, u'/', u'?'},
    {0xC0, u'`', u'~'},
    {0xDB, u'[', u'{'},
    {0xDC, u'\\', u'|'},
    {0xDD, u']', u'}'},
    {0xDE, u'\'', u'"'},
}};

// Indexed by the digit's value, so the character of Shift+0 comes first.
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";

}  // namespace

std::optional<char16_t> UsLayoutKeyToChar(uint32_t vk, ModifierState modifiers, bool capsLock) {
    if (vk >= 'A' && vk <= 'Z') {
        if (modifiers.control) return static_cast<char16_t>(vk - 'A' + 1);
        // Shift and caps lock cancel out: with both on, A types 'a'.
        const bool upper = modifiers.shift != capsLock;
        return static_cast<char16_t>(upper ? vk : vk - 'A' + 'a');
    }
    if (modifiers.control) {
        // Control with anything but a letter types nothing, except the keys
        // below that keep their control codes.
        if (vk == VK_RETURN) return u'\n';
        if (vk == VK_BACK) return char16_t{0x7F};
        if (vk == VK_ESCAPE) return char16_t{0x1B};
        return std::nullopt;
    }
    if (vk >= '0' && vk <= '9') {
        return modifiers.shift ? kShiftedDigits[vk - '0'] : static_cast<char16_t>(vk);
    }
    // Shift is not consulted here.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0));
    switch (vk) {
        case VK_SPACE: return u' ';
        case VK_RETURN: return u'\r';
        case VK_BACK: return char16_t{0x08};
        case VK_TAB: return u'\t';
        case VK_ESCAPE: return char16_t{0x1B};
        default: break;
    }
    for (const OemKey& key : kOemKeys) {
        if (key.vk == vk) return modifiers.shift ? key.shifted : key.plain;
    }
    return std::nullopt;
}

}  // namespace platform
