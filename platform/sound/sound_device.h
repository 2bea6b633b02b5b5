#pragma once
// The sound device model the client's sound code is written against: a
// device with a primary buffer and a 3D listener, and secondary buffers that
// play, loop, stop, report their cursors and status, can be lost and
// restored, and carry a volume, pan, frequency and (for 3D buffers) a
// position between a minimum and a maximum distance.
//
// Two backends implement it: a headless mixer on a virtual clock
// (headless_sound.h) and OpenAL Soft (openal_sound.h). Every call may come
// from any thread; each backend serialises its own state.
#include <cstdint>
#include <memory>

#include "platform/sound/sound_types.h"

namespace platform::sound {

// The one or two parts of a locked span of a buffer (the second one when the
// span wraps past the buffer's end).
struct LockedRegion {
    uint8_t* part1 = nullptr;
    uint32_t bytes1 = 0;
    uint8_t* part2 = nullptr;
    uint32_t bytes2 = 0;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;

    virtual uint32_t Flags() const = 0;
    virtual uint32_t Size() const = 0;
    virtual WaveFormat Format() const = 0;

    // Plays from the current position; DSBPLAY_LOOPING wraps at the end.
    virtual SoundResult Play(uint32_t flags) = 0;
    // Stops, keeping the position.
    virtual SoundResult Stop() = 0;
    virtual SoundResult GetStatus(uint32_t* status) = 0;
    // Byte offsets of the play cursor and of the first byte that is safe to
    // write (ahead of what the device has taken already).
    virtual SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    virtual SoundResult SetCurrentPosition(uint32_t play) = 0;
    // The span [offset, offset + bytes) of the buffer's memory, wrapping at
    // its end; bytes 0 with whole set locks the whole buffer.
    virtual SoundResult Lock(uint32_t offset, uint32_t bytes, LockedRegion* region, bool whole = false) = 0;
    virtual SoundResult Unlock(const LockedRegion& region) = 0;
    // Gives a lost buffer its memory back (the bytes are kept).
    virtual SoundResult Restore() = 0;

    virtual SoundResult SetVolume(int32_t hundredthsDb) = 0;
    virtual SoundResult GetVolume(int32_t* hundredthsDb) = 0;
    virtual SoundResult SetPan(int32_t pan) = 0;
    virtual SoundResult SetFrequency(uint32_t hz) = 0;
    virtual SoundResult GetFrequency(uint32_t* hz) = 0;

    // 3D settings, applied at once; buffers made without DSBCAPS_CTRL3D
    // answer DSERR_UNSUPPORTED.
    virtual SoundResult Set3DMode(uint32_t mode) = 0;
    virtual SoundResult SetMinDistance(float distance) = 0;
    virtual SoundResult SetMaxDistance(float distance) = 0;
    virtual SoundResult SetPosition(const Vector3& position) = 0;
    virtual SoundResult SetVelocity(const Vector3& velocity) = 0;
};

// The listener of 3D sound. Deferred settings wait for CommitDeferredSettings.
class SoundListener3D {
public:
    virtual ~SoundListener3D() = default;
    virtual SoundResult SetPosition(const Vector3& position, uint32_t apply) = 0;
    virtual SoundResult SetVelocity(const Vector3& velocity, uint32_t apply) = 0;
    virtual SoundResult SetOrientation(const Vector3& front, const Vector3& top, uint32_t apply) = 0;
    virtual SoundResult SetDistanceFactor(float factor, uint32_t apply) = 0;
    virtual SoundResult SetDopplerFactor(float factor, uint32_t apply) = 0;
    virtual SoundResult SetRolloffFactor(float factor, uint32_t apply) = 0;
    virtual SoundResult CommitDeferredSettings() = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    virtual SoundResult SetCooperativeLevel(uint32_t level) = 0;
    // The output format (the primary buffer's); DSERR_INVALIDPARAM for a
    // format that is not playable PCM.
    virtual SoundResult SetPrimaryFormat(const WaveFormat& format) = 0;
    // The listener, owned by the device; null before SetPrimaryFormat.
    virtual SoundListener3D* GetListener() = 0;

    // A secondary buffer of desc.bufferBytes of silence. Fails for a missing
    // or unplayable format, a size outside DSBSIZE_MIN..DSBSIZE_MAX, or
    // DSBCAPS_PRIMARYBUFFER.
    virtual SoundResult CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) = 0;
    // A buffer sharing the source's memory with cursors and settings of its own.
    virtual SoundResult DuplicateSoundBuffer(SoundBuffer& source, std::unique_ptr<SoundBuffer>* out) = 0;
};

enum class SoundBackend { Headless, OpenAL };

// The backend DirectSoundCreate8 opens; the headless one unless the process
// chose another.
void SelectSoundBackend(SoundBackend backend);
SoundBackend SelectedSoundBackend();

// Opens the default output device of the selected backend.
SoundResult DirectSoundCreate8(std::unique_ptr<SoundDevice>* out);

}  // namespace platform::sound
