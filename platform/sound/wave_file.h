#pragma once
// Reader of RIFF/WAVE files holding PCM sound: the format chunk and the
// sample bytes of the data chunk. Every length is checked against the bytes
// at hand; a file that is damaged or not PCM is refused with a reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sound/sound_types.h"

namespace platform::sound {

struct WaveData {
    WaveFormat format;
    std::vector<uint8_t> samples;  // whole frames only
};

// The wave held in bytes, or nothing with the reason in *error.
std::optional<WaveData> ParseWave(std::span<const uint8_t> bytes, std::string* error = nullptr);
// The same for a file (path with '\' or '/').
std::optional<WaveData> ReadWaveFile(const std::string& path, std::string* error = nullptr);
// A RIFF/WAVE file of PCM samples (the writer used by the sample data and the tests).
std::vector<uint8_t> EncodeWave(const WaveFormat& format, std::span<const uint8_t> samples);

}  // namespace platform::sound
