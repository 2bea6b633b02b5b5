/*
 * Plays sounds through integer handles: a create call takes a sound id, and the later play,
 * volume, pan, frequency, position and release calls take a handle. One map links handles to raw
 * SoundInstance pointers and is the state these operations share, together with a handle counter
 * and a master volume. Work for the requests is split between the public Update and private
 * helpers that handle one instance at a time.
 */
#pragma once
// The sound-effect controller: plays short sounds by sound id and hands out
// handles for them. It only records requests; the sound manager's per-frame
// update applies them, attenuates positional sounds by their distance to the
// listener, runs fades and releases finished one-shot sounds.
#include <cstdint>
#include <map>

#include "media/sound_buffer.h"

class CMgr_3DSound;

class CCtrl_SndSE {
public:
    // Instance flags.
    static constexpr uint32_t kFadeOutFar = 0x1;
    // The instance flags are separate single bits, so several can be combined in one 32-bit word.
    static constexpr uint32_t kDistanceMode2 = 0x2;
    static constexpr uint32_t kDistanceMode4 = 0x4;
    static constexpr uint32_t kFresh = 0x8;
    static constexpr uint32_t kDry = 0x10;
    static constexpr uint32_t kPlay3D = 0x80000;
    static constexpr uint32_t kVolumeRequest = 0x100000;
    static constexpr uint32_t kFrequencyRequest = 0x200000;
    static constexpr uint32_t kPositionRequest = 0x400000;
    static constexpr uint32_t kPlayRequest = 0x800000;
    static constexpr uint32_t kFading = 0x4000000;
    static constexpr uint32_t kPanRequest = 0x8000000;
    // Play flags.
    static constexpr uint32_t kLoop = 1;
    // Play flags are a separate set whose values overlap the instance flags: 2 is kNo3D here but
    // kDistanceMode2 above, so the two sets must not be mixed.
    static constexpr uint32_t kNo3D = 2;
    static constexpr uint32_t kWith3D = 4;
    static constexpr uint32_t kOneShot = 8;

    explicit CCtrl_SndSE(CMgr_3DSound* manager) : manager_(manager) {}
    virtual ~CCtrl_SndSE();
    // Copying is deleted because a copy would hold the same instance pointers under the same
    // handles.
    CCtrl_SndSE(const CCtrl_SndSE&) = delete;
    CCtrl_SndSE& operator=(const CCtrl_SndSE&) = delete;

    int32_t Create(int32_t soundId, uint32_t creationFlags, float volume);
    int32_t Create3D(int32_t soundId, uint32_t creationFlags, float x, float y, float z, float nearDistance,
                     float farDistance, float fadeOutDistance, float volume);
    bool Play(int32_t handle, uint32_t playFlags);
    bool PlayPositional(int32_t handle, uint32_t playFlags);
    bool CreateAndPlay(int32_t soundId, uint32_t creationFlags, float volume, float pan);
    bool Create3DAndPlay(int32_t soundId, uint32_t creationFlags, float x, float y, float z, float nearDistance,
                         float farDistance, float fadeOutDistance, float volume);
    void SetVolume(int32_t handle, float volume);
    void FadeTo(int32_t handle, float target, int32_t updates);
    void SetPan(int32_t handle, float pan);
    void SetFrequency(int32_t handle, float ratio);
    void SetPosition(int32_t handle, float x, float y, float z);
    void SetAttenuation(int32_t handle, int32_t mode, float nearDistance, float farDistance, float fadeOutDistance);
    void Release(int32_t handle);
    void ReleaseAll();
    void Detach();
    bool Exists(int32_t handle) const;
    bool IsFinished(int32_t handle) const;
    int32_t FindBySoundId(int32_t soundId) const;
    void ReapplyVolume();
    virtual void Update();

    bool IsReleased() const { return released_ != 0; }
    float GetMasterVolume() const { return masterVolume_; }
    // The instance of a handle (null when unknown), for the owner's queries.
    const SoundInstance* Find(int32_t handle) const;

private:
    // Returns a mutable instance from a const method: the map stores pointers, so the controller's
    // constness does not reach the instances.
    SoundInstance* Lookup(int32_t handle) const;
    void UpdateSound(uint32_t handle, SoundInstance& sound);
    // Static, so a fade step works from the instance alone and cannot read the master volume.
    static void FadeStep(SoundInstance& sound);
    float PositionalFactor(uint32_t handle, SoundInstance& sound, float distance);

    CMgr_3DSound* manager_;
    std::map<uint32_t, SoundInstance*> handles_;
    // Counting starts at 1, so the first value is not 0.
    uint32_t nextHandle_ = 1;
    int32_t released_ = 0;
    float masterVolume_ = 1.0f;
};
