#include "services/input_snapshot.h"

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

void TakeMouseState(const platform::Point& position, bool insideDesktop) {
    g_snapshot.prevMousePos = g_snapshot.mousePos;
    g_snapshot.mouseInDesktop = insideDesktop ? 1 : 0;
    g_snapshot.mousePos = position;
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
