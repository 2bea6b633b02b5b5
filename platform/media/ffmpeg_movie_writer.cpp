/*
 * Turns raw pictures and 16-bit sound into an ASF file with WMV2 video and, on request, WMA2
 * audio. Open builds the container, adds each stream through AddStream, and only then opens the
 * file and writes the header, which describes those streams. WriteVideo and WriteAudio make
 * encoder frames from their input and hand them to Encode, which writes the resulting packets.
 * Close drains both encoders before the trailer, and the open_ flag gates all three calls.
 */
#include <algorithm>
#include <vector>

#include "platform/media/ffmpeg_holders.h"
#include "platform/media/movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace platform::media {

uint32_t BytesPerPixel(PictureLayout layout) {
    switch (layout) {
        case PictureLayout::BGR24: return 3;
        case PictureLayout::BGRA32: return 4;
        case PictureLayout::RGB565:
        case PictureLayout::RGB555: return 2;
    }
    return 0;
}

namespace {

// AV_PIX_FMT_NONE is returned for a value outside the enum, and Open uses that to refuse the
// layout. The 16-bit layouts are read as little-endian words.
AVPixelFormat PixelFormatOf(PictureLayout layout) {
    switch (layout) {
        case PictureLayout::BGR24: return AV_PIX_FMT_BGR24;
        case PictureLayout::BGRA32: return AV_PIX_FMT_BGRA;
        case PictureLayout::RGB565: return AV_PIX_FMT_RGB565LE;
        case PictureLayout::RGB555: return AV_PIX_FMT_RGB555LE;
    }
    return AV_PIX_FMT_NONE;
}

// Freeing a format context does not close its file, so the file is closed first. After Close the
// pb pointer is already null, because avio_closep clears it, and the file is not closed twice.
struct OutputFree {
    void operator()(AVFormatContext* f) const {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};


// One encoder feeding one stream of the container.
struct Track {
    CodecPtr codec;
    // Owned by the format context, which frees it; the track only borrows the pointer.
    AVStream* stream = nullptr;
};

class FfmpegMovieWriter final : public MovieWriter {
public:
    ~FfmpegMovieWriter() override { Close(); }

    bool Open(const std::string& path, const MovieWriterFormat& format, std::string* error) {
        auto fail = [&](const char* why) {
            if (error) *error = why;
            return false;
        };
        format_ = format;
        // Both sides must be even because YUV420P stores one chroma sample for each 2x2 block of
        // pixels.
        if (format.width == 0 || format.height == 0 || format.width % 2 || format.height % 2 ||
            format.framesPerSecond == 0 || PixelFormatOf(format.layout) == AV_PIX_FMT_NONE) {
            return fail("unsupported picture size or layout");
        }
        AVFormatContext* raw = nullptr;
        if (avformat_alloc_output_context2(&raw, nullptr, "asf", path.c_str()) < 0 || !raw) return fail("no ASF muxer");
        output_.reset(raw);
        if (!OpenVideo()) return fail("no WMV encoder");
        if (format.audioChannels && !OpenAudio()) return fail("no WMA encoder");
        if (avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot write the file");
        if (avformat_write_header(output_.get(), nullptr) < 0) return fail("cannot write the header");
        scale_.reset(sws_getContext(static_cast<int>(format.width), static_cast<int>(format.height),
                                    PixelFormatOf(format.layout), static_cast<int>(format.width),
                                    static_cast<int>(format.height), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr));
        if (!scale_) return fail("no colour converter");
        // Set last, so after a failed Open the destructor's Close returns at once and no trailer
        // is written to a file without a header.
        open_ = true;
        return true;
    }

    bool WriteVideo(std::span<const uint8_t> picture, uint32_t stride, int64_t frameIndex) override {
        const uint64_t rowBytes = uint64_t{format_.width} * BytesPerPixel(format_.layout);
        // The last row needs only its pixels, not the full stride. A BGR24 picture 4 pixels wide
        // and 2 high with a stride of 16 needs 16 * 1 + 12 = 28 bytes. The sums are 64-bit so that
        // large sizes do not wrap.
        if (!open_ || frameIndex <= lastFrame_ || stride < rowBytes ||
            picture.size() < uint64_t{stride} * (format_.height - 1) + rowBytes) {
            return false;
        }
        FramePtr frame(av_frame_alloc());
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = static_cast<int>(format_.width);
        frame->height = static_cast<int>(format_.height);
        if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
        const uint8_t* source[1] = {picture.data()};
        const int sourceStride[1] = {static_cast<int>(stride)};
        sws_scale(scale_.get(), source, sourceStride, 0, frame->height, frame->data, frame->linesize);
        frame->pts = frameIndex;
        // Recorded before encoding, so an index whose encoding fails cannot be sent again. Gaps
        // are allowed: the index is the timestamp, and skipping one leaves a hole in time.
        lastFrame_ = frameIndex;
        return Encode(video_, frame.get());
    }

    bool WriteAudio(std::span<const int16_t> samples) override {
        if (!open_ || !audio_.codec) return false;
        const uint16_t channels = format_.audioChannels;
        pendingAudio_.insert(pendingAudio_.end(), samples.begin(), samples.end());
        // A frame_size of 0 means the encoder sets no fixed size; 1024 samples per channel are
        // used then.
        const size_t frameSize = static_cast<size_t>(audio_.codec->frame_size > 0 ? audio_.codec->frame_size : 1024);
        size_t used = 0;
        bool ok = true;
        // Only whole encoder frames go out, and the rest waits for the next call. With a frame
        // size of 2048 in stereo, a frame takes 4096 values, so 10000 pending values give two
        // frames and leave 1808. A frame that fails to encode is dropped too, since used advances
        // regardless.
        while (ok && pendingAudio_.size() - used >= frameSize * channels) {
            ok = EncodeAudio(std::span(pendingAudio_).subspan(used, frameSize * channels), frameSize);
            used += frameSize * channels;
        }
        pendingAudio_.erase(pendingAudio_.begin(), pendingAudio_.begin() + static_cast<std::ptrdiff_t>(used));
        return ok;
    }

    bool Close() override {
        // A second Close returns false without touching the file, which also makes the destructor
        // harmless after an explicit Close.
        if (!open_) return false;
        open_ = false;
        bool ok = true;
        if (audio_.codec && !pendingAudio_.empty()) {
            const size_t frameSize =
                static_cast<size_t>(audio_.codec->frame_size > 0 ? audio_.codec->frame_size : 1024);
            // After a successful WriteAudio less than one frame is left, so this pads the tail
            // with silence to a full frame.
            pendingAudio_.resize(frameSize * format_.audioChannels, 0);
            ok = EncodeAudio(pendingAudio_, frameSize);
        }
        // The call stands before "&& ok" so that each finishing step runs even when an earlier one
        // failed.
        ok = Encode(video_, nullptr) && ok;
        if (audio_.codec) ok = Encode(audio_, nullptr) && ok;
        ok = av_write_trailer(output_.get()) >= 0 && ok;
        ok = avio_closep(&output_->pb) >= 0 && ok;
        return ok;
    }

private:
    bool OpenVideo() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
        if (!codec) return false;
        video_.codec.reset(avcodec_alloc_context3(codec));
        AVCodecContext* c = video_.codec.get();
        c->width = static_cast<int>(format_.width);
        c->height = static_cast<int>(format_.height);
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame period, so a frame index serves directly as pts: at 15 frames per
        // second, index 30 is shown at 2 seconds.
        c->time_base = {1, static_cast<int>(format_.framesPerSecond)};
        c->framerate = {static_cast<int>(format_.framesPerSecond), 1};
        // Four bits per pixel for each second, whatever the frame rate: 320x240 gives 307200 bits
        // per second.
        c->bit_rate = int64_t{format_.width} * format_.height * 4;
        c->gop_size = static_cast<int>(format_.framesPerSecond);
        return AddStream(video_);
    }

    bool OpenAudio() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        if (!codec || format_.audioRate == 0 || format_.audioChannels > 2) return false;
        audio_.codec.reset(avcodec_alloc_context3(codec));
        AVCodecContext* c = audio_.codec.get();
        c->sample_fmt = AV_SAMPLE_FMT_FLTP;
        c->sample_rate = static_cast<int>(format_.audioRate);
        c->time_base = {1, c->sample_rate};
        av_channel_layout_default(&c->ch_layout, format_.audioChannels);
        c->bit_rate = 64000;
        return AddStream(audio_);
    }

    bool AddStream(Track& track) {
        // Must be set before avcodec_open2, because the encoder decides while opening whether its
        // headers go into extradata.
        if (output_->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(track.codec.get(), track.codec->codec, nullptr) < 0) return false;
        track.stream = avformat_new_stream(output_.get(), nullptr);
        if (!track.stream || avcodec_parameters_from_context(track.stream->codecpar, track.codec.get()) < 0) {
            return false;
        }
        track.stream->time_base = track.codec->time_base;
        return true;
    }

    bool EncodeAudio(std::span<const int16_t> samples, size_t frameSize) {
        FramePtr frame(av_frame_alloc());
        AVCodecContext* c = audio_.codec.get();
        frame->nb_samples = static_cast<int>(frameSize);
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &c->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0) {
            return false;
        }
        const uint16_t channels = format_.audioChannels;
        for (size_t i = 0; i < frameSize; ++i) {
            for (uint16_t ch = 0; ch < channels; ++ch) {
                // Splits interleaved samples into one float plane per channel, scaled to -1.0 up
                // to just under 1.0: 16384 becomes 0.5.
                reinterpret_cast<float*>(frame->data[ch])[i] = samples[i * channels + ch] / 32768.0f;
            }
        }
        frame->pts = audioSamples_;
        audioSamples_ += static_cast<int64_t>(frameSize);
        return Encode(audio_, frame.get());
    }

    // Sends one frame (null: flush) and writes every packet that comes out.
    bool Encode(Track& track, const AVFrame* frame) {
        if (avcodec_send_frame(track.codec.get(), frame) < 0) return false;
        PacketPtr packet(av_packet_alloc());
        int result = 0;
        while ((result = avcodec_receive_packet(track.codec.get(), packet.get())) == 0) {
            // The muxer may replace the stream's time base when the header is written, so
            // timestamps are converted here. If it picked milliseconds, pts 30 at 15 frames per
            // second would become 2000.
            av_packet_rescale_ts(packet.get(), track.codec->time_base, track.stream->time_base);
            packet->stream_index = track.stream->index;
            // This call takes over the packet's data and leaves the packet blank, so one packet
            // serves the whole loop.
            if (av_interleaved_write_frame(output_.get(), packet.get()) < 0) return false;
        }
        // EAGAIN means the encoder wants more input, and EOF that a flush has drained it; both are
        // normal ends.
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
    }

    MovieWriterFormat format_;
    std::unique_ptr<AVFormatContext, OutputFree> output_;
    Track video_;
    Track audio_;
    ScalePtr scale_;
    std::vector<int16_t> pendingAudio_;
    int64_t audioSamples_ = 0;
    // Starting at -1 makes 0 the lowest index accepted.
    int64_t lastFrame_ = -1;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<MovieWriter> CreateMovieWriter(const std::string& path, const MovieWriterFormat& format,
                                               std::string* error) {
    auto writer = std::make_unique<FfmpegMovieWriter>();
    if (!writer->Open(path, format, error)) return nullptr;
    return writer;
}

}  // namespace platform::media
