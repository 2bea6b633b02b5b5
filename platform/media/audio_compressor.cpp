/*
 * Offers a fixed table of smaller mono PCM formats and converts captured 16-bit PCM to the one
 * chosen by display name. CreateAudioCompressor finds the table row and opens a libswresample
 * converter for it; Process and Flush both go through Convert, which appends to the caller's
 * vector. The converter keeps samples between calls, so blocks must come in order and Flush
 * belongs after the last one.
 */
#include "platform/media/audio_compressor.h"

#include "platform/media/ffmpeg_s16.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace platform::media {

namespace {

struct CompressorKind {
    const char16_t* friendlyName;
    const char* displayName;
    uint32_t rate;
    uint16_t channels;
};

constexpr CompressorKind kCompressors[] = {
    {u"PCM 22.050 kHz, 16 Bit, Mono", "pcm:22050:1", 22050, 1},
    {u"PCM 11.025 kHz, 16 Bit, Mono", "pcm:11025:1", 11025, 1},
    {u"PCM 8.000 kHz, 16 Bit, Mono", "pcm:8000:1", 8000, 1},
};

// Resamples and mixes down through libswresample.
class ResamplingCompressor final : public AudioCompressor {
public:
    ResamplingCompressor(const CompressorKind& kind, uint16_t inChannels)
        : kind_(kind), inChannels_(inChannels) {}

    bool Open(uint32_t inRate) {
        AVChannelLayout in;
        AVChannelLayout out;
        av_channel_layout_default(&in, inChannels_);
        av_channel_layout_default(&out, kind_.channels);
        SwrContext* converter = nullptr;
        if (swr_alloc_set_opts2(&converter, &out, AV_SAMPLE_FMT_S16, static_cast<int>(kind_.rate), &in,
                                AV_SAMPLE_FMT_S16, static_cast<int>(inRate), 0, nullptr) < 0 ||
            swr_init(converter) < 0) {
            // swr_free also accepts the null pointer a failed allocation leaves, so one branch
            // serves both failures.
            swr_free(&converter);
            return false;
        }
        swr_.reset(converter);
        return true;
    }

    uint32_t OutputRate() const override { return kind_.rate; }
    uint16_t OutputChannels() const override { return kind_.channels; }

    bool Process(std::span<const int16_t> samples, std::vector<int16_t>* out) override {
        // Interleaved samples need only one plane. The length is passed in sample frames: 960
        // stereo samples are 480 frames.
        const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(samples.data())};
        return Convert(in, static_cast<int>(samples.size() / inChannels_), out);
    }
    // A null input tells swr_convert to give out the tail it still holds.
    bool Flush(std::vector<int16_t>* out) override { return Convert(nullptr, 0, out); }

private:
    bool Convert(const uint8_t* const* in, int frames, std::vector<int16_t>* out) {
        // This is an upper bound that includes what the converter already holds. The vector grows
        // by it and is then cut back to what was written, or to its former length on failure. 480
        // stereo frames at 44100 Hz come out as about 240 mono samples at 22050 Hz.
        const int capacity = swr_get_out_samples(swr_.get(), frames);
        if (capacity < 0) return false;
        if (capacity == 0) return true;
        const size_t at = out->size();
        out->resize(at + static_cast<size_t>(capacity) * kind_.channels);
        uint8_t* target[1] = {reinterpret_cast<uint8_t*>(out->data() + at)};
        const int converted = swr_convert(swr_.get(), target, capacity, const_cast<const uint8_t**>(in), frames);
        out->resize(at + static_cast<size_t>(converted < 0 ? 0 : converted) * kind_.channels);
        return converted >= 0;
    }

    CompressorKind kind_;
    uint16_t inChannels_;
    SwrPtr swr_;
};

}  // namespace

std::vector<AudioCompressorEntry> EnumerateAudioCompressors() {
    std::vector<AudioCompressorEntry> entries;
    for (const CompressorKind& kind : kCompressors) entries.push_back({kind.friendlyName, kind.displayName});
    return entries;
}

std::unique_ptr<AudioCompressor> CreateAudioCompressor(const std::string& displayName, uint32_t rate,
                                                       uint16_t channels, std::string* error) {
    for (const CompressorKind& kind : kCompressors) {
        if (displayName != kind.displayName) continue;
        auto compressor = std::make_unique<ResamplingCompressor>(kind, channels);
        // Only mono and stereo pass, which also keeps zero out of the division in Process.
        if ((channels == 1 || channels == 2) && rate > 0 && compressor->Open(rate)) return compressor;
        if (error) *error = "the compressor cannot take this input";
        return nullptr;
    }
    if (error) *error = "no such audio compressor";
    return nullptr;
}

}  // namespace platform::media
