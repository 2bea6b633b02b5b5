#pragma once
// Reading a war window's layout: a part's box as a rectangle and a part's
// value, each with the fallback the window uses when the layout lacks it.
#include <cstdint>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_base.h"

vanta::Rect WarLayoutRect(WindowParamId layout, const char16_t* part, vanta::Rect fallback);
int32_t WarLayoutInt(WindowParamId layout, const char16_t* path, int32_t fallback);
