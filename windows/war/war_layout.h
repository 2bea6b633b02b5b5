#pragma once
// Reading a war window's layout: a part's box as a rectangle and a part's
// value, each with the fallback the window uses when the layout lacks it.
#include <cstdint>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_base.h"

vanta::Rect WarLayoutRect(WindowParamId layout, const char16_t* part, vanta::Rect fallback);
int32_t WarLayoutInt(WindowParamId layout, const char16_t* path, int32_t fallback);

// `r` moved by dx, dy.
inline vanta::Rect MovedRect(const vanta::Rect& r, int32_t dx, int32_t dy) {
    return vanta::Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
