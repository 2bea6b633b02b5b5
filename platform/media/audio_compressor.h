#pragma once
// Audio compressors that may stand between a capture device and the movie
// writer: each turns captured 16-bit PCM into a smaller PCM stream (a lower
// rate, one channel) before the writer encodes it. They are listed like the
// capture devices, with a friendly and a display name, and one is chosen by
// its display name.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/sound/sound_capture.h"

namespace platform::media {

// Listed like a capture device: a friendly and a display name.
using AudioCompressorEntry = sound::CaptureDeviceEntry;

class AudioCompressor {
public:
    virtual ~AudioCompressor() = default;
    virtual uint32_t OutputRate() const = 0;
    virtual uint16_t OutputChannels() const = 0;
    // Appends the compressed form of the interleaved input samples; false on failure.
    virtual bool Process(std::span<const int16_t> samples, std::vector<int16_t>* out) = 0;
    // Appends what the compressor still holds.
    virtual bool Flush(std::vector<int16_t>* out) = 0;
};

std::vector<AudioCompressorEntry> EnumerateAudioCompressors();
// The compressor of that display name for input at rate and channels; null
// (with *error set) for an unknown name or an unusable input.
std::unique_ptr<AudioCompressor> CreateAudioCompressor(const std::string& displayName, uint32_t rate,
                                                       uint16_t channels, std::string* error);

}  // namespace platform::media
