/*
 * Opens an audio file, or a file image in memory, and decodes its best audio stream one frame at a
 * time into PCM. Both ways of opening meet in OpenInput; the memory form first puts its own read
 * and seek functions under the demuxer. After a successful open, Next fills the PCM buffer and
 * TakePcm moves it out before the next frame replaces it.
 */
#include "platform/media/ffmpeg_audio_decoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/mem.h>
}

namespace platform::media {

namespace {
constexpr int kMemoryBlock = 4096;
}

AudioFileDecoder::~AudioFileDecoder() {
    // The demuxer reads through io_, so it must go first. With custom I/O it leaves io_ to its
    // owner, and FFmpeg may have replaced the buffer since OpenBytes, so the one freed is the one
    // io_ holds now.
    format_.reset();
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

int32_t AudioFileDecoder::Open(const std::string& path) { return OpenInput(nullptr, path.c_str()); }

int32_t AudioFileDecoder::OpenBytes(std::span<const uint8_t> bytes) {
    memory_ = {bytes, 0};
    auto* buffer = static_cast<uint8_t*>(av_malloc(kMemoryBlock));
    if (!buffer) return E_FAIL;
    io_ = avio_alloc_context(buffer, kMemoryBlock, 0, &memory_, &AudioFileDecoder::ReadMemory, nullptr,
                             &AudioFileDecoder::SeekMemory);
    if (!io_) {
        av_free(buffer);
        return E_FAIL;
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return E_FAIL;
    context->pb = io_;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    return OpenInput(context, nullptr);
}

int AudioFileDecoder::ReadMemory(void* opaque, uint8_t* buffer, int size) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const size_t left = file->bytes.size() - file->at;
    // FFmpeg expects AVERROR_EOF at the end, not a read of zero bytes.
    if (left == 0) return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(std::max(size, 0)));
    std::memcpy(buffer, file->bytes.data() + file->at, n);
    file->at += n;
    return static_cast<int>(n);
}

int64_t AudioFileDecoder::SeekMemory(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<int64_t>(file->bytes.size());
    // A size query answers without moving the read position.
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = static_cast<int64_t>(file->at); break;
        case SEEK_END: base = size; break;
        default: return AVERROR(EINVAL);
    }
    // Comparing against the room on each side avoids overflow in base + offset. With 100 bytes and
    // the position at 40, offsets from -40 to 60 pass; 100 itself is a valid position, where the
    // next read reports the end.
    if (offset < -base || offset > size - base) return AVERROR(EINVAL);
    file->at = static_cast<size_t>(base + offset);
    return base + offset;
}

int32_t AudioFileDecoder::OpenInput(AVFormatContext* context, const char* url) {
    if (avformat_open_input(&context, url, nullptr, nullptr) < 0) return E_FILE_NOT_FOUND;  // frees the context
    format_.reset(context);
    if (avformat_find_stream_info(format_.get(), nullptr) < 0) return E_FAIL;
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream_ < 0) return stream_ == AVERROR_DECODER_NOT_FOUND ? E_FAIL : E_UNEXPECTED;
    return audio_.Open(format_->streams[stream_], decoder);
}

bool AudioFileDecoder::Seek(uint64_t hundredNs) {
    // Stream -1 below makes FFmpeg take the time in microseconds: 15,000,000 units become
    // 1,500,000. The seek lands at or before that time. A seek to zero counts as done even if the
    // input refuses it, so a newly opened unseekable file can still play.
    const int64_t ts = static_cast<int64_t>(hundredNs / 10);  // AV_TIME_BASE is microseconds
    avcodec_flush_buffers(audio_.Codec());
    draining_ = false;
    return av_seek_frame(format_.get(), -1, ts, AVSEEK_FLAG_BACKWARD) >= 0 || hundredNs == 0;
}

// Asks the decoder for a frame first and reads a packet only when it wants more input. When the
// packets run out, a null packet starts draining, and the frames still inside the decoder come out
// before 0 is returned.
int AudioFileDecoder::Next() {
    for (;;) {
        const int received = avcodec_receive_frame(audio_.Codec(), frame_.get());
        if (received == 0) {
            const int converted = audio_.Convert(frame_.get());
            if (converted < 0) return -1;
            if (converted == 0) continue;  // a frame with nothing to hand on yet
            pcm_ = std::move(audio_.Pcm());
            return converted;
        }
        if (received == AVERROR_EOF) return 0;
        if (received != AVERROR(EAGAIN)) return -1;
        if (draining_) return 0;
        const int read = av_read_frame(format_.get(), packet_.get());
        if (read < 0) {
            draining_ = true;
            avcodec_send_packet(audio_.Codec(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_ && avcodec_send_packet(audio_.Codec(), packet_.get()) < 0) {
            av_packet_unref(packet_.get());
            return -1;
        }
        av_packet_unref(packet_.get());
    }
}

}  // namespace platform::media
