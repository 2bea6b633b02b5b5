#pragma once
// The partner's simple AI settings as the dual job skill list (8914, 8915)
// reaches them: the settings are checked against the list's levels. The
// simple AI window (simple_ai_setting_wnd.h) holds only the five types and
// no skill setting, so there is nothing to check yet: this keeps the last
// list it was given and counts the checks. Main thread only.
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
