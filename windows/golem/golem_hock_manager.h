#pragma once
// The golem purchase shop's model: in the owner's set-up, one specimen of
// each item kind of the bags that may be registered and the registered rows
// (wanted count and unit price each), the purchase limit and the comment; in
// a customer's window, the customer's items the golem buys, what he offers
// and the golem's purchase list. It moves entries between the lists, keeps
// the totals (saturating), and builds the registration (6173) and sale (6183)
// requests, each checked whole before it leaves. One instance lives for the
// whole process. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"

using GolemHockList = std::vector<ItemRecord>;

constexpr int32_t kHockToOffer = 0;
constexpr int32_t kHockFromOffer = 1;
constexpr int32_t kHockRegister = 2;
constexpr int32_t kHockUnregister = 3;

class CGolemHockMng {
public:
    static constexpr int64_t kTotalCeiling = 99999999999999LL;
    static constexpr int64_t kSaleMoneyCeiling = 999999999999LL;
    static constexpr int64_t kCatalogueFee = 500;
    static constexpr int32_t kMaxWanted = 9999;
    static constexpr int32_t kMaxEntries = 100;
    static constexpr int32_t kMaxQuantity = 999;
    static constexpr size_t kMaxCommentBytes = 255;

    static CGolemHockMng& Instance();
    void Reset();
    static int32_t TabOfStoreKind(int32_t storeKind);

    const ItemRecord* FindRecord(int32_t serial) const;
    int32_t GetSellableCount(uint32_t serial, int32_t wanted) const;
    // Sale price x wanted count of the purchase list, or count x unit price
    // of the offer list; saturates at the total ceiling.
    int64_t GetListTotal(bool purchaseList) const;
    int32_t GetPurchaseCount(int32_t row) const;
    int64_t MoneyLessFee() const;

    // ---- moves ----
    bool MoveEntry(uint32_t serial, int32_t count, GolemHockList& source, GolemHockList& destination, int32_t mark);
    void MoveItem(uint32_t serial, int32_t count, int32_t direction, int32_t tab);
    // An icon dropped: one unit moves at once, a stack asks the quantity
    // dialog (modes 12 and 13) how many.
    void DropItem(uint32_t serial, int32_t direction);
    void StepPurchaseCount(int32_t row, int32_t value);
    void SetPurchasePrice(int32_t row, int64_t price);

    // ---- the server's lists ----
    // 6171: the set-up window opens (or only comes to the front) with the
    // golem's item serial, comment, category, catalogue flag and limit.
    void OpenSetup(uint32_t golemSerial, const std::u16string& text, uint8_t shopCategory, bool check, uint64_t limit);
    // 6180: the customer's window of a golem opens (or comes to the front).
    void OpenCustomerShop(uint32_t golemObjectId);
    void BuildSetupTabLists();
    void BuildRegisteredList();
    void SetPurchaseList(const uint32_t* ids, const uint16_t* counts, const uint64_t* prices, int32_t n,
                         int64_t limit);
    void BuildOfferTabLists();
    void UpdateWanted(uint32_t itemId, int32_t count);
    static void ApplyRegistration(const uint32_t* serials, const uint16_t* counts, const uint64_t* prices,
                                  int32_t n);

    // ---- requests: true when sent ----
    bool SendRegistration();
    bool SendSale();

    // ---- reports ----
    static void ShowSetResult(int8_t code);
    static void ShowTradeError(int8_t code);
    static void ShowBoughtReport(uint64_t gold, const uint32_t* ids, const uint16_t* counts, int32_t n);

    GolemHockList& CurrentTab() { return tabs[static_cast<size_t>(currentTab & 3)]; }

    std::array<GolemHockList, 4> tabs;
    GolemHockList offer;
    GolemHockList purchase;
    int32_t currentTab = 0;
    uint32_t golemId = 0;
    int32_t warehouseCapacity = 0;
    int32_t warehouseCount = 0;
    uint8_t category = 0;
    int64_t money = 0;
    int64_t purchaseLimit = 0;
    int64_t purchaseTotal = 0;
    std::u16string comment;
    bool catalogue = false;  // the set-up window's catalogue check box
    bool catalogueShown = true;
};
