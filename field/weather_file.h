#pragma once
// Weather description files (".wcd"): the spawn area, the particle motion,
// the sway, the lifetime, the alpha curve, the blend mode and the texture of
// one kind of weather.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WeatherRange {
    float low = 0, high = 0;
};

struct WeatherAlphaKey {
    int32_t percent = 0;
    float alpha = 0;
};

struct WeatherDescription {
    static constexpr size_t kHeaderBytes = 372;
    static constexpr size_t kExtendedBytes = 32;
    static constexpr int32_t kMaxAlphaKeys = 100;

    uint32_t version = 0;
    int32_t spawnSide = 0;  // S, world units
    int32_t heightLow = 0, heightHigh = 0;
    float spawnIntervalMs = 0;
    int32_t perSpawn = 0;
    uint32_t blendMode = 0;
    WeatherRange velocity[3], curve[3];
    WeatherRange pointSize, amplitude, speed, lifetimeMs;
    std::string texture;
    // Version 2 only.
    int32_t drawMode = 0;  // 0 points, 1 camera-facing quads, other: not drawn
    WeatherRange quadWidth, quadHeight;
    int32_t weatherKey = 0;
    std::vector<WeatherAlphaKey> alphaKeys;

    bool IsVersion2() const { return version == 2; }
};

// Reads a description; false (with a reason) when the bytes are too short
// for the header, the key count is out of 0..100 or the keys do not fit.
bool ParseWeatherDescription(const uint8_t* data, size_t size, WeatherDescription* out, std::string* error);

// The alpha at a life percentage: linear between the last key at or below it
// and the first key above it; below the first key the first key's alpha, at
// or beyond the last key the last key's alpha (0 without keys).
float WeatherAlphaAt(const std::vector<WeatherAlphaKey>& keys, int32_t percent);
