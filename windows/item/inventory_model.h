#pragma once
// The inventory's rules without controls: the grid size that a window size
// gives, the bag in display order, the scroll range, the slot skins, the
// drop decision between item icons, the double-click's taker, the sort
// toggle and the timed send of the bag order. The window (item_window.h)
// draws and feeds them. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "services/util/item_record.h"

namespace inventory {

constexpr int32_t kIconCount = 100;
constexpr int32_t kIconSize = 36;
constexpr int32_t kMinColumns = 5;
constexpr int32_t kMaxColumns = 10;
constexpr int32_t kMaxRows = 10;
constexpr int32_t kMinWidth = 219;
constexpr int32_t kMaxWidth = 399;
constexpr int32_t kMinHeight = 148;
constexpr int32_t kMaxHeight = 472;
constexpr int32_t kSlotSkin = 1082;
constexpr int32_t kFixedSlotSkin = 1083;
constexpr uint32_t kOrderCheckMs = 600;
constexpr uint32_t kFixedFlag = 0x80;
constexpr uint32_t kReorderOnlyFlag = 0x40;
constexpr int32_t kBagPlace = 2;

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The window size kept within 219..399 x 148..472.
Size ClampSize(Size size);
// Icons per row for a width: (width - 35) / 36 within 5..10.
int32_t ColumnsForWidth(int32_t width);
// Visible rows for a height: above 142, min(10, (height - 143) / 36 + 1);
// otherwise the rows stay as they are.
int32_t RowsForHeight(int32_t height, int32_t rows);
// The scroll range's top for n items in rows of `columns`: (n - 1) / columns
// + 1; -1 for an empty bag (the range is left as it was).
int32_t ScrollRangeTop(int32_t items, int32_t columns);

// The bag in display order: unflagged items first, then those with flag bit
// 0x80, then those with 0x40, each group in the store's order.
std::vector<const ItemRecord*> BagDisplayOrder(const std::vector<const ItemRecord*>& store);

// What an icon of the grid shows for an item: the fixed-slot skin and no
// left-button drag for a fixed item, one held by the unit formation or the
// order list, or one in use.
struct SlotLook {
    int32_t skin = kSlotSkin;
    bool noLeftDrag = false;
};
SlotLook SlotLookFor(const ItemRecord& record, bool heldByUnit, bool inUse);

// One load gauge of the window's head: the held load against its limit, in
// whole units from holdings words kept in tenths. The current value is
// capped at 9999 for its four digits; a load over the limit is drawn in the
// warning glyphs.
struct LoadGauge {
    int32_t current = 0;
    int32_t maximum = 0;
    bool over = false;
    friend bool operator==(const LoadGauge&, const LoadGauge&) = default;
};
LoadGauge LoadGaugeOf(int32_t currentTenths, int32_t maximumTenths);

// A dragged item released over an item icon.
enum class DropAction {
    kNone,      // refused: nothing happens
    kReorder,   // the bag's own order changes (nothing is sent at once)
    kMoveNow,   // one piece moves at once (request 2530)
    kAskCount,  // the quantity dialog asks how many (mode 2)
};
struct DropQuery {
    int32_t senderId = 0;        // the dragged icon's control id (44 or 55)
    const ItemRecord* dragged = nullptr;
    int32_t targetPlace = -1;    // the target icon's place code; -1 none
    bool heldByUnit = false;
    bool inUse = false;
};
DropAction DecideDrop(const DropQuery& query);

// The open window that takes a double-clicked bag item, in this order; kUse
// when none is open.
enum class DoubleClickTaker { kTrade, kWarehouse, kGardenWarehouse, kItemTransform, kUse };
struct OpenTakers {
    bool trade = false;
    bool warehouse = false;
    bool gardenWarehouse = false;
    bool itemTransform = false;
};
DoubleClickTaker TakerOf(const OpenTakers& open);

// The sort button's kind order: descending (6) on the first press of a run,
// ascending (5) on the next, alternating.
class SortToggle {
public:
    int32_t NextKindKey() {
        const int32_t key = ascending_ ? 5 : 6;
        ascending_ = !ascending_;
        return key;
    }
    void Reset() { ascending_ = false; }

private:
    bool ascending_ = false;
};

// The bag order changed in the client and waits for its send: the per-frame
// check sends it at most every 600 ms, closing the window sends it at once.
class OrderSender {
public:
    void MarkChanged() { changed_ = true; }
    bool Changed() const { return changed_; }
    // The frame's check: true (and the mark cleared) when the order is to be sent now.
    bool Due(uint32_t nowMs);
    // Closing: true (and the mark cleared) when an order waits.
    bool TakeOnClose();
    void Reset() { *this = OrderSender(); }

private:
    bool changed_ = false;
    bool checked_ = false;
    uint32_t lastCheck_ = 0;
};

// The gold and count lines: the number of items held against the fixed 100.
constexpr int32_t kHeldMaximum = 100;

}  // namespace inventory
