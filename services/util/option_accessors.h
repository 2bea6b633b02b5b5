#pragma once
// Sound and option accessors over the client settings and the sound objects.
#include <cstdint>

bool IsBgmOn();
bool IsSoundEffectOn();
bool IsVoiceOn();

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

// Milliseconds a speech balloon shows per character: 150, 300 or 500 by the
// balloon time option, 0 when none is set.
int32_t GetBalloonCharTime();
