#pragma once
// A button drawn from five UI pictures: normal, pressed, hover, focus and
// switched off (-1: none), made in one step as most game windows make theirs.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"

void CreateImageButton(vanta::CButton& button, uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent,
                       int32_t id, const std::array<int32_t, 5>& images);
