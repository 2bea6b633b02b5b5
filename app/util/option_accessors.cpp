/*
 * Answers questions about the sound switches and the balloon time from the settings block, and
 * passes volumes to and from the live sound objects. The volume setters do not write the settings
 * block.
 */
#include "app/util/option_accessors.h"

#include "app/settings/client_settings.h"
#include "chara/chara_mng_services.h"
#include "effect/effect_manager.h"
#include "field/map_sound.h"
#include "media/sound_manager.h"
#include "media/voice_player.h"

namespace {

const SettingsBlock& Settings() { return GetClientSettings().block; }

}  // namespace

bool IsBgmOn() { return Settings().SettingsFlags & kSettingsBGMOn; }
bool IsSoundEffectOn() { return Settings().SettingsFlags & kSettingsSEOn; }
bool IsVoiceOn() { return Settings().SettingsFlags2 & kSettings2VCOn; }

float GetBgmVolume() { return CMgr_3DSound::GetInstance().GetMusicVolume(); }
float GetSoundEffectVolume() { return CMgr_3DSound::GetInstance().GetEffectVolume(); }
int32_t GetVoiceVolume() { return GetVoicePlayer().GetVolume(); }

void SetBgmVolume(int32_t percent) {
    CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
    // Percent becomes a factor, so 80 gives 0.8; the range is not checked here.
    sound.SetMusicVolume(static_cast<float>(percent) * 0.01f);
    sound.GetBGMControl()->SetBufferVolume(sound.GetMusicVolume());
}

void SetSoundEffectVolume(int32_t percent) {
    CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
    sound.SetEffectVolume(static_cast<float>(percent) * 0.01f);
    for (CCtrl_SndSE* control :
         {sound.GetSEControl(), GetCharaMngSEControl(), GetEffectMngSEControl(), GetMapSEControl()}) {
        // A control may be null; it is skipped and the rest still refresh.
        if (control) control->RefreshVolume();
    }
}

void SetVoiceVolume(int32_t percent) { GetVoicePlayer().SetVolume(percent); }

int32_t GetBalloonCharTime() {
    // The flags are tested in order and the first one set wins: short and long together give 150.
    // With none set the result is 0.
    const uint32_t flags = Settings().SettingsFlags;
    if (flags & kSettingsBalloonShort) return 150;
    if (flags & kSettingsBalloonNormal) return 300;
    if (flags & kSettingsBalloonLong) return 500;
    return 0;
}
