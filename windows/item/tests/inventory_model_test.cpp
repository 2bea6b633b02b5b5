// The inventory's rules without controls: grid sizes, scroll ranges, the
// bag's display order, slot looks, drop decisions, the double-click taker,
// the sort toggle and the timed bag order.
#include <gtest/gtest.h>

#include <vector>

#include "ui/framework/content_icons.h"
#include "windows/item/inventory_model.h"

namespace {

using namespace inventory;

// Checks the inventory's rules by calling them directly with plain numbers and hand-built records,
// so no window or connection takes part. BagItem supplies the records; its defaults describe one
// unflagged piece in place 2, which the drop cases use as the bag. The rules about sizes, order,
// looks, drops and takers depend on their arguments alone. SortToggle and OrderSender remember
// earlier calls, so the order of lines in their two tests is part of what is checked.
ItemRecord BagItem(uint32_t serial, uint32_t flags = 0, int16_t count = 1, uint8_t place = 2) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemFlags = flags;
    r.Count = count;
    r.Place = place;
    return r;
}

TEST(InventoryModelTest, WindowSizesGiveTheGrid) {
    // Width and height are clamped separately: 500 comes down to 399 while 100 goes up to 148. The
    // next case crosses the two opposite limits, 219 and 472.
    EXPECT_EQ(ClampSize({500, 100}), (Size{399, 148})) << "saved 500 x 100 opens as 399 x 148";
    EXPECT_EQ(ClampSize({100, 900}), (Size{219, 472}));
    struct Case {
        int32_t width, columns;
    };
    for (const Case c : {Case{219, 5}, Case{250, 5}, Case{395, 10}, Case{399, 10}, Case{300, 7}}) {
        EXPECT_EQ(ColumnsForWidth(c.width), c.columns) << c.width;
    }
    struct Rows {
        int32_t height, rows;
    };
    // The second row starts at exactly 179, since 178 still gives one. Ten is the most rows even
    // for 900, a height ClampSize would not let through.
    for (const Rows c : {Rows{148, 1}, Rows{179, 2}, Rows{178, 1}, Rows{472, 10}, Rows{900, 10}}) {
        EXPECT_EQ(RowsForHeight(c.height, 4), c.rows) << c.height;
    }
    // The second argument is the fallback row count. It comes back for 142, a height below the
    // smallest window, and has no effect on the heights above.
    EXPECT_EQ(RowsForHeight(142, 4), 4) << "a low window keeps its rows";
}

TEST(InventoryModelTest, ScrollRangeCountsIconRows) {
    // The top is the number of rows the items need, rounded up: 11 items fill 5 + 5 + 1, so 3. Ten
    // items fill two rows exactly and add no third.
    EXPECT_EQ(ScrollRangeTop(11, 5), 3) << "11 items in 5 columns: range 0..3";
    EXPECT_EQ(ScrollRangeTop(10, 5), 2);
    EXPECT_EQ(ScrollRangeTop(1, 10), 1);
    EXPECT_EQ(ScrollRangeTop(0, 5), -1) << "an empty bag leaves the range as it was";
}

TEST(InventoryModelTest, FixedAndReorderOnlyItemsFollowTheOthers) {
    const ItemRecord a = BagItem(1, 0x80), b = BagItem(2), c = BagItem(3, 0x40), d = BagItem(4), e = BagItem(5, 0xC0);
    const std::vector<const ItemRecord*> order = BagDisplayOrder({&a, &b, &c, &d, &e});
    std::vector<uint32_t> serials;
    for (const ItemRecord* r : order) serials.push_back(r->Serial);
    // Unflagged items come first, then those with 0x80, then those with only 0x40, each group in
    // its incoming order. Item 5 carries both flags and counts as 0x80, which puts it before item
    // 3.
    EXPECT_EQ(serials, (std::vector<uint32_t>{2, 4, 1, 5, 3}));
}

TEST(InventoryModelTest, SlotLooks) {
    EXPECT_EQ(SlotLookFor(BagItem(1), false, false).skin, kSlotSkin);
    EXPECT_FALSE(SlotLookFor(BagItem(1), false, false).noLeftDrag);
    // One reason is enough for the fixed look: the 0x80 flag, the first bool or the second.
    for (const SlotLook look : {SlotLookFor(BagItem(1, 0x80), false, false), SlotLookFor(BagItem(1), true, false),
                                SlotLookFor(BagItem(1), false, true)}) {
        EXPECT_EQ(look.skin, kFixedSlotSkin);
        EXPECT_TRUE(look.noLeftDrag);
    }
}

TEST(InventoryModelTest, DropsBetweenItemIcons) {
    const ItemRecord single = BagItem(1), stack = BagItem(2, 0, 5), fixed = BagItem(3, 0x80),
                     reorderOnly = BagItem(4, 0x40), worn = BagItem(5, 0x40, 1, 7);
    struct Case {
        const char* what;
        DropQuery query;
        DropAction action;
    };
    // A query names the icon kind, the dragged record and the target place; the two trailing bools
    // are false where left out. Place 2 to place 2 reorders whatever the flags or count. The 0x40
    // flag blocks a move out of the bag, yet a worn piece with it may still go into the bag.
    const Case cases[] = {
        {"bag onto bag reorders", {kInventoryIconId, &stack, 2}, DropAction::kReorder},
        {"fixed items still reorder in the bag", {kInventoryIconId, &fixed, 2}, DropAction::kReorder},
        {"one piece moves at once", {kInventoryIconId, &single, 7}, DropAction::kMoveNow},
        {"a stack asks how many", {kInventoryIconId, &stack, 7}, DropAction::kAskCount},
        {"fixed from the bag", {kInventoryIconId, &fixed, 7}, DropAction::kNone},
        {"reorder-only from the bag", {kInventoryIconId, &reorderOnly, 31}, DropAction::kNone},
        {"flagged from the equipment into the bag", {kEquipmentIconId, &worn, 2}, DropAction::kMoveNow},
        {"flagged from the equipment elsewhere", {kEquipmentIconId, &worn, 8}, DropAction::kNone},
        {"held by the unit", {kInventoryIconId, &single, 7, true, false}, DropAction::kNone},
        {"in use", {kInventoryIconId, &single, 7, false, true}, DropAction::kNone},
        {"a target without a place", {kInventoryIconId, &single, -1}, DropAction::kNone},
        {"another icon kind", {kSkillIconId, &single, 7}, DropAction::kNone},
        {"no item", {kInventoryIconId, nullptr, 7}, DropAction::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(DecideDrop(c.query), c.action) << c.what;
}

TEST(InventoryModelTest, DoubleClickGoesToTheFirstOpenTaker) {
    EXPECT_EQ(TakerOf({}), DoubleClickTaker::kUse);
    // The fields are asked in order and the first true one wins, so each following case clears one
    // more field from the front.
    EXPECT_EQ(TakerOf({true, true, true, true}), DoubleClickTaker::kTrade);
    EXPECT_EQ(TakerOf({false, true, true, true}), DoubleClickTaker::kWarehouse);
    EXPECT_EQ(TakerOf({false, false, true, true}), DoubleClickTaker::kGardenWarehouse);
    EXPECT_EQ(TakerOf({false, false, false, true}), DoubleClickTaker::kItemTransform);
}

TEST(InventoryModelTest, SortAlternatesKindDescendingAndAscending) {
    SortToggle toggle;
    EXPECT_EQ(toggle.NextKindKey(), 6);
    EXPECT_EQ(toggle.NextKindKey(), 5);
    EXPECT_EQ(toggle.NextKindKey(), 6);
    // The last call gave 6, so without the reset the next key would be 5.
    toggle.Reset();
    EXPECT_EQ(toggle.NextKindKey(), 6);
}

TEST(InventoryModelTest, BagOrderIsSentAtMostEvery600Ms) {
    OrderSender order;
    // A check with nothing to send still starts the interval, which is why 1300 is too early.
    EXPECT_FALSE(order.Due(1000)) << "nothing changed";
    order.MarkChanged();
    EXPECT_FALSE(order.Due(1300)) << "the last check was 300 ms ago";
    // 600 ms after the check at 1000: the refused call at 1300 did not restart the interval.
    EXPECT_TRUE(order.Due(1600));
    EXPECT_FALSE(order.Changed());
    order.MarkChanged();
    order.MarkChanged();
    EXPECT_FALSE(order.Due(2000));
    EXPECT_TRUE(order.Due(2200)) << "two changes, one send";
    // 700 ms have passed, but the send at 2200 used up the change.
    EXPECT_FALSE(order.Due(2900));
    order.MarkChanged();
    EXPECT_TRUE(order.TakeOnClose()) << "closing sends a waiting order at once";
    EXPECT_FALSE(order.TakeOnClose());
}

}  // namespace
