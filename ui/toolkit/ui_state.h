#pragma once
// The toolkit's one shared state record: font slots, focus and activation,
// callbacks, window alphas, caption icon image ids, the desktop, colour
// substitution, capture and the z-order list of top-level windows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/image_draw.h"
#include "platform/window/geometry.h"
#include "ui/toolkit/window_alpha.h"

class dxTexture;

class CdxTexFont;
class CCtrl_SndSE;

namespace vanta {

class CCtrlBase;
class CCtrlDesktop;
struct CtrlButtonIcon;

// Every skin, frame and icon picture is the engine's image record, looked up
// through the engine's one image provider.
using ::ImageProvider;
using ::ImageRecord;

enum CaptureMode : int32_t {
    kCaptureNone = 0,
    kCaptureIcon = 1,
    kCaptureControl = 2,
    kCaptureResize = 3,
    kCaptureMove = 4,
};

// What a capture carries: the dragged picture (a texture and its source
// texels, drawn at the cursor plus the offset), the pressed caption icon, and
// up to four pictures layered over the first.
struct DragData {
    const dxTexture* picture = nullptr;  // a record of the engine's texture cache
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    platform::Rect source{};
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    CtrlButtonIcon* pressedIcon = nullptr;
    std::array<const dxTexture*, 4> layers{};
};

// Caption icon images: one id for the normal and one for the slim frame.
enum CaptionIconImage : int32_t {
    kIconHelp = 0,
    kIconHelp2,
    kIconPassOff,
    kIconPassOn,
    kIconType8,
    kIconType9,
    kIconType4,
    kIconClose,
    kCaptionIconImages,
};

struct UIState {
    std::array<CdxTexFont*, 4> fonts{};
    std::array<std::unique_ptr<CdxTexFont>, 4> ownedFonts;
    int32_t autoFocusSuspended = 0;
    CCtrlBase* focus = nullptr;
    CCtrlBase* activeWindow = nullptr;
    CCtrlBase* lastActivated = nullptr;

    void (*helpCallback)() = nullptr;
    bool (*snapEnabledCallback)() = nullptr;
    void (*gripHoverCallback)(int32_t) = nullptr;
    std::u16string gripToolTipText;

    // Inactive, active and special window alphas (set from the settings),
    // and the id of the one special window.
    WindowAlphaValues windowAlpha;
    int32_t specialWindowId = 0;
    // [frame type][image]: frame type 0 normal, 1 slim.
    std::array<std::array<int32_t, kCaptionIconImages>, 2> captionIconIds{};

    CCtrlDesktop* desktop = nullptr;

    int32_t colourSubstitution = 0;
    std::array<uint32_t, 3> substitutionColours{};
    std::vector<uint32_t> noShadowColours;
    int32_t extraLineSpacing = 0;

    CCtrl_SndSE* sound = nullptr;

    int32_t captureMode = kCaptureNone;
    CCtrlBase* captureCtrl = nullptr;
    DragData drag;
    std::vector<CCtrlBase*> zOrder;  // index 0 is the front

    uint32_t mainWindow = 0;
};

UIState& GetUIState();

}  // namespace vanta
