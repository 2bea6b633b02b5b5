/*
 * Plays buffers through OpenAL by streaming them in short chunks. The buffer's bytes stay in
 * memory, where the caller may rewrite them during playback, so they are not uploaded whole: each
 * buffer keeps a small queue on its own source. A pump thread wakes every few milliseconds, takes
 * back the played chunks and fills them with the bytes that follow. The device, listener, buffers
 * and pump work on one shared state whose lock guards the queues and settings. The last owner to
 * let go of that state stops the thread and closes OpenAL.
 */
#include "platform/sound/openal_sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/backend_common.h"
#include "platform/sound/sound_math.h"

namespace platform::sound {

namespace {

// Four chunks of 20 ms keep up to 80 ms queued at the format's own rate. The pump must come round
// well before that runs out; a raised pitch uses it up faster.
constexpr uint32_t kChunkMs = 20;
constexpr int kQueueDepth = 4;
constexpr auto kPumpPeriod = std::chrono::milliseconds(5);
// Metres per second, converted to the listener's units in Applied.
constexpr float kSpeedOfSound = 343.3f;

class ALBuffer;

struct ALState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Recursive because SetPrimaryFormat holds it while the listener's constructor takes it again.
    std::recursive_mutex mutex;
    std::vector<ALBuffer*> buffers;
    float rolloff = 1.0f;
    std::thread pump;
    // Atomic because it is set without the mutex.
    std::atomic<bool> stop{false};

    ~ALState();
    void Pump();
};

// Widens 8-bit samples, unsigned around 128, to signed 16-bit: 0 becomes -32768, 128 becomes 0 and
// 255 becomes 32512.
int16_t Sample16(const uint8_t* frame, const WaveFormat& f, int channel) {
    if (f.bitsPerSample == 8) return static_cast<int16_t>((frame[channel] - 128) << 8);
    int16_t v;
    std::memcpy(&v, frame + channel * 2, 2);
    return v;
}

class ALBuffer final : public SoundBuffer {
public:
    ALBuffer(std::shared_ptr<ALState> state, uint32_t flags, const WaveFormat& format,
             std::shared_ptr<std::vector<uint8_t>> memory)
        : state_(std::move(state)), flags_(flags), format_(format), memory_(std::move(memory)) {
        settings_.frequency = format.samplesPerSec;
        std::lock_guard lock(state_->mutex);
        alGenSources(1, &source_);
        alGenBuffers(kQueueDepth, ids_);
        free_.assign(ids_, ids_ + kQueueDepth);
        // Chunk size in whole frames: 22050 bytes per second at 2 bytes a frame gives 441 bytes,
        // so 220 frames or 440 bytes. At least one frame is needed, as Fill would not move forward
        // with an empty chunk.
        chunk_ = std::max<uint32_t>(format_.avgBytesPerSec * kChunkMs / 1000 / format_.blockAlign, 1) *
                 format_.blockAlign;
        alSourcef(source_, AL_GAIN, 1.0f);
        Apply3D();
        // Registered last and under the lock, so the pump meets only a finished buffer.
        state_->buffers.push_back(this);
    }
    // Leaves the pump's list first, then stops the source and detaches its queue, since OpenAL
    // does not delete buffers still attached to a source. The lock is released before state_ is,
    // so if this was the last owner, the state can join the pump without blocking it.
    ~ALBuffer() override {
        std::lock_guard lock(state_->mutex);
        std::erase(state_->buffers, this);
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(kQueueDepth, ids_);
    }

    const std::shared_ptr<std::vector<uint8_t>>& Memory() const { return memory_; }
    ALState* State() const { return state_.get(); }

    uint32_t Flags() const override { return flags_; }
    uint32_t Size() const override { return static_cast<uint32_t>(memory_->size()); }
    WaveFormat Format() const override { return format_; }

    SoundResult Play(uint32_t flags) override {
        std::lock_guard lock(state_->mutex);
        looping_ = (flags & DSBPLAY_LOOPING) != 0;
        // On a buffer already playing, only the looping flag changes, and the next Fill follows
        // it.
        if (!playing_) {
            playing_ = true;
            next_ = cursor_;
            Fill();
            alSourcePlay(source_);
        }
        return DS_OK;
    }
    SoundResult Stop() override {
        std::lock_guard lock(state_->mutex);
        if (playing_) {
            // The position must be read before Drain, which stops the source and empties the queue
            // it is worked out from.
            cursor_ = PlayCursor();
            Drain();
            playing_ = false;
        }
        return DS_OK;
    }
    SoundResult GetStatus(uint32_t* status) override {
        std::lock_guard lock(state_->mutex);
        if (!status) return DSERR_INVALIDPARAM;
        *status = (playing_ ? DSBSTATUS_PLAYING : 0) | (playing_ && looping_ ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }
    SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) override {
        std::lock_guard lock(state_->mutex);
        const uint32_t p = playing_ ? PlayCursor() : cursor_;
        if (play) *play = p;
        // Bytes before next_ are already copied into OpenAL, so new data belongs from there on. At
        // the end of a one-shot next_ equals the size, hence the remainder.
        if (write) *write = playing_ ? next_ % Size() : p;
        return DS_OK;
    }
    SoundResult SetCurrentPosition(uint32_t play) override {
        std::lock_guard lock(state_->mutex);
        if (play >= Size()) return DSERR_INVALIDPARAM;
        cursor_ = play - play % format_.blockAlign;
        // The queued chunks belong to the old position, so they are thrown away and the queue is
        // rebuilt from the new one.
        if (playing_) {
            Drain();
            next_ = cursor_;
            Fill();
            alSourcePlay(source_);
        }
        return DS_OK;
    }
    SoundResult Lock(uint32_t offset, uint32_t bytes, LockedRegion* region, bool whole) override {
        return LockSpan(*memory_, offset, bytes, whole, region);
    }
    // Nothing to send: the caller wrote into the memory that Fill reads. Chunks already queued
    // keep the old bytes.
    SoundResult Unlock(const LockedRegion&) override { return DS_OK; }
    SoundResult Restore() override { return DS_OK; }

    SoundResult SetVolume(int32_t v) override {
        if (SoundResult r = CheckVolume(flags_, v); r != DS_OK) return r;
        std::lock_guard lock(state_->mutex);
        settings_.volume = v;
        // The gain belongs to the source, so it also acts on sound already queued.
        alSourcef(source_, AL_GAIN, AttenuationToGain(v));
        return DS_OK;
    }
    SoundResult GetVolume(int32_t* v) override {
        std::lock_guard lock(state_->mutex);
        if (!v) return DSERR_INVALIDPARAM;
        *v = settings_.volume;
        return DS_OK;
    }
    SoundResult SetPan(int32_t pan) override {
        if (SoundResult r = CheckPan(flags_, pan); r != DS_OK) return r;
        std::lock_guard lock(state_->mutex);
        // Only stored here. Upload multiplies the pan into the samples, so it is heard from the
        // next chunk filled, after those already queued. 3D sources do not use it.
        settings_.pan = pan;
        return DS_OK;
    }
    SoundResult SetFrequency(uint32_t hz) override {
        if (SoundResult r = CheckFrequency(flags_, hz); r != DS_OK) return r;
        std::lock_guard lock(state_->mutex);
        settings_.frequency = hz == 0 ? format_.samplesPerSec : hz;
        // Chunks are uploaded at the format's rate and the pitch does the rest: 11025 Hz on a
        // 22050 Hz buffer gives 0.5.
        alSourcef(source_, AL_PITCH, static_cast<float>(settings_.frequency) / static_cast<float>(format_.samplesPerSec));
        return DS_OK;
    }
    SoundResult GetFrequency(uint32_t* hz) override {
        std::lock_guard lock(state_->mutex);
        if (!hz) return DSERR_INVALIDPARAM;
        *hz = settings_.frequency;
        return DS_OK;
    }

    SoundResult Set3DMode(uint32_t mode) override { return Set3D([&] { settings_.mode = mode; }, mode <= DS3DMODE_DISABLE); }
    SoundResult SetMinDistance(float d) override { return Set3D([&] { settings_.minDistance = d; }, d > 0.0f); }
    SoundResult SetMaxDistance(float d) override { return Set3D([&] { settings_.maxDistance = d; }, d > 0.0f); }
    SoundResult SetPosition(const Vector3& p) override { return Set3D([&] { settings_.position = p; }, true); }
    SoundResult SetVelocity(const Vector3& v) override { return Set3D([&] { settings_.velocity = v; }, true); }

    // Called by the pump under the state's lock.
    void Service() {
        if (!playing_) return;
        // Played chunks must come back before Fill can reuse them. If the queue is still empty
        // afterwards, there was nothing left to play.
        Reclaim();
        Fill();
        ALint queued = 0, sourceState = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(source_, AL_SOURCE_STATE, &sourceState);
        if (queued == 0) {  // a one-shot ran out
            playing_ = false;
            cursor_ = 0;
        } else if (sourceState != AL_PLAYING) {
            alSourcePlay(source_);  // the queue had run dry and was topped up
        }
    }
    void ApplyRolloff() {
        if (Is3D()) alSourcef(source_, AL_ROLLOFF_FACTOR, state_->rolloff);
    }

private:
    // A stretch of the memory held by one OpenAL buffer. queue_ keeps these in the order of the
    // source's own queue, so the fronts of both match.
    struct Chunk {
        ALuint id;
        uint32_t start;
        uint32_t bytes;
    };

    bool Is3D() const { return (flags_ & DSBCAPS_CTRL3D) != 0; }

    template <typename F>
    SoundResult Set3D(F set, bool valid) {
        if (!Is3D()) return DSERR_UNSUPPORTED;
        if (!valid) return DSERR_INVALIDPARAM;
        std::lock_guard lock(state_->mutex);
        set();
        Apply3D();
        return DS_OK;
    }

    void Apply3D() {
        // Placed at the listener's own position with no roll-off, the source is heard without
        // distance or direction.
        if (!Is3D() || settings_.mode == DS3DMODE_DISABLE) {
            alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSource3f(source_, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
            alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
            return;
        }
        alSourcei(source_, AL_SOURCE_RELATIVE, settings_.mode == DS3DMODE_HEADRELATIVE ? AL_TRUE : AL_FALSE);
        // The z axis is turned round here and in the listener, because OpenAL's axes are
        // right-handed while these interfaces point z forward. Both must do it, or front and back
        // would swap.
        alSource3f(source_, AL_POSITION, settings_.position.x, settings_.position.y, -settings_.position.z);
        alSource3f(source_, AL_VELOCITY, settings_.velocity.x, settings_.velocity.y, -settings_.velocity.z);
        alSourcef(source_, AL_REFERENCE_DISTANCE, settings_.minDistance);
        // Keeps the range valid when the maximum was set below the minimum.
        alSourcef(source_, AL_MAX_DISTANCE, std::max(settings_.minDistance, settings_.maxDistance));
        alSourcef(source_, AL_ROLLOFF_FACTOR, state_->rolloff);
    }

    // Byte offset in the buffer of what the source is playing now.
    uint32_t PlayCursor() const {
        if (queue_.empty()) return cursor_;
        ALint sampleOffset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &sampleOffset);
        // The offset counts from the start of the source's queue. With a front chunk at byte 440,
        // 100 frames of 2 bytes give 640. Limiting it to that chunk's last frame means the cursor
        // enters the next chunk only once Reclaim has removed this one.
        const uint32_t into = std::min<uint32_t>(static_cast<uint32_t>(std::max(sampleOffset, 0)) * format_.blockAlign,
                                                 queue_.front().bytes - format_.blockAlign);
        return (queue_.front().start + into) % Size();
    }

    void Reclaim() {
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && !queue_.empty()) {
            ALuint id = 0;
            alSourceUnqueueBuffers(source_, 1, &id);
            // Keeps a position for PlayCursor to report when the queue becomes empty.
            cursor_ = (queue_.front().start + queue_.front().bytes) % Size();
            queue_.pop_front();
            free_.push_back(id);
        }
    }

    // Queues chunks until none is free or a one-shot reaches its end. With 1000 bytes and chunks
    // of 440 it queues 440, 440 and 120; a loop then starts again at 0, while a one-shot leaves
    // next_ at 1000.
    void Fill() {
        const uint32_t size = Size();
        while (!free_.empty()) {
            // Also reached when looping was switched on after a one-shot had queued its last
            // chunk.
            if (next_ >= size) {
                if (!looping_) return;
                next_ = 0;
            }
            const uint32_t bytes = std::min(chunk_, size - next_);
            const ALuint id = free_.back();
            free_.pop_back();
            Upload(id, next_, bytes);
            alSourceQueueBuffers(source_, 1, &id);
            queue_.push_back({id, next_, bytes});
            next_ += bytes;
            if (looping_ && next_ >= size) next_ = 0;
        }
    }

    // Sends the bytes as 16-bit samples: mono for 3D sources, stereo with the
    // pan applied for the others.
    void Upload(ALuint id, uint32_t start, uint32_t bytes) {
        // alBufferData copies the samples, so scratch_ can be reused for the next chunk.
        const uint8_t* src = memory_->data() + start;
        const uint32_t frames = bytes / format_.blockAlign;
        // OpenAL places only mono sounds in space; stereo ones pass through with the two pan gains
        // kept as computed.
        const bool stereo = !Is3D();
        const StereoGains pan = PanToGains(settings_.pan);
        scratch_.resize(frames * (stereo ? 2 : 1));
        for (uint32_t i = 0; i < frames; ++i) {
            const uint8_t* frame = src + i * format_.blockAlign;
            const int16_t l = Sample16(frame, format_, 0);
            const int16_t r = format_.channels == 2 ? Sample16(frame, format_, 1) : l;
            if (stereo) {
                scratch_[i * 2] = static_cast<int16_t>(l * pan.left);
                scratch_[i * 2 + 1] = static_cast<int16_t>(r * pan.right);
            } else {
                scratch_[i] = static_cast<int16_t>((l + r) / 2);
            }
        }
        alBufferData(id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                     static_cast<ALsizei>(scratch_.size() * sizeof(int16_t)), static_cast<ALsizei>(format_.samplesPerSec));
    }

    // Stopping marks the queued chunks as processed, which lets them be unqueued. Afterwards each
    // id is free exactly once. cursor_ is left alone, so callers set it themselves.
    void Drain() {
        alSourceStop(source_);
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0 && !queue_.empty()) {
            ALuint id = 0;
            alSourceUnqueueBuffers(source_, 1, &id);
            free_.push_back(id);
            queue_.pop_front();
        }
        queue_.clear();
        free_.assign(ids_, ids_ + kQueueDepth);
    }

    std::shared_ptr<ALState> state_;
    const uint32_t flags_;
    const WaveFormat format_;
    std::shared_ptr<std::vector<uint8_t>> memory_;
    ALuint source_ = 0;
    ALuint ids_[kQueueDepth] = {};
    std::vector<ALuint> free_;
    std::deque<Chunk> queue_;
    std::vector<int16_t> scratch_;
    uint32_t chunk_ = 0;
    uint32_t cursor_ = 0;  // play position while stopped; start of the unplayed part while playing
    uint32_t next_ = 0;    // next byte to queue
    bool playing_ = false;
    bool looping_ = false;
    BufferSettings settings_;
};

ALState::~ALState() {
    stop = true;
    // The pump calls OpenAL, so it must have ended before the context goes. It is not joinable
    // when creation failed before starting it.
    if (pump.joinable()) pump.join();
    // A device opened since then keeps its context current.
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
}

void ALState::Pump() {
    while (!stop) {
        {
            // Locked only for one round of service, so other calls get their turn during the
            // sleep.
            std::lock_guard lock(mutex);
            for (ALBuffer* buffer : buffers) buffer->Service();
        }
        std::this_thread::sleep_for(kPumpPeriod);
    }
}

class ALListener final : public DeferredListener {
public:
    // Sends the default values at once, so OpenAL's listener agrees with the stored ones before
    // any setter is called.
    explicit ALListener(std::shared_ptr<ALState> state) : state_(std::move(state)) {
        auto lock = Guard();
        Applied(ListenerValues{});
    }

protected:
    std::unique_lock<std::recursive_mutex> Guard() override { return std::unique_lock(state_->mutex); }
    void Applied(const ListenerValues& l) override {
        alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
        alListener3f(AL_VELOCITY, l.velocity.x, l.velocity.y, -l.velocity.z);
        const ALfloat orientation[6] = {l.front.x, l.front.y, -l.front.z, l.top.x, l.top.y, -l.top.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alDopplerFactor(l.dopplerFactor);
        // The factor is metres per unit, so with units of a foot, 0.3048, sound travels about 1126
        // units per second.
        alSpeedOfSound(kSpeedOfSound / l.distanceFactor);
        // OpenAL keeps the roll-off per source, so a change is passed to each buffer. The state
        // remembers it for buffers created later.
        if (state_->rolloff != l.rolloffFactor) {
            state_->rolloff = l.rolloffFactor;
            for (ALBuffer* buffer : state_->buffers) buffer->ApplyRolloff();
        }
    }

private:
    std::shared_ptr<ALState> state_;
};

class ALDevice final : public SoundDevice {
public:
    explicit ALDevice(std::shared_ptr<ALState> state) : state_(std::move(state)) {}
    // Buffers still alive keep the state and its context, but the pump no longer refills them.
    ~ALDevice() override {
        listener_.reset();
        state_->stop = true;
    }

    SoundResult SetCooperativeLevel(uint32_t level) override {
        return level == DSSCL_NORMAL || level == DSSCL_PRIORITY || level == 3 ? DS_OK : DSERR_INVALIDPARAM;
    }
    SoundResult SetPrimaryFormat(const WaveFormat& format) override {
        if (!IsPlayablePcm(format)) return DSERR_INVALIDPARAM;
        std::lock_guard lock(state_->mutex);
        // The format is only checked; this call matters because it creates the listener, which
        // GetListener returns as null before.
        if (!listener_) listener_ = std::make_unique<ALListener>(state_);
        return DS_OK;
    }
    SoundListener3D* GetListener() override { return listener_.get(); }

    SoundResult CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) override {
        if (!out) return DSERR_INVALIDPARAM;
        out->reset();
        BufferBytes memory;
        if (SoundResult r = MakeBufferBytes(desc, &memory); r != DS_OK) return r;
        *out = std::make_unique<ALBuffer>(state_, desc.flags, *desc.format, std::move(memory));
        return DS_OK;
    }
    SoundResult DuplicateSoundBuffer(SoundBuffer& source, std::unique_ptr<SoundBuffer>* out) override {
        if (!out) return DSERR_INVALIDPARAM;
        out->reset();
        auto* original = dynamic_cast<ALBuffer*>(&source);
        if (!original || original->State() != state_.get()) return DSERR_INVALIDPARAM;
        *out = std::make_unique<ALBuffer>(state_, original->Flags(), original->Format(), original->Memory());
        return DS_OK;
    }

private:
    std::shared_ptr<ALState> state_;
    std::unique_ptr<SoundListener3D> listener_;
};

}  // namespace

SoundResult CreateOpenALSoundDevice(const char* deviceName, std::unique_ptr<SoundDevice>* out) {
    if (!out) return DSERR_INVALIDPARAM;
    out->reset();
    auto state = std::make_shared<ALState>();
    state->device = alcOpenDevice(deviceName);
    if (!state->device) return DSERR_NODRIVER;
    state->context = alcCreateContext(state->device, nullptr);
    // On either failure the state's destructor releases whatever was opened so far.
    if (!state->context || !alcMakeContextCurrent(state->context)) return DSERR_NODRIVER;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Started last, once the context is current. The thread gets a plain pointer: owning the state
    // would keep it alive for ever, as its destructor is what joins the thread.
    state->pump = std::thread([raw = state.get()] { raw->Pump(); });
    *out = std::make_unique<ALDevice>(std::move(state));
    return DS_OK;
}

}  // namespace platform::sound
