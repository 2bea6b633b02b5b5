// The bitmap texel decoder over arbitrary bytes: it never reads past the
// buffer, and a decoded image holds exactly width x height texels.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/bitmap_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    BitmapPixels pixels;
    if (DecodeBitmapPixels(data, static_cast<uint32_t>(size), &pixels)) {
        if (pixels.argb.size() != uint64_t{pixels.width} * pixels.height || pixels.width == 0) std::abort();
    }
    return 0;
}
