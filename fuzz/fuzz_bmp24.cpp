// The 24-bit BMP decoder over arbitrary bytes, into each texture format.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/texture_file.h"
#include "fuzz/engine_fuzz_device.h"

// Parses the input first and decodes only pictures up to 512 by 512, once for each of three format
// choices.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureEngineDevice();
    BmpImage bmp;
    if (!ParseBmp24({data, size}, &bmp) || bmp.width > 512 || bmp.height > 512) return 0;
    for (int32_t choice = 0; choice < 3; ++choice) {
        std::vector<TexturePart> parts;
        std::pair<int32_t, int32_t> picture;
        platform::gfx::Format format;
        // A refused choice passes; a decode that succeeds must give exactly one part.
        if (DecodeBmp24({data, size}, choice, &parts, &picture, &format) && parts.size() != 1) std::abort();
    }
    return 0;
}
