#pragma once
// What a window with a 3D preview keeps for it: the camera its window
// character is seen through and which of the frame's preview render targets
// it is drawn into (the window creates the target while it is open; without
// one the preview is skipped).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine3d/render_target.h"
#include "field/camera.h"
#include "field/ground_model.h"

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

// How the shadow pass treats a window's preview: left out, its floor only,
// or the character's shadow and then its floor.
enum class PreviewShadow : uint8_t { None, FloorOnly, Character };

// A window's character preview in the frame's preview passes. Each window
// with a preview registers its own at start-up; the passes go through them
// in the order of their render targets.
struct WindowPreviewEntry {
    // The view (render target, selector) and the camera the character is
    // seen through, for the window's preview slot (0 when it has one).
    WindowPreviewView& (*view)(int32_t slot) = nullptr;
    CCamera& (*camera)(int32_t slot) = nullptr;
    int32_t slot = 0;
    // The window character drawn: this id, plus the view's selector when
    // selectorAdds (the try-on pair shows its outfit or its seat). The
    // shadow is centred on the character of this id.
    int32_t charaId = 0;
    bool selectorAdds = false;
    PreviewShadow shadow = PreviewShadow::None;
    std::optional<CGroundModelForCli::Stage> floor;
};
// Adds the preview, or replaces the one of the same view and slot.
void RegisterWindowPreview(const WindowPreviewEntry& entry);
// The registered previews in the passes' order.
const std::vector<WindowPreviewEntry>& GetWindowPreviews();
