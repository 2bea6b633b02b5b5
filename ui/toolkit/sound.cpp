/*
 * Forwards sound ids to one process-wide hook, reading the controller from the UI state on each
 * call.
 */
#include "ui/toolkit/sound.h"

#include "ui/toolkit/ui_state.h"

namespace vanta {

namespace {
SoundEffectHook g_hook = nullptr;
}  // namespace

void SetSoundEffectHook(SoundEffectHook hook) { g_hook = hook; }

void PlayToolkitSound(int32_t soundId) {
    if (g_hook && GetUIState().sound) g_hook(GetUIState().sound, soundId);
}

}  // namespace vanta
