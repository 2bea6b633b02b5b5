#pragma once
// Sizes of the frame the window system draws around a window's client area.
#include <cstdint>

#include "platform/window/geometry.h"

namespace platform {

constexpr int32_t kBorderWidth = 1;       // WS_BORDER without a dialog frame
constexpr int32_t kFixedFrameWidth = 3;   // WS_DLGFRAME (and so WS_CAPTION)
constexpr int32_t kSizingFrameWidth = 4;  // WS_THICKFRAME
constexpr int32_t kCaptionHeight = 23;    // caption bar below the top frame
constexpr int32_t kMenuBarHeight = 20;
constexpr int32_t kClientEdgeWidth = 2;   // WS_EX_CLIENTEDGE

// Where a minimised top-level window is parked and how big its icon is.
constexpr int32_t kMinimizedPosition = -32000;
constexpr int32_t kMinimizedWidth = 160;
constexpr int32_t kMinimizedHeight = 28;

// The frame around the client area of a window of this style: how far the
// window rectangle reaches beyond the client rectangle on each side.
struct FrameInsets {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

FrameInsets FrameInsetsFor(uint32_t style, bool hasMenu, uint32_t exStyle);

// Grows a client rectangle into the window rectangle of that style.
void AdjustWindowRectEx(Rect& rect, uint32_t style, bool hasMenu, uint32_t exStyle);

}  // namespace platform
