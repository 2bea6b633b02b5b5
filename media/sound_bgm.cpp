/*
 * Links a music id to the file player and the output stream. The constructor registers the stream
 * as the player's output, Play starts the file, and Update both restarts music that has ended and
 * moves a running fade on by one step. musicId_ ties these together: while it is nonzero a stopped
 * player is started again, so Stop has to clear it.
 */
#include "media/sound_bgm.h"

#include "services/util/option_accessors.h"
#include "media/sound_manager.h"

CCtrl_SndBGM::CCtrl_SndBGM(CMgr_3DSound* manager) : manager_(manager) {
    if (CAudioPlay* player = GetBgmPlayer()) player->SetOutput(&stream_);
}

CCtrl_SndBGM::~CCtrl_SndBGM() {
    // The reader must not keep writing into a ring that is gone.
    if (CAudioPlay* player = GetBgmPlayer(); player && player->GetOutput() == &stream_) player->SetOutput(nullptr);
}

bool CCtrl_SndBGM::Play(int32_t musicId) {
    if (!manager_->FindBGM(musicId)) return false;
    const std::string path = manager_->MakeBgmPath(manager_->FindBGM(musicId)->fileName);
    if (path.empty() || !OpenAndStart(path.c_str())) return false;
    musicId_ = musicId;
    return true;
}

bool CCtrl_SndBGM::OpenAndStart(const char* path) {
    // With music switched off this reports success without starting anything. Play then still
    // records the id, and Update keeps retrying until the option is on.
    if (!IsBgmOn()) return true;
    return BgmPlayerSetFile(path) == 1 && BgmPlayerStart() == 1;
}

bool CCtrl_SndBGM::CreateStream(uint32_t bits, uint32_t channels, uint32_t blockAlign, uint32_t rate,
                                uint32_t seconds, uint32_t prefillSeconds) {
    // A start that follows another before it played (a stop reported late by
    // the reader) finds the last ring still there: it is made anew for the file.
    stream_.StopAndRewind();
    stream_.ReleaseStream();
    if (!stream_.CreateStream(manager_->GetDevice(), bits, channels, blockAlign, rate, seconds, prefillSeconds)) {
        Stop();
        return false;
    }
    stream_.SetVolume(setVolume_);
    return true;
}

void CCtrl_SndBGM::Stop() {
    BgmPlayerStop();
    stream_.StopAndRewind();
    musicId_ = 0;
    stream_.ReleaseStream();
}

bool CCtrl_SndBGM::StopNow() {
    Stop();
    return true;
}

void CCtrl_SndBGM::Resume() { stream_.Resume(); }

bool CCtrl_SndBGM::IsPlaying() { return stream_.IsPlaying(); }

void CCtrl_SndBGM::SetVolume(float volume) {
    setVolume_ = volume;
    stream_.SetVolume(volume);
}

void CCtrl_SndBGM::StartFade(int32_t mode, float step) {
    if (mode == kFadeIn) {
        fadeTarget_ = setVolume_;
        fadeVolume_ = 0.0f;
        fadeStep_ = step;
        stream_.SetVolume(0.0f);
    } else {
        // A fade leaves setVolume_ alone, so the next stream created starts at the set level
        // again.
        fadeVolume_ = setVolume_;
        fadeStep_ = -step;
        fadeTarget_ = 0.0f;
        stream_.SetVolume(setVolume_);
    }
    fadeMode_ = mode;
}

void CCtrl_SndBGM::Update() {
    const int32_t state = BgmPlayerGetState();
    if (!stream_.IsPlaying() || state != kBgmPlaying) {
        if (musicId_ != 0 && (state == kBgmNoFile || state == kBgmStopped)) Play(musicId_);
        return;
    }
    if (fadeMode_ == kFadeNone) return;
    // Reached only while stream and player both run, so a fade waits through a gap. From 0 to 1.0
    // in steps of 0.25 takes four updates.
    fadeVolume_ += fadeStep_;
    if ((fadeMode_ == kFadeIn && fadeVolume_ >= fadeTarget_) || (fadeMode_ == kFadeOut && fadeVolume_ <= fadeTarget_)) {
        if (fadeMode_ == kFadeOut) Stop();
        fadeVolume_ = fadeTarget_;
        fadeMode_ = kFadeNone;
    }
    stream_.SetVolume(fadeVolume_);
}
