#pragma once
// The realm's ember rain. With --field-area-skill 1, from a few seconds after
// the scripted map change and every twelve seconds, embers fall on the cell
// the character entered on: a placed skill effect appears there (5025, the
// sample table's "Ember Rain"), a second and a half later the area result of
// its key hits the character for 14 (5040: the skill's flare on it, the glow
// on the ground under the effect and the damage number) and the effect
// leaves four seconds after it came (5030).
#include <cstdint>
#include <vector>

namespace realm {

// The sample skill effect table's area skill (tools/effect_samples.h).
inline constexpr uint16_t kRealmAreaSkill = 5601;
inline constexpr uint32_t kRealmAreaEffectKey = 2130;
inline constexpr uint64_t kRealmAreaDamage = 14;
inline constexpr uint32_t kRealmAreaFirstMs = 5000;
inline constexpr uint32_t kRealmAreaPeriodMs = 12000;
inline constexpr uint32_t kRealmAreaHitMs = 1500;
inline constexpr uint32_t kRealmAreaLeaveMs = 4000;

class AreaSkillKeeper {
public:
    // The records due at nowMs for the character (its object id and cell);
    // the first call after the map change starts the clock.
    std::vector<std::vector<uint8_t>> Tick(uint32_t nowMs, uint32_t ownId, uint8_t cellX, uint8_t cellY);
    int32_t Falls() const { return falls_; }

private:
    enum class Step { kWaiting, kPlaced, kHit };
    bool started_ = false;
    Step step_ = Step::kWaiting;
    uint32_t dueMs_ = 0;
    uint32_t placedMs_ = 0;
    int32_t falls_ = 0;
};

}  // namespace realm
