#pragma once
// The skill effect table "data\effect\EFFECT.SSP": one 728-byte record per
// skill id and key byte (an indexed pack of 32768 entries), loaded when the
// game effect manager starts and emptied when it ends. Lookups are linear
// scans in entry order; the first match wins. Main thread only.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr size_t kSkillEffectRecordBytes = 728;
inline constexpr int32_t kSkillEffectSlots = 10;

struct SkillEffectRecord {
    int16_t skillId = 0;
    int16_t iconNumber = 0;  // the skill windows' picture number
    std::u16string name;
    uint8_t key = 1;
    uint8_t active = 0;  // the category byte: 1 an active skill
    uint8_t value = 0;
    int16_t mpCost = 0;
    int16_t spCost = 0;
    int16_t epCost = 0;
    // What the presentation reads.
    uint16_t secondId = 0;
    int8_t range = 0;
    uint8_t targetFlags = 0;  // bit 1 the user, bit 2 a target character, bit 4 a ground cell
    uint8_t areaType = 0;
    int8_t areaSize = 0;
    int32_t rangeMode = 0;
    uint32_t flags = 0;
    int16_t kind = 0;  // presentation kind 0..25
    std::array<int32_t, kSkillEffectSlots> slots{};
    uint16_t startMotion = 0;
    uint16_t motionId = 0;
    uint16_t resultMotion = 0;
    // What the skill windows show: the description ("$R" marks a line
    // break), the highest level, three numbers (0: none), the weapons the
    // skill needs (a bit per weapon kind) and the two war conditions (0: none).
    // The range above is their fourth number, the target flags and the area
    // type their target kind and area.
    std::u16string description{};
    uint8_t maxLevel = 0;
    std::array<int16_t, 3> properties{};
    uint32_t weaponMask = 0;
    int32_t warCondition = 0;
    int32_t warTransCondition = 0;
};

// Reads one 728-byte record; false when it is short or its kind is -1 or
// above 25 (such records are left out of the table).
bool ParseSkillEffectRecord(std::span<const uint8_t> bytes, SkillEffectRecord* out);
// Reads the table from the pack's bytes (index block, then records); false
// when the index is short. Records past the end of the file are left out.
bool ParseSkillEffectTable(std::span<const uint8_t> file, std::vector<SkillEffectRecord>* out);

// Under the Load lock: the file below the base directory; false (the table
// unchanged) when it is missing.
bool LoadSkillEffectTable();
bool ClearSkillEffectTable();

// The first record with both the skill id and the key byte, or null; a
// missing id above 0 is written to the client log.
const SkillEffectRecord* FindSkillEffectRecord(int16_t skillId, uint8_t key);
// A copy of the record; a missing id above 0 writes a second log line.
bool CopySkillEffectRecord(int16_t skillId, uint8_t key, SkillEffectRecord* out);
bool GetSkillEffectRecord(int16_t skillId, uint8_t key, SkillEffectRecord* out);
const SkillEffectRecord* FindSkillEffectRecordByName(const std::u16string& name, uint8_t key);
int32_t CollectSkillEffectRecordsByName(const std::u16string& name, uint8_t key,
                                        std::vector<const SkillEffectRecord*>* out);

void SetSkillEffectRecords(std::vector<SkillEffectRecord> records);
// The record of a skill by its name at a level (key byte), or null.
const SkillEffectRecord* FindSkillByName(const std::u16string& name, int32_t level);
