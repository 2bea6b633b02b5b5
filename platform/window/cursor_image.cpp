/*
 * Checks a cursor image's size, pixel count and hot spot before use.
 */
#include "platform/window/window_backend.h"

namespace platform {

bool IsUsableCursorImage(const CursorImage& image) {
    constexpr int32_t kMaxSide = 256;
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide) return false;
    // The sides are known positive here, so the casts cannot wrap; 16 by 16 needs exactly 256
    // pixels.
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) return false;
    return image.hotSpot.x >= 0 && image.hotSpot.y >= 0 && image.hotSpot.x < image.width &&
           image.hotSpot.y < image.height;
}

}  // namespace platform
