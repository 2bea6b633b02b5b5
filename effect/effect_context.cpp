/*
 * Keeps one shared effect context, one set of module settings and one random generator, each a
 * function-local static created on first use. The settings are plain fields without locking, while
 * the generator's state is atomic. The range and jitter helpers all draw through EffectRand, so
 * one seed fixes their combined sequence.
 */
#include "effect/effect_context.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

struct EffectSettings {
    int32_t detailMode = 0;
    int32_t viewRange = 64;
    uint32_t flash = 0;
    Vector3 listener{};
};

EffectSettings& Settings() {
    static EffectSettings settings;
    return settings;
}

}  // namespace

EffectContext& GetEffectContext() {
    static EffectContext context;
    return context;
}

void SetEffectDetailMode(int32_t mode) { Settings().detailMode = mode; }
int32_t GetEffectDetailMode() { return Settings().detailMode; }

// A higher mode shows fewer levels; a mode outside 0 to 2 hides everything.
bool IsEffectDetailShown(int32_t level) {
    switch (Settings().detailMode) {
    case 0: return true;
    case 1: return level == 0 || level == 1;
    case 2: return level == 0;
    default: return false;
    }
}

void SetEffectViewRange(int32_t cells) { Settings().viewRange = cells; }
int32_t GetEffectViewRange() { return Settings().viewRange; }

void SetScreenFlash(uint32_t colour, const Vector3& position, float range) {
    const Vector3& l = Settings().listener;
    // A range below 1 skips the distance test. A flash beyond its range leaves the previous colour
    // in place.
    if (range >= 1.0f) {
        const float dx = position.x - l.x, dy = position.y - l.y, dz = position.z - l.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > range) return;
    }
    Settings().flash = colour;
}
uint32_t GetScreenFlash() { return Settings().flash; }
void SetEffectListenerPosition(const Vector3& position) { Settings().listener = position; }
Vector3 GetEffectListenerPosition() { return Settings().listener; }

// The generator's state: loading jobs draw from it too (move track offsets).
std::atomic<uint32_t>& RandomState() {
    static std::atomic<uint32_t> state{1};
    return state;
}

int32_t EffectRand() {
    uint32_t s = RandomState().load();
    uint32_t next = 0;
    // A failed exchange reloads s, so next is recomputed and no two threads take the same step.
    // From seed 1 the first draw is 16838.
    do {
        next = s * 1103515245u + 12345u;
    } while (!RandomState().compare_exchange_weak(s, next));
    return static_cast<int32_t>((next >> 16) & 0x7FFF);
}

void SeedEffectRandom(uint32_t seed) { RandomState().store(seed); }

int64_t EffectRandOf(int64_t bound) {
    if (bound < 1) return 0;
    uint64_t value = static_cast<uint64_t>(EffectRand());
    // Bound 100000 needs one extra draw, since 32768 falls short; the cap stops at three draws.
    for (int64_t reach = 32768; reach < bound && reach < (int64_t{1} << 45); reach *= 32768) value = value * 32768u + static_cast<uint64_t>(EffectRand());
    return static_cast<int64_t>(value % static_cast<uint64_t>(bound));
}

float RandomRange(float low, float high, float precision) {
    if (std::memcmp(&low, &high, sizeof(float)) == 0) return low;
    const float p = precision == 0.0f ? 1.0f : precision;
    const float span = p * (high - low);
    // The negated test also rejects NaN, and keeps the cast within int32_t.
    if (!(std::fabs(span) < 2147483647.0f)) return low;
    // Low 1, high 2 and precision 10 give width 10, so results run from 1.0 to 1.9.
    const int32_t width = static_cast<int32_t>(span);
    if (width == 0) return low;
    // C's remainder keeps the sign of the dividend: a negative width gives 0.
    return low + static_cast<float>(EffectRand() % width) / p;
}

float JitterDown(float value, float amount) {
    if (!(std::fabs(amount) < 1000000.0f)) return value;
    // Amount 0.05 gives n = 50 and lowers value by 0 to 0.099; the reduction never exceeds 0.255.
    const int32_t n = static_cast<int32_t>(amount * 1000.0f);
    if (n == 0) return value;
    return value - static_cast<float>((EffectRand() % 256) % (2 * n)) * 0.001f;
}
