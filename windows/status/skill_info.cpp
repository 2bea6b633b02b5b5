/*
 * Keeps the latest skill information request in one static; each non-null record replaces it and
 * raises the count by one.
 */
#include "windows/status/skill_info.h"

namespace {
SkillInfoRequest& Request() {
    static SkillInfoRequest request;
    return request;
}
}  // namespace

void OpenSkillInfoWnd(int32_t x, int32_t y, const SkillEffectRecord* record) {
    if (record == nullptr) return;
    SkillInfoRequest& r = Request();
    r = SkillInfoRequest{x, y, record, r.opened + 1};
}

const SkillInfoRequest& GetSkillInfoRequest() { return Request(); }
