/*
 * Keeps one opener and one latest request in function-local statics. A request is recorded before
 * the opener runs, so it can be read back even while no opener is set.
 */
#include "ui/framework/skill_info_opener.h"

#include <utility>

namespace {

SkillInfoOpener& InstalledSkillInfoOpener() {
    static SkillInfoOpener opener;
    return opener;
}

SkillInfoRequest& LatestSkillInfoRequest() {
    static SkillInfoRequest request;
    return request;
}

}  // namespace

void SetSkillInfoOpener(SkillInfoOpener opener) { InstalledSkillInfoOpener() = std::move(opener); }

void OpenSkillInfoAt(int32_t x, int32_t y, const SkillEffectRecord* record) {
    if (record == nullptr) return;
    SkillInfoRequest& r = LatestSkillInfoRequest();
    // The right side reads the old count before the assignment replaces it.
    r = SkillInfoRequest{x, y, record, r.opened + 1};
    if (InstalledSkillInfoOpener()) InstalledSkillInfoOpener()(x, y, record);
}

const SkillInfoRequest& GetSkillInfoRequest() { return LatestSkillInfoRequest(); }
