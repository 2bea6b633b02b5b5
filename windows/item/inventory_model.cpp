/*
 * Plain calculations and decisions over the values passed in; only OrderSender keeps state between
 * calls. The item flags steer display order, slot look and drops alike. Item records are read or
 * passed on as pointers, so a display order is valid only as long as the store's records are.
 */
#include "windows/item/inventory_model.h"

#include <algorithm>

#include "ui/framework/content_icons.h"

namespace inventory {

Size ClampSize(Size size) {
    return Size{std::clamp(size.width, kMinWidth, kMaxWidth), std::clamp(size.height, kMinHeight, kMaxHeight)};
}

// The division drops the remainder: 219 gives 184 / 36 = 5 columns, 399 gives 364 / 36 = 10.
int32_t ColumnsForWidth(int32_t width) { return std::clamp((width - 35) / kIconSize, kMinColumns, kMaxColumns); }

int32_t RowsForHeight(int32_t height, int32_t rows) {
    if (height <= 142) return rows;
    // A height of 143 gives one row, 472 gives 329 / 36 + 1 = 10.
    return std::min(kMaxRows, (height - 143) / kIconSize + 1);
}

int32_t ScrollRangeTop(int32_t items, int32_t columns) {
    if (items <= 0 || columns <= 0) return -1;
    // Rounds up to whole rows: with 5 columns, 10 items give 2 and 11 give 3.
    return (items - 1) / columns + 1;
}

std::vector<const ItemRecord*> BagDisplayOrder(const std::vector<const ItemRecord*>& store) {
    std::vector<const ItemRecord*> out;
    out.reserve(store.size());
    auto group = [](const ItemRecord* r) {
        // Tested first, so an item with both flags lands in the 0x80 group.
        if (r->ItemFlags & kFixedFlag) return 1;
        if (r->ItemFlags & kReorderOnlyFlag) return 2;
        return 0;
    };
    for (int32_t g = 0; g < 3; ++g) {
        for (const ItemRecord* r : store) {
            if (r != nullptr && group(r) == g) out.push_back(r);
        }
    }
    return out;
}

SlotLook SlotLookFor(const ItemRecord& record, bool heldByUnit, bool inUse) {
    if ((record.ItemFlags & kFixedFlag) || heldByUnit || inUse) return SlotLook{kFixedSlotSkin, true};
    return SlotLook{};
}

LoadGauge LoadGaugeOf(int32_t currentTenths, int32_t maximumTenths) {
    const int32_t current = currentTenths / 10;
    const int32_t maximum = maximumTenths / 10;
    // The comparison uses whole units before the cap: 1009 against 1000 tenths is 100 against 100
    // and not over, 1010 is.
    return LoadGauge{std::min(current, 9999), maximum, current > maximum};
}

DropAction DecideDrop(const DropQuery& q) {
    if (q.dragged == nullptr || (q.senderId != kInventoryIconId && q.senderId != kEquipmentIconId)) {
        return DropAction::kNone;
    }
    const ItemRecord& r = *q.dragged;
    // Stands before the flag and in-use tests, so such items can still be rearranged inside the
    // bag.
    if (r.Place == kBagPlace && q.targetPlace == kBagPlace) return DropAction::kReorder;
    const bool flagged = (r.ItemFlags & (kFixedFlag | kReorderOnlyFlag)) != 0;
    // A flagged item may therefore leave an equipment icon for the bag, but go nowhere else.
    if (flagged && (q.senderId == kInventoryIconId || q.targetPlace != kBagPlace)) return DropAction::kNone;
    if (q.heldByUnit || q.inUse || q.targetPlace == -1) return DropAction::kNone;
    return r.Count > 1 ? DropAction::kAskCount : DropAction::kMoveNow;
}

DoubleClickTaker TakerOf(const OpenTakers& open) {
    if (open.trade) return DoubleClickTaker::kTrade;
    if (open.warehouse) return DoubleClickTaker::kWarehouse;
    if (open.gardenWarehouse) return DoubleClickTaker::kGardenWarehouse;
    if (open.itemTransform) return DoubleClickTaker::kItemTransform;
    return DoubleClickTaker::kUse;
}

bool OrderSender::Due(uint32_t nowMs) {
    // The first call checks at once. After a check at 1000, a change at 1100 waits until 1600,
    // since checks that find nothing restart the interval too.
    if (checked_ && nowMs - lastCheck_ < kOrderCheckMs) return false;
    checked_ = true;
    lastCheck_ = nowMs;
    if (!changed_) return false;
    changed_ = false;
    return true;
}

bool OrderSender::TakeOnClose() {
    const bool was = changed_;
    // Cleared so that a later Due does not send the same order again.
    changed_ = false;
    return was;
}

}  // namespace inventory
