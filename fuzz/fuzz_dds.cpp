// The DDS reader over arbitrary bytes: an accepted file holds every level it
// declares, and copying it into a texture stays inside both.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/image_decode.h"
#include "fuzz/engine_fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureEngineDevice();
    DdsImage image;
    if (!ParseDds({data, size}, &image)) return 0;
    if (image.data.data() < data || image.data.data() + image.data.size() > data + size) std::abort();
    if (image.width > 256 || image.height > 256) return 0;  // keep runs fast
    CreateTextureFromDds(*GetEngineDevice(), image, image.width, image.height, platform::gfx::D3DPOOL_MANAGED);
    CreateTextureFromDds(*GetEngineDevice(), image, 4, 4, platform::gfx::D3DPOOL_MANAGED);
    return 0;
}
