/*
 * Keeps the process-wide backend choice in an atomic, which threads may set and read without a
 * lock; each open reads it anew, so a change affects later opens.
 */
#include "platform/sound/sound_device.h"

#include <atomic>

#include "platform/sound/headless_sound.h"
#include "platform/sound/openal_sound.h"

namespace platform::sound {

namespace {

std::atomic<SoundBackend> g_backend{SoundBackend::Headless};

}  // namespace

void SelectSoundBackend(SoundBackend backend) { g_backend = backend; }

SoundBackend SelectedSoundBackend() { return g_backend; }

SoundResult DirectSoundCreate8(std::unique_ptr<SoundDevice>* out) {
    if (g_backend == SoundBackend::OpenAL) return CreateOpenALSoundDevice(nullptr, out);
    return CreateHeadlessSoundDevice(out);
}

}  // namespace platform::sound
