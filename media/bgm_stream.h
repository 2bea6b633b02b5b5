#pragma once
// Music streaming: a media reader decodes the music file on its delivery
// thread and CAudioPlay writes the samples into the ring buffer CaDSB_BGM,
// which plays looping once a second of sound is in it. A small process-wide
// player layer (BgmPlayer*) sits between the music controller and the reader.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "media/sound_buffer.h"
#include "platform/media/audio_reader.h"
#include "platform/os/critical_section.h"
#include "platform/os/event.h"

class CAudioPlay;

// Owns the critical section that serialises the ring buffer's writer with
// the main thread.
class CDsbLock {
protected:
    platform::CriticalSection section_;
};

class CaDSB_BGM : public CaDSB, public CDsbLock {
public:
    static constexpr uint32_t kStreamCaps = 0x58380;

    bool CreateStream(snd::SoundDevice* device, uint32_t bits, uint32_t channels, uint32_t blockAlign, uint32_t rate,
                      uint32_t seconds, uint32_t prefillSeconds);
    // Reader thread: appends samples to the ring, waiting (without the lock)
    // while the span to write is still being played.
    bool WriteStream(const uint8_t* bytes, uint32_t length, CAudioPlay* player);
    void Play(uint32_t flags) override;
    // Reader thread: starts the prefilled ring unless the music was paused.
    // The check and the start are one step under the lock, so a pause on the
    // main thread either sees the ring playing and stops it, or is seen.
    void PlayUnlessPaused();
    void Resume() override;
    void Pause();
    void Stop() override { Pause(); }
    void StopAndRewind() override;
    float GetMasterVolume() const override;
    // The state the reader thread also touches is read and set under the lock.
    bool IsValid() override;
    bool IsPlaying();
    void SetVolume(float volume) override;
    void ReleaseStream();
    bool IsPrefilled();

    uint32_t GetWritePosition();
    uint32_t GetPrefillSize() const { return prefillSize_; }

private:
    // The span [write position, + length) is clear of what the device plays.
    bool SpanIsClear(uint32_t length);
    void StopAndRewindLocked();

    uint32_t written_ = 0;
    uint32_t prefillSize_ = 0;
    bool prefilled_ = false;
    uint32_t blockAlign_ = 0;
};

// The music player. The reader reports from its own thread while the main
// thread starts, pauses and stops the music; every change of the player's
// state (BgmPlayer*) is made under one lock, and a report changes it only
// from the states it answers (a start reported after a pause leaves the
// music paused). Reports come tagged with the file they belong to: those of
// a file closed since are dropped.
class CAudioPlay : public platform::media::AudioReaderCallback {
public:
    CAudioPlay();
    ~CAudioPlay() override;

    int32_t Init();
    int32_t Open(const std::string& path);
    int32_t Start(uint64_t startTime);
    int32_t Pause();
    int32_t Resume();
    int32_t Stop();
    int32_t Close();
    void Shutdown();

    void SetOutput(CaDSB_BGM* buffer) { output_.store(buffer); }
    CaDSB_BGM* GetOutput() const { return output_.load(); }
    const platform::media::AudioOutputFormat& GetFormat() const { return format_; }
    uint64_t GetDuration() const { return duration_; }
    // True while a stop is being carried out: a waiting write gives up.
    bool IsStopping() const { return stopping_.load(); }

    // The ring's writer holds the reader while the ring is full; it lets it
    // go on only when the music was not paused meanwhile.
    void BackOffPause();
    void BackOffResume();
    // The number of the file open now; each open gets a new one.
    uint32_t GetFileTag() const { return file_.load(); }

    void OnStatus(platform::media::ReaderStatus status, int32_t result) override;
    void OnSample(uint32_t output, uint64_t time, uint64_t duration, const uint8_t* bytes, uint32_t length) override;

private:
    class FileEvents;

    int32_t WaitForEvent();

    std::unique_ptr<platform::media::AudioReader> reader_;
    // The reports of the file open now, and of the one before (the reader
    // may still hold it for a report under way while the next file opens).
    std::unique_ptr<FileEvents> events_;
    std::unique_ptr<FileEvents> lastEvents_;
    std::atomic<uint32_t> file_{0};
    std::atomic<CaDSB_BGM*> output_{nullptr};
    platform::Event event_{platform::EventReset::Auto};
    std::atomic<int32_t> asyncResult_{0};
    std::atomic<bool> stopping_{false};
    int32_t audioOutput_ = -1;
    platform::media::AudioOutputFormat format_;
    bool seekable_ = false;
    bool broadcast_ = false;
    uint64_t duration_ = 0;
    std::string fileName_;
};

// Player states.
inline constexpr int32_t kBgmNoFile = 0;
inline constexpr int32_t kBgmStopped = 1;
inline constexpr int32_t kBgmPaused = 2;
inline constexpr int32_t kBgmPlaying = 3;
inline constexpr int32_t kBgmStarting = 4;

bool CreateBgmPlayer();
void DestroyBgmPlayer();
int32_t BgmPlayerSetFile(const char* path);
int32_t BgmPlayerStart();
void BgmPlayerPause();
void BgmPlayerStop();
int32_t BgmPlayerGetState();
void BgmPlayerSetState(int32_t value);
CAudioPlay* GetBgmPlayer();
