#pragma once
// A reader of compressed audio files that decodes on its own delivery thread
// and hands PCM samples and status reports to a callback, shaped after the
// media reader the music code was written for. Open and Close report
// OPENED and CLOSED before they return; every other report and every sample
// comes from the delivery thread. The callback may call Start, Pause and
// Resume from inside a report or a sample.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::media {

enum ReaderStatus : int32_t {
    WMT_ERROR = 0,
    WMT_OPENED = 1,
    WMT_BUFFERING_START = 2,
    WMT_BUFFERING_STOP = 3,
    WMT_EOF = 4,
    WMT_END_OF_STREAMING = 6,
    WMT_MISSING_CODEC = 10,
    WMT_STARTED = 11,
    WMT_STOPPED = 12,
    WMT_CLOSED = 13,
};

// Results (negative: failure).
inline constexpr int32_t S_OK = 0;
inline constexpr int32_t E_FAIL = -1;
inline constexpr int32_t E_INVALIDARG = -2;
inline constexpr int32_t E_UNEXPECTED = -3;
inline constexpr int32_t E_FILE_NOT_FOUND = -4;

// The interleaved signed 16-bit PCM the reader delivers.
struct AudioOutputFormat {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 16;
    uint16_t blockAlign = 0;
};

class AudioReaderCallback {
public:
    virtual ~AudioReaderCallback() = default;
    virtual void OnStatus(ReaderStatus status, int32_t result) = 0;
    // time and duration in 100-ns units.
    virtual void OnSample(uint32_t output, uint64_t time, uint64_t duration, const uint8_t* bytes,
                          uint32_t length) = 0;
};

class AudioReader {
public:
    virtual ~AudioReader() = default;
    virtual int32_t Open(const std::string& path, AudioReaderCallback* callback) = 0;
    virtual int32_t Close() = 0;
    // Plays from startTime (100-ns units) to the end.
    virtual int32_t Start(uint64_t startTime) = 0;
    // Asks the delivery thread to stop; STOPPED follows from it.
    virtual int32_t Stop() = 0;
    virtual int32_t Pause() = 0;
    virtual int32_t Resume() = 0;

    virtual uint32_t OutputCount() const = 0;
    virtual bool IsAudioOutput(uint32_t output) const = 0;
    virtual AudioOutputFormat OutputFormat(uint32_t output) const = 0;
    // Header attributes; false when the file has none of that name.
    virtual bool Duration(uint64_t* hundredNs) const = 0;
    virtual bool Seekable(bool* seekable) const = 0;
    virtual bool Broadcast(bool* broadcast) const = 0;
};

// A reader on FFmpeg's demuxers and decoders.
std::unique_ptr<AudioReader> CreateAudioReader();

}  // namespace platform::media
