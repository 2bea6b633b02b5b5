#pragma once
// Sound and option accessors over the client settings (the volumes of the
// sound objects are media/sound_options.h).
#include <cstdint>

bool IsBgmOn();
bool IsSoundEffectOn();
bool IsVoiceOn();

// Milliseconds a speech balloon shows per character: 150, 300 or 500 by the
// balloon time option, 0 when none is set.
int32_t GetBalloonCharTime();
