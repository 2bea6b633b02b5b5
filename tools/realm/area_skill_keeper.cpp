/*
 * Turns clock ticks into a repeating cycle that places an effect, hits with it and removes it. The
 * first Tick only arms the clock; after that a call yields at most one record, so it must be
 * called often enough to keep pace.
 */
#include "tools/realm/area_skill_keeper.h"

#include "tools/realm/field_object_records.h"
#include "tools/realm/skill_records.h"

namespace realm {

namespace {

constexpr uint32_t kHitFlagsNumberA = 0x1;
constexpr uint8_t kAreaRecordKey = 1;

// Whether the tick at nowMs reached dueMs (the millisecond clock may wrap).
bool IsDue(uint32_t nowMs, uint32_t dueMs) { return static_cast<int32_t>(nowMs - dueMs) >= 0; }

}  // namespace

std::vector<std::vector<uint8_t>> AreaSkillKeeper::Tick(uint32_t nowMs, uint32_t ownId, uint8_t cellX, uint8_t cellY) {
    std::vector<std::vector<uint8_t>> out;
    if (!started_) {
        started_ = true;
        dueMs_ = nowMs + kRealmAreaFirstMs;
        return out;
    }
    if (!IsDue(nowMs, dueMs_)) return out;
    switch (step_) {
    case Step::kWaiting:
        out.push_back(PlacedEffectRecord(kRealmAreaEffectKey, kRealmAreaSkill, cellX, cellY, 0, kAreaRecordKey, 0));
        placedMs_ = nowMs;
        dueMs_ = nowMs + kRealmAreaHitMs;
        step_ = Step::kPlaced;
        break;
    case Step::kPlaced:
        out.push_back(SkillAreaResultRecord(kRealmAreaEffectKey, {ownId}, {kRealmAreaDamage}, {kHitFlagsNumberA}));
        // Counted from the placing, not from the hit, so a late hit doesn't delay the removal:
        // placed at 10000, the effect leaves at 14000 and the next comes at 22000.
        dueMs_ = placedMs_ + kRealmAreaLeaveMs;
        step_ = Step::kHit;
        ++falls_;
        break;
    case Step::kHit:
        out.push_back(ObjectIdRecord(5030, kRealmAreaEffectKey));
        dueMs_ = placedMs_ + kRealmAreaPeriodMs;
        step_ = Step::kWaiting;
        break;
    }
    return out;
}

}  // namespace realm
