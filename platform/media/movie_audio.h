#pragma once
// The sound of a movie: decoded PCM goes into a queue, and a feeder thread
// keeps a looping buffer of the sound device filled up to 200 ms ahead of
// its play cursor, and never less than 100 ms (with silence where the queue
// runs dry, so old sound never repeats).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/media/audio_reader.h"
#include "platform/sound/sound_device.h"

namespace platform::media {

class MovieAudio {
public:
    // A buffer of half a second in the given format; Ready() is false when
    // the device refused it.
    MovieAudio(sound::SoundDevice& device, const AudioOutputFormat& format);
    ~MovieAudio();
    MovieAudio(const MovieAudio&) = delete;
    MovieAudio& operator=(const MovieAudio&) = delete;

    bool Ready() const { return buffer_ != nullptr; }
    const AudioOutputFormat& Format() const { return format_; }
    void Push(const uint8_t* pcm, size_t bytes);
    void Start();
    void Pause();
    // Drops what is queued and written (a seek); the buffer plays again from
    // the next sound pushed.
    void Flush();
    // Hundredths of a decibel, -10000 to 0.
    void SetVolume(int32_t hundredthsDb);
    size_t Queued() const;
    // Whether the buffer plays (a started movie's buffer plays from its
    // first sound on).
    bool Sounding() const;

private:
    void FeedLoop();
    void BeginPlaying(std::unique_lock<std::mutex>& lock);
    // Tops the buffer up to the lead from the queue, then with silence.
    void Pump(std::unique_lock<std::mutex>& lock);
    void Write(uint32_t offset, uint32_t bytes, std::unique_lock<std::mutex>& lock);

    AudioOutputFormat format_;
    std::unique_ptr<sound::SoundBuffer> buffer_;
    uint32_t size_ = 0;
    uint32_t lead_ = 0;
    uint32_t guard_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<uint8_t> queue_;
    bool playing_ = false;   // started by the movie
    bool sounding_ = false;  // the buffer plays (from the first sound on)
    bool quit_ = false;
    uint32_t writeOffset_ = 0;
    uint32_t lastPlay_ = 0;
    uint32_t ahead_ = 0;  // bytes written and not yet played
    std::thread feeder_;
};

}  // namespace platform::media
