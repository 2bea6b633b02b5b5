#pragma once
// The golem trade windows as the golem messages reach them: the owner's
// sell shop set-up, the warehouse with its manager, the customers' sell shop
// with its manager and the purchase shop. Least versions: each keeps what it
// was given and whether it is open; drawing, the goods edits and the trades
// come with the windows. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/window_record.h"

// An item with the name it shows.
struct GolemWindowItem {
    ItemRecord record{};
    std::u16string name;
};

// The owner's sell shop set-up (position "GolemShop").
class CGolemSellShopSetWnd : public WindowRecord {
public:
    static CGolemSellShopSetWnd& Instance();
    void Reset() { *this = CGolemSellShopSetWnd(); }
    uint32_t golemSerial = 0;
    std::u16string categoryText;
    bool flag = false;
    std::u16string title;  // at most 99 characters
};

// The golem warehouse's manager: its list and the pending move.
class CGolemWHouseManager {
public:
    static CGolemWHouseManager& Instance();
    void Reset() { *this = CGolemWHouseManager(); }
    bool pending = false;
    std::vector<GolemWindowItem> items;
};

class CGolemWHouseWnd : public WindowRecord {
public:
    static CGolemWHouseWnd& Instance();
    void Reset() { *this = CGolemWHouseWnd(); }
    // Made (hidden) by the warehouse set-up, shown by the show message.
    bool exists = false;
    bool shown = false;
    uint32_t golemSerial = 0;
    std::u16string title;  // at most 99 characters
};

// The customers' sell shop manager and window (position "GolemSellShop").
class CGolemShopManager {
public:
    static CGolemShopManager& Instance();
    void Reset() { *this = CGolemShopManager(); }
    std::vector<GolemWindowItem> items;
};

class CGolemSellShopWnd : public WindowRecord {
public:
    static CGolemSellShopWnd& Instance();
    void Reset() { *this = CGolemSellShopWnd(); }
    uint32_t golemId = 0;
    std::u16string golemName;  // at most 255 characters
    int32_t closes = 0;        // closed for a newer shop
};

// One goods entry of the purchase shop.
struct GolemHockGoods {
    uint32_t itemId = 0;
    uint16_t count = 0;
    uint64_t price = 0;
};

// The customers' purchase shop (position "GolemHock").
class CGolemHockWnd : public WindowRecord {
public:
    static CGolemHockWnd& Instance();
    void Reset() { *this = CGolemHockWnd(); }
    uint32_t golemId = 0;
    std::vector<GolemHockGoods> goods;
    uint64_t golemMoney = 0;
};
