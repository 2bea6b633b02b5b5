#pragma once
// Control sounds. The toolkit knows the sound-effect controller only by
// pointer; the sound subsystem installs the hook that plays an effect on it
// (the controller's CreateAndPlay with volume 1.0).
#include <cstdint>

class CCtrl_SndSE;

namespace vanta {

using SoundEffectHook = void (*)(CCtrl_SndSE* control, int32_t soundId);
void SetSoundEffectHook(SoundEffectHook hook);
// Plays the effect when both a controller and a hook are installed.
void PlayToolkitSound(int32_t soundId);

}  // namespace vanta
