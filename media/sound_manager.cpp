#include "media/sound_manager.h"

void CCtrl_SndSE::RefreshVolume() { appliedVolume_ = CMgr_3DSound::GetInstance().GetEffectVolume(); }

CMgr_3DSound& CMgr_3DSound::GetInstance() {
    static CMgr_3DSound manager;
    return manager;
}

CCtrl_SndBGM* CMgr_3DSound::GetBGMControl() {
    if (!bgm_) bgm_ = std::make_unique<CCtrl_SndBGM>();
    return bgm_.get();
}

CCtrl_SndSE* CMgr_3DSound::CreateSEControl() {
    seControls_.push_back(std::make_unique<CCtrl_SndSE>());
    return seControls_.back().get();
}

void CMgr_3DSound::Reset() {
    musicVolume_ = 1.0f;
    effectVolume_ = 1.0f;
    bgm_.reset();
    seControls_.clear();
}

uint32_t CCtrl_SndSE::Create(int32_t number, uint32_t, float) {
    if (number <= 0) return 0;
    const uint32_t handle = nextHandle_++;
    instances_[handle] = number;
    return handle;
}

void CCtrl_SndSE::Play(uint32_t, uint32_t) {}
void CCtrl_SndSE::Release(uint32_t handle) { instances_.erase(handle); }
bool CCtrl_SndSE::IsKnown(uint32_t handle) const { return instances_.count(handle) != 0; }
void CCtrl_SndSE::SetInstanceFlags(uint32_t, uint32_t, int32_t) {}

bool CCtrl_SndBGM::Play(int32_t number, bool) {
    if (known_.count(number) == 0) return false;
    number_ = number;
    state_ = kPlaying;
    fadeMode_ = 0;
    return true;
}

void CCtrl_SndBGM::Stop() {
    state_ = kStopped;
    fadeMode_ = 0;
}

void CCtrl_SndBGM::Pause() {
    if (state_ == kPlaying) state_ = kPaused;
}

void CCtrl_SndBGM::Resume() {
    if (state_ == kPaused) state_ = kPlaying;
}

void CCtrl_SndBGM::StartFade(int32_t mode, float seconds) {
    fadeMode_ = mode;
    fadeLeft_ = seconds;
}

void CCtrl_SndBGM::Update(float seconds) {
    if (fadeMode_ == 0) return;
    fadeLeft_ -= seconds;
    if (fadeLeft_ > 0) return;
    if (fadeMode_ == 2) state_ = kStopped;
    fadeMode_ = 0;
}

void CMgr_3DSound::SetListener(const float position[3], const float front[3], const float top[3]) {
    for (int i = 0; i < 3; ++i) {
        listener_[i] = position[i];
        listener_[3 + i] = front[i];
        listener_[6 + i] = top[i];
    }
}

void CMgr_3DSound::Update(float seconds) {
    if (bgm_) bgm_->Update(seconds);
}
