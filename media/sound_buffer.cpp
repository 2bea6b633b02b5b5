/*
 * Wraps sound buffers that are filled from wave files or duplicated from loaded ones, in a plain
 * and a positional form, and keeps the state of the listener. Loading creates the buffer, copies
 * the samples and ends in Adopt, which marks the object as loaded. Playback and settings go
 * through IsValid, which refreshes status_, tries to restore a lost buffer and makes the call do
 * nothing when there is no usable one.
 */
#include "media/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/sound_manager.h"
#include "platform/sound/sound_math.h"
#include "platform/sound/wave_file.h"

int32_t VolumeToAttenuation(float volume) {
    if (volume <= 0.002f) return snd::DSBVOLUME_MIN;
    // Halving the volume lowers the result by about 1000: 0.5 gives 3322 * -0.301 = -1000, and 1.0
    // gives 0. The cut-off above keeps zero and negative values away from the logarithm.
    return static_cast<int32_t>(3322.0 * std::log10(static_cast<double>(volume)));
}

CaDSB::~CaDSB() = default;

// Takes ownership of the buffer and sets loaded_ even when it is null, so a loaded object need not
// have a buffer.
void CaDSB::Adopt(std::unique_ptr<snd::SoundBuffer> buffer, const std::string& path, uint32_t kind, uint32_t rate) {
    buffer_ = std::move(buffer);
    path_ = path;
    kind_ = kind;
    sampleRate_ = rate;
    status_ = 0;
    loaded_ = true;
}

bool CaDSB::CreateFromWaveFile(snd::SoundDevice* device, uint32_t caps, const std::string& path) {
    if (!device) return false;
    std::optional<snd::WaveData> wave = snd::ReadWaveFile(path);
    if (!wave) return false;
    snd::BufferDesc desc;
    desc.flags = caps;
    desc.bufferBytes = static_cast<uint32_t>(wave->samples.size());
    desc.format = wave->format;
    std::unique_ptr<snd::SoundBuffer> buffer;
    if (!snd::Succeeded(device->CreateSoundBuffer(desc, &buffer)) || !buffer) return false;
    buffer_ = std::move(buffer);
    sampleRate_ = wave->format.samplesPerSec;
    writePos_ = 0;
    // Write refuses a length of zero, so a wave file without samples fails here and the new buffer
    // is dropped.
    if (Write(wave->samples.data(), static_cast<uint32_t>(wave->samples.size()))) return true;
    buffer_.reset();
    return false;
}

// Treats the buffer as a ring. With a size of 100, a position of 80 and 30 bytes to write, the
// lock yields parts of 20 and 10 bytes and the next position is 10. A write that ends exactly at
// the end leaves the position at the size, which the modulo turns into 0 next time.
bool CaDSB::Write(const uint8_t* bytes, uint32_t length) {
    if (!buffer_ || !bytes || length == 0 || length > buffer_->Size()) return false;
    snd::LockedRegion region;
    if (!snd::Succeeded(buffer_->Lock(writePos_ % buffer_->Size(), length, &region))) return false;
    std::memcpy(region.part1, bytes, region.bytes1);
    if (region.bytes2) std::memcpy(region.part2, bytes + region.bytes1, region.bytes2);
    writePos_ = region.bytes2 ? region.bytes2 : writePos_ + length;
    buffer_->Unlock(region);
    return true;
}

void CaDSB::Release() {
    if (!loaded_) return;
    StopAndRewind();
    buffer_.reset();
    loaded_ = false;
}

bool CaDSB::Load(snd::SoundDevice* device, const std::string& path) {
    if (loaded_ || !device || path.empty()) return false;
    if (!CreateFromWaveFile(device, kPlainCaps, path)) return false;
    // Adopt takes the buffer by value, so moving buffer_ out and back in is well defined. Until
    // this call the object does not count as loaded.
    Adopt(std::move(buffer_), path, kFromFile | kPlain, sampleRate_);
    return true;
}

bool CaDSB::Duplicate(snd::SoundDevice* device, CaDSB& source) {
    if (loaded_ || !device || !source.loaded_) return false;
    std::unique_ptr<snd::SoundBuffer> copy;
    // A failed duplicate leaves a loaded object without a buffer, which
    // reports itself invalid.
    if (source.buffer_) device->DuplicateSoundBuffer(*source.buffer_, &copy);
    Adopt(std::move(copy), source.path_, source.kind_ + kDuplicate, source.sampleRate_);
    return true;
}

void CaDSB::Play(uint32_t flags) {
    if (!IsValid()) return;
    // Only the loop bit is kept, for Resume to start the buffer in the same way.
    playFlags_ = flags & 1;
    buffer_->Play(playFlags_ ? snd::DSBPLAY_LOOPING : 0);
}

void CaDSB::Resume() {
    if (!IsValid()) return;
    buffer_->Play(playFlags_ & 1 ? snd::DSBPLAY_LOOPING : 0);
}

void CaDSB::Stop() {
    if (IsValid()) buffer_->Stop();
}

void CaDSB::StopAndRewind() {
    if (!IsValid()) return;
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
}

void CaDSB::SetVolume(float volume) {
    // The volume is remembered even without a usable buffer. The product with the master volume is
    // what counts: 0.5 * 0.5 = 0.25 gives -2000.
    volume_ = volume;
    if (!IsValid()) return;
    const float v = GetMasterVolume() * volume;
    int32_t attenuation = snd::DSBVOLUME_MIN;
    if (v > 0.002f) attenuation = std::clamp(VolumeToAttenuation(v), snd::DSBVOLUME_MIN, snd::DSBVOLUME_MAX);
    buffer_->SetVolume(attenuation);
}

void CaDSB::SetFrequencyRatio(float ratio) {
    if (!IsValid()) return;
    // The ratio applies to the rate of the file, not to the current one, so repeated calls do not
    // add up: 22050 with a ratio of 2 gives 44100 each time.
    const double hz = std::clamp(static_cast<double>(sampleRate_) * ratio, 100.0, 200000.0);
    buffer_->SetFrequency(static_cast<uint32_t>(hz));
}

void CaDSB::SetPan(float pan) {
    if (!IsValid()) return;
    // Maps -1..1 to -10000..10000, so 0.25 becomes 2500; values beyond that range are clamped.
    const double p = std::clamp(static_cast<double>(pan) * 10000.0, -10000.0, 10000.0);
    buffer_->SetPan(static_cast<int32_t>(p));
}

float CaDSB::GetMasterVolume() const { return CMgr_3DSound::GetInstance().GetSeVolume(); }

bool CaDSB::IsValid() {
    if (!loaded_ || !buffer_) return false;
    if (!snd::Succeeded(buffer_->GetStatus(&status_))) return false;
    if (status_ & snd::DSBSTATUS_BUFFERLOST) return Restore();
    return true;
}

bool CaDSB::Restore() { return buffer_ && snd::Succeeded(buffer_->Restore()); }

// IsValid must be called first, since it is what refreshes status_.
bool CaDSB::IsPlaying() { return IsValid() && (status_ & snd::DSBSTATUS_PLAYING); }

uint32_t CaDSB::GetStatus() { return IsValid() ? status_ : 0; }

uint32_t CaDSB::GetSampleRate() { return IsValid() ? sampleRate_ : 0; }

bool CaDSB_3D::ApplyDefaults() {
    // Fails on a buffer created without 3D control; the loaders then drop the buffer and report
    // failure.
    if (!buffer_ || !(buffer_->Flags() & snd::DSBCAPS_CTRL3D)) return false;
    buffer_->SetMinDistance(1.0f);
    buffer_->SetMaxDistance(1000000000.0f);
    buffer_->SetPosition({});
    buffer_->SetVelocity({});
    return true;
}

bool CaDSB_3D::Load(snd::SoundDevice* device, const std::string& path) {
    if (loaded_ || !device || path.empty()) return false;
    if (!CreateFromWaveFile(device, kPositionalCaps, path)) return false;
    if (!ApplyDefaults()) {
        buffer_.reset();
        return false;
    }
    Adopt(std::move(buffer_), path, kFromFile | kPositional, sampleRate_);
    return true;
}

bool CaDSB_3D::Duplicate3D(snd::SoundDevice* device, CaDSB_3D& source) {
    if (IsValid() || !device || !source.IsValid() || !(source.kind_ & kPositional)) return false;
    std::unique_ptr<snd::SoundBuffer> copy;
    // Unlike the plain Duplicate, a failed copy is reported as false here and is not adopted.
    if (!snd::Succeeded(device->DuplicateSoundBuffer(*source.buffer_, &copy))) return false;
    buffer_ = std::move(copy);
    if (!ApplyDefaults()) {
        buffer_.reset();
        return false;
    }
    Adopt(std::move(buffer_), source.path_, source.kind_ + 6, source.sampleRate_);
    return true;
}

void CaDSB_3D::Play(uint32_t flags) {
    if (!IsValid()) return;
    // Bit 4 wins over bit 2, and with neither the 3D mode stays as it was.
    if (flags & 4) {
        buffer_->Set3DMode(snd::DS3DMODE_NORMAL);
    } else if (flags & 2) {
        buffer_->Set3DMode(snd::DS3DMODE_DISABLE);
    }
    buffer_->Play(flags & 1 ? snd::DSBPLAY_LOOPING : 0);
    // All flags are kept, because Resume goes through Play and so sets the 3D mode again as well
    // as the looping.
    playFlags_ = flags;
}

void CaDSB_3D::Resume() { Play(playFlags_); }

void CaDSB_3D::SetMinDistance(float distance) {
    if (IsValid()) buffer_->SetMinDistance(distance);
}

void CaDSB_3D::SetMaxDistance(float distance) {
    if (IsValid()) buffer_->SetMaxDistance(distance);
}

void CaDSB_3D::SetPosition(float x, float y, float z) {
    if (IsValid()) buffer_->SetPosition({x, y, z});
}

void CaDSB_3D::Release() { CaDSB::Release(); }

bool SoundListener::Attach(snd::SoundListener3D* listener) {
    listener_ = listener;
    if (!listener_) return false;
    // The setters store their values even without a listener, so whatever was set earlier is sent
    // now.
    Apply(true);
    return true;
}

// With all set, the whole stored state is sent at once. Otherwise only deferred changes are
// committed, and nothing happens when none are pending.
void SoundListener::Apply(bool all) {
    if (!listener_) return;
    if (all) {
        listener_->SetDistanceFactor(distanceFactor, snd::DS3D_IMMEDIATE);
        listener_->SetDopplerFactor(dopplerFactor, snd::DS3D_IMMEDIATE);
        listener_->SetRolloffFactor(rolloffFactor, snd::DS3D_IMMEDIATE);
        listener_->SetPosition(position, snd::DS3D_IMMEDIATE);
        listener_->SetVelocity(velocity, snd::DS3D_IMMEDIATE);
        listener_->SetOrientation(front, top, snd::DS3D_IMMEDIATE);
        return;
    }
    if (pending) {
        listener_->CommitDeferredSettings();
        pending = false;
    }
}

void SoundListener::SetPosition(const snd::Vector3& p, bool immediate) {
    position = p;
    if (!listener_) return;
    listener_->SetPosition(p, immediate ? snd::DS3D_IMMEDIATE : snd::DS3D_DEFERRED);
    if (!immediate) pending = true;
}

void SoundListener::SetOrientation(const snd::Vector3* f, const snd::Vector3* t, bool immediate) {
    // A null vector keeps the stored one; both are always sent together.
    if (f) front = *f;
    if (t) top = *t;
    if (!listener_) return;
    listener_->SetOrientation(front, top, immediate ? snd::DS3D_IMMEDIATE : snd::DS3D_DEFERRED);
    if (!immediate) pending = true;
}

float SoundListener::DistanceTo(const snd::Vector3& point) const {
    if (!listener_) return 0.0f;
    // Measured from the stored position, which may still be waiting for its commit.
    return snd::Length(snd::Subtract(point, position));
}
