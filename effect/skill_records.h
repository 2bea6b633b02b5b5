#pragma once
// The skill pack's records as the interface reads them: icon number, name,
// active flag and costs per skill id and key byte. The pack loader fills the
// list; lookups are linear like the pack's own. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct SkillEffectRecord {
    int16_t skillId = 0;
    int16_t iconNumber = 0;
    std::u16string name;
    uint8_t key = 1;
    uint8_t active = 0;  // 1: an active skill
    uint8_t value = 0;
    int16_t mpCost = 0;
    int16_t spCost = 0;
    int16_t epCost = 0;
};

// The first record with both the skill id and the key byte, or null.
const SkillEffectRecord* FindSkillEffectRecord(int16_t skillId, uint8_t key);
void SetSkillEffectRecords(std::vector<SkillEffectRecord> records);
// The record of a skill by its name at a level (key byte), or null.
const SkillEffectRecord* FindSkillByName(const std::u16string& name, int32_t level);
