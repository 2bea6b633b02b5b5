/*
 * Plays buffers in software against the clock, without a sound device. The device, its listener
 * and its buffers share one mixer, whose lock guards the cursors, the settings and the recorded
 * mix. Nothing runs in the background: calls that read or change playback take the lock and first
 * let the mixer catch up, which advances the registered buffers by the output frames that have
 * passed. A change therefore affects only the sound after it, and what came before is mixed with
 * the old values. While recording, the same catch-up also sums the voices into stereo samples.
 */
#include "platform/sound/headless_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/os/clock.h"
#include "platform/sound/backend_common.h"

namespace platform::sound {

namespace {

// Write cursor lead of a playing buffer, as a device keeps ahead of the play
// cursor the part it has already taken.
constexpr uint32_t kWriteLeadMs = 10;

class HeadlessBuffer;

}  // namespace

// A member's type is local to this file; GCC flags that when the file is
// compiled as part of a combined (unity) source.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif
// Owned jointly by the device, the listener and the buffers, so a buffer may outlive the device
// that made it.
struct HeadlessMixer {
    std::recursive_mutex mutex;
    // Not owned. A buffer adds itself when constructed and removes itself when destroyed, both
    // under the lock, so Sync does not meet a dead pointer.
    std::vector<HeadlessBuffer*> buffers;
    WaveFormat primary = MakePcmFormat(2, 22050, 8);
    ListenerValues current;
    ListenerValues pending;
    // Clock reading up to which playback has been worked out.
    int64_t lastCounter = 0;
    bool recording = false;
    std::vector<int16_t> mix;

    void Sync();
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Scales a sample to -1..1. Eight-bit samples are unsigned around 128, so 0 gives -1, 128 gives 0
// and 255 gives about 0.992. Sixteen-bit ones are copied out because the bytes are not typed or
// aligned as int16_t.
float SampleAt(const uint8_t* frame, const WaveFormat& f, int channel) {
    if (f.bitsPerSample == 8) return (static_cast<float>(frame[channel]) - 128.0f) / 128.0f;
    int16_t v;
    std::memcpy(&v, frame + channel * 2, 2);
    return static_cast<float>(v) / 32768.0f;
}

class HeadlessBuffer final : public SoundBuffer {
public:
    HeadlessBuffer(std::shared_ptr<HeadlessMixer> mixer, uint32_t flags, const WaveFormat& format,
                   std::shared_ptr<std::vector<uint8_t>> memory)
        : mixer_(std::move(mixer)), flags_(flags), format_(format), memory_(std::move(memory)) {
        settings_.frequency = format.samplesPerSec;
        std::lock_guard lock(mixer_->mutex);
        mixer_->buffers.push_back(this);
    }
    ~HeadlessBuffer() override {
        std::lock_guard lock(mixer_->mutex);
        std::erase(mixer_->buffers, this);
    }

    HeadlessMixer* Mixer() const { return mixer_.get(); }
    const std::shared_ptr<std::vector<uint8_t>>& Memory() const { return memory_; }

    uint32_t Flags() const override { return flags_; }
    uint32_t Size() const override { return static_cast<uint32_t>(memory_->size()); }
    WaveFormat Format() const override { return format_; }

    // Synced runs while the buffer is still stopped, so time before this call does not move its
    // cursor. Play resumes from the current position, and on a buffer already playing it changes
    // just the looping flag.
    SoundResult Play(uint32_t flags) override {
        auto lock = Synced();
        if (lost_) return DSERR_BUFFERLOST;
        playing_ = true;
        looping_ = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }
    SoundResult Stop() override {
        auto lock = Synced();
        playing_ = false;
        return DS_OK;
    }
    SoundResult GetStatus(uint32_t* status) override {
        auto lock = Synced();
        if (!status) return DSERR_INVALIDPARAM;
        *status = (playing_ ? DSBSTATUS_PLAYING : 0) | (playing_ && looping_ ? DSBSTATUS_LOOPING : 0) |
                  (lost_ ? DSBSTATUS_BUFFERLOST : 0);
        return DS_OK;
    }
    SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) override {
        auto lock = Synced();
        const uint32_t p = PlayBytes();
        uint32_t lead = 0;
        if (playing_) {
            // The lead is cut to whole frames: 44100 bytes per second gives 441 bytes, which
            // become 440 at 2 bytes a frame. A stopped buffer has no lead, so both cursors are
            // equal.
            lead = format_.avgBytesPerSec * kWriteLeadMs / 1000;
            lead -= lead % format_.blockAlign;
        }
        if (play) *play = p;
        if (write) *write = (p + lead) % Size();
        return DS_OK;
    }
    SoundResult SetCurrentPosition(uint32_t play) override {
        auto lock = Synced();
        if (play >= Size()) return DSERR_INVALIDPARAM;
        // The integer division drops a partial frame, so byte 7 at 4 bytes a frame selects frame
        // 1.
        position_ = static_cast<double>(play / format_.blockAlign);
        return DS_OK;
    }
    // The region points straight into the buffer's memory. Catching up first mixes the sound
    // already due from the old bytes before the caller overwrites them, and Unlock then has
    // nothing to copy back.
    SoundResult Lock(uint32_t offset, uint32_t bytes, LockedRegion* region, bool whole) override {
        auto lock = Synced();
        if (lost_) return DSERR_BUFFERLOST;
        return LockSpan(*memory_, offset, bytes, whole, region);
    }
    SoundResult Unlock(const LockedRegion&) override { return DS_OK; }
    // Clears the lost mark only. The bytes were kept, but playback stays stopped until Play is
    // called again.
    SoundResult Restore() override {
        auto lock = Synced();
        lost_ = false;
        return DS_OK;
    }

    SoundResult SetVolume(int32_t v) override {
        if (SoundResult r = CheckVolume(flags_, v); r != DS_OK) return r;
        auto lock = Synced();
        settings_.volume = v;
        return DS_OK;
    }
    SoundResult GetVolume(int32_t* v) override {
        auto lock = Synced();
        if (!v) return DSERR_INVALIDPARAM;
        *v = settings_.volume;
        return DS_OK;
    }
    SoundResult SetPan(int32_t pan) override {
        if (SoundResult r = CheckPan(flags_, pan); r != DS_OK) return r;
        auto lock = Synced();
        settings_.pan = pan;
        return DS_OK;
    }
    SoundResult SetFrequency(uint32_t hz) override {
        if (SoundResult r = CheckFrequency(flags_, hz); r != DS_OK) return r;
        auto lock = Synced();
        settings_.frequency = hz == 0 ? format_.samplesPerSec : hz;
        return DS_OK;
    }
    SoundResult GetFrequency(uint32_t* hz) override {
        auto lock = Synced();
        if (!hz) return DSERR_INVALIDPARAM;
        *hz = settings_.frequency;
        return DS_OK;
    }

    SoundResult Set3DMode(uint32_t mode) override {
        return Set3D([&] { settings_.mode = mode; }, mode <= DS3DMODE_DISABLE);
    }
    SoundResult SetMinDistance(float d) override { return Set3D([&] { settings_.minDistance = d; }, d > 0.0f); }
    SoundResult SetMaxDistance(float d) override { return Set3D([&] { settings_.maxDistance = d; }, d > 0.0f); }
    SoundResult SetPosition(const Vector3& p) override { return Set3D([&] { settings_.position = p; }, true); }
    SoundResult SetVelocity(const Vector3& v) override { return Set3D([&] { settings_.velocity = v; }, true); }

    // The caller holds the mixer's lock. The position is kept, so Play after Restore goes on from
    // there.
    void Lose() {
        lost_ = true;
        playing_ = false;
    }

    // Works out the gains for the present settings. The caller holds the lock, since both the
    // settings and the listener may change under it.
    HeadlessVoice View(const ListenerValues& listener) const {
        HeadlessVoice v;
        v.playing = playing_;
        v.looping = looping_;
        v.lost = lost_;
        v.frequency = settings_.frequency;
        const float gain = AttenuationToGain(settings_.volume);
        if ((flags_ & DSBCAPS_CTRL3D) && settings_.mode != DS3DMODE_DISABLE) {
            Vector3 rel = settings_.position;
            Vector3 right{1.0f, 0.0f, 0.0f};
            // Head-relative positions are already measured from the listener and use the fixed
            // right axis. Normal ones are taken relative to the listener, with the right axis
            // derived from its top and front vectors.
            if (settings_.mode == DS3DMODE_NORMAL) {
                rel = Subtract(settings_.position, listener.position);
                right = Cross(listener.top, listener.front);
            }
            const float distance = Length(rel);
            v.distanceGain = InverseDistanceGain(distance, settings_.minDistance, settings_.maxDistance, listener.rolloffFactor);
            // side is the cosine of the angle to the right axis: -1 is fully left, 1 fully right.
            // The setters do not normalise the orientation, hence the division by both lengths. A
            // source at the listener, or an orientation without a right axis, counts as centred.
            // The clamp stops rounding from making a square root below negative.
            const float rightLength = Length(right);
            const float side = distance > 0.0f && rightLength > 0.0f
                                   ? std::clamp(Dot(rel, right) / (distance * rightLength), -1.0f, 1.0f)
                                   : 0.0f;
            // Equal power between the sides, both at full gain straight ahead.
            const float scale = gain * v.distanceGain * std::sqrt(2.0f);
            // With side 0 each factor is sqrt(2) * sqrt(0.5) = 1. With side 1 the left is 0 and
            // the right about 1.414, so the summed power stays the same.
            v.gains = {scale * std::sqrt((1.0f - side) / 2.0f), scale * std::sqrt((1.0f + side) / 2.0f)};
        } else {
            const StereoGains pan = PanToGains(settings_.pan);
            v.gains = {gain * pan.left, gain * pan.right};
        }
        return v;
    }

    // Moves the cursor by outFrames frames of the output rate and, when mix
    // is given, adds the sound heard meanwhile into it.
    void Advance(uint64_t outFrames, uint32_t outRate, float* mix, const ListenerValues& listener) {
        if (!playing_ || lost_ || outFrames == 0) return;
        const double frames = static_cast<double>(Size() / format_.blockAlign);
        // Buffer frames per output frame: 11025 Hz into a 22050 Hz output gives 0.5, so each
        // source frame is heard twice.
        const double step = static_cast<double>(settings_.frequency) / outRate;
        // Without a mix the cursor moves in one jump, which costs the same however much time has
        // passed.
        if (!mix) {
            position_ += step * static_cast<double>(outFrames);
            if (position_ >= frames) EndReached(frames);
            return;
        }
        // One view serves the whole stretch, because a setting cannot change without a catch-up
        // before it.
        const HeadlessVoice voice = View(listener);
        const uint8_t* base = memory_->data();
        for (uint64_t i = 0; i < outFrames && playing_; ++i) {
            // The fraction of the position is dropped and the frame is taken without
            // interpolation. EndReached keeps the position below the frame count, so this read
            // stays inside the memory.
            const uint8_t* frame = base + static_cast<size_t>(position_) * format_.blockAlign;
            const float l = SampleAt(frame, format_, 0);
            const float r = format_.channels == 2 ? SampleAt(frame, format_, 1) : l;
            mix[i * 2] += l * voice.gains.left;
            mix[i * 2 + 1] += r * voice.gains.right;
            position_ += step;
            if (position_ >= frames) EndReached(frames);
        }
    }

private:
    // Returns with the lock held, so the caller's change happens at the same clock time that the
    // mixer has just caught up to.
    std::unique_lock<std::recursive_mutex> Synced() {
        std::unique_lock lock(mixer_->mutex);
        mixer_->Sync();
        return lock;
    }
    // A buffer made without the 3D flag is refused before its value is looked at.
    template <typename F>
    SoundResult Set3D(F set, bool valid) {
        if (!(flags_ & DSBCAPS_CTRL3D)) return DSERR_UNSUPPORTED;
        if (!valid) return DSERR_INVALIDPARAM;
        auto lock = Synced();
        set();
        return DS_OK;
    }
    uint32_t PlayBytes() const {
        return static_cast<uint32_t>(position_) * format_.blockAlign % Size();
    }
    // A loop keeps the overshoot, so its timing does not drift: position 1000.5 of 1000 frames
    // becomes 0.5. The remainder also covers a jump over several rounds. A one-shot stops and
    // rewinds, so the next Play starts at the beginning.
    void EndReached(double frames) {
        if (looping_) {
            position_ = std::fmod(position_, frames);
        } else {
            playing_ = false;
            position_ = 0.0;
        }
    }

    std::shared_ptr<HeadlessMixer> mixer_;
    const uint32_t flags_;
    const WaveFormat format_;
    std::shared_ptr<std::vector<uint8_t>> memory_;
    bool playing_ = false;
    bool looping_ = false;
    bool lost_ = false;
    double position_ = 0.0;  // in frames of the buffer's format
    BufferSettings settings_;
};

class HeadlessListener final : public DeferredListener {
public:
    explicit HeadlessListener(std::shared_ptr<HeadlessMixer> mixer) : mixer_(std::move(mixer)) {}

protected:
    std::unique_lock<std::recursive_mutex> Guard() override {
        std::unique_lock lock(mixer_->mutex);
        mixer_->Sync();  // what played before the change is mixed with the old values
        return lock;
    }
    void Applied(const ListenerValues& current) override { mixer_->current = current; }

private:
    std::shared_ptr<HeadlessMixer> mixer_;
};

// Gives null for a buffer of another backend.
HeadlessBuffer* AsHeadless(SoundBuffer& buffer) { return dynamic_cast<HeadlessBuffer*>(&buffer); }

}  // namespace

// The caller must hold the mutex. Less than one output frame of elapsed time changes nothing, and
// the time stays due for a later call.
void HeadlessMixer::Sync() {
    Clock& clock = GetClock();
    const int64_t now = clock.Counter();
    const int64_t frequency = clock.CounterFrequency();
    const uint32_t rate = primary.samplesPerSec;
    // Whole output frames since the last sync; the remainder carries over.
    const int64_t frames = now > lastCounter ? (now - lastCounter) * rate / frequency : 0;
    if (frames <= 0) {
        if (now < lastCounter) lastCounter = now;  // another clock was installed
        return;
    }
    // Advances by the time those frames took, not to now. At 1000000 ticks per second and 22050
    // Hz, 100 ticks give 2 frames and move the counter by 90, leaving 10 ticks.
    lastCounter += frames * frequency / rate;
    float* out = nullptr;
    std::vector<float> scratch;
    if (recording) {
        scratch.assign(static_cast<size_t>(frames) * 2, 0.0f);
        out = scratch.data();
    }
    for (HeadlessBuffer* buffer : buffers) buffer->Advance(static_cast<uint64_t>(frames), rate, out, current);
    // Voices are summed as floats and limited only once, here, so loud sums flatten at full scale
    // instead of wrapping around. When not recording, scratch is empty and nothing is added.
    for (float v : scratch) mix.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
}

HeadlessSoundDevice::HeadlessSoundDevice() : mixer_(std::make_shared<HeadlessMixer>()) {
    // Without this start value the first catch-up would count the clock's whole reading as elapsed
    // time.
    mixer_->lastCounter = GetClock().Counter();
}

HeadlessSoundDevice::~HeadlessSoundDevice() = default;

// The level is checked but not stored; it has no effect on the mixer.
SoundResult HeadlessSoundDevice::SetCooperativeLevel(uint32_t level) {
    return level == DSSCL_NORMAL || level == DSSCL_PRIORITY || level == 3 ? DS_OK : DSERR_INVALIDPARAM;
}

SoundResult HeadlessSoundDevice::SetPrimaryFormat(const WaveFormat& format) {
    if (!IsPlayablePcm(format)) return DSERR_INVALIDPARAM;
    std::lock_guard lock(mixer_->mutex);
    // Time so far must be counted at the old rate before the new one replaces it.
    mixer_->Sync();
    mixer_->primary = format;
    // GetListener returns null until the first successful call here. Later calls keep the same
    // listener, so pointers handed out stay valid.
    if (!listener_) listener_ = std::make_unique<HeadlessListener>(mixer_);
    return DS_OK;
}

SoundListener3D* HeadlessSoundDevice::GetListener() { return listener_.get(); }

SoundResult HeadlessSoundDevice::CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) {
    if (!out) return DSERR_INVALIDPARAM;
    out->reset();
    BufferBytes memory;
    if (SoundResult r = MakeBufferBytes(desc, &memory); r != DS_OK) return r;
    *out = std::make_unique<HeadlessBuffer>(mixer_, desc.flags, *desc.format, std::move(memory));
    return DS_OK;
}

SoundResult HeadlessSoundDevice::DuplicateSoundBuffer(SoundBuffer& source, std::unique_ptr<SoundBuffer>* out) {
    if (!out) return DSERR_INVALIDPARAM;
    out->reset();
    HeadlessBuffer* original = AsHeadless(source);
    // A buffer on another mixer is refused, since it is guarded by a different lock.
    if (!original || original->Mixer() != mixer_.get()) return DSERR_INVALIDPARAM;
    *out = std::make_unique<HeadlessBuffer>(mixer_, original->Flags(), original->Format(), original->Memory());
    return DS_OK;
}

void HeadlessSoundDevice::Sync() {
    std::lock_guard lock(mixer_->mutex);
    mixer_->Sync();
}

void HeadlessSoundDevice::LoseBuffers() {
    std::lock_guard lock(mixer_->mutex);
    mixer_->Sync();
    for (HeadlessBuffer* buffer : mixer_->buffers) buffer->Lose();
}

void HeadlessSoundDevice::RecordMix(bool on) {
    std::lock_guard lock(mixer_->mutex);
    // The time up to now is handled under the old recording state, then dropped by the clear.
    // Turning recording off drops the mix as well, so take it first.
    mixer_->Sync();
    mixer_->recording = on;
    mixer_->mix.clear();
}

std::vector<int16_t> HeadlessSoundDevice::TakeMix() {
    std::lock_guard lock(mixer_->mutex);
    mixer_->Sync();
    // Leaves an empty mix behind while recording goes on, so successive calls return adjoining
    // stretches.
    return std::exchange(mixer_->mix, {});
}

ListenerValues HeadlessSoundDevice::Listener() {
    std::lock_guard lock(mixer_->mutex);
    return mixer_->current;
}

WaveFormat HeadlessSoundDevice::PrimaryFormat() {
    std::lock_guard lock(mixer_->mutex);
    return mixer_->primary;
}

size_t HeadlessSoundDevice::BufferCount() {
    std::lock_guard lock(mixer_->mutex);
    return mixer_->buffers.size();
}

std::optional<HeadlessVoice> HeadlessSoundDevice::Voice(SoundBuffer& buffer) {
    HeadlessBuffer* headless = AsHeadless(buffer);
    if (!headless || headless->Mixer() != mixer_.get()) return std::nullopt;
    std::lock_guard lock(mixer_->mutex);
    // Catching up first lets a one-shot that has run out show as stopped.
    mixer_->Sync();
    return headless->View(mixer_->current);
}

SoundResult CreateHeadlessSoundDevice(std::unique_ptr<SoundDevice>* out) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = std::make_unique<HeadlessSoundDevice>();
    return DS_OK;
}

}  // namespace platform::sound
