/*
 * Turns volume, pan and distance settings into linear gains, and checks or builds PCM formats,
 * keeping no state. Pan goes through the same decibel conversion as volume. The gain functions
 * clamp out-of-range input instead of refusing it, while the format check refuses.
 */
#include "platform/sound/sound_math.h"

#include <algorithm>
#include <cmath>

namespace platform::sound {

float AttenuationToGain(int32_t hundredthsDb) {
    // The formula alone would give 0.00001 at -10000, so full silence needs its own case.
    if (hundredthsDb <= DSBVOLUME_MIN) return 0.0f;
    const int32_t clamped = std::min(hundredthsDb, DSBVOLUME_MAX);
    return std::pow(10.0f, static_cast<float>(clamped) / 2000.0f);
}

StereoGains PanToGains(int32_t pan) {
    const int32_t clamped = std::clamp(pan, DSBPAN_LEFT, DSBPAN_RIGHT);
    StereoGains gains;
    // A pan of 2000 gives left 0.1 and leaves right at 1.
    if (clamped > 0) gains.left = AttenuationToGain(-clamped);
    if (clamped < 0) gains.right = AttenuationToGain(clamped);
    return gains;
}

float InverseDistanceGain(float distance, float minDistance, float maxDistance, float rolloff) {
    // Written as a negation so that a NaN minimum also ends here.
    if (!(minDistance > 0.0f)) return 1.0f;
    // Keeps the upper bound from falling below the lower, which std::clamp requires.
    const float limit = std::max(minDistance, maxDistance);
    const float d = std::clamp(distance, minDistance, limit);
    // With minimum 2, maximum 10, roll-off 1 and distance 20, d is 10 and the gain 2 / 10 = 0.2.
    const float denominator = minDistance + std::max(rolloff, 0.0f) * (d - minDistance);
    return denominator > 0.0f ? minDistance / denominator : 1.0f;
}

Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

bool IsPlayablePcm(const WaveFormat& f) {
    if (f.formatTag != WAVE_FORMAT_PCM) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    if (f.samplesPerSec < DSBFREQUENCY_MIN || f.samplesPerSec > DSBFREQUENCY_MAX) return false;
    return f.avgBytesPerSec == f.samplesPerSec * f.blockAlign;
}

WaveFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    WaveFormat f;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(bits / 8 * channels);
    f.avgBytesPerSec = f.blockAlign * rate;
    return f;
}

}  // namespace platform::sound
