#pragma once
// The chip tables and skills of the chip panel tests: a single-cell status
// chip, a three-cell bar, skill chips, two type-30 chips, the engage chip,
// a chip whose model is missing and 41 chips of one skill each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/chip_tables.h"
#include "effect/skill_records.h"

namespace demic_test {

// Chip rows: id, item id, name, type, icon, drag, cell base, model, level,
// engaged variant, gauge, 3 unread, six increments, three skills, text.
inline std::string ChipRow(int id, int item, int type, int model, int level, int variant, int gauge,
                           const char* bonuses, const char* skills) {
    return std::to_string(id) + "," + std::to_string(item) + ",Chip" + std::to_string(id) + "," +
           std::to_string(type) + ",1,2,3," + std::to_string(model) + "," + std::to_string(level) + "," +
           std::to_string(variant) + "," + std::to_string(gauge) + ",0,0,0," + bonuses + "," + skills + ",text\n";
}

constexpr int kStatusChip = 1;         // single cell, type 10, item 1001
constexpr int kBarChip = 2;            // three cells in a row, anchor in the middle, type 11
constexpr int kSkillChip = 3;          // skill 501 (maximum 3), type 20
constexpr int kCoreChip = 4;           // type 30, engaged variant 5
constexpr int kSmallSkillChip = 6;     // skill 502 (maximum 1), type 21
constexpr int kManySkillsFirst = 100;  // chips 100..140 with skills 600..640

inline void LoadDemicTestTables() {
    std::string chips = ChipRow(kStatusChip, 1001, 10, 1, 5, 0, 1, "1,2,3,4,5,6", "0,0,0") +
                        ChipRow(kBarChip, 1002, 11, 2, 1, 0, 1, "10,0,0,0,0,0", "0,0,0") +
                        ChipRow(kSkillChip, 1003, 20, 1, 1, 0, 1, "0,0,0,0,0,0", "501,0,0") +
                        ChipRow(kCoreChip, 1004, 30, 1, 1, 5, 1, "0,0,0,0,0,0", "0,0,0") +
                        ChipRow(5, 1005, 30, 1, 1, 0, 1, "0,0,0,0,0,0", "0,0,0") +
                        ChipRow(kSmallSkillChip, 1006, 21, 1, 1, 0, 1, "0,0,0,0,0,0", "502,0,0") +
                        ChipRow(7, 1007, 10, 9, 1, 0, 1, "1,1,1,1,1,1", "0,0,0") +
                        ChipRow(10000, 0, 100, 1, 0, 0, 0, "0,0,0,0,0,0", "0,0,0");
    for (int i = 0; i <= 40; ++i) {
        chips += ChipRow(kManySkillsFirst + i, 2000 + i, 22, 1, 1, 0, 1, "0,0,0,0,0,0",
                         (std::to_string(600 + i) + ",0,0").c_str());
    }
    ASSERT_TRUE(CChipContainer::Instance().Load(chips.data(), chips.size(), 932));
    std::string models = "model,1\n101,0,0,0,0,0,0,0,0\n";
    for (int i = 0; i < 8; ++i) models += "0,0,0,0,0,0,0,0,0\n";
    models += "model,2\n1,101,1,0,0,0,0,0,0\n";
    for (int i = 0; i < 8; ++i) models += "0,0,0,0,0,0,0,0,0\n";
    ASSERT_TRUE(CChipModelContainer::Instance().Load(models.data(), models.size(), 932));
    const std::string gauges = "1,2,3,4\n";  // totals 2, 5, 9
    ASSERT_TRUE(CChipAmountGageContainer::Instance().Load(gauges.data(), gauges.size(), 932));
    std::vector<SkillEffectRecord> skills;
    const auto addSkill = [&skills](int16_t id, uint8_t maxLevel) {
        SkillEffectRecord r;
        r.skillId = id;
        r.name = u"Skill" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10));
        r.key = 1;
        r.maxLevel = maxLevel;
        skills.push_back(r);
    };
    addSkill(501, 3);
    addSkill(502, 1);
    for (int i = 0; i <= 40; ++i) addSkill(static_cast<int16_t>(600 + i), 5);
    SetSkillEffectRecords(std::move(skills));
}

}  // namespace demic_test
