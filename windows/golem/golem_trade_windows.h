#pragma once
// The golem trade windows as the golem messages reach them: the warehouse
// with its manager and the purchase shop. Least versions: each keeps what it
// was given and whether it is open; drawing and the trades come with the
// windows (the sell shop's are in golem_sell_shop_windows.h). Main thread only.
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
