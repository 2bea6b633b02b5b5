// Picture files through the default texture loader (DDS, BMP, TGA, PNG,
// JPEG) over arbitrary bytes.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/image_decode.h"
#include "fuzz/engine_fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureEngineDevice();
    DecodedImage image;
    if (DecodeImage({data, size}, &image)) {
        if (image.argb.size() != size_t{image.width} * image.height) std::abort();
        if (image.width > 256 || image.height > 256) return 0;  // keep runs fast
    }
    DdsImage dds;
    if (ParseDds({data, size}, &dds) && (dds.width > 256 || dds.height > 256)) return 0;
    CreateTextureFromFileInMemory(*GetEngineDevice(), {data, size}, 0, platform::gfx::D3DPOOL_MANAGED, 0xFFFF00FF);
    return 0;
}
