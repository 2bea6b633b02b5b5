#pragma once
// What the backends share: checking a buffer description, the buffer's bytes
// in memory and locking spans of them, the ranges of the volume, pan and
// frequency settings, and the listener's immediate and deferred values.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/sound_device.h"

namespace platform::sound {

using BufferBytes = std::shared_ptr<std::vector<uint8_t>>;

// Silence of a buffer for the description; DSERR_INVALIDPARAM (and nothing
// made) for a primary buffer, a missing or unplayable format, a size out of
// range, or 3D on more than one channel. The size keeps whole frames.
SoundResult MakeBufferBytes(const BufferDesc& desc, BufferBytes* out);
// The span [offset, offset + bytes) of the memory, wrapping at its end.
SoundResult LockSpan(std::vector<uint8_t>& memory, uint32_t offset, uint32_t bytes, bool whole, LockedRegion* region);
// DS_OK when the buffer has the control and the value is in range.
SoundResult CheckVolume(uint32_t flags, int32_t hundredthsDb);
SoundResult CheckPan(uint32_t flags, int32_t pan);
SoundResult CheckFrequency(uint32_t flags, uint32_t hz);

// The settings a buffer carries, with their defaults.
struct BufferSettings {
    int32_t volume = DSBVOLUME_MAX;
    int32_t pan = 0;
    uint32_t frequency = 0;  // Hz
    uint32_t mode = DS3DMODE_NORMAL;
    float minDistance = 1.0f;
    float maxDistance = 1000000000.0f;
    Vector3 position;
    Vector3 velocity;
};

// The listener's values.
struct ListenerValues {
    Vector3 position;
    Vector3 velocity;
    Vector3 front{0.0f, 0.0f, 1.0f};
    Vector3 top{0.0f, 1.0f, 0.0f};
    float distanceFactor = 1.0f;
    float dopplerFactor = 1.0f;
    float rolloffFactor = 1.0f;
};

// A listener keeping the values in effect and those set deferred; a backend
// supplies its lock and makes the values in effect heard.
class DeferredListener : public SoundListener3D {
public:
    SoundResult SetPosition(const Vector3& position, uint32_t apply) override;
    SoundResult SetVelocity(const Vector3& velocity, uint32_t apply) override;
    SoundResult SetOrientation(const Vector3& front, const Vector3& top, uint32_t apply) override;
    SoundResult SetDistanceFactor(float factor, uint32_t apply) override;
    SoundResult SetDopplerFactor(float factor, uint32_t apply) override;
    SoundResult SetRolloffFactor(float factor, uint32_t apply) override;
    SoundResult CommitDeferredSettings() override;

protected:
    // The backend's lock, taken around every change.
    virtual std::unique_lock<std::recursive_mutex> Guard() = 0;
    // Called under the lock after the values in effect changed.
    virtual void Applied(const ListenerValues& current) = 0;

private:
    template <typename F>
    SoundResult Set(uint32_t apply, F set);

    ListenerValues current_;
    ListenerValues pending_;
};

}  // namespace platform::sound
