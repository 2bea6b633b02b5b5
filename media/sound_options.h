#pragma once
// The sound options on the sound objects: the master volumes of the sound
// manager and the voice player, and the settings loader's voice hook.
#include <cstdint>

// Master volumes of the sound manager (0..1).
float GetBgmVolume();
float GetSoundEffectVolume();
// The voice player's volume (0..100).
int32_t GetVoiceVolume();

// percent x 0.01 becomes the music volume; the playing music follows.
void SetBgmVolume(int32_t percent);
// percent x 0.01 becomes the sound-effect volume; every existing
// sound-effect controller refreshes its playing sounds.
void SetSoundEffectVolume(int32_t percent);
// The voice player clamps to 0..100 and applies it unless muted.
void SetVoiceVolume(int32_t percent);

// Installs the settings loader's voice-off hook (the voice player mutes).
void InstallSoundOptionHooks();
