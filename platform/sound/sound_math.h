#pragma once
// Gain arithmetic shared by the sound backends: hundredths of a decibel to
// amplitude, pan to left and right gains, and the inverse-distance roll-off
// of 3D sound between a minimum and a maximum distance.
#include <cstdint>

#include "platform/sound/sound_types.h"

namespace platform::sound {

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

// Amplitude of an attenuation: 0 gives 1, -2000 gives 0.1, DSBVOLUME_MIN and
// below give 0.
float AttenuationToGain(int32_t hundredthsDb);
// A pan attenuates the opposite side: -10000 silences the right channel,
// 10000 the left one, 0 leaves both.
StereoGains PanToGains(int32_t pan);
// Gain at distance d: 1 up to the minimum distance, then
// min / (min + rolloff x (d - min)), no longer falling past the maximum.
float InverseDistanceGain(float distance, float minDistance, float maxDistance, float rolloff);

Vector3 Subtract(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
float Length(const Vector3& v);

}  // namespace platform::sound
