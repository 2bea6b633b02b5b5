#pragma once
// Voice clips: Ogg Vorbis held whole in memory (OggVorbisMemory), decoded to
// 16-bit PCM (OggDecoder) and streamed by PCMPlayer into a one-second ring
// that a refill thread tops up half by half.
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/os/thread.h"
#include "platform/sound/sound_device.h"

class OggVorbisResource {
public:
    OggVorbisResource() = default;
    virtual ~OggVorbisResource();
    OggVorbisResource(const OggVorbisResource&) = delete;
    OggVorbisResource& operator=(const OggVorbisResource&) = delete;

    virtual void Close();
    virtual OggVorbis_File* GetVorbisFile() { return open_ ? &file_ : nullptr; }
    virtual std::shared_ptr<OggVorbisResource> Clone() { return {}; }
    virtual int32_t GetDurationSeconds() { return 0; }
    bool IsOpen() const { return open_; }

protected:
    OggVorbis_File file_{};
    bool open_ = false;
};

class OggVorbisMemory : public OggVorbisResource {
public:
    ~OggVorbisMemory() override;
    bool LoadFile(const std::string& path, int32_t scrambled);
    bool LoadFileRegion(const std::string& path, uint64_t offset, uint32_t size, int32_t scrambled);
    // A clip already in memory (an archive record).
    bool LoadBytes(std::vector<uint8_t> bytes, int32_t scrambled, const std::string& name);
    void Close() override;
    std::shared_ptr<OggVorbisResource> Clone() override;
    int32_t GetDurationSeconds() override { return duration_; }
    const std::string& GetName() const { return name_; }

private:
    bool OpenStream();
    static size_t ReadCallback(void* out, size_t size, size_t count, void* self);
    static int SeekCallback(void* self, ogg_int64_t offset, int whence);
    static int CloseCallback(void* self);
    static long TellCallback(void* self);

    std::string name_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    int64_t position_ = 0;
    int32_t duration_ = 0;
};

class PCMDecoder {
public:
    virtual ~PCMDecoder() = default;
    // Fills buffer with up to length bytes; end tells that the clip ended.
    virtual bool Read(uint8_t* buffer, uint32_t length, uint32_t* bytes, bool* end) = 0;
    virtual void Rewind() = 0;
    virtual std::shared_ptr<PCMDecoder> Clone() = 0;
    virtual void Reset();
    virtual int32_t GetDurationSeconds() { return 0; }

    bool GetFormat(platform::sound::WaveFormat* format) const;
    void SetLoop(bool loop) { loop_ = loop; }
    bool IsReady() const { return ready_; }

protected:
    std::atomic<bool> loop_{false};
    bool ready_ = false;
    int32_t channels_ = 0;
    int32_t rate_ = 0;
    int32_t bits_ = 0;
};

class OggDecoder : public PCMDecoder {
public:
    bool Read(uint8_t* buffer, uint32_t length, uint32_t* bytes, bool* end) override;
    void Rewind() override;
    std::shared_ptr<PCMDecoder> Clone() override;
    void Reset() override;
    int32_t GetDurationSeconds() override { return source_ ? source_->GetDurationSeconds() : 0; }
    bool Open(const std::shared_ptr<OggVorbisResource>& source);

private:
    std::shared_ptr<OggVorbisResource> source_;
};

class PCMPlayer {
public:
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kPlaying = 1;
    static constexpr int32_t kPaused = 2;
    static constexpr int32_t kPrimed = 3;
    static constexpr int32_t kFinished = 4;
    static constexpr uint32_t kCaps = 0x81E0;

    PCMPlayer() = default;
    ~PCMPlayer();
    PCMPlayer(const PCMPlayer&) = delete;
    PCMPlayer& operator=(const PCMPlayer&) = delete;

    void SetDevice(platform::sound::SoundDevice* device) { device_ = device; }
    bool Prepare(const std::shared_ptr<PCMDecoder>& decoder);
    bool Play(bool loop);
    void TogglePause();
    void Stop();
    void SetVolume(int32_t attenuation);
    int32_t GetState() const { return state_.load(); }
    void Reset();
    void SetHandle(int32_t handle) { handle_ = handle; }
    int32_t GetHandle() const { return handle_; }
    platform::sound::SoundBuffer* GetBuffer() const { return buffer_.get(); }

private:
    // Fills the span of the buffer from the decoder; end reports the clip's end.
    uint32_t FillSpan(uint32_t offset, uint32_t length, bool* end);
    bool Prime();
    void StopThread();
    void RefillLoop();

    std::shared_ptr<PCMDecoder> decoder_;
    platform::sound::WaveFormat format_;
    platform::sound::SoundDevice* device_ = nullptr;
    std::unique_ptr<platform::sound::SoundBuffer> buffer_;
    // Serialises the decoder and buffer between the refill thread and the
    // main thread's stop and reset.
    std::mutex fill_;
    std::atomic<bool> prepared_{false};
    std::atomic<bool> stopThread_{false};
    std::atomic<int32_t> state_{kIdle};
    // Counts the primings (under fill_): a refill pass that finds a new one
    // starts over from the first half, even when a play followed the stop
    // before the pass saw the primed state.
    uint32_t primings_ = 0;
    bool loop_ = false;
    int32_t handle_ = 0;
    platform::Thread thread_;
};
