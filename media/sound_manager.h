#pragma once
// The 3D sound manager as the shell uses it: the music and sound-effect
// master volumes, the music controller and the sound-effect controls.
#include <cstdint>
#include <memory>
#include <vector>

// A sound-effect controller; its playing sounds follow the manager's
// sound-effect volume when it refreshes them.
class CCtrl_SndSE {
public:
    // Re-applies the current sound-effect volume to every playing sound.
    void RefreshVolume();
    // The volume last applied to the playing sounds (0..1).
    float GetAppliedVolume() const { return appliedVolume_; }

private:
    float appliedVolume_ = 1.0f;
};

// The music controller; the playing music buffer takes its volume.
class CCtrl_SndBGM {
public:
    void SetBufferVolume(float volume) { bufferVolume_ = volume; }
    float GetBufferVolume() const { return bufferVolume_; }

private:
    float bufferVolume_ = 1.0f;
};

class CMgr_3DSound {
public:
    static CMgr_3DSound& GetInstance();

    float GetMusicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume) { musicVolume_ = volume; }
    float GetEffectVolume() const { return effectVolume_; }
    void SetEffectVolume(float volume) { effectVolume_ = volume; }

    // The music controller, created on first use.
    CCtrl_SndBGM* GetBGMControl();
    // Creates a sound-effect control owned by the manager; the first one
    // created is the general control.
    CCtrl_SndSE* CreateSEControl();
    CCtrl_SndSE* GetSEControl() const { return seControls_.empty() ? nullptr : seControls_.front().get(); }
    // Drops the controllers and restores the default volumes.
    void Reset();

private:
    float musicVolume_ = 1.0f;
    float effectVolume_ = 1.0f;
    std::unique_ptr<CCtrl_SndBGM> bgm_;
    std::vector<std::unique_ptr<CCtrl_SndSE>> seControls_;
};
