// Compiled effect definitions fed arbitrary bytes: an accepted definition's
// every image must lie inside the input.
// fuzz-deps: effect
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "effect/efi_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EfiDefinitionData definition;
    std::string error;
    if (!ParseEfiData({data, size}, &definition, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const EfiImage& image : definition.images) {
        const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                             static_cast<size_t>(EfiBytesPerPixel(image.format));
        if (bytes == 0 || image.pixelOffset > size || bytes > size - image.pixelOffset) std::abort();
    }
    return 0;
}
