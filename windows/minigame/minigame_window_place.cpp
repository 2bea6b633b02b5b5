#include "windows/minigame/minigame_window_place.h"

#include "core/fs/settings_store.h"

void MinigameWindowPlace::Load() {
    if (x != kUnset) return;
    x = ReadSettingInt(section, "px", kUnset);
    y = ReadSettingInt(section, "py", kUnset);
}

void MinigameWindowPlace::Save(const vanta::Rect& r) {
    x = r.left;
    y = r.top;
    WriteSettingInt(section, "px", x);
    WriteSettingInt(section, "py", y);
}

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
    const bool kept = place.x != MinigameWindowPlace::kUnset && place.y != MinigameWindowPlace::kUnset;
    const int32_t x = kept ? place.x : 0, y = kept ? place.y : 0;
    if (window.Create(title.c_str(), style, vanta::Rect{x, y, x + base.cx, y + base.cy}, desktop, command) == 0) {
        return false;
    }
    if (!kept) window.CenterWindow();
    return true;
}
