#pragma once
// The own player's partner skill list: the (skill id, skill value) pairs the
// partner items grant, in slot order. The partner handlers fill it. Main
// thread only.
#include <cstdint>
#include <utility>
#include <vector>

using PartnerSkillGrant = std::pair<int32_t, int32_t>;  // skill id, skill value

void SetPartnerSkillSlots(std::vector<PartnerSkillGrant> slots);
// The slot of the first entry that grants (skill id, value); -1 when none.
int32_t FindPartnerSkillSlot(int32_t skillId, int32_t value);
