// The item manager's stores and places: what the server's records change,
// which records are refused, moves, order and counts.
#include <gtest/gtest.h>

#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"

namespace {

using game_test::ItemRow;

// The location goes through int8_t before it becomes the unsigned Place byte, so -1 is stored as
// 0xFF and the refusal cases can present a negative place the way a record holds one. Fields not
// passed in stay zero. Flags default to 1, which the counts further down treat as judged.
ItemRecord Record(uint32_t serial, uint32_t itemId, int32_t location, int16_t count = 1, uint32_t flags = 1) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.Place = static_cast<uint8_t>(static_cast<int8_t>(location));
    r.Count = count;
    r.ItemFlags = flags;
    return r;
}

// Reads the store in its own order, so callers can compare sequences and not just membership. The
// store pointer is dereferenced unchecked: pass only real store kinds, since a place such as 6
// yields null.
std::vector<uint32_t> Serials(int32_t store) {
    std::vector<uint32_t> out;
    for (const ItemRecord& r : *CItemManager::Instance().GetStoreByKind(store)) out.push_back(r.Serial);
    return out;
}

// The manager, its hooks and its sends are global, so state would leak from one test to the next
// without the clearing on both sides. The tests feed records through items and then read back
// three things: the returned location mask, the stores and places themselves, and what the hooks
// wrote into the vectors below.
class ItemManagerTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadItems({{1001, "POTION", {}},
                              {1002, "SWORD", {{game_test::kColWeight, "7"}, {game_test::kColVolume, "3"}}},
                              {1003, "PARTNER", {}},
                              {1004, "PET", {}},
                              {1005, "SETPARTS_BLOW", {}},
                              {1006, "PARTS_HEAD", {}},
                              {1007, "HELM", {{game_test::kColWeight, "2"}}}});
        // Clearing comes before the recording hooks are installed, so nothing it might report can
        // end up in notified.
        items.ClearAll();
        GetItemWindowHooks() = ItemWindowHooks{};
        GetItemWindowHooks().itemsChanged = [this](uint32_t mask) { notified.push_back(mask); };
        GetItemWindowHooks().closePartnerWindows = [this](uint32_t serial) { closedPartners.push_back(serial); };
        // The default sends are replaced by an empty set with just the order request filled in. It
        // keeps both lists for inspection and answers 0.
        GetItemSends() = ItemSends{};
        GetItemSends().order = [this](const std::vector<uint32_t>& s, const std::vector<uint32_t>& p) {
            orderSerials = s;
            orderPositions = p;
            return 0;
        };
    }
    // The hooks and the order send capture this fixture by pointer, so they must be replaced
    // before it is destroyed. The sends return to their defaults rather than to an empty set.
    void TearDown() override {
        items.ClearAll();
        GetItemWindowHooks() = ItemWindowHooks{};
        GetItemSends() = DefaultItemSends();
    }

    CItemManager& items = CItemManager::Instance();
    std::vector<uint32_t> notified;
    std::vector<uint32_t> closedPartners;
    std::vector<uint32_t> orderSerials, orderPositions;
};

// A location's mask bit is its number minus 2, taken within 32 bits: 18 gives bit 16 and 33 gives
// bit 31. For 34 the difference is 32, which wraps round to bit 0, so 34 and 2 can't be told apart
// in a mask. Locations 1 and 35 lie outside the range and give 0. Name lookup is case sensitive.
TEST_F(ItemManagerTest, LocationNamesAndMaskBits) {
    EXPECT_EQ(std::u16string(GetLocationName(2)), u"body");
    EXPECT_EQ(std::u16string(GetLocationName(18)), u"eq_pet");
    EXPECT_EQ(GetLocationName(19), nullptr);
    EXPECT_EQ(GetLocationName(1), nullptr);
    EXPECT_EQ(FindLocationByName(u"eq_face_acce"), 9);
    EXPECT_EQ(FindLocationByName(u"Body"), -1);
    EXPECT_EQ(LocationBit(2), 1u);
    EXPECT_EQ(LocationBit(34), 1u);
    EXPECT_EQ(LocationBit(18), 1u << 16);
    EXPECT_EQ(LocationBit(33), 1u << 31);
    EXPECT_EQ(LocationBit(1), 0u);
    EXPECT_EQ(LocationBit(35), 0u);
}

TEST_F(ItemManagerTest, ServerRecordsWithUnknownItemOrPlaceAreRefusedWithALogLine) {
    struct Case {
        ItemRecord record;
        uint32_t mask;
        const char16_t* logged;
    };
    const Case cases[] = {
        {Record(1, 1001, 2), 1u, nullptr},
        {Record(2, 1001, 14), 1u << 12, nullptr},
        {Record(3, 9999, 2), 0u, u"unknown item id"},
        {Record(4, 1001, 20), 0u, u"location out of range"},
        {Record(5, 1001, -1), 0u, u"location out of range"},
        {Record(6, 1001, 1), 0u, u"location out of range"},
        {Record(7, 1005, 7), 0u, nullptr},  // a DEM part on a code without DEM place
    };
    for (const Case& c : cases) {
        // A zero mask and a failed lookup must go together: a refused record may leave nothing
        // behind that FindItem could return.
        EXPECT_EQ(items.PutItemRecord(c.record), c.mask) << c.record.Serial;
        EXPECT_EQ(items.FindItem(static_cast<int32_t>(c.record.Serial)) != nullptr, c.mask != 0) << c.record.Serial;
        if (c.logged) {
            EXPECT_NE(ClientLogText().find(c.logged), std::u16string::npos) << c.record.Serial;
        }
    }
    // The path that takes separate fields applies the same two checks as the record path: an
    // unknown item id first, then an unusable location.
    EXPECT_EQ(items.AddItemFromFields(8, 424242, 2, 1, 0, 0, 0, 0, 0, 1), 0u);
    EXPECT_EQ(items.AddItemFromFields(9, 1001, 200, 1, 0, 0, 0, 0, 0, 1), 0u);
    EXPECT_EQ(items.FindItem(8), nullptr);
    EXPECT_EQ(items.FindItem(9), nullptr);
}

// Replacement first discards what was owned, so serial 50 disappears although no row mentions it.
// The mask joins the bits of the accepted rows only: location 2 gives bit 0 and location 14 gives
// bit 12, while the refused row for location 3 leaves bit 1 clear.
TEST_F(ItemManagerTest, ListReplacementKeepsGoodRowsAndDropsBadOnes) {
    items.PutItemRecord(Record(50, 1001, 2));
    const uint32_t mask = items.ReplaceAllFromRecords({Record(1, 1001, 2), Record(2, 7777, 3), Record(3, 1002, 14)});
    EXPECT_EQ(mask, 1u | 1u << 12);
    EXPECT_EQ(items.FindItem(50), nullptr);
    EXPECT_EQ(items.FindItem(2), nullptr);
    ASSERT_NE(items.FindItem(3), nullptr);
    // One notification covers the whole list. The earlier PutItemRecord added none, so a caller of
    // that method gets the change only through its return value.
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0], mask);
}

TEST_F(ItemManagerTest, FieldsFillStoresAndPlacesWithTheirSlotCount) {
    // The last two of the four middle values cross over: 30 lands in Pair0[3] and 40 in Pair0[2].
    // Distinct numbers are used so that a swap would show.
    EXPECT_EQ(items.AddItemFromFields(11, 1001, 3, 1, 10, 20, 30, 40, 5, 9), 2u);
    const ItemRecord* r = items.FindItem(11);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Pair0[0], 10);
    EXPECT_EQ(r->Pair0[1], 20);
    EXPECT_EQ(r->Pair0[3], 30);
    EXPECT_EQ(r->Pair0[2], 40);  // the slot count
    EXPECT_EQ(r->Byte0, 5);
    EXPECT_EQ(r->Count, 9);
    // A place takes the fields in place; its other fields stay.
    ItemRecord worn = Record(12, 1002, 14);
    // RemainSeconds is not among the fields AddItemFromFields takes. Its value 77 therefore
    // outlives the change of serial from 12 to 13 in the same place.
    worn.RemainSeconds = 77;
    items.PutItemRecord(worn);
    EXPECT_EQ(items.AddItemFromFields(13, 1002, 14, 1, 0, 0, 0, 0, 0, 1), 1u << 12);
    EXPECT_EQ(items.GetEquipSlot(14)->Serial, 13u);
    EXPECT_EQ(items.GetEquipSlot(14)->RemainSeconds, 77);
}

// An empty place is a record with serial 0, so a search for 0 would hit the first free place if it
// were not turned away. Asking for a location of the wrong sort gives null: 5 is no place, and 6
// is a place but no store.
TEST_F(ItemManagerTest, LookupsNeverMatchSerialZeroOrBelow) {
    items.PutItemRecord(Record(1, 1001, 2));
    EXPECT_EQ(items.FindItem(0), nullptr);
    EXPECT_EQ(items.FindItem(-5), nullptr);
    EXPECT_EQ(items.FindEquipBySerial(0), nullptr);
    EXPECT_NE(items.GetEquipSlot(6), nullptr);  // empty places are all-zero records
    EXPECT_EQ(items.GetEquipSlot(6)->Serial, 0u);
    EXPECT_EQ(items.GetEquipSlot(5), nullptr);
    EXPECT_EQ(items.GetStoreByKind(6), nullptr);
}

// A known serial is updated where it lies and does not change container. Afterwards the record
// still sits in store 3 while its Place says 2, so Place alone does not tell which store holds an
// item.
TEST_F(ItemManagerTest, ARecordArrivingForAnotherStoreOverwritesItInPlace) {
    items.PutItemRecord(Record(7, 1001, 3, 1));
    items.PutItemRecord(Record(7, 1001, 2, 5));
    EXPECT_EQ(Serials(3), std::vector<uint32_t>{7});
    EXPECT_TRUE(Serials(2).empty());
    EXPECT_EQ(items.FindItem(7)->Place, 2);
    EXPECT_EQ(items.FindItem(7)->Count, 5);
}

TEST_F(ItemManagerTest, RemovalZeroesPlacesAndNotifiesEvenWhenNothingWasOwned) {
    items.PutItemRecord(Record(1, 1001, 4));
    items.PutItemRecord(Record(2, 1002, 14));
    items.PutItemRecord(Record(3, 1006, 6));  // DEM head part
    // Item kind decides the container: a DEM head part sent to location 6 fills extra slot 0, not
    // equip slot 6. Both report through the same bit, 6 - 2 = 4.
    ASSERT_EQ(items.GetExtraSlot(0)->Serial, 3u);
    EXPECT_EQ(items.RemoveItem(1), 1u << 2);
    EXPECT_EQ(items.RemoveItem(2), 1u << 12);
    EXPECT_EQ(items.GetEquipSlot(14)->Serial, 0u);
    EXPECT_EQ(items.RemoveItem(3), 1u << 4);
    EXPECT_EQ(items.GetExtraSlot(0)->Serial, 0u);
    EXPECT_EQ(items.RemoveItem(99), 0u);
    // Unlike PutItemRecord, removal notifies by itself, and it does so with mask 0 for the unknown
    // serial 99.
    EXPECT_EQ(notified, (std::vector<uint32_t>{1u << 2, 1u << 12, 1u << 4, 0u}));
}

TEST_F(ItemManagerTest, MovesBetweenStoresAndOutOfPlaces) {
    items.PutItemRecord(Record(1, 1001, 2));
    items.PutItemRecord(Record(2, 1001, 2));
    // The mask names both ends of the move: bit 0 for store 2 left and bit 1 for store 3 entered,
    // together 3. A move that changes nothing returns 0.
    EXPECT_EQ(items.MoveItem(1, 3), 1u | 2u);
    EXPECT_EQ(Serials(2), std::vector<uint32_t>{2});
    EXPECT_EQ(Serials(3), std::vector<uint32_t>{1});
    EXPECT_EQ(items.MoveItem(1, 3), 0u);    // already there
    EXPECT_EQ(items.MoveItem(1, 14), 0u);   // not a store
    EXPECT_EQ(items.MoveItem(1, -1), 0u);
    EXPECT_EQ(items.MoveItem(2, 34), 1u);   // the trade store shares bit 0 with the body
    EXPECT_EQ(items.MoveItem(404, 2), 0u);

    // A worn partner closes the partner windows; a worn pet does not.
    items.PutItemRecord(Record(10, 1003, 18));
    EXPECT_EQ(items.MoveItem(10, 2), 1u | 1u << 16);
    EXPECT_EQ(closedPartners, std::vector<uint32_t>{10});
    EXPECT_EQ(items.GetEquipSlot(18)->Serial, 0u);
    // Pet and partner share place 18, so the place can't decide whether partner windows close; the
    // item's kind does.
    items.PutItemRecord(Record(11, 1004, 18));
    items.MoveItem(11, 2);
    EXPECT_EQ(closedPartners.size(), 1u);
}

TEST_F(ItemManagerTest, UnwearingADemSetFormEmptiesEveryDemPlace) {
    items.PutItemRecord(Record(20, 1005, 14));  // set form in place 4
    items.PutItemRecord(Record(21, 1006, 6));   // head part in place 0
    ASSERT_EQ(items.CountFilledDemPartSlots(), 2);
    // Moving the set form out clears the head part's place as well. Only the set form arrives in
    // store 2; serial 21 is not put back there by this call.
    items.MoveItem(20, 2);
    EXPECT_EQ(items.CountFilledDemPartSlots(), 0);
    EXPECT_EQ(Serials(2), std::vector<uint32_t>{20});
}

TEST_F(ItemManagerTest, ReorderPutsTheDraggedItemBesideTheTarget) {
    for (uint32_t s = 1; s <= 4; ++s) items.PutItemRecord(Record(s, 1001, 2));
    items.PutItemRecord(Record(9, 1001, 3));
    // Each step starts from the order the previous one left. Serial 1 stands ahead of 3 in 1, 2,
    // 3, 4, so it lands just behind it; serial 4 then comes from behind 2 and lands just ahead of
    // it.
    EXPECT_EQ(items.ReorderInStore(1, 3), 1);  // A before B lands after B
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{2, 3, 1, 4}));
    EXPECT_EQ(items.ReorderInStore(4, 2), 1);  // A after B lands before B
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{4, 2, 3, 1}));
    EXPECT_EQ(items.ReorderInStore(4, 0), 1);  // to the end
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{2, 3, 1, 4}));
    EXPECT_EQ(items.ReorderInStore(2, 9), 0);  // another store
    EXPECT_EQ(items.ReorderInStore(2, 2), 0);
    EXPECT_EQ(items.ReorderInStore(77, 0), 0);
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{2, 3, 1, 4}));
}

TEST_F(ItemManagerTest, SortsKeepOrReverseEqualKeys) {
    items.PutItemRecord(Record(5, 1002, 2));
    items.PutItemRecord(Record(3, 1001, 2));
    items.PutItemRecord(Record(4, 1002, 2));
    items.PutItemRecord(Record(1, 1001, 2));
    items.PutItemRecord(Record(8, 1001, 31));
    items.SortStores(5);  // kind ascending (potion before sword), equal kinds keep their order
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{3, 1, 5, 4}));
    items.SortStores(6);  // kind descending reverses equal kinds each time
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{4, 5, 1, 3}));
    // Mode 6 is not repeatable. From 4, 5, 1, 3 the two swords turn into 5, 4 and the two potions
    // into 3, 1, although the kinds were already in descending order.
    items.SortStores(6);
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{5, 4, 3, 1}));
    items.SortStores(3);
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{1, 3, 4, 5}));
    // Mode 7 leaves the order it finds untouched.
    items.SortStores(7);
    EXPECT_EQ(Serials(2), (std::vector<uint32_t>{1, 3, 4, 5}));
    EXPECT_EQ(Serials(31), std::vector<uint32_t>{8});
}

TEST_F(ItemManagerTest, BodyOrderSendsAtMostAHundredEntries) {
    EXPECT_EQ(items.SendBodyStoreOrder(), 0);
    EXPECT_TRUE(orderSerials.empty());  // an empty store sends nothing
    for (uint32_t s = 1; s <= 120; ++s) items.PutItemRecord(Record(s, 1001, 2));
    // Positions count from 1, so the hundredth entry carries position 100. The 20 items beyond the
    // cap are left out of the request.
    items.SendBodyStoreOrder();
    ASSERT_EQ(orderSerials.size(), 100u);
    EXPECT_EQ(orderSerials.front(), 1u);
    EXPECT_EQ(orderPositions.back(), 100u);
}

TEST_F(ItemManagerTest, CountsIgnoreSpecialStoresAndWornItems) {
    items.PutItemRecord(Record(1, 1001, 2, 5));
    items.PutItemRecord(Record(2, 1001, 3, 2, 0));  // unjudged
    ItemRecord flagged = Record(3, 1001, 4, 4, 1 | kItemRecordExcluded);
    flagged.Value0 = 1004;  // shown with another item's look
    items.PutItemRecord(flagged);
    items.PutItemRecord(Record(4, 1001, 31, 100));
    items.PutItemRecord(Record(5, 1001, 34, 100));
    items.PutItemRecord(Record(6, 1002, 14, 1));
    // Mode 0 adds 5 + 2 + 4 = 11. Mode 1 leaves out the unjudged stack of 2, giving 9, and mode 2
    // leaves out the stack of 4 with the excluded flag, giving 7. A nonzero third argument counts
    // just the stacks whose Value0 shows that look. The two hundreds in stores 31 and 34 never
    // enter.
    EXPECT_EQ(items.CountItem(1001, 0, 0), 11);
    EXPECT_EQ(items.CountItem(1001, 1, 0), 9);
    EXPECT_EQ(items.CountItem(1001, 2, 0), 7);
    EXPECT_EQ(items.CountItem(1001, 0, 1004), 4);
    EXPECT_EQ(items.CollectItemLooks(1001, 0), std::set<uint32_t>{1004});
    EXPECT_EQ(items.CountOwnedItems(), 4);
    EXPECT_EQ(items.SumWornLoadFirst(), 7);
    EXPECT_EQ(items.SumWornLoadSecond(), 3);
}

TEST_F(ItemManagerTest, DisplayOrderGroupsByFlagsAndNamesMatchIgnoringCase) {
    items.PutItemRecord(Record(1, 1001, 2, 1, 0x40));
    items.PutItemRecord(Record(2, 1001, 2, 1, 0x80));
    items.PutItemRecord(Record(3, 1002, 2, 1, 0));
    items.PutItemRecord(Record(4, 1001, 2, 1, 0xC0));
    std::vector<uint32_t> order;
    for (const ItemRecord& r : items.CopyStoreInDisplayOrder(2)) order.push_back(r.Serial);
    // The groups don't follow the numeric flag value: no flag comes first, then 0x80, then 0x40,
    // and both bits together come last.
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 1, 4}));
    ASSERT_NE(items.FindStoreItemByName(2, u"ITEM1002"), nullptr);
    EXPECT_EQ(items.FindStoreItemByName(2, u"ITEM1002")->Serial, 3u);
    EXPECT_EQ(items.FindStoreItemByName(3, u"item1002"), nullptr);
}

TEST_F(ItemManagerTest, CountsNamesAndSlotsChangeOnlyOwnedItems) {
    items.PutItemRecord(Record(1, 1004, 2));
    EXPECT_EQ(items.SetItemCount(1, 3), 1u);
    EXPECT_EQ(items.SetItemCount(2, 3), 0u);
    items.SetItemName(1, std::u16string(80, u'x'));
    // Building a string from CustomName relies on its closing zero, so the 80 characters are cut
    // to 63 to leave room for it.
    EXPECT_EQ(std::u16string(items.FindItem(1)->CustomName).size(), 63u);
    const uint32_t values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    items.SetItemSlots(1, values, 12, 4);
    EXPECT_EQ(items.FindItem(1)->Values[9], 10u);
    // The separate slot count goes to Pair0[2], the same element AddItemFromFields uses for it.
    EXPECT_EQ(items.FindItem(1)->Pair0[2], 4);
}

}  // namespace
