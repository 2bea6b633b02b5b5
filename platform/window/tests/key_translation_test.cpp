// Key messages from physical keys, and compositions from an input method's
// editing text: the pure parts of the display backend.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/window/ime_state.h"
#include "platform/window/key_messages.h"
#include "platform/window/messages.h"
#include "platform/window/sdl/sdl_keys.h"

namespace {

using namespace platform;

// Each row is looked up under a given Num Lock state, and the virtual key, the scan code and the
// extended bit must all match.
TEST(KeyTranslation, PhysicalKeysGiveTheirVirtualKeyScanCodeAndExtendedBit) {
    struct Case {
        int scancode;
        bool numLock;
        uint32_t vk;
        uint8_t scan;
        bool extended;
    };
    // Keys that share a scan code differ in the extended bit: Return and keypad Enter are both
    // 0x1C, Delete and the keypad period both 0x53. The two Shift keys differ by scan code
    // instead, 0x2A and 0x36, with the bit clear for both. Num Lock changes the virtual key alone:
    // keypad 7 is a digit or Home, always 0x47.
    const Case cases[] = {
        {SDL_SCANCODE_A, true, 'A', 0x1E, false},
        {SDL_SCANCODE_Z, true, 'Z', 0x2C, false},
        {SDL_SCANCODE_1, true, '1', 0x02, false},
        {SDL_SCANCODE_0, true, '0', 0x0B, false},
        {SDL_SCANCODE_F1, true, VK_F1, 0x3B, false},
        {SDL_SCANCODE_F10, true, VK_F10, 0x44, false},
        {SDL_SCANCODE_F12, true, VK_F12, 0x58, false},
        {SDL_SCANCODE_RETURN, true, VK_RETURN, 0x1C, false},
        {SDL_SCANCODE_KP_ENTER, true, VK_RETURN, 0x1C, true},
        {SDL_SCANCODE_LCTRL, true, VK_CONTROL, 0x1D, false},
        {SDL_SCANCODE_RCTRL, true, VK_CONTROL, 0x1D, true},
        {SDL_SCANCODE_LSHIFT, true, VK_SHIFT, 0x2A, false},
        {SDL_SCANCODE_RSHIFT, true, VK_SHIFT, 0x36, false},
        {SDL_SCANCODE_RALT, true, VK_MENU, 0x38, true},
        {SDL_SCANCODE_LEFT, true, VK_LEFT, 0x4B, true},
        {SDL_SCANCODE_DELETE, true, VK_DELETE, 0x53, true},
        {SDL_SCANCODE_PRINTSCREEN, true, VK_SNAPSHOT, 0x37, true},
        {SDL_SCANCODE_SEMICOLON, true, VK_OEM_1, 0x27, false},
        {SDL_SCANCODE_GRAVE, true, VK_OEM_3, 0x29, false},
        {SDL_SCANCODE_KP_7, true, VK_NUMPAD0 + 7, 0x47, false},
        {SDL_SCANCODE_KP_7, false, VK_HOME, 0x47, false},
        {SDL_SCANCODE_KP_PERIOD, false, VK_DELETE, 0x53, false},
        {SDL_SCANCODE_KP_DIVIDE, true, VK_DIVIDE, 0x35, true},
    };
    for (const Case& c : cases) {
        const std::optional<KeyCode> key = KeyFromSdlScancode(c.scancode, c.numLock);
        // Stops here when there is no key, since the next lines dereference the optional.
        ASSERT_TRUE(key) << c.scancode;
        EXPECT_EQ(key->vk, c.vk) << c.scancode;
        EXPECT_EQ(key->scanCode, c.scan) << c.scancode;
        EXPECT_EQ(key->extended, c.extended) << c.scancode;
    }
    // A key without a counterpart gives an empty optional, not a key code of zero.
    EXPECT_FALSE(KeyFromSdlScancode(SDL_SCANCODE_UNKNOWN, true));
    EXPECT_FALSE(KeyFromSdlScancode(SDL_SCANCODE_AUDIOPLAY, true));
}

TEST(KeyTranslation, SystemKeysAndLParamBits) {
    struct Case {
        const char* name;
        uint32_t vk;
        bool down, alt, control;
        uint32_t message;
    };
    // Alt makes a key a system key unless Ctrl is held too, because AltGr arrives as Ctrl+Alt and
    // has to go on typing characters. F10 is a system key without Alt. The release of Alt is one
    // as well, although the alt flag is already false by then.
    const Case cases[] = {
        {"plain key", 'A', true, false, false, WM_KEYDOWN},
        {"plain key up", 'A', false, false, false, WM_KEYUP},
        {"with Alt", 'A', true, true, false, WM_SYSKEYDOWN},
        {"with Ctrl+Alt (AltGr)", 'A', true, true, true, WM_KEYDOWN},
        {"Alt itself", VK_MENU, true, true, false, WM_SYSKEYDOWN},
        {"Alt let go", VK_MENU, false, false, false, WM_SYSKEYUP},
        {"F10", VK_F10, true, false, false, WM_SYSKEYDOWN},
        {"F4 with Alt, up", VK_F4, false, true, false, WM_SYSKEYUP},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyMessageFor(c.vk, c.down, c.alt, c.control), c.message) << c.name;

    const KeyCode right{VK_RIGHT, 0x4D, true};
    // The low word is the repeat count, 1, and the scan code 0x4D sits in bits 16 to 23. The
    // extended flag is bit 24, which gives 0x014D0001. Bit 30 (0x40000000) says the key was
    // already down, bit 31 (0x80000000) marks a release, and bit 29 (0x20000000) says Alt is held.
    EXPECT_EQ(KeyMessageFlags(right, false, false, false), 0x014D0001u);
    EXPECT_EQ(KeyMessageFlags(right, false, true, false), 0x414D0001u) << "auto-repeat";
    EXPECT_EQ(KeyMessageFlags(right, false, true, true), 0xC14D0001u) << "release";
    EXPECT_EQ(KeyMessageFlags(KeyCode{VK_F4, 0x3E, false}, true, false, false), 0x203E0001u) << "Alt+F4";
}

TEST(Composition, ClausesAndAttributesFollowTheConvertedPart) {
    // "かんじ" with the cursor after "か" and "んじ" being converted.
    ImeComposition c = CompositionFromEditing(u"\u304b\u3093\u3058", 1, 2);
    EXPECT_EQ(c.cursor, 1);
    EXPECT_EQ(c.attributes, (std::vector<uint8_t>{ATTR_INPUT, ATTR_TARGET_CONVERTED, ATTR_TARGET_CONVERTED}));
    // Clauses are boundaries, from 0 to the length of the text: 0, 1, 3 means one clause of one
    // unit and one of two.
    EXPECT_EQ(c.clauses, (std::vector<uint32_t>{0, 1, 3}));

    // Offsets count code points: a character outside the basic plane is two units.
    c = CompositionFromEditing(u"a\U00020B9Fb", 2, 1);
    // Two code points, the letter and the surrogate pair, make 1 + 2 = 3 units, so the converted
    // "b" is the fourth attribute.
    EXPECT_EQ(c.cursor, 3);
    EXPECT_EQ(c.attributes, (std::vector<uint8_t>{ATTR_INPUT, ATTR_INPUT, ATTR_INPUT, ATTR_TARGET_CONVERTED}));
    EXPECT_EQ(c.clauses, (std::vector<uint32_t>{0, 3, 4}));

    // No selection: one clause of plain input; offsets past the end are clamped.
    c = CompositionFromEditing(u"ab", 9, 0);
    EXPECT_EQ(c.cursor, 2);
    EXPECT_EQ(c.attributes, (std::vector<uint8_t>{ATTR_INPUT, ATTR_INPUT}));
    EXPECT_EQ(c.clauses, (std::vector<uint32_t>{0, 2}));

    // Empty text has no boundaries at all, not even the leading 0.
    c = CompositionFromEditing(u"", 0, 0);
    EXPECT_TRUE(c.clauses.empty());
    EXPECT_TRUE(c.attributes.empty());
}

}  // namespace
