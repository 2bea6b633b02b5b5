#pragma once
// The house's five mannequin slots: which are open, which are placed, the
// look each shows, its fourteen equipment records and the options bought
// for it. A stored look has its out-of-range values replaced first (see
// SanitizeMannequinLook). Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "services/util/item_record.h"

struct MannequinLook {
    static constexpr int32_t kModels = 16;
    int32_t objectId = 0;
    int32_t lookA = 0;
    int32_t lookB = 0;
    int32_t scale = 1000;  // thousandths
    int32_t valueC = 0;
    int32_t lookD = 0;
    int32_t valueE = 0;
    int32_t valueF = -1;
    int32_t lookG = 0;
    std::array<int32_t, 3> lookHIJ{};
    int32_t motion = 111;
    int32_t fixedValue = 2;
    int32_t modelValue = 0;
    std::array<uint32_t, kModels> models{};
    int32_t modelCount = 0;
    std::array<int16_t, 3> graphics1{};
    std::array<int16_t, 3> graphics2{};
    std::u16string line;
};

// The look of a closed slot.
MannequinLook EmptyMannequinLook();
// Negative values (bytes from 128 up, 16-bit values from 32768 up, the scale
// from 2^31 up, as the fields read them) become their defaults: B 1, A 0,
// scale 1000, C and E 0, F -1, G 50, motion 0, D, H, I and J 0.
void SanitizeMannequinLook(MannequinLook& look);

// The options of a slot (the per-slot values of the slot list and the
// extended options window's five tabs).
struct MannequinOptions {
    uint16_t option0 = 0;
    uint8_t option1Byte = 0;
    int16_t option1Value1 = 0;
    int16_t option1Value2 = 0;
    uint8_t option2 = 0;
    int16_t option3 = 0;
    uint8_t option4 = 0;
};

struct MannequinSlot {
    static constexpr int32_t kEquipSlots = 14;
    bool open = false;
    bool second = false;
    bool placed = false;
    MannequinLook look = EmptyMannequinLook();
    std::array<ItemRecord, kEquipSlots> equipment{};
    MannequinOptions options;
    int32_t reloads = 0;  // how often the mannequin was reloaded
};

class MannequinSlots {
public:
    static constexpr int32_t kSlots = 5;
    static MannequinSlots& Instance();
    void Reset() { *this = MannequinSlots(); }
    static bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }
    static bool ValidEquipSlot(int32_t slot) { return slot >= 0 && slot < MannequinSlot::kEquipSlots; }
    // Slots outside 0..4 are the callers' to refuse.
    MannequinSlot& Slot(int32_t slot) { return slots_[static_cast<size_t>(slot)]; }
    const MannequinSlot& Slot(int32_t slot) const { return slots_[static_cast<size_t>(slot)]; }
    // Stores the look sanitised, reloads the mannequin and marks the slot
    // placed when its object exists (objectExists answers that).
    void StoreLook(int32_t slot, MannequinLook look, bool objectExists);
    // The slot whose look shows the object, or -1.
    int32_t SlotOfObject(int32_t objectId) const;

private:
    std::array<MannequinSlot, kSlots> slots_{};
};
