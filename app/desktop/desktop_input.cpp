/*
 * Hands the input snapshot a client-space mouse position, and holds captured points inside the
 * desktop by converting them to client space, clamping them and converting back.
 */
#include "app/desktop/desktop_input.h"

#include <algorithm>

#include "app/desktop/desktop.h"
#include "services/shell_state.h"
#include "platform/window/window_system.h"
#include "services/input_snapshot.h"

void UpdateMouseState() {
    const platform::WindowSystem& ws = platform::GetWindowSystem();
    platform::Point cursor = ws.GetCursorPos();
    ws.ScreenToClient(GetShellState().mainWindow, cursor);
    const CDesktop& desktop = GetDesktop();
    const bool inside = desktop.GetRect().Contains(cursor);
    // The polled cursor decides inside or outside, but inside, the desktop's stored position is
    // passed on.
    TakeMouseState(inside ? desktop.GetMousePosition() : cursor, inside);
}

void ClampWindowPosition(platform::Point* point) {
    if (!point) return;
    const platform::Rect rect = GetDesktop().GetRect();
    const int32_t right = rect.right;
    const int32_t bottom = rect.bottom;
    // The caption icons of the desktop sit in its top-right corner.
    if (point->x >= right - 100 && point->x <= right + 32000 && point->y >= -32000 && point->y <= 24) {
        // At right = 1024, (1000, 10) becomes (1000, 24); the 4-pixel limit below would leave y at
        // 10.
        point->y = std::max(point->y, 24);
    }
    // The fixed 4 assumes a desktop starting at (0, 0).
    point->x = std::min(std::max(point->x, 4), right - 4);
    point->y = std::min(std::max(point->y, 4), bottom - 4);
}

platform::Point CDesktop::ClampCapturedPoint(platform::Point screen) const {
    platform::Point client = vanta::ScreenToClient(screen);
    ClampWindowPosition(&client);
    return vanta::ClientToScreen(client);
}
