#include "windows/status/skill_targets.h"

#include <array>

#include "ui/framework/menu_texts.h"

namespace {

// Type 0 has no texts of its own: its key names nothing, so its row stays empty.
std::array<TextList, kSkillTargetTypes>& Rows() {
    static std::array<TextList, kSkillTargetTypes> rows = {
        TextList("", 0), TextList("GAME_SKILL_TGT_SELF_%d", kSkillTargetAreas),
        TextList("GAME_SKILL_TGT_ONE_%d", kSkillTargetAreas), TextList("GAME_SKILL_TGT_HYBRID_%d", kSkillTargetAreas),
        TextList("GAME_SKILL_TGT_COORD_%d", kSkillTargetAreas)};
    return rows;
}

}  // namespace

void BuildSkillTargetTexts() {
    for (TextList& row : Rows()) row.Fill();
}

const char16_t* GetSkillTargetText(int32_t type, int32_t area) {
    if (type < 0 || type >= kSkillTargetTypes || area < 0 || area >= kSkillTargetAreas) return u"";
    return Rows()[static_cast<size_t>(type)].At(area);
}
