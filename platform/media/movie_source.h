#pragma once
// A movie source: opens a movie file or network stream, and while it runs
// hands its pictures, as bottom-up RGB24 rows, to a video sink on its own
// delivery thread, and queues graph events for the main thread.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::sound {
class SoundDevice;
}

namespace platform::media {

// Graph event numbers.
enum MediaEvent : int32_t {
    EC_COMPLETE = 0x01,
    EC_USERABORT = 0x02,
    EC_ERRORABORT = 0x03,
    EC_PAUSED = 0x0E,
    EC_OPENING_FILE = 0x10,
    EC_BUFFERING_DATA = 0x11,
    EC_STARVATION = 0x17,
};

// Result of a format the sink refuses.
inline constexpr int32_t VFW_E_TYPE_NOT_ACCEPTED = static_cast<int32_t>(0x8004022A);
// Result of an open that was aborted.
inline constexpr int32_t E_ABORT = static_cast<int32_t>(0x80004004);

struct MediaEventRecord {
    int32_t code = 0;
    intptr_t param1 = 0;
    intptr_t param2 = 0;
};

// Receives the pictures. SetMediaType comes once, from Load, before any
// sample; a negative result refuses the movie.
class VideoSink {
public:
    virtual ~VideoSink() = default;
    virtual int32_t SetMediaType(uint32_t width, uint32_t height) = 0;
    // bytes: height rows of ((3 * width + 3) & ~3) bytes, the bottom row first.
    virtual int32_t DoRenderSample(const uint8_t* bytes, size_t size) = 0;
};

class MovieSource {
public:
    virtual ~MovieSource() = default;
    // Opens the movie (may block on a network) and connects the sink; the
    // source is then paused at the start. 0 on success.
    virtual int32_t Load(const std::string& path) = 0;
    virtual int32_t Run() = 0;
    virtual int32_t Pause() = 0;
    virtual int32_t Stop() = 0;
    // Position in 100-ns units.
    virtual int32_t Seek(int64_t position) = 0;
    virtual int64_t Position() const = 0;
    // Hundredths of a decibel, -10000 (silent) to 0.
    virtual int32_t SetVolume(int32_t volume) = 0;
    // The oldest queued event; false when none came within timeoutMs.
    virtual bool GetEvent(MediaEventRecord* event, uint32_t timeoutMs) = 0;
    // Ends a Load that is still opening or buffering, closing the source's
    // own connection, and stops delivery. 0 on success.
    virtual int32_t Abort() = 0;
};

// A source on FFmpeg's demuxers and decoders (files and http streams). With
// a sound device the movie's sound plays on it, at the source's volume; the
// device must outlive the source.
std::unique_ptr<MovieSource> CreateMovieSource(VideoSink* sink, sound::SoundDevice* audio = nullptr);

}  // namespace platform::media
