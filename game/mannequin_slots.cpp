/*
 * Keeps one process-wide set of mannequin slots and cleans each look before it is stored.
 * StoreLook checks the slot, replaces negative values in its own copy, moves that copy in and
 * counts a reload. SlotOfObject then searches the stored looks by object id.
 */
#include "game/mannequin_slots.h"

namespace {

constexpr int32_t kEmptyModelValue = 78338;

// A byte read into 32 bits counts as negative from 128 up.
bool NegativeByte(int32_t v) { return static_cast<int8_t>(v) < 0; }
// Only the low 16 bits decide: 40000 reads as -25536 and is negative, while 65536 reads as 0 and
// is not.
bool NegativeWord(int32_t v) { return static_cast<int16_t>(v) < 0; }

}  // namespace

MannequinLook EmptyMannequinLook() {
    MannequinLook look;
    look.objectId = 0;
    look.valueC = 0;
    look.valueE = 0;
    look.lookD = 0;
    look.valueF = -1;
    look.modelValue = kEmptyModelValue;
    look.scale = 1000;
    look.motion = 111;
    return look;
}

void SanitizeMannequinLook(MannequinLook& look) {
    if (NegativeByte(look.lookB)) look.lookB = 1;
    if (NegativeByte(look.lookA)) look.lookA = 0;
    if (look.scale < 0) look.scale = 1000;
    if (NegativeWord(look.valueC)) look.valueC = 0;
    if (NegativeWord(look.valueE)) look.valueE = 0;
    if (NegativeWord(look.valueF)) look.valueF = -1;
    if (NegativeByte(look.lookG)) look.lookG = 50;
    if (NegativeWord(look.motion)) look.motion = 0;
    if (NegativeByte(look.lookD)) look.lookD = 0;
    for (int32_t& v : look.lookHIJ) {
        if (NegativeByte(v)) v = 0;
    }
}

MannequinSlots& MannequinSlots::Instance() {
    static MannequinSlots slots;
    return slots;
}

void MannequinSlots::StoreLook(int32_t slot, MannequinLook look, bool objectExists) {
    if (!ValidSlot(slot)) return;
    SanitizeMannequinLook(look);
    MannequinSlot& s = Slot(slot);
    s.look = std::move(look);
    ++s.reloads;
    // The flag is only raised here; without an object it keeps its earlier value.
    if (objectExists) s.placed = true;
}

int32_t MannequinSlots::SlotOfObject(int32_t objectId) const {
    // An empty look has object id 0, so searching for 0 would match the first empty slot.
    if (objectId == 0) return -1;
    for (int32_t i = 0; i < kSlots; ++i) {
        if (slots_[static_cast<size_t>(i)].look.objectId == objectId) return i;
    }
    return -1;
}
