/*
 * Plays sound effects by handle, turning requests into device calls once per update. Creating a
 * sound looks up its table entry, gets an instance from the manager's registry and files the
 * pointer under a new handle. Calls that play, pan, move or fade a sound store values and raise a
 * flag on the instance; Update then applies them in a fixed order, works out the volume and starts
 * the sound. The registry owns the instances, so a controller must let go of its handles before
 * the manager drops them.
 */
#include "media/sound_se.h"

#include "services/util/option_accessors.h"
#include "media/sound_manager.h"

CCtrl_SndSE::~CCtrl_SndSE() { Detach(); }

SoundInstance* CCtrl_SndSE::Lookup(int32_t handle) const {
    // Create can answer 0 or -1; both are turned away here, so its result may be passed on
    // unchecked.
    if (handle <= 0) return nullptr;
    auto it = handles_.find(static_cast<uint32_t>(handle));
    return it == handles_.end() ? nullptr : it->second;
}

const SoundInstance* CCtrl_SndSE::Find(int32_t handle) const { return Lookup(handle); }

// Answers 0 when effects are switched off and -1 on failure. Play takes 0 as success, so
// switched-off effects do not look like an error to the caller.
int32_t CCtrl_SndSE::Create(int32_t soundId, uint32_t creationFlags, float volume) {
    if (!IsSoundEffectOn()) return 0;
    if (!manager_) return -1;
    const SoundTableEntry* entry = manager_->FindSE(soundId);
    if (!entry) return -1;
    SoundInstance* sound =
        manager_->CreateBuffer(entry->fileName, entry->kind, !(creationFlags & kDry), !(creationFlags & kFresh));
    if (!sound) return -1;
    sound->handle = nextHandle_;
    sound->soundId = soundId;
    sound->volume = volume;
    // No volume from 0 up equals -1, so the first update is sure to send one to the buffer.
    sound->lastVolume = -1.0f;
    sound->flags = creationFlags & (kFresh | kDry);
    if (creationFlags & kDry) sound->flags |= kFresh;
    handles_[nextHandle_] = sound;
    return static_cast<int32_t>(nextHandle_++);
}

// Answers 0 for failure as well as for effects switched off. Entries of the plain kind are
// refused, as the sound is set up through its positional buffer.
int32_t CCtrl_SndSE::Create3D(int32_t soundId, uint32_t creationFlags, float x, float y, float z, float nearDistance,
                              float farDistance, float fadeOutDistance, float volume) {
    if (!IsSoundEffectOn() || !manager_) return 0;
    const SoundTableEntry* entry = manager_->FindSE(soundId);
    if (!entry || entry->kind != 0) return 0;
    SoundInstance* sound = manager_->CreateBuffer(entry->fileName, 0, !(creationFlags & kDry), !(creationFlags & kFresh));
    if (!sound) return 0;
    sound->handle = nextHandle_;
    sound->soundId = soundId;
    sound->x = x;
    sound->y = y;
    sound->z = z;
    sound->nearDistance = nearDistance;
    sound->farDistance = farDistance;
    sound->fadeOutDistance = fadeOutDistance;
    sound->volume = volume;
    sound->baseVolume = volume;
    sound->lastVolume = -1.0f;
    sound->flags = creationFlags & (kFadeOutFar | kDistanceMode2 | kDistanceMode4 | kFresh | kDry);
    if (creationFlags & kDry) sound->flags |= kFresh;
    CaDSB_3D* buffer = sound->positional.get();
    buffer->SetMinDistance(nearDistance);
    buffer->SetMaxDistance(farDistance);
    buffer->SetPosition(x, y, z);
    buffer->SetVolume(volume);
    handles_[nextHandle_] = sound;
    return static_cast<int32_t>(nextHandle_++);
}

// Only records the request; the buffer starts in the next Update, after the volume, pan and
// frequency waiting on the same handle.
bool CCtrl_SndSE::Play(int32_t handle, uint32_t playFlags) {
    if (handle == 0) return true;
    SoundInstance* sound = Lookup(handle);
    if (!sound) return false;
    sound->flags |= kPlayRequest;
    sound->playFlags = playFlags | kNo3D;
    return true;
}

bool CCtrl_SndSE::PlayPositional(int32_t handle, uint32_t playFlags) {
    SoundInstance* sound = Lookup(handle);
    if (!sound) return false;
    sound->flags |= kPlayRequest | kPlay3D;
    sound->playFlags = playFlags;
    return true;
}

// The sound gets a buffer of its own and is released when it ends, as no handle is handed back.
// Pan can be set after Play because both wait for the next update.
bool CCtrl_SndSE::CreateAndPlay(int32_t soundId, uint32_t creationFlags, float volume, float pan) {
    const int32_t handle = Create(soundId, creationFlags | kFresh, volume);
    if (!Play(handle, kOneShot)) return false;
    SetPan(handle, pan);
    return true;
}

bool CCtrl_SndSE::Create3DAndPlay(int32_t soundId, uint32_t creationFlags, float x, float y, float z,
                                  float nearDistance, float farDistance, float fadeOutDistance, float volume) {
    const int32_t handle =
        Create3D(soundId, creationFlags | kFresh, x, y, z, nearDistance, farDistance, fadeOutDistance, volume);
    if (handle == 0) return false;
    return PlayPositional(handle, kOneShot);
}

void CCtrl_SndSE::SetVolume(int32_t handle, float volume) {
    if (handle == 0) {
        masterVolume_ = volume;
        return;
    }
    if (SoundInstance* sound = Lookup(handle)) {
        sound->baseVolume = volume;
        sound->flags |= kVolumeRequest;
    }
}

// The step is measured from the current volume: from 1.0 to 0.0 over 4 updates gives -0.25 each. A
// SetVolume still waiting for an update is not counted in.
void CCtrl_SndSE::FadeTo(int32_t handle, float target, int32_t updates) {
    SoundInstance* sound = Lookup(handle);
    if (!sound) return;
    // A fade over no updates reaches its target at the next update.
    const float span = target - sound->volume;
    sound->fadeStep = updates > 0 ? span / static_cast<float>(updates) : span;
    sound->fadeTarget = target;
    sound->flags |= kFading;
}

void CCtrl_SndSE::SetPan(int32_t handle, float pan) {
    if (SoundInstance* sound = Lookup(handle)) {
        sound->pan = pan;
        sound->flags |= kPanRequest;
    }
}

void CCtrl_SndSE::SetFrequency(int32_t handle, float ratio) {
    if (SoundInstance* sound = Lookup(handle)) {
        sound->frequencyRatio = ratio;
        sound->flags |= kFrequencyRequest;
    }
}

void CCtrl_SndSE::SetPosition(int32_t handle, float x, float y, float z) {
    if (SoundInstance* sound = Lookup(handle)) {
        sound->x = x;
        sound->y = y;
        sound->z = z;
        sound->flags |= kPositionRequest;
    }
}

void CCtrl_SndSE::SetAttenuation(int32_t handle, int32_t mode, float nearDistance, float farDistance,
                                 float fadeOutDistance) {
    SoundInstance* sound = Lookup(handle);
    if (!sound) return;
    // The two modes exclude each other; another mode value leaves the bits as they were and
    // changes just the distances.
    if (mode == 2) sound->flags = (sound->flags | kDistanceMode2) & ~kDistanceMode4;
    if (mode == 4) sound->flags = (sound->flags | kDistanceMode4) & ~kDistanceMode2;
    sound->nearDistance = nearDistance;
    sound->farDistance = farDistance;
    sound->fadeOutDistance = fadeOutDistance;
}

void CCtrl_SndSE::Release(int32_t handle) {
    SoundInstance* sound = Lookup(handle);
    if (!sound) return;
    // Only the handle goes here. The instance stays in the manager's registry until the manager's
    // Update finds its buffer no longer valid.
    if (CaDSB* buffer = sound->Buffer()) buffer->Release();
    handles_.erase(static_cast<uint32_t>(handle));
}

void CCtrl_SndSE::ReleaseAll() {
    for (auto& [handle, sound] : handles_) {
        if (CaDSB* buffer = sound->Buffer()) buffer->Release();
    }
    handles_.clear();
}

void CCtrl_SndSE::Detach() {
    // A second call does nothing, so the destructor may follow an explicit Detach. The buffers are
    // released while the instances behind the handles still exist.
    if (!manager_) return;
    ReleaseAll();
    manager_ = nullptr;
    released_ = 1;
}

bool CCtrl_SndSE::Exists(int32_t handle) const { return Lookup(handle) != nullptr; }

bool CCtrl_SndSE::IsFinished(int32_t handle) const {
    SoundInstance* sound = Lookup(handle);
    if (!sound || sound->plainFlag) return true;
    return !(sound->positional && sound->positional->IsPlaying());
}

int32_t CCtrl_SndSE::FindBySoundId(int32_t soundId) const {
    for (const auto& [handle, sound] : handles_) {
        if (sound->soundId == soundId) return static_cast<int32_t>(handle);
    }
    return 0;
}

// Needed when the manager's effect volume changes: UpdateSound compares a product that does not
// contain it, so it would see no change and send nothing.
void CCtrl_SndSE::ReapplyVolume() {
    for (auto& [handle, sound] : handles_) {
        if (CaDSB* buffer = sound->Buffer()) buffer->SetVolume(buffer->GetVolume());
    }
}

void CCtrl_SndSE::FadeStep(SoundInstance& sound) {
    if (!(sound.flags & kFading)) return;
    float next = sound.volume + sound.fadeStep;
    // The sign of the step tells which side of the target is past it. From 0.9 with step 0.25 and
    // target 1.0, the sum 1.15 is cut to 1.0 and the fade ends.
    const bool done = sound.fadeStep >= 0.0f ? next >= sound.fadeTarget : next <= sound.fadeTarget;
    if (done) {
        next = sound.fadeTarget;
        sound.flags &= ~kFading;
    }
    sound.volume = next;
}

float CCtrl_SndSE::PositionalFactor(uint32_t handle, SoundInstance& sound, float d) {
    auto fadeOutWhenFar = [&] {
        if ((sound.flags & kFadeOutFar) && d > sound.fadeOutDistance) {
            // A running fade is left alone; restarting it on each update would shrink the step
            // every time and never quite reach 0.
            if (!(sound.flags & kFading)) FadeTo(static_cast<int32_t>(handle), 0.0f, 120);
            return true;
        }
        return false;
    };
    if (sound.flags & kDistanceMode2) {
        fadeOutWhenFar();
        return 1.0f;
    }
    if (sound.flags & kDistanceMode4) {
        // While fading out, the last factor is kept, so the fade alone lowers the volume. It
        // starts as 0, so a sound created out of range stays silent until it comes nearer.
        if (fadeOutWhenFar()) return sound.distanceFactor;
        float factor = 1.0f;
        if (d > sound.farDistance) {
            factor = 0.0f;
        } else if (d >= sound.nearDistance) {
            // The slope divides by farDistance itself: near 10, far 50 and d 30 give 1 - 20/50 =
            // 0.6.
            factor = 1.0f - (d - sound.nearDistance) / sound.farDistance;
        }
        sound.distanceFactor = factor;
        return factor;
    }
    return 1.0f;
}

void CCtrl_SndSE::UpdateSound(uint32_t handle, SoundInstance& sound) {
    CaDSB* buffer = sound.Buffer();
    if (!buffer) return;
    const bool positional = !sound.plainFlag;
    // A new volume is taken before FadeStep, so a fade still running goes on from it towards its
    // old target.
    if (sound.flags & kVolumeRequest) sound.volume = sound.baseVolume;
    if (!positional && (sound.flags & kPanRequest)) buffer->SetPan(sound.pan);
    if (sound.flags & kFrequencyRequest) buffer->SetFrequencyRatio(sound.frequencyRatio);
    if (positional && (sound.flags & kPositionRequest)) sound.positional->SetPosition(sound.x, sound.y, sound.z);
    sound.flags &= ~(kVolumeRequest | kPanRequest | kFrequencyRequest | kPositionRequest);
    FadeStep(sound);

    const float d = manager_->GetListener().DistanceTo({sound.x, sound.y, sound.z});
    float factor = 1.0f;
    if (positional) {
        factor = PositionalFactor(handle, sound, d);
        // Just one of the two bits is left set, so the Play calls further down start the buffer
        // once.
        if (sound.flags & kPlay3D) {
            sound.playFlags = (sound.playFlags | kWith3D) & ~kNo3D;
        } else {
            sound.playFlags = (sound.playFlags | kNo3D) & ~kWith3D;
        }
    } else if (sound.flags & kDistanceMode4) {
        factor = d < sound.nearDistance ? 1.0f : 1.0f - (d - sound.nearDistance) / sound.farDistance;
        sound.distanceFactor = factor;
    }

    const float v = factor * masterVolume_ * sound.volume;
    if (v != sound.lastVolume) {
        sound.lastVolume = v;
        buffer->SetVolume(v);
    }
    // Comes last so that the sound starts with its pan, frequency, position and volume already in
    // place.
    if (sound.flags & kPlayRequest) {
        buffer->SetVolume(sound.lastVolume);
        if (positional) {
            if (sound.playFlags & kWith3D) sound.positional->Play(sound.playFlags);
            if (sound.playFlags & kNo3D) sound.positional->Play(sound.playFlags);
        } else {
            buffer->Play(sound.playFlags);
        }
        buffer->SetVolume(sound.lastVolume);
        sound.flags &= ~kPlayRequest;
    }
}

void CCtrl_SndSE::Update() {
    if (!manager_) return;
    for (auto it = handles_.begin(); it != handles_.end();) {
        SoundInstance& sound = *it->second;
        UpdateSound(it->first, sound);
        CaDSB* buffer = sound.Buffer();
        // Checked after UpdateSound, which has by then started a requested sound; the other way
        // round, a one-shot would be dropped before it was heard. A sound created but not yet
        // played has no kOneShot in playFlags and stays.
        if ((sound.playFlags & kOneShot) && !(buffer && buffer->IsPlaying())) {
            if (buffer) buffer->Release();
            it = handles_.erase(it);
        } else {
            ++it;
        }
    }
}
