#pragma once
// The skill information window as the icons reach it: a skill icon's right
// press, a shortcut slot and a list row open it at a screen point through
// the opener the window registers at start-up. Main thread only.
#include <cstdint>
#include <functional>

struct SkillEffectRecord;

using SkillInfoOpener = std::function<void(int32_t x, int32_t y, const SkillEffectRecord* record)>;
void SetSkillInfoOpener(SkillInfoOpener opener);

// The latest request and how many came so far.
struct SkillInfoRequest {
    int32_t x = 0;
    int32_t y = 0;
    const SkillEffectRecord* record = nullptr;
    uint32_t opened = 0;
};

// Opens the information of the skill at the screen point; nothing for null.
void OpenSkillInfoAt(int32_t x, int32_t y, const SkillEffectRecord* record);
const SkillInfoRequest& GetSkillInfoRequest();
