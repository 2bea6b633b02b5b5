#pragma once
// The NPC shop's state: the goods of a buy shop, the four sell lists of the
// player's storages, the cart of at most ten entries, the rate, the money,
// bank and load figures, and the rules that fill the cart, check it and send
// the purchase or the sale. One instance lives for the whole process; the buy
// and sell windows draw it. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ItemMasterRecord;

enum ShopType : uint8_t {
    kShopGold = 0,
    kShopCp = 1,
    kShopCoin = 2,
    kShopAbyss = 3,
    kShopBooth = 10,
};

// The default text colour of the shop windows and its red for a shortfall.
constexpr uint32_t kShopTextColour = 0xFF86411F;
constexpr uint32_t kShopShortColour = 0xFFFF0000;
// Red when have is below need, else the default text colour (the stall and
// golem shop windows colour their load lines with it too).
uint32_t ShortfallColor(int64_t need, int64_t have);

// One row of the goods, of a sell list or of the cart.
struct ShopEntry {
    int32_t itemId = 0;
    int32_t serial = 0;  // goods: the negated item id; owned items: their serial
    std::u16string name;
    int64_t unitPrice = 0;
    int32_t count = 0;  // cart: units chosen; sell lists: units owned
    uint8_t stackable = 0;
    uint8_t noSale = 0;
    uint8_t storageKind = 0;  // owned items: 2..5
    int32_t capacity = 0;     // per unit, tenths
    int32_t payload = 0;      // per unit, tenths
    int32_t inCart = 0;
    int32_t iconValue = 0;  // owned items: the linked item id
    int32_t stock = 0;      // booth goods
    const ItemMasterRecord* record = nullptr;
};

// Loads in tenths: four storages (kinds 2..5) and their sum.
struct ShopLoads {
    std::array<int64_t, 4> values{};
    int64_t sum = 0;
};

class CShopManager {
public:
    static constexpr int32_t kCartMax = 10;
    static constexpr int32_t kInventoryMax = 100;
    static constexpr int32_t kMaxUnits = 999;
    static constexpr int32_t kBankItemId = 10037800;
    static constexpr int64_t kMoneyMax = 999999999999LL;

    static CShopManager& Instance();
    // Everything but the goods and the remembered windows' places.
    void Reset();

    // ---- opening ----
    // The goods of a buy shop: ids without an item record are skipped.
    void SetGoods(const std::vector<uint32_t>& ids, const std::vector<int32_t>& stocks);
    // The four sell lists from the player's storages (sets bank usable).
    void BuildSellLists();
    void RefreshHoldings(int64_t amount);
    void RefreshLoad();

    // ---- figures ----
    // The unit price after the rate; a buy price is at least 1.
    int64_t UnitPrice(const ShopEntry& entry, bool buying) const;
    // The cart total (with the bank's 10 per cent on a buy or off a sale).
    void ComputeTotal(bool buying);
    void AddCartLoad();
    void SubtractCartLoad();
    bool IsAboveSellCap(int32_t row) const;
    bool IsAboveSellCap(const ShopEntry& entry) const;
    // The account the purchase is paid from.
    int64_t PayingAccount() const { return payThroughBank ? bank : money; }
    // Units of an item id in the cart (a stackable entry's count, or the
    // number of single entries).
    int32_t UnitsInCart(int32_t itemId) const;
    void UpdateBuyCartCounts();
    void UpdateSellCartCounts();
    // Whether a sell list entry can go to the shop at all.
    bool IsSellable(const ShopEntry& entry, int32_t row) const;
    // The selected sell list (the tab's).
    std::vector<ShopEntry>& SellList() { return sellLists[static_cast<size_t>(tab & 3)]; }
    const std::vector<ShopEntry>& SellList() const { return sellLists[static_cast<size_t>(tab & 3)]; }

    // ---- the buy cart; each returns whether the window refreshes ----
    bool BuyAdd(int32_t itemId, int32_t n);
    bool BuyIncrement(int32_t goodsIndex);
    bool BuyDecrement(int32_t goodsIndex);
    bool BuySetCount(int32_t goodsIndex, int32_t n);
    bool BuyRemove(int32_t itemId, int32_t n);

    // ---- the sell cart ----
    bool SellAdd(int32_t serial, int32_t n);
    bool SellIncrement(int32_t listIndex);
    bool SellDecrement(int32_t listIndex);
    bool SellSetCount(int32_t listIndex, int32_t n);
    bool SellRemove(int32_t serial, int32_t n);

    // ---- requests: true when sent (the window then closes) ----
    bool SendBuy();
    bool SendSell();
    // The close message of the open shop (1541, or 8384 for a booth).
    void SendClose() const;

    std::vector<ShopEntry> cart;
    std::vector<ShopEntry> goods;
    std::array<std::vector<ShopEntry>, 4> sellLists;
    int32_t rate = 1000;
    int32_t sellScroll = 0;
    int32_t tab = 0;
    int64_t cartTotal = 0;
    int64_t money = 0;
    int64_t bank = 0;
    bool bankUsable = false;
    bool payThroughBank = false;
    int32_t inventoryFill = 0;
    uint8_t type = kShopGold;
    int32_t boothId = 0;
    int32_t stockTime = 0;
    int64_t sellCap = 0;
    int64_t gold = 0;
    ShopLoads maxPayload, maxCapacity, payload, capacity;

private:
    // The cart may take one more entry: logs the refusal when not.
    bool CartTakesEntry(int32_t pendingUnits) const;
    int32_t FindCartById(int32_t itemId) const;
    int32_t FindCartBySerial(int32_t serial) const;
    const ShopEntry* FindGoods(int32_t itemId) const;
    bool BuyAppendUnits(const ShopEntry& entry, int32_t units, int32_t already);
    // The cart entry at loses n units (all for n < 0); nothing for at < 0.
    bool RemoveUnits(int32_t at, int32_t n);
};

// The money word of a shop type ("DrawMoneyText" type: 1 gold, 2 points, 3 coins).
int32_t ShopMoneyWordType(uint8_t type);
const char* ShopTitleKey(uint8_t type);
bool IsKnownShopType(uint8_t type);
