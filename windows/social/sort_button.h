#pragma once
// A list column header that sorts its list: twelve UI sprites from a first
// id form four sets of left, middle and right pieces (set 0 normal, set 1
// pressed, set 2 marked, set 3 marked and pressed), a column icon drawn at
// 4, 4 and the caption centred; the mark shows the column the list is sorted
// by.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"

class CSortButton : public vanta::CButton {
public:
    // Loads the twelve pieces and the column icon (none for iconId 0) and
    // clears the mark.
    void SetParts(int32_t firstSpriteId, int32_t iconId = 0);
    // Made as a ranking list's column header (style 0x30000000): the caption
    // in white in the font, the pieces from 1431, disabled until the list
    // has rows.
    void CreateColumnHeader(vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, std::u16string caption,
                            CdxTexFont* font);
    void Draw() override;

    std::array<ImageRecord, 12> parts{};
    ImageRecord icon{};
    bool marked = false;
};
