#include "media/sound_options.h"

#include "media/sound_manager.h"
#include "media/voice_manager.h"
#include "services/settings/settings_hooks.h"

float GetBgmVolume() { return CMgr_3DSound::GetInstance().GetBgmVolume(); }
float GetSoundEffectVolume() { return CMgr_3DSound::GetInstance().GetSeVolume(); }
int32_t GetVoiceVolume() { return GetVoiceManager().GetDefaultVolume(); }

void SetBgmVolume(int32_t percent) {
    CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
    sound.SetBgmVolume(static_cast<float>(percent) * 0.01f);
    // The music keeps its own volume below the new master volume.
    CCtrl_SndBGM* music = sound.GetBGMControl();
    music->SetVolume(music->GetSetVolume());
}

void SetSoundEffectVolume(int32_t percent) {
    CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
    sound.SetSeVolume(static_cast<float>(percent) * 0.01f);
    // Every controller is the manager's (the global one, the character
    // manager's, the effect system's and the field's among them).
    sound.ReapplySeVolume();
}

void SetVoiceVolume(int32_t percent) { GetVoiceManager().SetVolume(percent); }

void InstallSoundOptionHooks() {
    SetVoiceOffHook([] { GetVoiceManager().SetMute(1); });
}
