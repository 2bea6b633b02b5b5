#pragma once
// The player's five mannequin slots as the server told them: which are open
// (bought) and placed in the field, the look each figure shows, the fourteen
// item records it wears (index = equipment place - 6) and the five shared
// pools of extra look options. The mannequin windows read it and edit
// copies; placed figures in the field are dressed from it. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "services/util/item_record.h"

struct MannequinLook {
    static constexpr int32_t kModels = 16;
    uint32_t objectId = 0;     // the placed figure's field object, 0 = not placed
    int16_t face = 0;
    int8_t emotion = 0;        // facial expression, 0 = none
    int16_t hairStyle = 0;
    int16_t hairVariant = -1;  // -1 = the style's plain entry
    uint8_t hairSexFlag = 2;   // 0 male, 1 female, 2 either
    int8_t hairColour = 50;
    int8_t sex = 1;            // 0 male, 1 female
    int8_t race = 0;           // 0..3
    int32_t scale = 1000;      // thousandths
    int16_t motion = 111;      // the pose the figure plays
    std::array<int8_t, 3> privileges{};
    std::array<uint32_t, kModels> models{};  // appearance numbers of places 6..19 (14 used)
    std::array<int32_t, 3> leftWeapon{};     // graphic 0, graphic 1, weapon type
    std::array<int32_t, 3> rightWeapon{};
    std::u16string speech;
};

// The range fixes of a stored look: negative sex 1, race 0, scale 1000,
// face and hair style 0, hair variant -1, hair colour 50, motion 0,
// emotion and privileges 0.
void FixMannequinLookRanges(MannequinLook& look);

// The look of a default slot (every field the defaults of MannequinLook,
// models and weapons 0).
MannequinLook DefaultMannequinLook();

struct MannequinHairOption {
    int32_t style = -1;   // negative = empty
    int32_t variant = 0;
    uint8_t sexFlag = 0;  // 0 male, 1 female, 2 either
};

// The shared pools of extra look options (five positions each).
struct MannequinPools {
    static constexpr int32_t kPositions = 5;
    std::array<int16_t, kPositions> faces{-1, -1, -1, -1, -1};
    std::array<MannequinHairOption, kPositions> hairs{};
    std::array<int8_t, kPositions> hairColours{-1, -1, -1, -1, -1};
    std::array<int32_t, kPositions> motions{-1, -1, -1, -1, -1};
    std::array<int8_t, kPositions> emotions{-1, -1, -1, -1, -1};
};

class MannequinStore {
public:
    static constexpr int32_t kSlots = 5;
    static constexpr int32_t kPlaces = 14;
    static constexpr int32_t kFirstPlace = 6;
    static MannequinStore& Instance();

    MannequinStore() { Reset(); }

    static bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }
    static bool ValidPlaceIndex(int32_t index) { return index >= 0 && index < kPlaces; }

    // Every look back to the defaults (models and weapons stay) and every
    // item record cleared; open and placed flags and the pools stay.
    void Reset();
    // The figures left the field with the scene: every object id 0.
    void ClearObjectIds();
    // The first slot whose look shows the object, or -1 (object 0 finds none).
    int32_t FindSlotByObjectId(uint32_t objectId) const;
    // A stored item (slot by slot, place order), else the player's own item;
    // null for a serial of 0 or less.
    const ItemRecord* FindItemBySerial(int32_t serial) const;
    // Copies the look in with its range fixes, dresses the slot's figure and
    // marks the slot placed when a character with its object id exists.
    void SetLook(int32_t slot, const MannequinLook& look);
    // Dresses the slot's placed figure (furniture with the look's object id)
    // from the look; nothing without one.
    void ApplyLookToFigure(int32_t slot);

    // Slots outside 0..4 are the callers' to refuse.
    const MannequinLook& Look(int32_t slot) const { return looks_[static_cast<size_t>(slot)]; }
    MannequinLook& Look(int32_t slot) { return looks_[static_cast<size_t>(slot)]; }
    const ItemRecord& Item(int32_t slot, int32_t index) const {
        return items_[static_cast<size_t>(slot)][static_cast<size_t>(index)];
    }
    ItemRecord& Item(int32_t slot, int32_t index) { return items_[static_cast<size_t>(slot)][static_cast<size_t>(index)]; }
    bool IsOpen(int32_t slot) const { return open_[static_cast<size_t>(slot)] == 1; }
    bool IsPlaced(int32_t slot) const { return placed_[static_cast<size_t>(slot)] == 1; }
    void SetOpen(int32_t slot, bool open) { open_[static_cast<size_t>(slot)] = open ? 1 : 0; }
    void SetPlaced(int32_t slot, bool placed) { placed_[static_cast<size_t>(slot)] = placed ? 1 : 0; }
    MannequinPools& Pools() { return pools_; }
    const MannequinPools& Pools() const { return pools_; }

private:
    std::array<MannequinLook, kSlots> looks_{};
    std::array<std::array<ItemRecord, kPlaces>, kSlots> items_{};
    MannequinPools pools_;
    std::array<int32_t, kSlots> open_{};
    std::array<int32_t, kSlots> placed_{};
};
