// ".spr" text and TGA images fed arbitrary bytes: the input is the text, and
// every image it names reads as the input itself, so the tokeniser, the TGA
// checks and the compile all see it. A compiled definition must read back.
// fuzz-deps: effect
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "effect/efi_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    TgaImage image;
    std::string error;
    if (LoadTgaImage(input, &image, &error)) {
        const size_t bpp = image.format == 3 ? 4 : 2;
        if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * bpp) std::abort();
    }
    std::vector<uint8_t> compiled;
    const bool ok = CompileSpr(
        input,
        [&](const std::string&, std::vector<uint8_t>* out) {
            *out = input;
            return true;
        },
        &compiled, &error);
    EfiDefinitionData definition;
    if (ok && !ParseEfiData(compiled, &definition, nullptr)) std::abort();
    return 0;
}
