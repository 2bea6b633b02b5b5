/*
 * Decodes audio to interleaved 16-bit PCM through libswresample. Open fixes the output format from
 * the stream and builds the first converter; Convert compares each frame with the input that
 * converter was made for and calls Configure again when they differ. The output format never
 * changes after Open, so readers of Pcm need not follow the input.
 */
#include "platform/media/ffmpeg_s16.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace platform::media {

// swr_free clears the pointer it is given, here just the local copy.
void SwrCloser::operator()(SwrContext* c) const { swr_free(&c); }

S16Decoder::~S16Decoder() { av_channel_layout_uninit(&inLayout_); }

int32_t S16Decoder::Open(const AVStream* stream, const AVCodec* decoder) {
    codec_.reset(avcodec_alloc_context3(decoder));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0 ||
        avcodec_open2(codec_.get(), decoder, nullptr) < 0) {
        return E_FAIL;
    }
    // More than two channels are mixed down to stereo: 6 becomes 2, while mono stays 1.
    const int channels = std::clamp(codec_->ch_layout.nb_channels, 1, 2);
    if (codec_->sample_rate <= 0) return E_FAIL;
    output_.channels = static_cast<uint16_t>(channels);
    output_.rate = static_cast<uint32_t>(codec_->sample_rate);
    output_.bits = 16;
    output_.blockAlign = static_cast<uint16_t>(channels * 2);
    return Configure(codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate) ? S_OK : E_FAIL;
}

bool S16Decoder::Configure(const AVChannelLayout& layout, int format, int rate) {
    // The old converter and its description go first, so a failure leaves swr_ null and the next
    // Convert tries again.
    swr_.reset();
    av_channel_layout_uninit(&inLayout_);
    inFormat_ = -1;
    inRate_ = 0;
    AVChannelLayout out;
    av_channel_layout_default(&out, output_.channels);
    if (av_channel_layout_copy(&inLayout_, &layout) < 0) return false;
    SwrContext* converter = nullptr;
    if (swr_alloc_set_opts2(&converter, &out, AV_SAMPLE_FMT_S16, static_cast<int>(output_.rate), &inLayout_,
                            static_cast<AVSampleFormat>(format), rate, 0, nullptr) < 0 ||
        swr_init(converter) < 0) {
        swr_free(&converter);
        av_channel_layout_uninit(&inLayout_);
        return false;
    }
    swr_.reset(converter);
    inFormat_ = format;
    inRate_ = rate;
    return true;
}

int S16Decoder::Convert(AVFrame* frame) {
    const bool changed = !swr_ || frame->format != inFormat_ || frame->sample_rate != inRate_ ||
                         av_channel_layout_compare(&frame->ch_layout, &inLayout_) != 0;
    if (changed && (frame->sample_rate <= 0 || !Configure(frame->ch_layout, frame->format, frame->sample_rate))) {
        av_frame_unref(frame);
        return -1;
    }
    // An upper bound that includes samples the converter still holds back, so the buffer is large
    // enough before the real count is known.
    const int capacity = swr_get_out_samples(swr_.get(), frame->nb_samples);
    if (capacity <= 0) {
        av_frame_unref(frame);
        return -1;
    }
    pcm_.resize(static_cast<size_t>(capacity) * output_.blockAlign);
    uint8_t* out[1] = {pcm_.data()};
    const int converted =
        swr_convert(swr_.get(), out, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    av_frame_unref(frame);
    if (converted < 0) return -1;
    // Cuts the buffer to what was produced: 1000 stereo sample frames leave 4000 bytes.
    pcm_.resize(static_cast<size_t>(converted) * output_.blockAlign);
    return converted;
}

}  // namespace platform::media
