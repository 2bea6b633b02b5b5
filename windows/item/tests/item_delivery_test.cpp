// The item delivery window: what the lists hold, the moves with their sums,
// the points' limits, and the road from the realm's opening through the
// grids to the delivery the peer reads and the answer that closes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/castle_state.h"
#include "ui/framework/msg_box.h"
#include "windows/item/item_delivery.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Checks the item delivery first on ItemDeliveryLists alone, then through the window and the
// connection. The rows loaded here give points per piece by item id, and they also decide which
// bag items the window offers. Pieces move between the source lists and the delivery, the points
// are summed from the delivery, and that sum with the castle's current points decides whether OK
// sends, asks or refuses. The castle's points are global state, so the fixture resets them and
// single tests set them by hand.
void LoadDeliveryRows(const std::string& rows) {
    ASSERT_TRUE(CItemDeliveryContainer::Instance().Load(rows.data(), rows.size(), 932));
}

class ItemDeliveryTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        GiveIconsPictures();
        // Points per piece, which the sums in the tests rest on: 12 of item 5001 are 36 points, 3
        // of item 5103 are 60.
        LoadDeliveryRows("5001,3\r\n5103,20\r\n5105,5\r\n5107,12\r\n5303,40\r\n");
        ResetFCastleInfo();
    }
    void TearDown() override {
        CloseItemDeliveryWnd();
        ItemWindowFixture::TearDown();
    }
    ItemRecord Record(uint32_t serial, int32_t itemId, int16_t count, uint8_t place = 2) {
        ItemRecord r{};
        r.Serial = serial;
        r.ItemId = static_cast<uint32_t>(itemId);
        // The master record is looked up in the loaded item table, so the base SetUp must have run
        // before.
        r.Master = CItemContainer::Instance().Find(itemId);
        r.Count = count;
        r.Place = place;
        return r;
    }
    void OpenFromTheRealm() {
        // The bag has to arrive before the opening records, since the window lists what the bag
        // holds.
        ReceiveBag();
        for (const std::vector<uint8_t>& r : realm::DeliveryOpeningRecords(1500)) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return IsItemDeliveryWndOpen(); }));
    }
};

TEST_F(ItemDeliveryTest, PartsOfAStackSumUpAndGoBack) {
    ItemDeliveryLists lists;
    lists.AddSource(0, Record(1001, 5001, 12));
    lists.AddSource(1, Record(1100, 5105, 4, 3));
    EXPECT_TRUE(lists.ToDelivery(0, 1001, 5));
    // Asking for more than is left moves only the rest: after 5 of 12 went, 99 moves 7. The
    // delivery keeps one entry of 12, worth 12 * 3 = 36.
    EXPECT_TRUE(lists.ToDelivery(0, 1001, 99)) << "the rest";
    ASSERT_EQ(lists.Delivery().size(), 1u);
    EXPECT_EQ(lists.Delivery()[0].Count, 12) << "one entry with the summed count";
    EXPECT_TRUE(lists.Source(0).empty());
    EXPECT_EQ(lists.Points(), 36);
    // Serial 1100 was added to source 1, so a move from source 0 is refused and changes nothing.
    EXPECT_FALSE(lists.ToDelivery(0, 1100, 1)) << "the entry is on another tab";
    EXPECT_TRUE(lists.ToDelivery(1, 1100, 4));
    // 36 plus 4 pieces at 5 points.
    EXPECT_EQ(lists.Points(), 56);
    EXPECT_TRUE(lists.Back(1100, 1));
    ASSERT_EQ(lists.Source(1).size(), 1u) << "back to its own store's list";
    EXPECT_EQ(lists.Source(1)[0].Count, 1);
    // The returned pieces join the entry already there, 1 + 3 = 4, and the delivery is back to 36
    // points.
    EXPECT_TRUE(lists.Back(1100, 3));
    EXPECT_EQ(lists.Source(1)[0].Count, 4);
    lists.AddSource(0, Record(1200, 5303, 0));
    EXPECT_TRUE(lists.ToDelivery(0, 1200, 1));
    EXPECT_EQ(lists.Points(), 36 + 40) << "a count below 1 counts as 1";
}

TEST_F(ItemDeliveryTest, PointsAgainstTheLimit) {
    // Other points per piece for this test, chosen around the limit: 199990 + 10 reaches 200000
    // and is sent, 199990 + 11 passes it and warns. At 200000 the castle is already full, so even
    // 1 point is refused.
    LoadDeliveryRows("5001,1\r\n5303,10\r\n5105,11\r\n");
    struct Case {
        int32_t current, itemId;
        ItemDeliveryLists::Confirm expected;
    };
    const Case cases[] = {
        {199990, 5303, ItemDeliveryLists::Confirm::kSend},  // exactly 200000 after it
        {199990, 5105, ItemDeliveryLists::Confirm::kWarn},
        {200000, 5001, ItemDeliveryLists::Confirm::kFull},
        {0, 5001, ItemDeliveryLists::Confirm::kSend},
    };
    for (const Case& c : cases) {
        ItemDeliveryLists lists;
        // An empty delivery is recognised before the limit is looked at, so the answer is the same
        // for a full castle.
        EXPECT_EQ(lists.Decide(c.current), ItemDeliveryLists::Confirm::kNothing) << "an empty delivery";
        lists.AddSource(0, Record(1, c.itemId, 1));
        lists.ToDelivery(0, 1, 1);
        EXPECT_EQ(lists.Decide(c.current), c.expected) << c.current << " " << c.itemId;
    }
}

TEST_F(ItemDeliveryTest, OnlyDeliverableBagItemsAreListed) {
    OpenFromTheRealm();
    CItemDeliveryWnd& w = CItemDeliveryWnd::Instance();
    // The bag's potions, herbs, ore, candle and gems have rows; the fixed
    // item 1011 (flags 0x80) and the items without a row do not show.
    const std::vector<int32_t> expected = {1001, 1006, 1008, 1009, 1010};
    // The listed items stand without gaps, so the left-out ones leave no empty slot between them
    // and slot 5 is the first empty one.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(w.LeftIcon(static_cast<int32_t>(i)).serial, expected[i]) << i;
    EXPECT_EQ(w.LeftIcon(5).serial, 0);
    EXPECT_EQ(w.LeftIcon(0).badgeValue, 12);
    EXPECT_EQ(w.RightIcon(0).serial, 0);
    EXPECT_EQ(w.PointsText(), u"0 pt");
    EXPECT_EQ(GetFCastleInfo().materialPoints, 1500) << "the realm's points came first";
}

TEST_F(ItemDeliveryTest, DeliveryGoesOutAndTheAnswerClosesTheWindow) {
    OpenFromTheRealm();
    CItemDeliveryWnd& w = CItemDeliveryWnd::Instance();
    hand_->DoubleClick(w.LeftIcon(0));  // the 12 potions, whole
    EXPECT_EQ(w.RightIcon(0).serial, 1001);
    EXPECT_EQ(w.RightIcon(0).badgeValue, 12);
    EXPECT_EQ(w.PointsText(), u"36 pt");
    // The three herbs dragged over: how many? two; then the last one at once.
    ASSERT_EQ(w.LeftIcon(0).serial, 1006);
    // Slot 0 holds the herbs because the list closed up after the potions left. The drop on slot 3
    // lands in slot 1 for the same reason: the target icon names the side, not the position.
    hand_->Drag(w.LeftIcon(0), w.RightIcon(3));
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    EXPECT_EQ(CMoveItem::Instance().Mode(), 23);
    AnswerQuantity(u"2");
    EXPECT_EQ(w.RightIcon(1).badgeValue, 2);
    EXPECT_EQ(w.LeftIcon(0).badgeValue, 1);
    // Dropped on the potions' icon, the last herb still joins the herbs in slot 1, because pieces
    // are summed by serial.
    hand_->Drag(w.LeftIcon(0), w.RightIcon(0));
    EXPECT_FALSE(IsItemQuantityDialogOpen()) << "a single piece moves at once";
    EXPECT_EQ(w.RightIcon(1).badgeValue, 3);
    // 12 * 3 for the potions plus 3 * 20 for the herbs.
    EXPECT_EQ(w.PointsText(), u"96 pt");
    ClickButton(w, 8813);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8302);
    ASSERT_NE(sent, nullptr);
    // The delivery is two arrays, each led by its own one-byte length: the serials, four bytes
    // each from offset 3, then the counts, two bytes each from offset 12. Both have the same
    // order.
    ASSERT_EQ((*sent)[2], 2);
    EXPECT_EQ(Be32(*sent, 3), 1001u);
    EXPECT_EQ(Be32(*sent, 7), 1006u);
    ASSERT_EQ((*sent)[11], 2);
    EXPECT_EQ(Be16(*sent, 12), 12u);
    EXPECT_EQ(Be16(*sent, 14), 3u);
    EXPECT_TRUE(IsItemDeliveryWndOpen()) << "the server's answer closes it";
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsItemDeliveryWndOpen(); }));
    EXPECT_NE(connection_.AwaitAnswer(8301), nullptr) << "closing tells the server";
    EXPECT_EQ(CItemManager::Instance().FindItem(1001), nullptr) << "the delivered items left the bag";
}

TEST_F(ItemDeliveryTest, PointsAboveTheLimitAskFirst) {
    OpenFromTheRealm();
    // 199990 + 36 = 200026 is over the limit of 200000, so OK must ask before it sends.
    GetFCastleInfo().materialPoints = 199990;
    CItemDeliveryWnd& w = CItemDeliveryWnd::Instance();
    w.MoveWhole(1001, true);  // 36 points
    const size_t boxes = GetOpenMsgBoxes().size();
    ClickButton(w, 8813);
    ASSERT_EQ(GetOpenMsgBoxes().size(), boxes + 1);
    EXPECT_EQ(connection_.AwaitAnswer(8302), nullptr) << "nothing before the answer";
    hand_->Click(test_hand::NewestMsgBoxButton());
    EXPECT_NE(connection_.AwaitAnswer(8302), nullptr);
    // No reply has come for the first delivery, so the potions are still listed and the full
    // castle decides, not an empty delivery.
    GetFCastleInfo().materialPoints = 200000;
    ClickButton(w, 8813);
    ASSERT_EQ(GetOpenMsgBoxes().size(), boxes + 1) << "full points: an OK box";
    hand_->Click(test_hand::NewestMsgBoxButton());
    EXPECT_EQ(connection_.AwaitAnswer(8302), nullptr);
}

TEST_F(ItemDeliveryTest, RefusalWritesItsLineAndCloses) {
    OpenFromTheRealm();
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(8303, 7)));
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(8220, 1)));
    // The points record is sent after result 7 and serves as a marker: once the points change from
    // 1500 to 1, the earlier result has been handled too. Without it the next check could pass
    // simply because nothing had arrived yet.
    ASSERT_TRUE(PollUntil([] { return GetFCastleInfo().materialPoints == 1; }));
    EXPECT_TRUE(IsItemDeliveryWndOpen()) << "other results change nothing";
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(8303, static_cast<uint32_t>(-1))));
    ASSERT_TRUE(PollUntil([] { return !IsItemDeliveryWndOpen(); }));
}

}  // namespace
