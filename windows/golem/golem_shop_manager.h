#pragma once
// The golem sell shop's model: the owner's bag lists and the goods he puts on
// sale through his golem (set-up window), or a customer's carts and the goods
// of another player's golem (customer's window). It moves entries between the
// lists, checks what may be sold or bought, keeps the sums and load figures
// the windows draw, and builds the set-up (6123) and purchase (6147)
// requests, each checked whole before any part of it leaves. One instance
// lives for the whole process. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"

struct ItemMasterRecord;

// One row of a bag list, the shop list or a cart.
struct GolemShopEntry {
    std::u16string name;
    uint32_t itemId = 0;
    uint32_t serial = 0;  // goods of another golem: the received serial + 300000000
    uint8_t storeKind = 0;
    int32_t count = 0;
    uint8_t masterFlag = 0;  // bit 2 of the item master's flags word
    int64_t price = 0;       // negative: shown for trying on only, not for sale
    int64_t confirmedPrice = 0;
    int16_t confirmedCount = 0;  // 0: not on sale
    uint32_t linkedItemId = 0;
    const ItemMasterRecord* master = nullptr;
};
using GolemShopList = std::vector<GolemShopEntry>;

// Load figures in tenths: the four bags, then their sum.
struct GolemShopLoads {
    std::array<int64_t, 5> payloadLimit{}, capacityLimit{}, payload{}, capacity{};
};

constexpr int32_t kGolemMoveToShop = 9;
constexpr int32_t kGolemMoveToBag = 10;

class CGolemShopManager {
public:
    static constexpr uint32_t kSerialOffset = 300000000;
    static constexpr int64_t kPriceCeiling = 9999999999999LL;
    static constexpr int32_t kMaxUnits = 999;
    static constexpr int32_t kMaxEntries = 100;
    static constexpr size_t kMaxCommentChars = 254;

    static CGolemShopManager& Instance();

    // The open flag: whether the own golem keeps a sell shop; false while
    // the own player's bags are overloaded (the carry check logs it once).
    bool GetOpenFlag() const;
    void SetOpenFlag(bool open);
    // A good of the open customer's shop (serial + 300000000), else an owned item.
    const ItemRecord* FindItem(uint32_t serial) const;
    static std::u16string GetCategoryText(int32_t category);
    // Empties the lists and clears the figures; the open flag stays.
    void Reset();

    // ---- the owner's set-up ----
    void BuildBagLists();
    void BuildSaleList();
    void OpenSetup(uint8_t category, bool check);
    // ---- the customer's shop ----
    void OpenCustomerShop(uint32_t golemObjectId);
    void AddGood(const ItemRecord& record);

    // ---- moves ----
    // Moves count units (all at or above the entry's count); false when refused or absent.
    bool MoveEntry(int32_t count, uint32_t serial, GolemShopList& source, GolemShopList& destination);
    bool MoveItem(int32_t count, uint32_t serial, int32_t direction);
    // A double click on a bag icon of the set-up window.
    void PickItem(uint32_t serial);
    // A dropped icon: one unit moves at once, a stack through the quantity dialog.
    void DropItem(uint32_t serial, int32_t direction);
    bool IsShortOfMoney(uint32_t serial, int32_t count) const;

    // ---- sums; every product and sum saturates ----
    int64_t GetSaleTotal() const;
    int64_t GetCartTotal() const;
    int64_t GetMaxPrice() const;
    int64_t GetMinPrice() const;
    void CapPrices(int64_t value);
    void RaisePrices(int64_t value);
    void SetRowPrice(int32_t row, int64_t value);
    void ReadLoadLimits();
    void ComputeLoad();
    int64_t OwnGold() const;

    // ---- requests: true when sent ----
    bool SendShopSetting();
    bool SendPurchase();

    // ---- the server's answers ----
    static void ShowOrderError(int8_t code);
    static void ShowSetShopError(int8_t code);
    static void ShowDealError(int8_t code);
    static void ShowSaleReport(uint64_t gold, const uint32_t* ids, const uint16_t* counts, int32_t n);

    GolemShopList& CurrentTab() { return tabs[static_cast<size_t>(currentTab & 3)]; }
    const GolemShopList& CurrentTab() const { return tabs[static_cast<size_t>(currentTab & 3)]; }

    std::array<GolemShopList, 4> tabs;
    GolemShopList shop;
    std::vector<ItemRecord> goods;
    int32_t currentTab = 0;
    std::u16string comment;
    uint32_t golemId = 0;
    uint8_t category = 0;
    bool catalogue = false;  // the set-up window's catalogue check box
    GolemShopLoads loads;

private:
    bool Refuses(const GolemShopEntry& entry) const;
};

namespace golem_shop {
// a * b saturated to 0..ceiling (negative factors give 0).
int64_t CappedProduct(int64_t a, int64_t b, int64_t ceiling = CGolemShopManager::kPriceCeiling);
// a + b saturated to 0..ceiling.
int64_t CappedSum(int64_t a, int64_t b, int64_t ceiling = CGolemShopManager::kPriceCeiling);
// The own player's bag limits (payload, capacity) and their sums, from its
// holdings; nothing changes without an own player.
void ReadOwnLoadLimits(GolemShopLoads& loads);
// The own player's bag loads in use (capacity rounded down to tens); the sums
// are left to the caller, which may add what a window holds first.
void ReadOwnLoads(GolemShopLoads& loads);
void SumLoads(GolemShopLoads& loads);
}  // namespace golem_shop
