#pragma once
// One audio stream decoded into interleaved signed 16-bit PCM: one or two
// channels at the stream's own rate. The output stays as it was opened when
// the frames change their layout, sample format or rate on the way (a
// chained Ogg file whose next link is mono): the converter is made anew for
// the frames as they come.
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
    S16Decoder() = default;
    ~S16Decoder();
    S16Decoder(const S16Decoder&) = delete;
    S16Decoder& operator=(const S16Decoder&) = delete;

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
    // Makes the converter from the input to the output; false when it cannot.
    bool Configure(const AVChannelLayout& layout, int format, int rate);

    CodecPtr codec_;
    SwrPtr swr_;
    AVChannelLayout inLayout_{};  // what the converter was made for
    int inFormat_ = -1;
    int inRate_ = 0;
    AudioOutputFormat output_;
    std::vector<uint8_t> pcm_;
};

}  // namespace platform::media
