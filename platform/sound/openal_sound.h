#pragma once
// The sound device on OpenAL Soft. Each buffer keeps its bytes in memory as
// the device model wants (cursors, locking, duplicates sharing memory) and is
// played through a streaming OpenAL source: a pump thread queues the bytes
// from the play position in short chunks, so bytes written ahead of the play
// cursor are heard, and the play cursor is the queued chunk's start plus the
// source's offset in it.
//
// 3D mapping: the model's coordinates are left-handed (z ahead), OpenAL's are
// right-handed, so every z of positions, velocities and orientations is
// negated. Roll-off uses AL_INVERSE_DISTANCE_CLAMPED with the buffer's
// minimum distance as the reference distance, its maximum distance as the
// maximum and the listener's roll-off factor on every 3D source; the
// distance factor (metres per unit) sets the speed of sound to 343.3 / factor
// units per second, the Doppler factor is OpenAL's. Head-relative buffers
// are source-relative; a buffer with 3D processing disabled plays at the
// listener. Buffers without 3D play source-relative at the listener with
// their pan applied to the samples.
#include <memory>

#include "platform/sound/sound_device.h"

namespace platform::sound {

// Opens the named OpenAL output device (null: the default one).
SoundResult CreateOpenALSoundDevice(const char* deviceName, std::unique_ptr<SoundDevice>* out);

}  // namespace platform::sound
