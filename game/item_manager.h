#pragma once
// The item manager as the icons and the shortcut bar use it: the records of
// the items the player owns (by serial, each in the store its place code
// names), the equipment slots, and the requests that use, move and drop
// items. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/util/item_record.h"

// Store kind codes of the item lists (the place byte of a record).
constexpr int32_t kStoreBody = 2;
constexpr int32_t kEquipSlotFirst = 6;
constexpr int32_t kEquipSlotLast = 19;
// Item record flag bits read by the interface.
constexpr uint32_t kItemRecordIdentified = 0x1;  // bit 0: the name is known
constexpr uint32_t kItemRecordLocked = 0x80;     // bit 7: not usable nor movable

class CItemManager {
public:
    static CItemManager& Instance();

    // The item handlers keep the list: a record replaces one of the same serial.
    void AddItem(const ItemRecord& record);
    void RemoveItem(uint32_t serial);
    void Clear();
    // The equipment slot 6..19 holds the item of that serial (0 empties it).
    void SetEquipSlot(int32_t slot, uint32_t serial);

    ItemRecord* FindItem(int32_t serial);
    // The owned items in a store (2, 3, 4, 5, 31, 34) in arrival order; null
    // for another code.
    const std::vector<ItemRecord*>* GetStoreByKind(int32_t kind);
    // The record of an equipment slot 6..19 (its serial 0 when empty), null
    // for another slot.
    const ItemRecord* GetEquipSlot(int32_t slot);

    // The item use request of an owned item; false when it is not owned.
    bool UseItem(int32_t serial);
    // Asks the server to move count of the item into the store.
    bool CheckPossessItemMove(int32_t serial, int32_t store, int32_t count);
    // Drops count of the item; unconfirmed it asks the player first.
    bool DropItem(const ItemRecord& item, int32_t count, bool confirmed, int32_t mode);

    // The display name: the custom name when the record has one, else the
    // master's name.
    std::u16string GetItemName(int32_t itemId, const ItemRecord* record) const;

private:
    std::map<uint32_t, ItemRecord> items_;
    std::map<int32_t, std::vector<ItemRecord*>> stores_;
    std::map<int32_t, ItemRecord> equipment_;
    void RebuildStores();
};

// The serial is one of the own player's four in-use items.
bool IsMyPlayerInUseItem(int32_t serial);
void SetMyPlayerInUseItems(const int32_t (&serials)[4]);

// The story-field unit formation and the another-world order list.
namespace StoryUnitState {
bool ContainsUnit(int32_t serial);
void SetUnits(std::vector<int32_t> serials);
}  // namespace StoryUnitState
