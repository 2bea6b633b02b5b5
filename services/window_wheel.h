#pragma once
// The mouse wheel as a window's frame update takes it. The wheel message
// goes to whichever control has the focus, wherever the pointer is, so a
// window that scrolls with the wheel reads this frame's wheel instead.
// Main thread only.
#include <cstdint>

namespace vanta {
class CCtrlBase;
class CScrollBar;
}  // namespace vanta

// This frame's wheel notches (positive away from the user) while the window
// is the active window and the pointer lies over it; 0 otherwise.
int32_t WheelNotchesOver(const vanta::CCtrlBase& window);

// A window's frame step for a scroll bar that the wheel moves: the wheel over
// the window moves the bar, and whenever the bar stands elsewhere than
// lastSeen (moved by the wheel or by the player on the bar) lastSeen takes
// the new position and the answer is true: the window shows its rows again.
bool WheelMovesBar(const vanta::CCtrlBase& window, vanta::CScrollBar& bar, int32_t* lastSeen);
