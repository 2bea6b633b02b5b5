/*
 * Translates an SDL scancode, which names a key's position, into the virtual key, set 1 scan code
 * and extended flag that key messages carry. Letters, digits and F1 to F10 are computed from their
 * place in SDL's consecutive runs; other keys are found by linear search, first in the keypad
 * table and then in the fixed one. The tables are constant and no keyboard state is kept, so the
 * caller supplies Num Lock with each call.
 */
#include "platform/window/sdl/sdl_keys.h"

#include <SDL_scancode.h>

#include <array>

#include "platform/window/messages.h"

namespace platform {
namespace {

// A key whose result is fixed. The outer scancode is SDL's number and serves only for the search;
// the scan code inside key is the PC keyboard's.
struct KeyRow {
    int scancode;
    KeyCode key;
};

// Scan codes are those of a PC keyboard in scan code set 1.
constexpr std::array<uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
};

// Scan codes repeat here, and the extended flag tells the keys apart: 0x1C is Return without it
// and keypad Enter with it. The left and right Ctrl and Alt also differ only by that flag, while
// the two Shifts differ by scan code, 0x2A and 0x36. Keep both values exact when changing a row.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_RETURN, {VK_RETURN, 0x1C, false}},
    {SDL_SCANCODE_ESCAPE, {VK_ESCAPE, 0x01, false}},
    {SDL_SCANCODE_BACKSPACE, {VK_BACK, 0x0E, false}},
    {SDL_SCANCODE_TAB, {VK_TAB, 0x0F, false}},
    {SDL_SCANCODE_SPACE, {VK_SPACE, 0x39, false}},
    {SDL_SCANCODE_MINUS, {VK_OEM_MINUS, 0x0C, false}},
    {SDL_SCANCODE_EQUALS, {VK_OEM_PLUS, 0x0D, false}},
    {SDL_SCANCODE_LEFTBRACKET, {VK_OEM_4, 0x1A, false}},
    {SDL_SCANCODE_RIGHTBRACKET, {VK_OEM_6, 0x1B, false}},
    {SDL_SCANCODE_BACKSLASH, {VK_OEM_5, 0x2B, false}},
    {SDL_SCANCODE_NONUSHASH, {VK_OEM_5, 0x2B, false}},
    {SDL_SCANCODE_SEMICOLON, {VK_OEM_1, 0x27, false}},
    {SDL_SCANCODE_APOSTROPHE, {VK_OEM_7, 0x28, false}},
    {SDL_SCANCODE_GRAVE, {VK_OEM_3, 0x29, false}},
    {SDL_SCANCODE_COMMA, {VK_OEM_COMMA, 0x33, false}},
    {SDL_SCANCODE_PERIOD, {VK_OEM_PERIOD, 0x34, false}},
    {SDL_SCANCODE_SLASH, {VK_OEM_2, 0x35, false}},
    {SDL_SCANCODE_CAPSLOCK, {VK_CAPITAL, 0x3A, false}},
    {SDL_SCANCODE_F11, {VK_F1 + 10, 0x57, false}},
    {SDL_SCANCODE_F12, {VK_F12, 0x58, false}},
    {SDL_SCANCODE_PRINTSCREEN, {VK_SNAPSHOT, 0x37, true}},
    {SDL_SCANCODE_SCROLLLOCK, {VK_SCROLL, 0x46, false}},
    {SDL_SCANCODE_PAUSE, {VK_PAUSE, 0x45, false}},
    {SDL_SCANCODE_INSERT, {VK_INSERT, 0x52, true}},
    {SDL_SCANCODE_HOME, {VK_HOME, 0x47, true}},
    {SDL_SCANCODE_PAGEUP, {VK_PRIOR, 0x49, true}},
    {SDL_SCANCODE_DELETE, {VK_DELETE, 0x53, true}},
    {SDL_SCANCODE_END, {VK_END, 0x4F, true}},
    {SDL_SCANCODE_PAGEDOWN, {VK_NEXT, 0x51, true}},
    {SDL_SCANCODE_RIGHT, {VK_RIGHT, 0x4D, true}},
    {SDL_SCANCODE_LEFT, {VK_LEFT, 0x4B, true}},
    {SDL_SCANCODE_DOWN, {VK_DOWN, 0x50, true}},
    {SDL_SCANCODE_UP, {VK_UP, 0x48, true}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {VK_NUMLOCK, 0x45, true}},
    {SDL_SCANCODE_KP_DIVIDE, {VK_DIVIDE, 0x35, true}},
    {SDL_SCANCODE_KP_MULTIPLY, {VK_MULTIPLY, 0x37, false}},
    {SDL_SCANCODE_KP_MINUS, {VK_SUBTRACT, 0x4A, false}},
    {SDL_SCANCODE_KP_PLUS, {VK_ADD, 0x4E, false}},
    {SDL_SCANCODE_KP_ENTER, {VK_RETURN, 0x1C, true}},
    {SDL_SCANCODE_NONUSBACKSLASH, {VK_OEM_102, 0x56, false}},
    {SDL_SCANCODE_APPLICATION, {VK_APPS, 0x5D, true}},
    {SDL_SCANCODE_LCTRL, {VK_CONTROL, 0x1D, false}},
    {SDL_SCANCODE_LSHIFT, {VK_SHIFT, 0x2A, false}},
    {SDL_SCANCODE_LALT, {VK_MENU, 0x38, false}},
    {SDL_SCANCODE_LGUI, {VK_LWIN, 0x5B, true}},
    {SDL_SCANCODE_RCTRL, {VK_CONTROL, 0x1D, true}},
    {SDL_SCANCODE_RSHIFT, {VK_SHIFT, 0x36, false}},
    {SDL_SCANCODE_RALT, {VK_MENU, 0x38, true}},
    {SDL_SCANCODE_RGUI, {VK_RWIN, 0x5C, true}},
    // Keys of Japanese keyboards: ro, katakana/hiragana, yen, convert, no convert.
    {SDL_SCANCODE_INTERNATIONAL1, {VK_OEM_102, 0x73, false}},
    {SDL_SCANCODE_INTERNATIONAL2, {0xF2, 0x70, false}},
    {SDL_SCANCODE_INTERNATIONAL3, {VK_OEM_5, 0x7D, false}},
    {SDL_SCANCODE_INTERNATIONAL4, {0x1C, 0x79, false}},
    {SDL_SCANCODE_INTERNATIONAL5, {0x1D, 0x7B, false}},
    // Korean keyboards: Hangul and Hanja.
    {SDL_SCANCODE_LANG1, {0x15, 0x72, false}},
    {SDL_SCANCODE_LANG2, {0x19, 0x71, false}},
};

// Keypad 1-9, 0 and the decimal point: the digit with Num Lock on, the
// navigation key without (5 becomes VK_CLEAR).
struct KeypadRow {
    // SDL's number, the search key; scanCode below is what goes into the result.
    int scancode;
    uint32_t digitVk;
    uint32_t navigationVk;
    uint8_t scanCode;
};

// These scan codes are shared with the navigation keys in kKeys, which are extended while keypad
// keys are not. With Num Lock off, keypad 7 gives VK_HOME, 0x47, not extended; the Home key gives
// the same pair, extended.
constexpr KeypadRow kKeypad[] = {
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, 0x4F},   {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, 0x50},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, 0x51},  {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x0C, 0x4C},     {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, 0x47},  {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, 0x48},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR, 0x49}, {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53},
};

}  // namespace

std::optional<KeyCode> KeyFromSdlScancode(int sdlScancode, bool numLock) {
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
        const int index = sdlScancode - SDL_SCANCODE_A;
        // Set 1 numbers letters by keyboard row, so they need a table: C has index 2 and yields
        // 'C' with 0x2E.
        return KeyCode{static_cast<uint32_t>('A' + index), kLetterScanCodes[static_cast<size_t>(index)], false};
    }
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_0) {
        // SDL orders 1..9 then 0; the scan codes run 0x02 (1) to 0x0B (0).
        const int index = sdlScancode - SDL_SCANCODE_1;
        // 0 sits at index 9, where '1' + 9 would be ':', so its virtual key is chosen separately.
        const uint32_t vk = sdlScancode == SDL_SCANCODE_0 ? '0' : static_cast<uint32_t>('1' + index);
        return KeyCode{vk, static_cast<uint8_t>(0x02 + index), false};
    }
    // The run stops at F10, which gets 0x3B + 9 = 0x44. F11 and F12 have 0x57 and 0x58, outside
    // that sequence, and so are rows of kKeys.
    if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F10) {
        const int index = sdlScancode - SDL_SCANCODE_F1;
        return KeyCode{VK_F1 + static_cast<uint32_t>(index), static_cast<uint8_t>(0x3B + index), false};
    }
    for (const KeypadRow& row : kKeypad) {
        if (row.scancode == sdlScancode) return KeyCode{numLock ? row.digitVk : row.navigationVk, row.scanCode, false};
    }
    for (const KeyRow& row : kKeys) {
        if (row.scancode == sdlScancode) return row.key;
    }
    // A key in neither the runs nor the tables, such as F13, has no translation, and callers must
    // handle the empty result.
    return std::nullopt;
}

}  // namespace platform
