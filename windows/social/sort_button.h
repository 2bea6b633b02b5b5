#pragma once
// A list column header that sorts its list: twelve UI sprites from a first
// id form four sets of left, middle and right pieces (set 0 normal, set 1
// pressed, set 2 marked, set 3 marked and pressed), a column icon drawn at
// 4, 4 and the caption centred; the mark shows the column the list is sorted
// by.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"

class CSortButton : public vanta::CButton {
public:
    // Loads the twelve pieces and the column icon (none for iconId 0) and
    // clears the mark.
    void SetParts(int32_t firstSpriteId, int32_t iconId = 0);
    void Draw() override;

    std::array<ImageRecord, 12> parts{};
    ImageRecord icon{};
    bool marked = false;
};
