#pragma once
// The stall lists behind both stall windows. On the seller's side (the
// set-up window) the tab lists hold the inventory items not yet offered and
// the stall list the offered entries with their prices; on the buyer's side
// (the stall sell window) the stall list holds the other stall's entries and
// tab list [tab] the cart. Entries move between the lists unit by unit; the
// store also keeps the sale count and price the server remembers for each
// own item, the load figures and the requests that open a stall and buy from
// one. One instance lives for the whole process. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"

// Items of another player's stall carry the seller's serial plus this.
constexpr uint32_t kStallSerialOffset = 500000000;
constexpr int32_t kStallMaxEntries = 100;
constexpr int64_t kStallTotalCap = 9999999999999LL;
// The stall list in MoveUnits (tab lists are 0..3).
constexpr int32_t kStallListId = -1;

// One entry of a list: a copy of the item's record (its Count is the
// owned-count field, 0 once the whole entry moved), the entry's count and its
// sale price (negative: a display-only sample).
struct StallEntry {
    ItemRecord record{};
    int16_t count = 0;
    int64_t price = 0;
    uint32_t Serial() const { return record.Serial; }
};

// Payload and capacity per storage (kinds 2..5) and their sum, in tenths.
struct StallLoads {
    std::array<int64_t, 4> values{};
    int64_t sum = 0;
    void Sum();
};

class StallItemStore {
public:
    static StallItemStore& Instance();
    // Empties tab list 0 and the stall list; tab, category, comment and loads to 0.
    void Reset();

    // ---- the seller's side ----
    // The inventory's items that may be offered, split by their remembered counts.
    void FillFromInventory();
    // n units (all for n < 0) of the serial from one list to another; false
    // when nothing moved. Samples do not move while the stall sell window is open.
    bool MoveUnits(uint32_t serial, int32_t n, int32_t from, int32_t to);
    void SetPriceAt(int32_t index, int64_t price);
    int64_t MaxPrice() const;
    int64_t MinPrice() const;
    void ClampMaxPrice(int64_t v);
    void RaiseMinPrice(int64_t v);
    int64_t TotalSalePrice() const;
    // The stall request (6413): false when an entry is invalid or the set
    // too long (nothing is sent) or the send failed.
    bool SendOpen(uint8_t noticeCheck = 0) const;

    // ---- the buyer's side ----
    int64_t CartTotal() const;
    // A received entry (6424): the serial moved into the stall range.
    void AddOrReplace(const ItemRecord& record);
    void SetListedCount(uint32_t serial, int16_t n);
    void RemoveSerial(uint32_t serial);
    // The purchase (6426) of tab list 0: false when a count is negative, the
    // cart is empty or the send failed.
    bool SendBuy() const;

    // ---- lookups ----
    const ItemRecord* FindItem(int32_t serial) const;
    const StallEntry* FindNode(uint32_t serial) const;
    // Maxima from the holdings, then the current loads.
    void ComputeMaxLoad();
    // The holdings' loads plus every tab list's entries added to its storage.
    void ComputeCurrentLoad();
    bool HasCartEntries() const;

    std::vector<StallEntry>& List(int32_t which) {
        return which == kStallListId ? stallList : tabLists[static_cast<size_t>(which & 3)];
    }
    std::vector<StallEntry>& TabList() { return tabLists[static_cast<size_t>(tab & 3)]; }
    const std::vector<StallEntry>& TabList() const { return tabLists[static_cast<size_t>(tab & 3)]; }

    std::array<std::vector<StallEntry>, 4> tabLists;
    std::vector<StallEntry> stallList;
    int32_t tab = 0;
    uint8_t category = 0;
    uint32_t owner = 0;
    std::u16string comment;
    StallLoads payload, capacity, maxPayload, maxCapacity;
};

// What the server remembers of an own item offered before (6415).
struct StallMemory {
    int16_t count = 0;
    int64_t price = 0;
};
// Kept only for an item the player owns; false for any other serial.
bool SetOwnedStallMemory(uint32_t serial, int16_t count, int64_t price);
StallMemory GetOwnedStallMemory(uint32_t serial);
void ClearOwnedStallMemory();

// The windows that show the store (stall_windows.cpp): the set-up window
// when open, else the stall sell window.
void RefreshStallWindows();
bool IsStallSellWndOpen();
