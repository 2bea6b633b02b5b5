/*
 * Works out how far a window's frame reaches beyond its client area for a given style, and grows
 * client rectangles by that much.
 */
#include "platform/window/window_frame.h"

#include "platform/window/messages.h"

namespace platform {

FrameInsets FrameInsetsFor(uint32_t style, bool hasMenu, uint32_t exStyle) {
    int32_t frame = 0;
    if (style & WS_THICKFRAME) {
        frame = kSizingFrameWidth;
    } else if (style & WS_DLGFRAME) {
        frame = kFixedFrameWidth;
    } else if (style & WS_BORDER) {
        frame = kBorderWidth;
    }
    if (exStyle & WS_EX_CLIENTEDGE) frame += kClientEdgeWidth;
    FrameInsets insets{frame, frame, frame, frame};
    // WS_CAPTION covers two style bits, WS_BORDER among them, so both must be set; a sizing frame
    // with caption and menu has top 4 + 23 + 20 = 47.
    if ((style & WS_CAPTION) == WS_CAPTION) insets.top += kCaptionHeight;
    if (hasMenu) insets.top += kMenuBarHeight;
    return insets;
}

void AdjustWindowRectEx(Rect& rect, uint32_t style, bool hasMenu, uint32_t exStyle) {
    const FrameInsets insets = FrameInsetsFor(style, hasMenu, exStyle);
    rect.left -= insets.left;
    rect.top -= insets.top;
    rect.right += insets.right;
    rect.bottom += insets.bottom;
}

}  // namespace platform
