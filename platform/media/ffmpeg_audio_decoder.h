#pragma once
// One opened audio file: FFmpeg's demuxer and the decoder of its best audio
// stream with the converter to signed 16-bit PCM. The audio reader runs it
// on its delivery thread; it can also read a file image held in memory.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/media/audio_reader.h"
#include "platform/media/ffmpeg_holders.h"
#include "platform/media/ffmpeg_s16.h"

namespace platform::media {

class AudioFileDecoder {
public:
    AudioFileDecoder() = default;
    ~AudioFileDecoder();
    AudioFileDecoder(const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;

    // S_OK, E_FILE_NOT_FOUND when the file does not open, E_UNEXPECTED
    // without an audio stream, E_FAIL when it cannot be decoded.
    int32_t Open(const std::string& path);
    // The same over a file image, which must outlive the decoder.
    int32_t OpenBytes(std::span<const uint8_t> bytes);

    bool Seek(uint64_t hundredNs);
    // Decodes the next frame into the PCM buffer: the sample frames
    // converted, 0 at the end, negative on damaged data.
    int Next();
    std::vector<uint8_t> TakePcm() { return std::move(pcm_); }
    const AudioOutputFormat& Output() const { return audio_.Output(); }
    const AVFormatContext* Format() const { return format_.get(); }

private:
    struct MemoryFile {
        std::span<const uint8_t> bytes;
        size_t at = 0;
    };
    static int ReadMemory(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekMemory(void* opaque, int64_t offset, int whence);

    int32_t OpenInput(AVFormatContext* context, const char* url);

    MemoryFile memory_;
    AVIOContext* io_ = nullptr;  // the memory file's reader, freed after the demuxer
    InputPtr format_;
    S16Decoder audio_;
    PacketPtr packet_{av_packet_alloc()};
    FramePtr frame_{av_frame_alloc()};
    int stream_ = -1;
    std::vector<uint8_t> pcm_;
    bool draining_ = false;
};

}  // namespace platform::media
