#include "effect/skill_records.h"

#include <cstdio>

namespace {

std::vector<SkillEffectRecord>& Records() {
    static std::vector<SkillEffectRecord> records;
    return records;
}

}  // namespace

const SkillEffectRecord* FindSkillEffectRecord(int16_t skillId, uint8_t key) {
    for (const SkillEffectRecord& r : Records()) {
        if (r.skillId == skillId && r.key == key) return &r;
    }
    if (skillId > 0) std::fprintf(stderr, "skill data missing: %d\n", static_cast<int>(skillId));
    return nullptr;
}

void SetSkillEffectRecords(std::vector<SkillEffectRecord> records) { Records() = std::move(records); }

const SkillEffectRecord* FindSkillByName(const std::u16string& name, int32_t level) {
    for (const SkillEffectRecord& r : Records()) {
        if (r.name == name && r.key == level) return &r;
    }
    return nullptr;
}
