/*
 * Pure rule logic behind the partner AI window: it reads and edits rule sets handed in by the
 * caller and keeps no state of its own. Cube table entries and the current partner's record are
 * first reduced to plain facts, and both drop functions put those through one usability check
 * before a cube enters a slot. Edits are made in place on the caller's set, and slot numbers
 * outside the set are ignored or reported instead of being followed. The last steps flatten a set
 * into the arrays for saving and break cube descriptions into lines.
 */
#include "windows/partner/partner_ai_rules.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/misc_tables.h"

namespace partner_ai_rules {
namespace {

constexpr size_t kAIStretchChars = 32;

// The pointer aims into the caller's set, so writing through it changes the set. Null stands for a
// missing set or a slot outside 0 to kAISlots - 1, and callers must test for it.
PartnerAISlot* AISlotAt(PartnerAISet* set, int32_t slot) {
    if (set == nullptr || slot < 0 || slot >= kAISlots) return nullptr;
    return &set->slots[static_cast<size_t>(slot)];
}

// Value and target belong to the condition and are reset with it; seconds belong to the action. An
// empty cell is written as -1, while the readers here treat 0 or less as empty.
void ClearAICondition(PartnerAISlot& s) {
    s.condition = -1;
    s.value = 0;
    s.targetIndex = 0;
}

void ClearAIAction(PartnerAISlot& s) {
    s.action = -1;
    s.seconds = 0;
}

}  // namespace
}  // namespace partner_ai_rules

using namespace partner_ai_rules;

ActcubeFacts ReadActcubeFacts(const ActcubeEntry& cube) {
    ActcubeFacts f;
    f.type = cube.value2;
    f.requiredRank = cube.value4;
    f.partnerType = cube.value5;
    f.kindFlags = cube.flags;
    // The cast to a signed byte turns a stored 255 into -1, a requirement that a reliance of 0
    // already meets.
    f.requiredReliance = static_cast<int8_t>(cube.value16);
    f.requiredState = static_cast<int8_t>(cube.value17);
    f.skillId = cube.skillId;
    f.notDiscardable = cube.value20 != 0;
    f.processId = cube.processId;
    f.defaultValue = static_cast<int16_t>(cube.value22);
    f.defaultCode = cube.value23;
    f.editable = cube.value25 == 1;
    return f;
}

PartnerCubeFacts CurrentPartnerCubeFacts() {
    const CurrentPartnerRecord& record = GetCurrentPartner();
    PartnerCubeFacts f;
    f.rank = static_cast<int8_t>(record.care.rank);
    f.partnerType = record.info.Params().partnerKind;
    f.reliance = static_cast<int8_t>(record.info.BalloonColour());
    f.state = record.info.IsTransformed() ? 1 : 0;
    return f;
}

// The first failed check decides the code: rank gives 1, reliance gives 2, and a wrong kind, state
// or partner type gives 0. With too low a rank and too low a reliance the caller gets 1. Success
// also stores 0, so only the return value tells whether the cube may be used.
bool CanUseActcube(const ActcubeFacts& cube, const PartnerCubeFacts& partner, int32_t kind, int32_t* error) {
    int32_t code = 0;
    bool usable = false;
    // Types above 0 all count as actions, so a type 2 cube passes for kind 1.
    if (cube.type == kind || (kind == 1 && cube.type >= 1)) {
        if (partner.rank < cube.requiredRank) {
            code = 1;
        } else if (partner.state < cube.requiredState) {
            code = 0;
        } else if (partner.reliance < cube.requiredReliance) {
            code = 2;
        } else {
            usable = cube.partnerType == 0 || cube.partnerType == partner.partnerType;
        }
    }
    if (error != nullptr) *error = code;
    return usable;
}

// Bit n of the result permits target code n. For types 2 to 4 the flags add up: 0x10 and 0x200
// together give 0x8 | 0x12 = 0x1A, which is codes 1, 3 and 4. Other types besides 1 give 0, so
// every target then raises the warning.
uint32_t AllowedTargetMask(int32_t targetType, uint32_t flags) {
    if (targetType == 1) return 0x4;
    if (targetType < 2 || targetType > 4) return 0;
    uint32_t mask = 0;
    if (flags & 0x40) mask |= 0x16;
    if (flags & 0x10) mask |= 0x8;
    if (flags & 0x8) mask |= 0x16;
    if (flags & 0x200) mask |= 0x12;
    return mask;
}

uint8_t TargetWarning(uint32_t mask, int32_t targetIndex) {
    const int32_t code = kAITargetCodes[static_cast<size_t>(std::clamp(targetIndex, 0, 3))];
    return (mask >> code) & 1u ? 0 : 1;
}

bool MoveAISlot(PartnerAISet* set, int32_t slot, bool down, int32_t usable) {
    const int32_t other = down ? slot + 1 : slot - 1;
    if (AISlotAt(set, slot) == nullptr || AISlotAt(set, other) == nullptr) return false;
    // With 5 usable slots, slot 4 cannot move down, because slot 5 is outside the usable range.
    if (down && other >= usable) return false;
    std::swap(set->slots[static_cast<size_t>(slot)], set->slots[static_cast<size_t>(other)]);
    return true;
}

bool ToggleAISlot(PartnerAISet* set, int32_t slot) {
    PartnerAISlot* s = AISlotAt(set, slot);
    if (s == nullptr || s->condition <= 0 || s->action <= 0) return false;
    s->enabled = s->enabled ? 0 : 1;
    return true;
}

void StepAITarget(PartnerAISet* set, int32_t slot, int32_t delta) {
    PartnerAISlot* s = AISlotAt(set, slot);
    if (s == nullptr) return;
    int32_t index = s->targetIndex + delta;
    // The index wraps at both ends: 0 stepped by -1 becomes 3, and 3 stepped by 1 becomes 0.
    if (index < 0) index = 3;
    if (index > 3) index = 0;
    s->targetIndex = index;
}

void ClearAISlotCube(PartnerAISet* set, int32_t slot, bool action) {
    PartnerAISlot* s = AISlotAt(set, slot);
    if (s == nullptr) return;
    if (action) {
        ClearAIAction(*s);
    } else {
        ClearAICondition(*s);
    }
}

// Returns -1 when the cube was placed, -2 for a bad slot or cube type, and otherwise the refusal
// code from CanUseActcube. Only the cube id is written; value, target and seconds stay as they
// were in the slot.
int32_t DropPaletteCube(PartnerAISet* set, int32_t slot, int16_t cubeId, const ActcubeFacts& cube,
                        const PartnerCubeFacts& partner) {
    PartnerAISlot* s = AISlotAt(set, slot);
    if (s == nullptr || cube.type < 0 || cube.type > 2) return -2;
    const int32_t kind = cube.type == 0 ? 0 : 1;
    int32_t error = 0;
    if (!CanUseActcube(cube, partner, kind, &error)) return error;
    if (kind == 0) {
        s->condition = cubeId;
    } else {
        s->action = cubeId;
    }
    return -1;
}

// A negative destination empties the source cell. The result is -1 both when the drop was carried
// out and when there was nothing to do; 0 or more is a refusal code, and both slots are then
// unchanged.
int32_t DropRowCube(PartnerAISet* set, int32_t from, bool action, int32_t to, const ActcubeFacts& moved,
                    const ActcubeFacts* targetCondition, const PartnerCubeFacts& partner) {
    PartnerAISlot* h = AISlotAt(set, from);
    if (h == nullptr) return -1;
    if (to < 0) {
        if (action) {
            ClearAIAction(*h);
        } else {
            ClearAICondition(*h);
        }
        return -1;
    }
    PartnerAISlot* a = AISlotAt(set, to);
    if (a == nullptr) return -1;
    int32_t error = 0;
    if (!CanUseActcube(moved, partner, action ? 1 : 0, &error)) return error;
    // A drop on its own row must end here, since the exchange below could zero the value and
    // target of a condition that is not editable.
    if (a == h) return -1;
    if (!action) {
        // The copy keeps the destination's value and target, which are overwritten before the
        // source slot takes them.
        const PartnerAISlot old = *a;
        if (a->condition <= 0) {
            a->condition = h->condition;
            if (moved.editable) {
                a->value = h->value;
                a->targetIndex = h->targetIndex;
            }
            ClearAICondition(*h);
            return -1;
        }
        std::swap(a->condition, h->condition);
        if (moved.editable) {
            a->value = h->value;
            a->targetIndex = h->targetIndex;
        }
        // Say both conditions are editable, with 50 in the source and 30 in the destination: the
        // two values change places. If the displaced condition is not editable, or its facts are
        // null, the source gets 0 instead of 30.
        const bool oldEditable = targetCondition != nullptr && targetCondition->editable;
        h->value = oldEditable ? old.value : 0;
        h->targetIndex = oldEditable ? old.targetIndex : 0;
        return -1;
    }
    if (a->action <= 0) {
        a->action = h->action;
        a->seconds = h->seconds;
        ClearAIAction(*h);
        return -1;
    }
    std::swap(a->action, h->action);
    std::swap(a->seconds, h->seconds);
    return -1;
}

// Both working sets lose the cube, while the saved sets are only read. The result tells whether a
// saved set holds the cube, so one found only in unsaved edits is cleared and still gives false.
bool RemoveLostCubeFromSets(std::array<PartnerAISet, 2>* working, const std::array<PartnerAISet, 2>& saved,
                            int16_t cubeId, int32_t type) {
    if (working == nullptr || type < 0 || type > 2) return false;
    bool lost = false;
    for (size_t k = 0; k < 2; ++k) {
        for (size_t i = 0; i < kAISlots; ++i) {
            const PartnerAISlot& kept = saved[k].slots[i];
            PartnerAISlot& s = (*working)[k].slots[i];
            if (type == 0) {
                lost = lost || kept.condition == cubeId;
                if (s.condition == cubeId) ClearAICondition(s);
            } else {
                lost = lost || kept.action == cubeId;
                if (s.action == cubeId) ClearAIAction(s);
            }
        }
    }
    return lost;
}

// Slots from usable onward are not copied and keep the initial contents of the arrays. An empty
// cube goes out as 65535, the unsigned form of -1.
AISaveArrays BuildAISaveArrays(const PartnerAISet& set, int32_t usable) {
    AISaveArrays out;
    const int32_t n = std::clamp(usable, 0, kAISlots);
    for (int32_t i = 0; i < n; ++i) {
        const PartnerAISlot& s = set.slots[static_cast<size_t>(i)];
        const auto k = static_cast<size_t>(i);
        out.conditions[k] = static_cast<uint16_t>(s.condition);
        out.values[k] = static_cast<uint8_t>(s.value & 0xFF);
        out.codes[k] = static_cast<uint8_t>(kAITargetCodes[static_cast<size_t>(std::clamp(s.targetIndex, 0, 3))]);
        out.actions[k] = static_cast<uint16_t>(s.action);
        out.seconds[k] = static_cast<uint16_t>(s.seconds);
        // Bit i stands for slot i, so slots 0 and 2 switched on give a mask of 5.
        if (s.enabled) out.mask = static_cast<uint16_t>(out.mask | (1u << i));
    }
    out.simpleMode = static_cast<uint8_t>(set.simpleMode & 0xFF);
    return out;
}

// A line count of 0 or less yields no text, 1 to 3 also breaks long stretches, and more than 3
// only replaces the "$R" marks.
std::u16string LayoutCubeDescription(const std::u16string& text, int32_t lines) {
    if (lines <= 0) return std::u16string();
    std::u16string out = text;
    for (size_t at = out.find(u"$R"); at != std::u16string::npos; at = out.find(u"$R", at)) out.replace(at, 2, u"\n");
    if (lines > 3) return out;
    // Stretches between line breaks (the table's own or "$R") longer than
    // 32 characters are broken after the 32nd.
    size_t start = 0;
    while (start <= out.size()) {
        const size_t mark = out.find(u'\n', start);
        const size_t end = mark == std::u16string::npos ? out.size() : mark;
        if (end - start > kAIStretchChars) {
            out.insert(start + kAIStretchChars, 1, u'\n');
            // Continues behind the inserted break so the remainder is measured afresh: 70
            // characters become 32, 32 and 6.
            start += kAIStretchChars + 1;
            continue;
        }
        // Without this exit, npos + 1 would wrap to 0 and the loop would start over without end.
        if (mark == std::u16string::npos) break;
        start = mark + 1;
    }
    return out;
}
