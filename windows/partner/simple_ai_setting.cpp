/*
 * Stores a copy of the newest skill level list, replacing the old one whole and comparing nothing,
 * and counts calls until the reset.
 */
#include "windows/partner/simple_ai_setting.h"

namespace {
std::vector<SimpleAiSkillLevel> g_levels;
int32_t g_checks = 0;
}  // namespace

void CheckSimpleAiSkillLevels(const std::vector<SimpleAiSkillLevel>& levels) {
    g_levels = levels;
    ++g_checks;
}
const std::vector<SimpleAiSkillLevel>& GetSimpleAiCheckedLevels() { return g_levels; }
int32_t GetSimpleAiChecks() { return g_checks; }
void ResetSimpleAiSettingRecords() {
    g_levels.clear();
    g_checks = 0;
}
