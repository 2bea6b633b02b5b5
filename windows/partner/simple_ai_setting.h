#pragma once
// The partner's simple AI setting window as the skill messages reach it: its
// skill settings are checked against the levels of a skill list. Least
// version: it keeps the list it was last given until the window is built.
// Main thread only.
#include <cstdint>
#include <vector>

struct SimpleAiSkillLevel {
    uint16_t skillId = 0;
    uint8_t level = 0;
    bool operator==(const SimpleAiSkillLevel&) const = default;
};

void CheckSimpleAiSkillLevels(const std::vector<SimpleAiSkillLevel>& levels);
const std::vector<SimpleAiSkillLevel>& GetSimpleAiCheckedLevels();
int32_t GetSimpleAiChecks();
void ResetSimpleAiSettingRecords();
