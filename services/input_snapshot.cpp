#include "services/input_snapshot.h"

#include <algorithm>

#include "app/desktop/desktop.h"
#include "app/shell_state.h"
#include "platform/window/window_system.h"

namespace {

RawInput g_raw;
InputSnapshot g_snapshot;

bool ValidKey(int32_t key) { return key >= 0 && key < 256; }

}  // namespace

RawInput& GetRawInput() { return g_raw; }
const InputSnapshot& GetInputSnapshot() { return g_snapshot; }

void ResetInputState() {
    g_raw = RawInput{};
    g_snapshot = InputSnapshot{};
}

void UpdateKeyStates() {
    const platform::WindowSystem& ws = platform::GetWindowSystem();
    int32_t* raw = g_raw.rawKeys;
    raw[platform::VK_LBUTTON] = g_raw.mouseButtons[0];
    raw[platform::VK_MBUTTON] = g_raw.mouseButtons[1];
    raw[platform::VK_RBUTTON] = g_raw.mouseButtons[2];
    raw[platform::VK_CONTROL] = ws.GetKeyState(platform::VK_CONTROL) < 0 ? 1 : 0;
    raw[platform::VK_SHIFT] = ws.GetKeyState(platform::VK_SHIFT) < 0 ? 1 : 0;
    raw[platform::VK_MENU] = ws.GetKeyState(platform::VK_MENU) < 0 ? 1 : 0;
    raw[platform::VK_SNAPSHOT] = ws.GetKeyState(platform::VK_SNAPSHOT) < 0 ? 1 : 0;
    for (int k = 0; k < 256; ++k) g_snapshot.released[k] = g_snapshot.held[k] && !raw[k] ? 1 : 0;
    for (int k = 0; k < 256; ++k) {
        g_snapshot.pressed[k] = raw[k] && !g_snapshot.held[k] ? 1 : 0;
        g_snapshot.held[k] = raw[k] ? 1 : 0;
    }
}

void UpdateMouseState() {
    const platform::WindowSystem& ws = platform::GetWindowSystem();
    g_snapshot.prevMousePos = g_snapshot.mousePos;
    platform::Point cursor = ws.GetCursorPos();
    ws.ScreenToClient(GetShellState().mainWindow, cursor);
    const CDesktop& desktop = GetDesktop();
    const bool inside = desktop.GetRect().Contains(cursor);
    g_snapshot.mouseInDesktop = inside ? 1 : 0;
    g_snapshot.mousePos = inside ? desktop.GetMousePosition() : cursor;
    g_snapshot.wheel = g_raw.wheelDelta;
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

void ClampWindowPosition(platform::Point* point) {
    if (!point) return;
    const platform::Rect rect = GetDesktop().GetRect();
    const int32_t right = rect.right;
    const int32_t bottom = rect.bottom;
    // The caption icons of the desktop sit in its top-right corner.
    if (point->x >= right - 100 && point->x <= right + 32000 && point->y >= -32000 && point->y <= 24) {
        point->y = std::max(point->y, 24);
    }
    point->x = std::min(std::max(point->x, 4), right - 4);
    point->y = std::min(std::max(point->y, 4), bottom - 4);
}
