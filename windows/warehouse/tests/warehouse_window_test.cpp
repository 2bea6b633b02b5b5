// The warehouse window and its manager: the move checks, the sorts, the bank
// strip, and the road from the realm's warehouse keeper to the grid and back
// to the requests the peer reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

TEST(WarehouseWindowModelTest, RowsBalanceAndFirstRow) {
    struct Rows {
        int32_t height, rows;
    };
    for (const Rows c : {Rows{100, 1}, Rows{165, 1}, Rows{200, 1}, Rows{489, 10}, Rows{600, 10}}) {
        EXPECT_EQ(warehouse_window::RowsForHeight(c.height), c.rows) << c.height;
    }
    EXPECT_EQ(warehouse_window::BalanceText(1234567), u"1,234,567 G");
    EXPECT_EQ(warehouse_window::BalanceText(999), u"999 G");
    EXPECT_EQ(warehouse_window::BalanceText(0), u"0 G");
    EXPECT_EQ(warehouse_window::FirstRow(0, 35, 10, 2), 0);
    EXPECT_EQ(warehouse_window::FirstRow(3, 35, 10, 2), 1) << "lowered so the last rows stay filled";
    EXPECT_EQ(warehouse_window::FirstRow(5, 5, 10, 4), 0);
}

// A warehouse stack as the server lists it (place 31).
realm::RealmItem ListedWarehouseStack(uint32_t serial, uint32_t itemId, int16_t count) {
    realm::RealmItem item;
    item.serial = serial;
    item.itemId = itemId;
    item.place = 31;
    item.count = count;
    return item;
}

class WarehouseTest : public ItemWindowFixture {
protected:
    void ReceiveBagAndWarehouse() {
        ReceiveBag();
        for (const std::vector<uint8_t>& r : realm::WarehouseOpeningRecords(0)) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return CWarehouseManager::Instance().WindowShown(); }));
        ASSERT_TRUE(IsWarehouseWndOpen());
    }
};

TEST_F(WarehouseTest, KeeperOpensTheWarehouseWithItsEntriesAndBalance) {
    ReceiveBagAndWarehouse();
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    EXPECT_EQ(w.Width(), 400);
    EXPECT_EQ(w.Rows(), 4) << "273 high";
    EXPECT_EQ(w.Icon(0).serial, 200000001);
    EXPECT_EQ(w.Icon(1).serial, 200000002);
    EXPECT_EQ(w.Icon(1).badgeValue, 30) << "a stackable entry shows its count";
    EXPECT_EQ(w.Icon(3).serial, 0);
    EXPECT_EQ(w.Balance(), u"1,234,567 G");
}

// The wheel scrolls the rows with the pointer over the window, not beside it.
TEST_F(WarehouseTest, TheWheelOverTheWindowScrollsTheRows) {
    ReceiveBagAndWarehouse();
    CWarehouseManager& ware = CWarehouseManager::Instance();
    const size_t listed = ware.Items().size();
    ASSERT_GT(listed, 0u);
    const uint32_t itemId = ware.Items().front().ItemId;
    for (uint32_t i = 0; i < 40; ++i) {
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(2552, ListedWarehouseStack(200000100 + i, itemId, 1))));
    }
    ASSERT_TRUE(PollUntil([&ware, listed] { return ware.Items().size() == listed + 40; }));
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    w.Refresh();
    ASSERT_EQ(w.ScrollPosition(), 0);
    hand_->Click(test_hand::At(w, platform::Point{w.Width() / 2, 8}));  // the caption: the window takes the focus
    const vanta::Rect abs = w.GetAbsRect();
    hand_->Wheel(test_hand::At(abs.right + 40, abs.top + 60), -1);
    EXPECT_EQ(w.ScrollPosition(), 0) << "the wheel beside the window";
    hand_->Wheel(test_hand::At(w.Icon(0)), -1);
    EXPECT_EQ(w.ScrollPosition(), 1) << "a notch toward the player over the rows";
}

// The player closes the warehouse by its caption's close icon: the server is
// told and the manager forgets it; the end of a list that was still on its
// way (a switch answered late) opens nothing.
TEST_F(WarehouseTest, AListEndWithoutTheWindowOpensNothing) {
    ReceiveBagAndWarehouse();
    hand_->Click(test_hand::CaptionIcon(CWarehouseWnd::Instance(), vanta::kIconTypeClose));
    ASSERT_FALSE(IsWarehouseWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(2551), nullptr) << "the server is told";
    ASSERT_TRUE(connection_.Peer().Send(realm::WarehouseOpeningRecords(0).back()));
    ASSERT_TRUE(connection_.Peer().Send(realm::WarehouseMoneyRecord(2560, 77)));
    ASSERT_TRUE(PollUntil([] { return CWarehouseManager::Instance().Money() == 77; }));
    EXPECT_FALSE(IsWarehouseWndOpen());
    EXPECT_FALSE(CWarehouseManager::Instance().WindowShown());
}

TEST_F(WarehouseTest, InventoryStackDroppedOnTheWarehouseIsPutInWithTheChosenCount) {
    GiveIconsPictures();
    ReceiveBagAndWarehouse();
    if (!IsItemWindowOpen()) OpenItemWindow();
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    DragBagItem(1001, w.Icon(5));  // 12 potions
    CMoveItem& dialog = CMoveItem::Instance();
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    EXPECT_EQ(dialog.Mode(), 4);
    AnswerQuantity(u"5");
    const std::vector<uint8_t>* put = connection_.AwaitAnswer(2556);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(Be32(*put, 2), 1001u);
    EXPECT_EQ(Be16(*put, 6), 5u);
    EXPECT_TRUE(CWarehouseManager::Instance().Busy()) << "pending until the answer";
    DragBagItem(1002, w.Icon(5));
    PeerAnswers(*put);
    ASSERT_TRUE(PollUntil([] { return !CWarehouseManager::Instance().Busy(); }));
    ASSERT_TRUE(PollUntil([] { return CWarehouseManager::Instance().Items().at(1).Count == 35; }))
        << "the potions' stack grows by the five";
    EXPECT_EQ(CWarehouseManager::Instance().Items().size(), 3u);
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 7) << "the bag keeps the rest";
    EXPECT_EQ(connection_.AwaitAnswer(2556), nullptr) << "a drop while the move waited sent nothing";
}

TEST_F(WarehouseTest, MoveChecksBeforeSending) {
    ReceiveBagAndWarehouse();
    CWarehouseManager& ware = CWarehouseManager::Instance();
    // A fixed bag item is not in the bag list.
    ware.RequestMove(1, 1011, kWarehousePutIn);
    EXPECT_FALSE(ware.Busy());
    // A full warehouse refuses a new entry.
    ItemRecord filler{};
    filler.Master = CItemManager::Instance().FindItem(1002)->Master;
    filler.ItemId = 5002;
    for (uint32_t i = 0; ware.Items().size() < 300; ++i) {
        filler.Serial = 210000000 + i;
        ware.AddItem(filler);
    }
    ware.RequestMove(1, 1002, kWarehousePutIn);
    EXPECT_FALSE(ware.Busy()) << "capacity 300 with 300 entries";
    EXPECT_EQ(connection_.AwaitAnswer(2556), nullptr);
}

TEST_F(WarehouseTest, DepositAndItsBusySecond) {
    ReceiveBagAndWarehouse();
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    TypeMoney(w.MoneyEntry(), u"0");
    ClickButton(w, 611);
    EXPECT_FALSE(w.Busy()) << "0 sends nothing";
    TypeMoney(w.MoneyEntry(), u"500");
    ClickButton(w, 611);
    EXPECT_TRUE(w.Busy());
    const std::vector<uint8_t>* deposit = connection_.AwaitAnswer(2559);
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(Be32(*deposit, 6), 500u);
    PeerAnswers(*deposit);
    ASSERT_TRUE(PollUntil([] { return CWarehouseManager::Instance().Money() == 1235067; }));
    EXPECT_EQ(w.Balance(), u"1,235,067 G");
    ClickButton(w, 612);
    EXPECT_EQ(connection_.AwaitAnswer(2561), nullptr) << "withdraw does nothing in the busy second";
    clock_.SetSeconds(101.5);
    vanta::CCtrlBase::GetDesktop()->UpdateAll();
    EXPECT_FALSE(w.Busy());
}

// A new balance clears the money entry: a second press of deposit, once
// the busy second is over, sends nothing.
TEST_F(WarehouseTest, AfterTheNewBalanceASecondDepositPressSendsNothing) {
    ReceiveBagAndWarehouse();
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    TypeMoney(w.MoneyEntry(), u"500");
    ClickButton(w, 611);
    const std::vector<uint8_t>* deposit = connection_.AwaitAnswer(2559);
    ASSERT_NE(deposit, nullptr);
    PeerAnswers(*deposit);
    ASSERT_TRUE(PollUntil([] { return CWarehouseManager::Instance().Money() == 1235067; }));
    EXPECT_EQ(w.MoneyText(), u"0");
    clock_.SetSeconds(101.5);
    vanta::CCtrlBase::GetDesktop()->UpdateAll();
    ASSERT_FALSE(w.Busy());
    ClickButton(w, 611);
    EXPECT_EQ(connection_.AwaitAnswer(2559), nullptr);
}

// The server's list (2552) while the window is open: an unknown item is
// left out; a stack that repeats a listed serial grows that entry (and is
// listed too), and growth beyond 9999 closes the warehouse.
TEST_F(WarehouseTest, ListedStacksJoinTheirEntryAndOverflowCloses) {
    ReceiveBagAndWarehouse();
    CWarehouseManager& ware = CWarehouseManager::Instance();
    const realm::RealmItem unknown = ListedWarehouseStack(200000010, 777777, 1);
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(2552, unknown)));
    realm::RealmItem potions = ListedWarehouseStack(200000002, 5001, 5);
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(2552, potions)));
    ASSERT_TRUE(PollUntil([&ware] { return ware.Items().size() == 4; }));
    EXPECT_EQ(ware.Items().at(1).Count, 35) << "the listed stack grew by five";
    EXPECT_EQ(ware.Items().at(3).Serial, 200000002u);
    potions.count = 9970;
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(2552, potions)));
    ASSERT_TRUE(PollUntil([] { return !IsWarehouseWndOpen(); })) << "35 + 9970 is beyond a stack";
    EXPECT_NE(connection_.AwaitAnswer(2551), nullptr);
    // With the window closed a listed stack is not kept.
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(2552, potions)));
    ASSERT_TRUE(connection_.Peer().Send(realm::WarehouseMoneyRecord(2560, 5)));
    ASSERT_TRUE(PollUntil([&ware] { return ware.Money() == 5; }));
    EXPECT_TRUE(ware.Items().empty());
}

// A stack the server lists for an item with a non-full stack lowers a
// waiting put-in of that item: the answer then adds only the rest.
TEST_F(WarehouseTest, AListedStackLowersTheWaitingPutIn) {
    ReceiveBagAndWarehouse();
    CWarehouseManager& ware = CWarehouseManager::Instance();
    OpenItemWindow();
    DoubleClickBagItem(1001);  // all twelve potions onto the stack of 30
    ASSERT_NE(connection_.AwaitAnswer(2556), nullptr);
    const realm::RealmItem potions = ListedWarehouseStack(200000011, 5001, 2);
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(2552, potions)));
    ASSERT_TRUE(PollUntil([&ware] { return ware.Items().size() == 4; }));
    ASSERT_TRUE(ware.Moves().Pending().has_value());
    EXPECT_EQ(ware.Moves().Pending()->count, 10);
    ASSERT_TRUE(connection_.Peer().Send(realm::WarehouseResultRecord(2557, 0)));
    ASSERT_TRUE(PollUntil([&ware] { return !ware.Busy(); }));
    EXPECT_EQ(ware.Items().at(1).Count, 40);
}

TEST_F(WarehouseTest, SortsAndClosing) {
    ReceiveBagAndWarehouse();
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    ClickButton(w, 603);  // name ascending: Item5001, Item5002, Item5303
    EXPECT_EQ(w.Icon(0).serial, 200000002);
    ClickButton(w, 603);  // descending
    EXPECT_EQ(w.Icon(0).serial, 200000003);
    CloseWarehouseWnd();
    EXPECT_NE(connection_.AwaitAnswer(2551), nullptr) << "closing tells the server";
    EXPECT_FALSE(CWarehouseManager::Instance().WindowOpen());
}

}  // namespace
