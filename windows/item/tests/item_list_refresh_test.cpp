// The shell's item change steps after a whole item list from the server: the
// open item details follow the record the list filed under their serial.
#include <gtest/gtest.h>

#include "app/item_windows.h"
#include "tools/realm/game_item_records.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

constexpr uint32_t kSwordSerial = 4101;
constexpr uint32_t kSwordItem = 5301;

// Both lists in the test carry this same serial and item id and differ only in slotCount, so a
// changed card slot count can come only from the newer record.
realm::RealmItem SwordWithSlots(uint16_t slots) {
    realm::RealmItem sword = realm::RealmItemOf(kSwordSerial, kSwordItem, 2);
    sword.slotCount = slots;
    return sword;
}

class ItemListRefreshTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // Must follow the base SetUp, which clears the window hooks and leaves itemsChanged
        // refreshing the bag window alone.
        InstallItemWindowHooks();
    }
    void ReceiveSword(uint16_t slots) {
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord({SwordWithSlots(slots)})));
        // Waits for the slot count and not just for the serial: on the second call the serial is
        // already filed, with the old count.
        ASSERT_TRUE(game_peer_test::PollUntil([slots] {
            const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(kSwordSerial));
            return r != nullptr && r->Pair0[2] == slots;
        }));
    }
};

TEST_F(ItemListRefreshTest, OpenDetailsShowTheNewListsRecordOfTheirItem) {
    ReceiveSword(1);
    OpenItemInfo(100, 100, CItemContainer::Instance().Find(static_cast<int32_t>(kSwordItem)),
                 static_cast<int32_t>(kSwordSerial), 0);
    ASSERT_TRUE(IsItemInfoOpen());
    ASSERT_EQ(CItemInfo::Instance().CardSlotCount(), 1);

    // The test calls no refresh itself, so the step from 1 to 3 has to come from handling the
    // list.
    ReceiveSword(3);
    EXPECT_TRUE(IsItemInfoOpen());
    EXPECT_EQ(CItemInfo::Instance().CardSlotCount(), 3) << "the details still show the old record";
}

}  // namespace
