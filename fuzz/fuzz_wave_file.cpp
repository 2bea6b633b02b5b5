// The wave reader fed arbitrary bytes. A file it accepts must describe
// playable PCM and hold whole frames of it, all inside the input.
// fuzz-deps: platform_sound
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto wave = platform::sound::ParseWave({data, size}, &error);
    if (!wave) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!platform::sound::IsPlayablePcm(wave->format) || wave->samples.empty() || wave->samples.size() > size ||
        wave->samples.size() % wave->format.blockAlign != 0) {
        std::abort();
    }
    return 0;
}
