#pragma once
// The state picture control of the character windows. Least version: one
// state's picture (the skin of the picture box) with its overlay drawn over
// it by draw mode, as the status-icon editor previews single states; the
// list of a character's states comes with the character information windows.
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"

class CStateListBox : public vanta::CPicBox {
public:
    // Overlay picture (UI sprite id, -1 none) and how it is drawn: 0
    // stretched over the control, 1 at its own size in the lower half, 2 at
    // its own size at the top.
    void SetOverlay(int32_t imageId, int32_t mode);
    void Draw() override;
    // Where the overlay goes for the control's screen rectangle.
    vanta::Rect OverlayRect() const;

    int32_t overlayImage = -1;
    ImageRecord overlayRecord{};
    int32_t drawMode = 0;
};
