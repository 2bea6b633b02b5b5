#pragma once
// One audio stream decoded into interleaved signed 16-bit PCM: one or two
// channels at the stream's own rate.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/audio_reader.h"
#include "platform/media/ffmpeg_holders.h"

struct SwrContext;

namespace platform::media {

struct SwrCloser {
    void operator()(SwrContext* c) const;
};
using SwrPtr = std::unique_ptr<SwrContext, SwrCloser>;

class S16Decoder {
public:
    // Opens the decoder on the stream's parameters and the converter;
    // S_OK, or E_FAIL when either cannot be made.
    int32_t Open(const AVStream* stream, const AVCodec* decoder);
    AVCodecContext* Codec() const { return codec_.get(); }
    const AudioOutputFormat& Output() const { return output_; }
    // Converts a decoded frame (and releases it) into Pcm(); the number of
    // sample frames converted, or -1 on failure.
    int Convert(AVFrame* frame);
    std::vector<uint8_t>& Pcm() { return pcm_; }

private:
    CodecPtr codec_;
    SwrPtr swr_;
    AudioOutputFormat output_;
    std::vector<uint8_t> pcm_;
};

}  // namespace platform::media
