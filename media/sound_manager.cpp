/*
 * Opens the sound device, keeps the loaded sounds in a registry and drives the controllers that
 * play them. The registry owns each sound instance under its file name; controllers hold plain
 * pointers into it, so they have to go before the registry does. Sounds enter through CreateBuffer
 * and leave in Update, which runs the controllers first and then sweeps out instances whose buffer
 * is no longer valid. Create has to succeed before sounds can be made or table entries found.
 */
#include "media/sound_manager.h"

#include <cstdio>

CMgr_3DSound& CMgr_3DSound::GetInstance() {
    static CMgr_Sound manager;
    return manager;
}

CMgr_3DSound::CMgr_3DSound() = default;

CMgr_3DSound::~CMgr_3DSound() { CMgr_3DSound::Release(); }

// Each step runs only if the ones before it passed, and caps_ records how far it got. An existing
// device counts as failure, so call Release before creating again: a second Create on a working
// manager tears it down and answers false.
bool CMgr_3DSound::Create(platform::WindowHandle window, uint32_t level, uint16_t channels, uint32_t rate,
                          uint16_t bits) {
    const bool wasCreated = created_;
    bool ok = platform::GetWindowSystem().IsWindow(window) && !device_;
    if (ok) ok = snd::Succeeded(snd::DirectSoundCreate8(&device_)) && device_;
    if (ok) ok = snd::Succeeded(device_->SetCooperativeLevel(level));
    if (ok) {
        caps_ |= kDeviceReady;
        ok = snd::Succeeded(device_->SetPrimaryFormat(snd::MakePcmFormat(channels, rate, bits)));
    }
    if (ok) {
        caps_ |= kFormatSet;
        ok = listener_.Attach(device_->GetListener());
    }
    if (ok) {
        caps_ |= kListenerAttached;
        created_ = true;
        return true;
    }
    // Release returns at once while created_ is false, so a device left by a half-finished first
    // Create is dropped through ReleaseDevice instead.
    if (wasCreated) {
        Release();
    } else {
        ReleaseDevice();
    }
    std::fputs("CMgr_3DSound::Create(failed)\n", stderr);
    return false;
}

void CMgr_3DSound::ReleaseDevice() {
    listener_.Detach();
    device_.reset();
    caps_ = 0;
    created_ = false;
}

void CMgr_3DSound::Release() {
    if (!created_) return;
    listener_.Detach();
    // A controller's destructor still releases buffers through pointers into buffers_, so the
    // controllers go first.
    controllers_.clear();
    for (auto& [name, sound] : buffers_) {
        if (CaDSB* buffer = sound->Buffer()) buffer->Release();
    }
    buffers_.clear();
    seTable_.Clear();
    bgmTable_.Clear();
    ReleaseDevice();
}

int32_t CMgr_3DSound::Update() {
    if (!created_) return 0;
    listener_.Apply(false);
    for (auto it = controllers_.begin(); it != controllers_.end();) {
        if (it->second->IsReleased()) {
            it = controllers_.erase(it);
        } else {
            it->second->Update();
            ++it;
        }
    }
    int32_t live = 0;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        CaDSB* buffer = it->second->Buffer();
        // Runs after the controllers, so a one-shot sound they have just released and forgotten
        // can leave the registry in the same pass.
        if (!buffer || !buffer->IsValid()) {
            it = buffers_.erase(it);
        } else {
            ++live;
            ++it;
        }
    }
    return live;
}

CCtrl_SndSE* CMgr_3DSound::CreateSEControl() {
    if (!created_) return nullptr;
    auto control = std::make_unique<CCtrl_SndSE>(this);
    CCtrl_SndSE* raw = control.get();
    controllers_.emplace(nextController_++, std::move(control));
    return raw;
}

CCtrl_SndBGM* CMgr_3DSound::GetBGMControl() {
    if (!bgm_) bgm_ = std::make_unique<CCtrl_SndBGM>(this);
    return bgm_.get();
}

SoundInstance* CMgr_3DSound::CreateBuffer(const std::string& fileName, int32_t plain, bool /*effects*/, bool share) {
    if (!created_) return nullptr;
    SoundInstance* source = nullptr;
    if (share) {
        auto found = buffers_.find(fileName);
        // Only one entry of that name is tried; if its buffer is not valid, the sound is read from
        // its file instead.
        if (found != buffers_.end() && found->second->Buffer() && found->second->Buffer()->IsValid()) {
            source = found->second.get();
        }
    }
    auto inserted = buffers_.emplace(fileName, std::make_unique<SoundInstance>());
    SoundInstance& sound = *inserted->second;
    bool ok = false;
    if (source) {
        // A duplicate follows the kind of its source, whatever the plain argument says, because
        // the two buffer types copy through different calls.
        sound.plainFlag = source->plainFlag;
        sound.sampleRate = source->sampleRate;
        if (sound.plainFlag) {
            sound.plain = std::make_unique<CaDSB>();
            ok = sound.plain->Duplicate(device_.get(), *source->plain);
        } else {
            sound.positional = std::make_unique<CaDSB_3D>();
            ok = sound.positional->Duplicate3D(device_.get(), *source->positional);
        }
    } else {
        const std::string path = seTable_.MakePath(fileName);
        sound.plainFlag = plain;
        if (plain) {
            sound.plain = std::make_unique<CaDSB>();
            ok = sound.plain->Load(device_.get(), path);
        } else {
            sound.positional = std::make_unique<CaDSB_3D>();
            ok = sound.positional->Load(device_.get(), path);
        }
        if (ok) sound.sampleRate = sound.Buffer()->GetSampleRate();
    }
    // A failed instance holds no valid buffer; the next update removes it.
    return ok ? &sound : nullptr;
}

void CMgr_3DSound::ReapplySeVolume() {
    for (auto& [number, control] : controllers_) control->ReapplyVolume();
}

const SoundTableEntry* CMgr_3DSound::FindSE(int32_t soundId) const {
    return created_ ? seTable_.Find(soundId) : nullptr;
}

const BgmTableEntry* CMgr_3DSound::FindBGM(int32_t musicId) const {
    return created_ ? bgmTable_.Find(musicId) : nullptr;
}

int32_t CMgr_3DSound::GetSETableCount() const { return created_ ? seTable_.GetCount() : 0; }

CMgr_Sound::~CMgr_Sound() { CMgr_Sound::Release(); }

void CMgr_Sound::Release() {
    // The music controller works through this manager, so it is stopped and destroyed before the
    // base releases the device.
    if (bgm_) {
        bgm_->Stop();
        bgm_.reset();
    }
    CMgr_3DSound::Release();
}

int32_t CMgr_Sound::Update() {
    GetBGMControl()->Update();
    return CMgr_3DSound::Update();
}
