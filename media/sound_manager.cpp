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
