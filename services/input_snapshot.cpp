/*
 * Turns raw key, button and wheel input into a snapshot that stays fixed until the next update.
 * Key edges noted between updates are sticky, so a tap shorter than a frame is still seen.
 * UpdateKeyStates compares the new state with the previous held state to find presses and
 * releases, and TakeMouseState moves position and wheel over; the query functions then read only
 * the snapshot.
 */
#include "services/input_snapshot.h"

#include "platform/window/window_system.h"

namespace {

RawInput g_raw;
InputSnapshot g_snapshot;

bool ValidKey(int32_t key) { return key >= 0 && key < 256; }

// The key's state for this snapshot. A key that went down and came up again
// since the last one reads as down now (pressed this frame, released the
// next); one that came up and went down again reads as up now, its new press
// kept for the next snapshot.
int32_t SnapshotKeyState(int32_t key, int32_t now) {
    const bool wasHeld = g_snapshot.held[key] != 0;
    uint8_t& down = g_raw.wentDown[key];
    uint8_t& up = g_raw.wentUp[key];
    int32_t state = now;
    // A tap between updates has both edges set and now at 0. It reads as down here, and with both
    // marks cleared the next update reads now and reports the release.
    if (!wasHeld && down) {
        state = 1;
        down = 0;
        up = 0;
    } else if (wasHeld && up) {
        // For a held key released and pressed again, now is 1: this update reports the release,
        // and the kept down mark gives the press in the next one.
        state = 0;
        up = 0;
        // A press after the release stays for the next snapshot.
        if (!now) down = 0;
    } else {
        // No edge changes the outcome here, so leftover marks are cleared before they can fake a
        // press or release later.
        down = 0;
        up = 0;
    }
    return state;
}

}  // namespace

void NoteKeyEdge(int32_t virtualKey, bool down) {
    if (!ValidKey(virtualKey)) return;
    (down ? g_raw.wentDown : g_raw.wentUp)[virtualKey] = 1;
}

bool MouseMessageEdge(uint32_t message, uint64_t wParam, int32_t* virtualKey, bool* down) {
    int32_t key = 0;
    bool press = false;
    switch (message) {
        case platform::WM_LBUTTONDOWN:
        // Windows sends the double-click message in place of the second button-down, so it has to
        // count as a press.
        case platform::WM_LBUTTONDBLCLK: key = platform::VK_LBUTTON; press = true; break;
        case platform::WM_LBUTTONUP: key = platform::VK_LBUTTON; break;
        case platform::WM_RBUTTONDOWN:
        case platform::WM_RBUTTONDBLCLK: key = platform::VK_RBUTTON; press = true; break;
        case platform::WM_RBUTTONUP: key = platform::VK_RBUTTON; break;
        case platform::WM_MBUTTONDOWN:
        case platform::WM_MBUTTONDBLCLK: key = platform::VK_MBUTTON; press = true; break;
        case platform::WM_MBUTTONUP: key = platform::VK_MBUTTON; break;
        case platform::WM_XBUTTONDOWN:
        case platform::WM_XBUTTONDBLCLK:
        case platform::WM_XBUTTONUP:
            // The high word of wParam names the X button: 2 is the second, anything else is taken
            // as the first.
            key = platform::HighWord(wParam) == 2 ? platform::VK_XBUTTON2 : platform::VK_XBUTTON1;
            press = message != platform::WM_XBUTTONUP;
            break;
        default: return false;
    }
    if (virtualKey) *virtualKey = key;
    if (down) *down = press;
    return true;
}

RawInput& GetRawInput() { return g_raw; }
const InputSnapshot& GetInputSnapshot() { return g_snapshot; }

void ResetInputState() {
    g_raw = RawInput{};
    g_snapshot = InputSnapshot{};
}

void UpdateKeyStates() {
    const platform::WindowSystem& ws = platform::GetWindowSystem();
    int32_t* raw = g_raw.rawKeys;
    // The button array runs left, middle, right, unlike the order of the virtual key codes.
    raw[platform::VK_LBUTTON] = g_raw.mouseButtons[0];
    raw[platform::VK_MBUTTON] = g_raw.mouseButtons[1];
    raw[platform::VK_RBUTTON] = g_raw.mouseButtons[2];
    // GetKeyState sets the high bit while a key is down, which makes its result negative.
    raw[platform::VK_CONTROL] = ws.GetKeyState(platform::VK_CONTROL) < 0 ? 1 : 0;
    raw[platform::VK_SHIFT] = ws.GetKeyState(platform::VK_SHIFT) < 0 ? 1 : 0;
    raw[platform::VK_MENU] = ws.GetKeyState(platform::VK_MENU) < 0 ? 1 : 0;
    raw[platform::VK_SNAPSHOT] = ws.GetKeyState(platform::VK_SNAPSHOT) < 0 ? 1 : 0;
    for (int k = 0; k < 256; ++k) {
        const int32_t now = SnapshotKeyState(k, raw[k]);
        g_snapshot.released[k] = g_snapshot.held[k] && !now ? 1 : 0;
        g_snapshot.pressed[k] = now && !g_snapshot.held[k] ? 1 : 0;
        // Must come last: both lines above, and SnapshotKeyState, need the held value of the
        // previous snapshot.
        g_snapshot.held[k] = now ? 1 : 0;
    }
}

void TakeMouseState(const platform::Point& position, bool insideDesktop) {
    g_snapshot.prevMousePos = g_snapshot.mousePos;
    g_snapshot.mouseInDesktop = insideDesktop ? 1 : 0;
    g_snapshot.mousePos = position;
    g_snapshot.wheel = g_raw.wheelDelta;
    // The wheel delta is used up here, so a turn counts in one snapshot only.
    g_raw.wheelDelta = 0;
}

int32_t IsKeyDown(int32_t virtualKey) { return ValidKey(virtualKey) ? g_snapshot.held[virtualKey] : 0; }
int32_t IsKeyPressed(int32_t virtualKey) { return ValidKey(virtualKey) ? g_snapshot.pressed[virtualKey] : 0; }
int32_t IsKeyReleased(int32_t virtualKey) { return ValidKey(virtualKey) ? g_snapshot.released[virtualKey] : 0; }

int32_t GetMousePos(platform::Point* point) {
    if (point) *point = g_snapshot.mousePos;
    return g_snapshot.mouseInDesktop;
}

int32_t GetMouseWheelDelta() { return g_snapshot.wheel; }
