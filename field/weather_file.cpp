/*
 * Decodes a weather description from bytes in memory and evaluates its alpha curve. The parser
 * checks the length before each block, fills a local description and moves it out at the very end,
 * so a failure leaves the caller's object untouched. The alpha lookup expects the keys in rising
 * order of percent.
 */
#include "field/weather_file.h"

#include <span>

#include "engine3d/le_read.h"

namespace {

using Bytes = std::span<const uint8_t>;

using le::I32;
WeatherRange Range(Bytes b, size_t at) { return {le::F32(b, at), le::F32(b, at + 4)}; }

bool Fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
}

void ReadHeader(Bytes b, WeatherDescription& d) {
    d.version = le::U32(b, 0);
    d.spawnSide = I32(b, 8);
    d.heightLow = I32(b, 12);
    d.heightHigh = I32(b, 16);
    d.spawnIntervalMs = le::F32(b, 20);
    d.perSpawn = I32(b, 24);
    d.blendMode = le::U32(b, 28);
    for (size_t axis = 0; axis < 3; ++axis) {
        // The three low values stand before the three high ones, unlike the adjacent pairs that
        // Range reads: the x velocity comes from offsets 36 and 48.
        d.velocity[axis] = {le::F32(b, 36 + axis * 4), le::F32(b, 48 + axis * 4)};
        d.curve[axis] = {le::F32(b, 60 + axis * 4), le::F32(b, 72 + axis * 4)};
    }
    d.pointSize = Range(b, 84);
    d.amplitude = Range(b, 92);
    d.speed = Range(b, 100);
    d.lifetimeMs = Range(b, 108);
    // The name field fills the header up to byte 372. A name without a terminating zero uses all
    // 256 bytes and the scan stops there.
    const Bytes name = b.subspan(116, 256);
    size_t length = 0;
    while (length < name.size() && name[length] != 0) ++length;
    d.texture.assign(reinterpret_cast<const char*>(name.data()), length);
}

}  // namespace

bool ParseWeatherDescription(const uint8_t* data, size_t size, WeatherDescription* out, std::string* error) {
    if (data == nullptr || size < WeatherDescription::kHeaderBytes) return Fail(error, "shorter than the header");
    const Bytes b(data, size);
    WeatherDescription d;
    ReadHeader(b, d);
    const int32_t keys = I32(b, 32);
    if (keys < 0 || keys > WeatherDescription::kMaxAlphaKeys) return Fail(error, "alpha key count out of range");
    size_t at = WeatherDescription::kHeaderBytes;
    if (d.IsVersion2()) {
        if (size < at + WeatherDescription::kExtendedBytes) return Fail(error, "extended block cut short");
        d.drawMode = I32(b, 372);
        d.quadWidth = Range(b, 376);
        d.quadHeight = Range(b, 384);
        d.weatherKey = I32(b, 392);
        at += WeatherDescription::kExtendedBytes;
    }
    // The checks above keep the offset within the size, so this subtraction cannot wrap.
    if (size - at < static_cast<size_t>(keys) * 8) return Fail(error, "alpha keys cut short");
    d.alphaKeys.reserve(static_cast<size_t>(keys));
    for (int32_t i = 0; i < keys; ++i, at += 8) d.alphaKeys.push_back({I32(b, at), le::F32(b, at + 4)});
    *out = std::move(d);
    return true;
}

float WeatherAlphaAt(const std::vector<WeatherAlphaKey>& keys, int32_t percent) {
    if (keys.empty()) return 0.0f;
    if (percent < keys.front().percent) return keys.front().alpha;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const WeatherAlphaKey& k0 = keys[i];
        const WeatherAlphaKey& k1 = keys[i + 1];
        // Keys at 0 percent with alpha 0 and at 50 with alpha 1 give 0.5 at 25 percent. Two keys
        // with the same percent never match here, so the span is not zero.
        if (k0.percent <= percent && percent < k1.percent) {
            // The differences of two int32 percents need 33 bits.
            const float span = static_cast<float>(int64_t{k1.percent} - k0.percent);
            return k0.alpha + static_cast<float>(int64_t{percent} - k0.percent) / span * (k1.alpha - k0.alpha);
        }
    }
    return keys.back().alpha;
}
