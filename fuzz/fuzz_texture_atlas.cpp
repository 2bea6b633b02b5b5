// The texture-atlas decoder (with its embedded DDS images) over arbitrary
// bytes: it never reads past the file, and every part it makes fits its
// texture.
// fuzz-deps: engine3d
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/texture_file.h"
#include "fuzz/engine_fuzz_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureEngineDevice();
    std::vector<TexturePart> parts;
    std::pair<int32_t, int32_t> picture;
    platform::gfx::Format format;
    if (DecodeTextureAtlas({data, size}, &parts, &picture, &format)) {
        for (const TexturePart& part : parts) {
            if (part.texture && (part.textureWidth < part.right || part.textureHeight < part.bottom) &&
                part.textureWidth < 4096) {
                std::abort();  // a part larger than its texture (and not clamped by the device)
            }
        }
    }
    return 0;
}
