/*
 * Turns this frame's wheel movement into scroll steps for the active window under the pointer.
 */
#include "services/window_wheel.h"

#include "platform/window/geometry.h"
#include "services/input_snapshot.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_list.h"

int32_t WheelNotchesOver(const vanta::CCtrlBase& window) {
    // Whole notches only: 240 gives 2, 119 gives 0.
    const int32_t notches = GetMouseWheelDelta() / 120;
    if (notches == 0 || vanta::CCtrlBase::GetActiveWindow() != &window) return 0;
    platform::Point cursor{};
    GetMousePos(&cursor);
    return window.GetAbsRect().Contains(cursor) ? notches : 0;
}

bool WheelMovesBar(const vanta::CCtrlBase& window, vanta::CScrollBar& bar, int32_t* lastSeen) {
    const int32_t notches = WheelNotchesOver(window);
    if (notches != 0) bar.SetPos(bar.position - notches);
    // Comparing positions, not notches, also catches the player's own moves on the bar.
    if (bar.position == *lastSeen) return false;
    *lastSeen = bar.position;
    return true;
}
