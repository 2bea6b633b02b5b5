/*
 * The controller owns its stream but only borrows the sound manager, which must outlive any call
 * to Play or CreateStream. The set volume is stored apart from the fade volume, so a fade-in knows
 * its target.
 */
#pragma once
// The music controller: plays one background music at a time by music id,
// starts it again when the player stops, and fades it in and out.
#include <cstdint>

#include "media/bgm_stream.h"

class CMgr_3DSound;

class CCtrl_SndBGM {
public:
    static constexpr int32_t kFadeNone = 0;
    static constexpr int32_t kFadeIn = 1;
    static constexpr int32_t kFadeOut = 2;

    explicit CCtrl_SndBGM(CMgr_3DSound* manager);
    virtual ~CCtrl_SndBGM();
    // The player holds the address of stream_, so a copy or a move would leave it pointing at the
    // wrong object.
    CCtrl_SndBGM(const CCtrl_SndBGM&) = delete;
    CCtrl_SndBGM& operator=(const CCtrl_SndBGM&) = delete;

    bool Play(int32_t musicId);
    bool OpenAndStart(const char* path);
    virtual bool CreateStream(uint32_t bits, uint32_t channels, uint32_t blockAlign, uint32_t rate, uint32_t seconds,
                              uint32_t prefillSeconds);
    virtual void Stop();
    bool StopNow();
    void Resume();
    bool IsPlaying();
    void SetVolume(float volume);
    // The step is the change per Update and is given as a positive number for both directions; a
    // fade-out negates it.
    void StartFade(int32_t mode, float step);
    virtual void Update();

    int32_t GetMusicId() const { return musicId_; }
    int32_t GetFadeMode() const { return fadeMode_; }
    float GetFadeVolume() const { return fadeVolume_; }
    float GetSetVolume() const { return setVolume_; }
    CaDSB_BGM& GetStream() { return stream_; }

private:
    CMgr_3DSound* manager_;
    CaDSB_BGM stream_;
    float setVolume_ = 1.0f;
    int32_t musicId_ = 0;
    int32_t fadeMode_ = kFadeNone;
    float fadeVolume_ = 0.0f;
    float fadeStep_ = 0.0f;
    float fadeTarget_ = 0.0f;
};
