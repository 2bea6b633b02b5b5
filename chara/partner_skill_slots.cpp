/*
 * Holds the skill list, replaced as a whole, and searches it by pair.
 */
#include "chara/partner_skill_slots.h"

#include <algorithm>

namespace {
std::vector<PartnerSkillGrant>& Slots() {
    static std::vector<PartnerSkillGrant> slots;
    return slots;
}
}  // namespace

void SetPartnerSkillSlots(std::vector<PartnerSkillGrant> slots) { Slots() = std::move(slots); }

int32_t FindPartnerSkillSlot(int32_t skillId, int32_t value) {
    const auto& slots = Slots();
    // Both numbers must match: with {7,1},{7,2} stored, (7,2) gives slot 1 and (7,3) gives -1.
    const auto it = std::find(slots.begin(), slots.end(), PartnerSkillGrant{skillId, value});
    return it == slots.end() ? -1 : static_cast<int32_t>(it - slots.begin());
}
