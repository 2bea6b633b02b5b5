/*
 * Updates stored window positions and creates the minigame dialogs from them.
 */
#include "windows/minigame/minigame_window_place.h"

void MinigameWindowPlace::Set(int32_t px, int32_t py) {
    if (px >= 0) x = px;
    if (py >= 0) y = py;
}

bool OpenMinigameDialog(CCtrlDialog& window, WindowParamId layout, MinigameWindowPlace& place, uint32_t style,
                        int32_t command, const std::u16string& title, int32_t width, int32_t height) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    LayoutBox base = GetLayoutBox(layout, u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, width, height};
    // A place whose y is still unread counts as not kept, so both coordinates are dropped: the
    // dialog is created at 0, 0 and centred once it exists.
    const bool kept = !place.Unread() && place.y != WindowPlacement::kUnread;
    const int32_t x = kept ? place.x : 0, y = kept ? place.y : 0;
    if (window.Create(title.c_str(), style, vanta::Rect{x, y, x + base.cx, y + base.cy}, desktop, command) == 0) {
        return false;
    }
    if (!kept) window.CenterWindow();
    return true;
}
