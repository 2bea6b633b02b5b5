#pragma once
// Sound buffers of the sound manager: a plain buffer (CaDSB) and a positional
// one (CaDSB_3D), each wrapping one device buffer made from a wave file or
// duplicated from another buffer, and the 3D listener (SoundListener).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/sound_device.h"

namespace snd = platform::sound;

// A volume 0..1 as an attenuation in hundredths of a decibel:
// trunc(3322 x log10 v), and -10000 for v <= 0.002. Not clamped.
int32_t VolumeToAttenuation(float volume);

class CaDSB {
public:
    // Kind bits.
    static constexpr uint32_t kFromFile = 1;
    static constexpr uint32_t kDuplicate = 2;
    static constexpr uint32_t kPositional = 4;
    static constexpr uint32_t kPlain = 8;
    // Capability flags of the buffers made here.
    static constexpr uint32_t kPlainCaps = 0x180E0;
    static constexpr uint32_t kPositionalCaps = 0x180B0;

    CaDSB() = default;
    virtual ~CaDSB();
    CaDSB(const CaDSB&) = delete;
    CaDSB& operator=(const CaDSB&) = delete;

    // Reads a RIFF/WAVE file of PCM sound and makes the buffer from it.
    virtual bool CreateFromWaveFile(snd::SoundDevice* device, uint32_t caps, const std::string& path);
    // Copies bytes into the buffer at the write position, wrapping at its end.
    virtual bool Write(const uint8_t* bytes, uint32_t length);
    virtual void Release();
    virtual bool Load(snd::SoundDevice* device, const std::string& path);
    virtual bool Duplicate(snd::SoundDevice* device, CaDSB& source);
    virtual void Play(uint32_t flags);
    virtual void Resume();
    virtual void Stop();
    virtual void StopAndRewind();
    virtual void SetVolume(float volume);
    virtual void SetFrequencyRatio(float ratio);
    virtual void SetPan(float pan);
    virtual float GetMasterVolume() const;
    virtual bool IsValid();
    virtual bool Restore();

    bool IsPlaying();
    uint32_t GetStatus();
    uint32_t GetSampleRate();
    uint32_t GetKind() const { return kind_; }
    bool IsLoaded() const { return loaded_; }
    float GetVolume() const { return volume_; }
    const std::string& GetPath() const { return path_; }
    snd::SoundBuffer* GetBuffer() const { return buffer_.get(); }

protected:
    // Marks a freshly made device buffer as loaded with the given kind.
    void Adopt(std::unique_ptr<snd::SoundBuffer> buffer, const std::string& path, uint32_t kind, uint32_t rate);

    bool loaded_ = false;
    uint32_t kind_ = 0;
    std::string path_;
    std::unique_ptr<snd::SoundBuffer> buffer_;
    uint32_t status_ = 0;
    uint32_t writePos_ = 0;
    uint32_t sampleRate_ = 0;
    uint32_t playFlags_ = 0;
    float volume_ = 1.0f;
};

class CaDSB_3D : public CaDSB {
public:
    void Release() override;
    bool Load(snd::SoundDevice* device, const std::string& path) override;
    // Positional buffers are duplicated with Duplicate3D only.
    bool Duplicate(snd::SoundDevice*, CaDSB&) override { return false; }
    void Play(uint32_t flags) override;
    void Resume() override;
    void SetPan(float) override {}
    virtual bool Duplicate3D(snd::SoundDevice* device, CaDSB_3D& source);
    virtual void SetMinDistance(float distance);
    virtual void SetMaxDistance(float distance);
    virtual void SetPosition(float x, float y, float z);

private:
    bool ApplyDefaults();
};

// The 3D listener: its values and the device listener they go to.
class SoundListener {
public:
    bool Attach(snd::SoundListener3D* listener);
    void Detach() { listener_ = nullptr; }
    bool IsAttached() const { return listener_ != nullptr; }
    // With all: every value at once; otherwise commits deferred settings.
    void Apply(bool all);
    void SetPosition(const snd::Vector3& position, bool immediate);
    void SetOrientation(const snd::Vector3* front, const snd::Vector3* top, bool immediate);
    float DistanceTo(const snd::Vector3& point) const;

    snd::Vector3 position, velocity;
    snd::Vector3 front{0.0f, 0.0f, 1.0f};
    snd::Vector3 top{0.0f, 1.0f, 0.0f};
    float distanceFactor = 1.0f;
    float dopplerFactor = 1.0f;
    float rolloffFactor = 1.0f;
    bool pending = false;

private:
    snd::SoundListener3D* listener_ = nullptr;
};

// One loaded sound: the value of the manager's buffer registry. The sound-
// effect controller keeps its requests and fades here.
struct SoundInstance {
    uint32_t handle = 0;
    int32_t soundId = 0;
    std::unique_ptr<CaDSB> plain;
    std::unique_ptr<CaDSB_3D> positional;
    int32_t plainFlag = 0;
    uint32_t sampleRate = 0;
    uint32_t flags = 0;
    float volume = 0.0f;
    float lastVolume = -1.0f;
    uint32_t playFlags = 0;
    float baseVolume = 0.0f;
    float frequencyRatio = 0.0f;
    float pan = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float fadeTarget = 0.0f;
    float fadeStep = 0.0f;
    float fadeOutDistance = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float distanceFactor = 0.0f;

    // The buffer the plain flag selects (null when it failed to load).
    CaDSB* Buffer() const { return plainFlag ? static_cast<CaDSB*>(plain.get()) : positional.get(); }
};
