// The bitmap header reader over arbitrary bytes: it never reads past the
// buffer and only reports sizes within its bounds.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/bitmap_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    uint32_t width = 0;
    uint32_t height = 0;
    if (ReadBitmapSize(data, static_cast<uint32_t>(size), &width, &height)) {
        if (width == 0 || height == 0 || width > 4096 || height > 4096) std::abort();
    }
    return 0;
}
