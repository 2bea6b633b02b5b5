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

// (Re)creates a preview render target for an area of width x height: each
// side the smallest power of two not below it, in the formats the adapter
// takes. False (the target left released) without a device or a format.
bool CreatePreviewTarget(dxRenderTarget& target, int32_t width, int32_t height);

// The right-drag turn of window previews: while a window that named itself
// the owner of a preview's camera is the active window, the input's camera
// drag turns that camera. Owners are compared, never dereferenced.
void SetPreviewDragOwner(CCamera& camera, const void* owner);
void ClearPreviewDragOwner(CCamera& camera);
// The camera whose owner is the given window, or null.
CCamera* FindPreviewDragCamera(const void* activeWindow);
