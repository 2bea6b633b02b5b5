#pragma once
// What the flying garden's windows share: the making conditions, the garden
// warehouse's items (serials 600,000,000 to 699,999,999, in the order they
// arrived) and its capacity, filled by the garden messages; the requests that
// store an inventory item, take a stored one into a bag and put garden parts
// on or off. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "services/util/item_record.h"

constexpr uint32_t kGardenWarehouseSerialFirst = 600000000;
constexpr uint32_t kGardenWarehouseSerialLast = 699999999;
inline bool IsGardenWarehouseSerial(uint32_t serial) {
    return serial >= kGardenWarehouseSerialFirst && serial <= kGardenWarehouseSerialLast;
}

class FlyGardenState {
public:
    static constexpr int32_t kConditions = 11;
    static constexpr int32_t kMaxPutCount = 999;
    static constexpr int32_t kMaxTakeCount = 9999;
    // The quantity dialog's modes of a store and a take.
    static constexpr int32_t kPutQuantityMode = 17;
    static constexpr int32_t kTakeQuantityMode = 18;

    static FlyGardenState& Instance();
    void Reset();

    // 7200: a new session, the window made hidden with the capacity.
    void BeginWareHouse(int32_t capacity);
    // 7206: one stored item, while the window exists; an item without a
    // table row is dropped with a client-log line.
    void AddWareHouseItem(const ItemRecord& record);
    // 7207: the window shown with its items.
    void ShowWareHouse();
    // 7205: the list emptied, without a refresh.
    void ClearWareHouse() { items_.clear(); }
    // 2510 and 2511 for a warehouse serial.
    void RemoveWareHouseItem(uint32_t serial);
    bool SetWareHouseItemCount(uint32_t serial, uint32_t count);
    // 7211 and 7216: a result's log line; -1 to -3 also close the window.
    void ShowWareHouseError(int32_t code);
    const ItemRecord* FindItem(uint32_t serial) const;

    // Stores an inventory item (count -1: a stack asks the quantity dialog).
    // False when nothing was sent.
    bool PutIntoWareHouse(uint32_t serial, int32_t count);
    // Takes a stored item into the bag of that index (count -1 as above).
    bool TakeFromWareHouse(uint32_t serial, int32_t bagIndex, int32_t count);

    // The garden parts: an owned part put into the slot of its kind, or the
    // slot of an item's kind emptied. False when nothing was sent.
    bool EquipItem(uint32_t serial);
    bool UnequipItem(uint32_t itemId);

    const std::vector<ItemRecord>& Items() const { return items_; }
    int32_t Capacity() const { return capacity_; }
    std::array<uint8_t, kConditions>& Conditions() { return conditions_; }
    const std::array<uint8_t, kConditions>& Conditions() const { return conditions_; }

private:
    std::array<uint8_t, kConditions> conditions_{};
    std::vector<ItemRecord> items_;
    int32_t capacity_ = 0;
};

// The garden part slot of an item kind (25..34), -1 for other kinds.
int32_t GetFlyGardenEquipSlot(int32_t kind);

// What the garden icons ask: 1 equip (serial), 2 take off (item id, while the
// equipment window exists), 3 store (serial), 4 take out (serial into the
// bag index, while the warehouse window exists); other actions do nothing.
void FlyGardenIconAction(int32_t action, uint32_t value, int32_t bagIndex);
