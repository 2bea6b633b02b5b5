#pragma once
// A list column header that sorts its list. Least version: the header's
// pictures (twelve UI sprites from a first id: four states of left, middle
// and right part) and its caption; the sort mark comes with the lists that
// sort.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"

class CSortButton : public vanta::CButton {
public:
    void SetParts(int32_t firstSpriteId);
    void Draw() override;

    std::array<ImageRecord, 12> parts{};
};
