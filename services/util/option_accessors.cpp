#include "services/util/option_accessors.h"

#include "services/settings/client_settings.h"
#include "media/sound_manager.h"
#include "media/voice_manager.h"

namespace {

const SettingsBlock& Settings() { return GetClientSettings().block; }

}  // namespace

bool IsBgmOn() { return Settings().SettingsFlags & kSettingsBGMOn; }
bool IsSoundEffectOn() { return Settings().SettingsFlags & kSettingsSEOn; }
bool IsVoiceOn() { return Settings().SettingsFlags2 & kSettings2VCOn; }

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

int32_t GetBalloonCharTime() {
    const uint32_t flags = Settings().SettingsFlags;
    if (flags & kSettingsBalloonShort) return 150;
    if (flags & kSettingsBalloonNormal) return 300;
    if (flags & kSettingsBalloonLong) return 500;
    return 0;
}
