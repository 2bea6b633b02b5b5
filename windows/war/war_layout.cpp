/*
 * Reads boxes and numbers from a window layout; a box without positive width and height counts as
 * missing and yields the caller's fallback.
 */
#include "windows/war/war_layout.h"

vanta::Rect WarLayoutRect(WindowParamId layout, const char16_t* part, vanta::Rect fallback) {
    const LayoutBox b = GetLayoutBox(layout, part);
    if (b.cx <= 0 || b.cy <= 0) return fallback;
    return vanta::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

int32_t WarLayoutInt(WindowParamId layout, const char16_t* path, int32_t fallback) {
    int32_t value = 0;
    return GetWindowParamInt(&value, layout, path) ? value : fallback;
}
