#pragma once
// What a window with a 3D preview keeps for it: the camera its window
// character is seen through and which of the frame's preview render targets
// it is drawn into (the window creates the target while it is open; without
// one the preview is skipped).
#include <cstdint>

#include "engine3d/render_target.h"
#include "field/camera.h"

struct WindowPreviewView {
    explicit WindowPreviewView(int32_t target) : targetIndex(target) {}
    CCamera camera;
    // The frame's preview target (0..19 in its clearing order).
    int32_t targetIndex;
    // The try-on windows: 0 shows the outfit character (310000), 1 the
    // furniture seat (310001).
    uint8_t selector = 0;
    dxRenderTarget& Target() const;
};
