// The stalls: the store's rules (the split by remembered counts, moves,
// prices and totals, the requests refused), the set-up window's entries and
// boxes, and the two roads on the realm: the own stall from the server's
// set-up answer to the stall the peer reads and remembers, and another
// player's stall from her entries to the purchase the peer reads and the gold
// and bag it sends back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "services/log/log_lines.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/shop_keeper.h"
#include "tools/realm/stall_keeper.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/shop/tests/shop_road_fixture.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/stall_item_store.h"
#include "windows/shop/stall_windows.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr int kStallColPrice = 6;
constexpr int kStallColStack = 17;
constexpr uint32_t kOwnId = realm::kOwnObjectIdBase;

class StallWindowTest : public ShopRoadFixture {
protected:
    void SetUp() override {
        ShopRoadFixture::SetUp();
        game_test::LoadItems({{5001, "POTION", {{kStallColStack, "1"}, {kStallColPrice, "100"}}},
                              {5002, "SHORT_SWORD", {{kStallColPrice, "5000"}}},
                              {5003, "HELM", {{kStallColPrice, "8"}}},
                              {100, "FOOD", {{kStallColStack, "1"}, {kStallColPrice, "100"}}},
                              {5005, "USE", {}},
                              {5303, "USE", {{kStallColPrice, "50"}}},
                              {5301, "SWORD", {{kStallColPrice, "1200"}}},
                              {5302, "ARMOR_UPPER", {{kStallColPrice, "900"}}},
                              {5103, "USE", {{kStallColStack, "1"}}},
                              {5105, "USE", {{kStallColStack, "1"}}},
                              {5107, "USE", {{kStallColStack, "1"}}},
                              {5108, "USE", {}},
                              {5109, "USE", {}}});
        StallItemStore::Instance() = StallItemStore();
        ResetStallWindowPlaces();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseStallWnd();
        CloseStallSellWnd();
        StallItemStore::Instance() = StallItemStore();
        field_road_test::LeaveField();
        ItemWindowFixture::TearDown();
    }
    // The peer's answers to a request, as the running realm gives them.
    void StallsAnswer(const std::vector<uint8_t>& request) {
        for (const std::vector<uint8_t>& r : stalls_.Answer(request, kOwnId, session_)) {
            ASSERT_TRUE(connection_.Peer().Send(r));
        }
    }
    // The own stall's set-up window over the realm's bag.
    void OpenSetup() {
        StallsAnswer(realm::GameRecordWriter(6410).Record());
        ASSERT_TRUE(PollUntil([] { return CStallWnd::Instance().IsOpen(); }));
        CStallWnd::Instance().Activate();
    }
    static StallEntry Entry(uint32_t serial, int16_t count, int64_t price) {
        StallEntry e;
        e.record.Serial = serial;
        e.record.Count = count;
        e.count = count;
        e.price = price;
        return e;
    }
    void AnswerTopBox(bool ok) {
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        hand_->Click(test_hand::NewestMsgBoxButton(ok));
    }
    // The grid icon that shows the serial.
    static const CStallWndIcon& GridIconOf(const CStallWindowBase& w, int32_t serial) {
        for (int32_t i = 0; i < kStallRows; ++i) {
            if (w.GridIcon(i).serial == serial) return w.GridIcon(i);
        }
        ADD_FAILURE() << "no grid icon shows " << serial;
        return w.GridIcon(0);
    }
    // A price typed into a money entry, which then loses the focus to the window.
    void TypePrice(const CStallWnd& w, const vanta::CCtrlBase& edit, const char16_t* digits) {
        hand_->Click(edit);
        hand_->Type(digits);
        hand_->Click(test_hand::At(w.GetAbsRect().left + 8, w.GetAbsRect().bottom - 8));
    }
    realm::StallKeeper stalls_;
};

TEST_F(StallWindowTest, PricesAndTotals) {
    StallItemStore& store = StallItemStore::Instance();
    store.stallList = {Entry(1, 2, 700), Entry(2, 1, -1), Entry(3, 5, 40), Entry(4, 1, 2000000000000LL)};
    EXPECT_EQ(store.MaxPrice(), 2000000000000LL);
    EXPECT_EQ(store.MinPrice(), 40) << "a sample and prices from 10^12 up are not the lowest";
    EXPECT_EQ(store.TotalSalePrice(), 2 * 700 + 5 * 40 + 2000000000000LL) << "the sample is left out";
    store.ClampMaxPrice(500);
    EXPECT_EQ(store.stallList[0].price, 500);
    EXPECT_EQ(store.stallList[1].price, -1) << "samples stay samples";
    EXPECT_EQ(store.stallList[3].price, 500);
    store.RaiseMinPrice(0);  // counts as 1
    EXPECT_EQ(store.stallList[2].price, 40);
    store.RaiseMinPrice(100);
    EXPECT_EQ(store.stallList[2].price, 100);
    EXPECT_EQ(store.stallList[1].price, -1);
    // Totals above 9,999,999,999,999 (and overflowing ones) show the cap.
    store.stallList = {Entry(1, 999, 9000000000000LL), Entry(2, 999, INT64_MAX)};
    EXPECT_EQ(store.TotalSalePrice(), kStallTotalCap);
    store.tabLists[0] = {Entry(5, 3, 9000000000000LL)};
    EXPECT_EQ(store.CartTotal(), kStallTotalCap);
    store.stallList.clear();
    EXPECT_EQ(store.TotalSalePrice(), 0);
    EXPECT_EQ(store.MinPrice(), 0);
}

TEST_F(StallWindowTest, MovesSplitJoinAndRefuse) {
    StallItemStore& store = StallItemStore::Instance();
    store.tabLists[0] = {Entry(10, 20, 5), Entry(11, 1, 7)};
    struct Case {
        uint32_t serial;
        int32_t n;
        int32_t from, to;
        bool moved;
        size_t tabSize, stallSize;
        int16_t stallCount;  // of serial 10 in the stall list (-1: absent)
    };
    const Case cases[] = {
        {10, 5, 0, kStallListId, true, 2, 1, 5},     // a part splits off
        {10, 3, 0, kStallListId, true, 2, 1, 8},     // and joins the entry there
        {10, 13, 0, kStallListId, false, 2, 1, 8},   // more than the entry holds
        {10, 0, 0, kStallListId, false, 2, 1, 8},    // nothing
        {10, -1, 0, kStallListId, true, 1, 1, 20},   // the rest, whole
        {99, -1, 0, kStallListId, false, 1, 1, 20},  // an unknown serial
        {10, -1, kStallListId, 0, true, 2, 0, -1},   // all back
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.MoveUnits(c.serial, c.n, c.from, c.to), c.moved) << c.serial << " " << c.n;
        EXPECT_EQ(store.tabLists[0].size(), c.tabSize) << c.n;
        EXPECT_EQ(store.stallList.size(), c.stallSize) << c.n;
        const StallEntry* listed = nullptr;
        for (const StallEntry& e : store.stallList) {
            if (e.Serial() == 10) listed = &e;
        }
        EXPECT_EQ(listed != nullptr ? listed->count : -1, c.stallCount) << c.n;
    }
    const StallEntry* back = store.FindNode(10);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->record.Count, 0) << "moved whole: the moved mark";
    EXPECT_EQ(store.FindItem(-3), nullptr);
}

TEST_F(StallWindowTest, InvalidStallsAndPurchasesAreNotSent) {
    StallItemStore& store = StallItemStore::Instance();
    store.stallList = {Entry(0, 1, 5)};
    EXPECT_FALSE(store.SendOpen()) << "serial 0";
    store.stallList = {Entry(4, -2, 5)};
    EXPECT_FALSE(store.SendOpen()) << "a negative count";
    store.stallList.clear();
    for (uint32_t s = 1; s <= 101; ++s) store.stallList.push_back(Entry(s, 1, 5));
    EXPECT_FALSE(store.SendOpen()) << "101 entries";
    EXPECT_EQ(connection_.AwaitAnswer(6413), nullptr);
    store.tabLists[0] = {Entry(kStallSerialOffset + 7, -1, 5)};
    EXPECT_FALSE(store.SendBuy()) << "a negative count";
    store.tabLists[0].clear();
    EXPECT_FALSE(store.SendBuy()) << "an empty cart";
    EXPECT_EQ(connection_.AwaitAnswer(6426), nullptr);
}

// The own stall: the set-up answer fills the window from the bag, the player
// lists items and prices them, OK sends the stall, the server remembers the
// entries and the next set-up opens with them listed.
TEST_F(StallWindowTest, OwnStallIsSetUpSentAndRemembered) {
    GiveIconsPictures();
    EnterWithBag();
    OpenSetup();
    CStallWnd& w = CStallWnd::Instance();
    StallItemStore& store = StallItemStore::Instance();
    // Every bag item but the locked and marked ones (1011, 1012) is offered.
    EXPECT_EQ(store.tabLists[0].size(), 10u);
    EXPECT_EQ(store.FindNode(1011), nullptr);
    EXPECT_EQ(store.FindNode(1012), nullptr);
    EXPECT_EQ(store.FindNode(1001)->price, 10) << "a tenth of the table price";
    EXPECT_EQ(store.FindNode(1003)->price, 1) << "a table price of 10 or less gives 1";
    EXPECT_EQ(w.GridIcon(0).serial, 1001);
    EXPECT_EQ(w.GridIcon(0).badgeValue, 12);
    // The potions by a double click, the sword by a drag onto the rows, the helm too.
    hand_->DoubleClick(GridIconOf(w, 1001));
    hand_->Drag(w.GridIcon(0), w.RowIcon(0));  // the sword is first now
    hand_->DoubleClick(GridIconOf(w, 1003));
    ASSERT_EQ(store.stallList.size(), 3u);
    EXPECT_EQ(w.RowIcon(0).serial, 1001);
    EXPECT_EQ(w.RowIcon(0).badgeValue, 12);
    EXPECT_EQ(std::u16string(w.RowName(1).GetText()), u"Item5002");
    // A price typed into the potions' row; 0 typed into the sword's shows 1
    // and keeps its price; the helm becomes a sample.
    TypePrice(w, w.PriceEdit(0), u"250");
    EXPECT_EQ(store.stallList[0].price, 250);
    EXPECT_EQ(w.MaxEdit().value, 500) << "the sword's tenth of 5000";
    TypePrice(w, w.PriceEdit(1), u"0");
    EXPECT_EQ(store.stallList[1].price, 500);
    hand_->Click(test_hand::ControlById(w, kStallSampleFirst + 2));
    EXPECT_EQ(store.stallList[2].price, -1);
    EXPECT_FALSE(w.PriceEdit(2).IsVisible()) << "a sample has no price entry";
    EXPECT_EQ(store.TotalSalePrice(), 12 * 250 + 500);
    // A highest price of 300 lowers the sword, not the sample.
    TypePrice(w, w.MaxEdit(), u"300");
    EXPECT_EQ(store.stallList[1].price, 300);
    EXPECT_EQ(store.stallList[2].price, -1);
    hand_->Click(w.CommentEdit());
    hand_->Type(u"Fresh potions");
    hand_->Click(test_hand::ControlById(w, 1));
    EXPECT_FALSE(w.IsOpen());
    const std::vector<uint8_t>* set = connection_.AwaitAnswer(6413);
    ASSERT_NE(set, nullptr);
    const std::vector<uint8_t> sent = *set;
    EXPECT_NE(connection_.AwaitAnswer(6412), nullptr) << "the close follows the stall";
    // serials [1001, 1002, 1003], counts [12, 1, 1], prices [250, 300, -1].
    ASSERT_GE(sent.size(), 2u + 1 + 12 + 1 + 6 + 1 + 24);
    EXPECT_EQ(sent[2], 3);
    EXPECT_EQ(Be32(sent, 3), 1001u);
    EXPECT_EQ(Be32(sent, 7), 1002u);
    EXPECT_EQ(Be32(sent, 11), 1003u);
    EXPECT_EQ(sent[15], 3);
    EXPECT_EQ(sent[16] << 8 | sent[17], 12);
    EXPECT_EQ(sent[22], 3);
    EXPECT_EQ(Be32(sent, 27), 250u);
    EXPECT_EQ(Be32(sent, 35), 300u);
    EXPECT_EQ(Be32(sent, 39), 0xFFFFFFFFu) << "the sample's price is -1";
    StallsAnswer(sent);
    ASSERT_EQ(stalls_.OwnStall().size(), 3u);
    EXPECT_EQ(stalls_.OwnComment(), "Fresh potions");
    // The server remembers what was listed; a new set-up lists it again.
    ASSERT_TRUE(PollUntil([] { return GetOwnedStallMemory(1001).count == 12; }));
    EXPECT_EQ(GetOwnedStallMemory(1001).price, 250);
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 12) << "the owned count stays";
    OpenSetup();
    EXPECT_EQ(store.stallList.size(), 3u);
    EXPECT_EQ(store.stallList[0].price, 250);
    EXPECT_EQ(std::u16string(CStallWnd::Instance().CommentEdit().GetText()), u"Fresh potions");
}

TEST_F(StallWindowTest, AWheelTurnTakesTheTypedPriceThenScrollsTheSideUnderThePointer) {
    GiveIconsPictures();
    EnterWithBag();
    OpenSetup();
    CStallWnd& w = CStallWnd::Instance();
    StallItemStore& store = StallItemStore::Instance();
    store.stallList = store.tabLists[0];  // ten rows: more than the window shows
    w.Refresh();
    ASSERT_LT(w.VisibleRows(), kStallRows);
    const int32_t secondRow = w.RowIcon(1).serial;
    // A price typed into the first row, the wheel turned over the rows.
    hand_->Click(w.PriceEdit(0));
    hand_->Type(u"250");
    hand_->Wheel(w.RowIcon(0), -1);
    EXPECT_EQ(store.stallList[0].price, 250) << "the typed price is taken first";
    EXPECT_EQ(w.RowScroll(), 1);
    EXPECT_EQ(w.RowIcon(0).serial, secondRow);
    // A highest price typed, the wheel turned over the grid: the grid scrolls, the rows stay.
    const int32_t sixth = static_cast<int32_t>(store.tabLists[0][5].record.Serial);
    hand_->Click(w.MaxEdit());
    hand_->Type(u"100");
    hand_->Wheel(w.GridIcon(0), -1);
    EXPECT_EQ(store.MaxPrice(), 100);
    EXPECT_EQ(w.GridIcon(0).serial, sixth);
    EXPECT_EQ(w.RowScroll(), 1);
}

TEST_F(StallWindowTest, RememberedCountsSplitAndPartnersNeedTwoAnswers) {
    GiveIconsPictures();
    EnterWithBag();
    ASSERT_TRUE(SetOwnedStallMemory(1008, 3, 77));  // 3 of 40
    EXPECT_FALSE(SetOwnedStallMemory(4242, 1, 1)) << "not an own item";
    CItemManager::Instance().FindItem(1007)->ItemFlags |= kItemRecordPartnerDrop;
    OpenSetup();
    StallItemStore& store = StallItemStore::Instance();
    ASSERT_EQ(store.stallList.size(), 1u);
    EXPECT_EQ(store.stallList[0].count, 3);
    EXPECT_EQ(store.stallList[0].price, 77);
    const StallEntry* rest = store.FindNode(1008);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->count, 37);
    CStallWnd& w = CStallWnd::Instance();
    // A partner item: a Cancel on the second box moves nothing, two OKs one unit.
    for (const bool secondOk : {false, true}) {
        hand_->DoubleClick(GridIconOf(w, 1007));
        ASSERT_TRUE(w.BoxOpen());
        AnswerTopBox(true);
        ASSERT_TRUE(w.BoxOpen()) << "the second box";
        AnswerTopBox(secondOk);
        EXPECT_FALSE(w.BoxOpen());
        bool listed = false;
        for (const StallEntry& e : store.stallList) listed = listed || e.Serial() == 1007;
        EXPECT_EQ(listed, secondOk);
    }
    // A stack dragged opens the quantity dialog; its OK moves the chosen count.
    w.Activate();
    for (int32_t i = 0; i < kStallRows; ++i) {
        if (w.GridIcon(i).serial != 1004) continue;
        hand_->Drag(w.GridIcon(i), w.RowIcon(3));
        break;
    }
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    RunMoveItemOperation(MoveItemRequest{kStallMoveToStallMode, 1004, 25, 10, 0});
    CloseMoveItem();
    bool found = false;
    for (const StallEntry& e : store.stallList) {
        if (e.Serial() != 1004) continue;
        found = true;
        EXPECT_EQ(e.count, 10);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(store.FindNode(1004)->count, 15);
}

// Another player's stall: her entries fill the window, the player puts
// goods into the cart (a sample stays), the purchase goes out and the
// peer's answer changes the gold, the bag and her listing.
TEST_F(StallWindowTest, GoodsAreBoughtFromAnotherPlayersStall) {
    GiveIconsPictures();
    EnterWithBag();
    StallsAnswer(realm::GameRecordWriter(6400).U32(realm::kStallKeeperId).Record());
    ASSERT_TRUE(PollUntil([] { return CStallSellWnd::Instance().IsShown(); }));
    CStallSellWnd& w = CStallSellWnd::Instance();
    w.Activate();
    StallItemStore& store = StallItemStore::Instance();
    ASSERT_EQ(store.stallList.size(), 4u);
    EXPECT_EQ(store.owner, realm::kStallKeeperId);
    EXPECT_EQ(w.RowIcon(0).serial, static_cast<int32_t>(kStallSerialOffset + 3001));
    EXPECT_EQ(w.RowIcon(0).badgeValue, 6);
    EXPECT_EQ(std::u16string(w.RowName(1).GetText()), u"Item5002");
    EXPECT_FALSE(w.OkButton().IsEnabled()) << "an empty cart";
    // The sample helm does not move; the potions go by a double click, the
    // sword by a drag onto the cart.
    hand_->DoubleClick(w.RowIcon(2));
    EXPECT_TRUE(store.tabLists[0].empty());
    hand_->DoubleClick(w.RowIcon(0));
    hand_->Drag(w.RowIcon(0), w.GridIcon(4));  // the sword is the first row now
    ASSERT_EQ(store.tabLists[0].size(), 2u);
    EXPECT_EQ(store.CartTotal(), 6 * 120 + 850);
    EXPECT_TRUE(w.OkButton().IsEnabled());
    // Short of gold, the purchase cannot be made.
    store.tabLists[0].push_back(Entry(kStallSerialOffset + 3004, 20, 1000));
    w.Refresh();
    EXPECT_FALSE(w.OkButton().IsEnabled());
    store.tabLists[0].pop_back();
    w.Refresh();
    hand_->Click(w.OkButton());
    EXPECT_FALSE(w.IsOpen());
    const std::vector<uint8_t>* buy = connection_.AwaitAnswer(6426);
    ASSERT_NE(buy, nullptr);
    const std::vector<uint8_t> sent = *buy;
    EXPECT_NE(connection_.AwaitAnswer(6421), nullptr) << "the window's close";
    // owner, serials [3001, 3002] (the seller's), counts [6, 1], into the bag (2).
    ASSERT_EQ(sent.size(), 2u + 4 + 1 + 8 + 1 + 4 + 1);
    EXPECT_EQ(Be32(sent, 2), realm::kStallKeeperId);
    EXPECT_EQ(Be32(sent, 7), 3001u);
    EXPECT_EQ(Be32(sent, 11), 3002u);
    EXPECT_EQ(sent[16] << 8 | sent[17], 6);
    EXPECT_EQ(sent[18] << 8 | sent[19], 1);
    EXPECT_EQ(sent[20], 2);
    StallsAnswer(sent);
    EXPECT_EQ(stalls_.purchases, 1);
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().holdings.gold == 5000 - 6 * 120 - 850; }));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1001)->Count == 18; }));
    EXPECT_EQ(stalls_.Entries().size(), 2u) << "the potions and the sword are sold out";
}

// A buyer's window takes the wheel only with the pointer over it, though the
// wheel reaches it through the control with the focus from anywhere.
TEST_F(StallWindowTest, TheBuyersWindowScrollsOnlyUnderThePointer) {
    GiveIconsPictures();
    EnterWithBag();
    StallsAnswer(realm::GameRecordWriter(6400).U32(realm::kStallKeeperId).Record());
    ASSERT_TRUE(PollUntil([] { return CStallSellWnd::Instance().IsShown(); }));
    CStallSellWnd& w = CStallSellWnd::Instance();
    w.Activate();
    StallItemStore& store = StallItemStore::Instance();
    for (uint32_t k = 0; k < 12; ++k) store.stallList.push_back(Entry(kStallSerialOffset + 3010 + k, 1, 10));
    w.Refresh();
    ASSERT_LT(w.VisibleRows(), static_cast<int32_t>(store.stallList.size()));
    hand_->Click(w.RowIcon(0));
    const vanta::Rect abs = w.GetAbsRect();
    const int32_t besideX = abs.right + 40 < 1024 ? abs.right + 40 : abs.left - 40;
    hand_->Wheel(test_hand::At(besideX, abs.top + 60), -1);
    EXPECT_EQ(w.RowScroll(), 0) << "the pointer beside the window";
    hand_->Wheel(w.RowIcon(0), -1);
    EXPECT_EQ(w.RowScroll(), 1) << "a notch towards the player over the rows";
}

// The server's changes while the window is open: a new count for an entry
// in the cart puts it back into the stall list; a removal empties it.
TEST_F(StallWindowTest, ServerCountsAndRemovals) {
    EnterWithBag();
    StallsAnswer(realm::GameRecordWriter(6400).U32(realm::kStallKeeperId).Record());
    ASSERT_TRUE(PollUntil([] { return CStallSellWnd::Instance().IsShown(); }));
    StallItemStore& store = StallItemStore::Instance();
    const uint32_t potion = kStallSerialOffset + 3001;
    store.MoveUnits(potion, -1, kStallListId, 0);
    ASSERT_EQ(store.tabLists[0].size(), 1u);
    ASSERT_TRUE(connection_.Peer().Send(realm::StallItemCountRecord(3001, 4)));
    ASSERT_TRUE(PollUntil([&] { return store.tabLists[0].empty(); }));
    ASSERT_NE(store.FindNode(potion), nullptr);
    EXPECT_EQ(store.FindNode(potion)->count, 4);
    // A second copy of a listed serial replaces the entry.
    realm::RealmItem again = realm::StallKeeperEntries()[1];
    again.saleCount = 1;
    again.salePrice = 999;
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(6424, again)));
    ASSERT_TRUE(PollUntil([&] { return store.FindNode(kStallSerialOffset + 3002)->price == 999; }));
    EXPECT_EQ(store.stallList.size(), 4u);
    ASSERT_TRUE(connection_.Peer().Send(realm::StallIdRecord(6429, 3002)));
    ASSERT_TRUE(PollUntil([&] { return store.FindNode(kStallSerialOffset + 3002) == nullptr; }));
    ASSERT_TRUE(connection_.Peer().Send(realm::StallResultRecord(6422, 2)));
    ASSERT_TRUE(PollUntil([] { return !CStallSellWnd::Instance().IsOpen(); }));
}

}  // namespace
