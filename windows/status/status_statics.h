#pragma once
// A text of the character windows: a visible static of a font slot with its
// alignment (0 left, 0x20 centred), text mode (1 plain, 2 fitted, 3 cut
// with the leader) and colour (0 the default); the cut and fitted modes draw without inner
// margins, so a line fits a part of the font's height.
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"

void CreateStatusStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, const char16_t* text,
                        int32_t id, int32_t fontSlot, uint32_t align, int32_t mode, uint32_t colour);
