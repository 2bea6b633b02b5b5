#pragma once
// The 3D sound manager as the shell uses it: the music and sound-effect
// master volumes, the music controller and the sound-effect controls.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

// A sound-effect controller; its playing sounds follow the manager's
// sound-effect volume when it refreshes them.
class CCtrl_SndSE {
public:
    // Re-applies the current sound-effect volume to every playing sound.
    void RefreshVolume();
    // The volume last applied to the playing sounds (0..1).
    float GetAppliedVolume() const { return appliedVolume_; }

    // An instance of sound number n: its handle, 0 when it cannot be made.
    uint32_t Create(int32_t number, uint32_t flags, float volume);
    void Play(uint32_t handle, uint32_t flags);
    // Ends and forgets the instance.
    void Release(uint32_t handle);
    // Whether the instance still exists (it goes when its sound has ended).
    bool IsKnown(uint32_t handle) const;
    // Sets flag bits and a value on the instance.
    void SetInstanceFlags(uint32_t handle, uint32_t flags, int32_t value);

private:
    float appliedVolume_ = 1.0f;
    std::map<uint32_t, int32_t> instances_;  // handle -> sound number
    uint32_t nextHandle_ = 1;
};

// The music controller; the playing music buffer takes its volume.
class CCtrl_SndBGM {
public:
    static constexpr int32_t kStopped = 0;
    static constexpr int32_t kPlaying = 1;
    static constexpr int32_t kPaused = 2;

    void SetBufferVolume(float volume) { bufferVolume_ = volume; }
    float GetBufferVolume() const { return bufferVolume_; }

    // Starts music number n from its beginning; false when the number has
    // no music file.
    bool Play(int32_t number, bool loop);
    void Stop();
    void Pause();
    void Resume();
    int32_t GetState() const { return state_; }
    bool IsPlaying() const { return state_ == kPlaying; }
    int32_t GetNumber() const { return number_; }
    // mode 1 fades in, 2 fades out; a finished fade-out stops the music.
    void StartFade(int32_t mode, float seconds);
    int32_t GetFadeMode() const { return fadeMode_; }
    // Advances a running fade.
    void Update(float seconds);
    // The music numbers that have a file (the music table's loader).
    void RegisterMusic(int32_t number) { known_.insert(number); }

private:
    float bufferVolume_ = 1.0f;
    int32_t state_ = kStopped;
    int32_t number_ = 0;
    int32_t fadeMode_ = 0;
    float fadeLeft_ = 0;
    std::set<int32_t> known_;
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

    // The listener of the 3D sounds.
    void SetListener(const float position[3], const float front[3], const float top[3]);
    const float* GetListenerPosition() const { return listener_; }
    // Per-frame work: music fades.
    void Update(float seconds);

private:
    float musicVolume_ = 1.0f;
    float effectVolume_ = 1.0f;
    std::unique_ptr<CCtrl_SndBGM> bgm_;
    std::vector<std::unique_ptr<CCtrl_SndSE>> seControls_;
    float listener_[9] = {};
};
