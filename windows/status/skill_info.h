#pragma once
// The skill information window's opener. The window itself is not built
// yet: the opener keeps the latest request for it. Main thread only.
#include <cstdint>

struct SkillEffectRecord;

struct SkillInfoRequest {
    int32_t x = 0;
    int32_t y = 0;
    const SkillEffectRecord* record = nullptr;
    uint32_t opened = 0;  // requests so far
};

// Opens the skill information window for the skill at the screen point.
void OpenSkillInfoWnd(int32_t x, int32_t y, const SkillEffectRecord* record);
const SkillInfoRequest& GetSkillInfoRequest();
