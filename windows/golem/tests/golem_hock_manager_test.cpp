// The golem purchase shop's model: wanted counts and prices, what a customer
// may still sell, the totals, the server's lists, and the registration and
// sale requests checked whole before they leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "tools/golem_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "game/golem_shop_state.h"
#include "windows/golem/golem_hock_manager.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Fills one row the way the manager reads it: the wanted count goes into Stamp1Word, the price
// into Stamp1 and the store kind into Place. All other fields are zero. Count is what the row
// holds, separate from how many are wanted.
ItemRecord HockRow(uint32_t serial, uint32_t itemId, int16_t count, uint16_t wanted, uint64_t price, uint8_t place) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.Master = CItemContainer::Instance().Find(static_cast<int32_t>(itemId));
    r.Count = count;
    r.Stamp1Word = wanted;
    r.Stamp1 = price;
    r.Place = place;
    return r;
}

// The manager is a singleton that outlives each test, so it is reset on both sides of one. The
// three sample text sets are joined and loaded in a single call, because the tests compare message
// boxes with the real wording.
class GolemHockTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::ShopSampleTexts() + tools::GolemSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        CGolemHockMng::Instance().Reset();
    }
    void TearDown() override {
        CGolemHockMng::Instance().Reset();
        CloseAllMsgBoxes();
        ReleaseMyPlayer();
        ItemWindowFixture::TearDown();
    }
    // Gives the text of the last box in the open list, or an empty string when none is open, so a
    // missing box fails the comparison without a crash.
    static std::u16string BoxText() {
        const auto boxes = GetOpenMsgBoxes();
        return boxes.empty() ? std::u16string() : boxes.back()->text;
    }
};

// The second argument is a command, not an amount: -1 raises the count, -2 lowers it and 0 gives
// the row back to its bag tab. Raising 9999 wraps to 1 and lowering 1 wraps to 9999. An index past
// the end reads as 0.
TEST_F(GolemHockTest, WantedCountsStepAroundAndZeroReturnsTheRow) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    m.purchase = {HockRow(1, 5001, 1, 9999, 10, 2), HockRow(2, 5002, 1, 1, 10, 3), HockRow(3, 5003, 1, 5, 10, 4)};
    m.StepPurchaseCount(0, -1);
    m.StepPurchaseCount(1, -2);
    m.StepPurchaseCount(2, -2);
    EXPECT_EQ(m.GetPurchaseCount(0), 1) << "up on 9999";
    EXPECT_EQ(m.GetPurchaseCount(1), 9999) << "down on 1";
    EXPECT_EQ(m.GetPurchaseCount(2), 4);
    m.StepPurchaseCount(1, 0);
    ASSERT_EQ(m.purchase.size(), 2u);
    ASSERT_EQ(m.tabs[1].size(), 1u) << "store kind 3 is the second bag tab";
    EXPECT_EQ(m.tabs[1][0].Serial, 2u);
    EXPECT_EQ(m.GetPurchaseCount(7), 0);
}

// With 1000 gold and the catalogue on, a price of 800 is cut to 500, which puts the fee at 500.
// Without the catalogue, 800 fits. With 300 gold the fee exceeds the money, and the price must
// stop at 0 and not wrap as an unsigned value.
TEST_F(GolemHockTest, PricesStayWithinTheMoneyLessTheCatalogueFee) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    m.money = 1000;
    m.catalogue = true;
    m.purchase = {HockRow(1, 5001, 1, 1, 0, 2)};
    m.SetPurchasePrice(0, 800);
    EXPECT_EQ(m.purchase[0].Stamp1, 500u);
    m.catalogue = false;
    m.SetPurchasePrice(0, 800);
    EXPECT_EQ(m.purchase[0].Stamp1, 800u);
    m.money = 300;
    m.catalogue = true;
    m.SetPurchasePrice(0, 800);
    EXPECT_EQ(m.purchase[0].Stamp1, 0u) << "less gold than the fee: no negative price";
}

// The open flag follows what the server has registered when the set-up
// fills: nothing registered means the golem keeps no shop.
TEST_F(GolemHockTest, RegisteredListSetsAndClearsTheOpenFlag) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    // The flag starts set, so the first build has to clear it actively for the check to pass.
    CGolemShopManager::Instance().SetOpenFlag(true);
    m.tabs[0] = {HockRow(10, 5001, 1, 0, 0, 2)};
    m.BuildRegisteredList();
    EXPECT_FALSE(IsGolemShopFlagSet()) << "no registered row";
    EXPECT_TRUE(m.purchase.empty());
    // A wanted count of 4 and a price of 30 mark this row as registered, unlike the one in tab 0,
    // which has neither.
    m.tabs[1] = {HockRow(11, 5002, 1, 4, 30, 3)};
    m.BuildRegisteredList();
    EXPECT_TRUE(IsGolemShopFlagSet());
    ASSERT_EQ(m.purchase.size(), 1u);
    EXPECT_EQ(m.purchase[0].Serial, 11u);
    EXPECT_TRUE(m.tabs[1].empty()) << "the registered row leaves its tab";
    // The flag belongs to another singleton that TearDown does not reset, so it is put back here
    // for the tests that follow.
    CGolemShopManager::Instance().SetOpenFlag(false);
}

TEST_F(GolemHockTest, SellableCountsAndSaturatedTotals) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    m.tabs[0] = {HockRow(10, 5001, 7, 0, 0, 2)};
    m.offer = {HockRow(11, 5001, 2, 0, 0, 2)};
    m.purchase = {HockRow(0xFFFFFFFF, 5001, 0, 5, 30, 0)};
    // Seven are held but five are wanted, so five is the ceiling, and the two already offered
    // leave 3. A second argument of -1 sets no further cap, while 2 lowers the answer to 2. An
    // unknown serial gives 0.
    EXPECT_EQ(m.GetSellableCount(10, -1), 3) << "holds 7, 5 wanted, 2 offered";
    EXPECT_EQ(m.GetSellableCount(10, 2), 2);
    EXPECT_EQ(m.GetSellableCount(99, 2), 0);
    // The offered row has no price of its own: its 2 pieces are valued at the 30 of the matching
    // purchase row, which makes 60.
    EXPECT_EQ(m.GetListTotal(false), 60);
    m.purchase = {HockRow(1, 5001, 1, 2, 60000000000000ULL, 2)};
    EXPECT_EQ(m.GetListTotal(true), CGolemHockMng::kTotalCeiling);
    // 9999 times the largest signed 64-bit value does not fit in 64 bits, so the total has to be
    // limited before the multiplication and the sum can wrap.
    m.purchase = {HockRow(1, 5001, 1, 9999, ~0ULL >> 1, 2), HockRow(2, 5002, 1, 9999, ~0ULL >> 1, 2)};
    EXPECT_EQ(m.GetListTotal(true), CGolemHockMng::kTotalCeiling) << "no overflow";
}

TEST_F(GolemHockTest, ServerListsSkipUnknownItemsAndOffersGoBackOnANewCount) {
    ReceiveBag();
    CGolemHockMng& m = CGolemHockMng::Instance();
    const uint32_t ids[] = {5001, 424242};
    const uint16_t counts[] = {5, 1};
    const uint64_t prices[] = {30, 10};
    // The server's list has two ids and the second has no item record, so one row remains. The bag
    // is then filtered to the stacks that match a wanted item.
    m.SetPurchaseList(ids, counts, prices, 2, 100000);
    ASSERT_EQ(m.purchase.size(), 1u) << "an id without an item record is left out";
    EXPECT_EQ(m.purchaseLimit, 100000);
    ASSERT_EQ(m.tabs[0].size(), 1u) << "only the potions of the bag are bought";
    EXPECT_EQ(m.tabs[0][0].Serial, 1001u);
    // Three pieces leave the bag's stack of 12, which keeps 9. Lowering the wanted count to 2
    // makes that offer too large; it is returned whole, not trimmed, and the stack is 12 again.
    m.MoveItem(1001, 3, kHockToOffer, -1);
    ASSERT_EQ(m.offer.size(), 1u);
    EXPECT_EQ(m.offer[0].Count, 3);
    EXPECT_EQ(m.tabs[0][0].Count, 9);
    m.UpdateWanted(5001, 2);
    EXPECT_EQ(m.GetPurchaseCount(0), 2);
    EXPECT_TRUE(m.offer.empty()) << "the offer goes back to its bag";
    EXPECT_EQ(m.tabs[0][0].Count, 12) << "a stack joins its bag's stack";
}

// Each refusal is checked twice where it can be: by the text of the box, and by the absence of the
// request on the connection. Boxes are closed between the steps, so BoxText cannot pick up an
// earlier one.
TEST_F(GolemHockTest, RequestsOverTheLimitsAreRefusedBeforeAnythingLeaves) {
    CGolemHockMng& m = CGolemHockMng::Instance();
    m.purchaseLimit = 1000;
    // The price of 1500 is above the limit of 1000 that is set just before.
    m.purchase = {HockRow(1, 5001, 1, 2, 1500, 2)};
    EXPECT_FALSE(m.SendRegistration());
    EXPECT_EQ(BoxText(), u"A price is over the purchase limit.");
    CloseAllMsgBoxes();
    m.purchase.clear();
    for (uint32_t i = 0; i < 101; ++i) m.purchase.push_back(HockRow(100 + i, 5001, 1, 1, 10, 2));
    EXPECT_FALSE(m.SendRegistration());
    EXPECT_EQ(BoxText(), u"A golem shop takes at most 100 kinds of goods at a time.");
    EXPECT_EQ(connection_.AwaitAnswer(6173), nullptr);
    CloseAllMsgBoxes();
    // Wanting 500 leaves ample room for the 101 offered pieces, so it is the number of offered
    // rows that goes beyond the limit.
    m.purchase = {HockRow(0xFFFFFFFF, 5001, 0, 500, 10, 0)};
    for (uint32_t i = 0; i < 101; ++i) m.offer.push_back(HockRow(100 + i, 5001, 1, 0, 0, 2));
    EXPECT_FALSE(m.SendSale());
    EXPECT_EQ(connection_.AwaitAnswer(6183), nullptr);
    CloseAllMsgBoxes();
    // One offered piece at a price of 10 is left, so with the money already at its ceiling even
    // this small sale would pass it.
    m.offer.resize(1);
    m.money = CGolemHockMng::kSaleMoneyCeiling;
    EXPECT_FALSE(m.SendSale()) << "the sale would take the gold past its ceiling";
    EXPECT_EQ(BoxText(), u"You cannot hold that much gold.");
    EXPECT_EQ(connection_.AwaitAnswer(6183), nullptr);
    m.money = 0;
    m.golemId = 77;
    EXPECT_TRUE(m.SendSale());
    const std::vector<uint8_t>* sale = connection_.AwaitAnswer(6183);
    ASSERT_NE(sale, nullptr);
    // The request carries the golem id as four big-endian bytes at offset 2, the number of rows in
    // byte 6, and the first row's item id from byte 7.
    EXPECT_EQ(Be32(*sale, 2), 77u);
    EXPECT_EQ((*sale)[6], 1);
    EXPECT_EQ(Be32(*sale, 7), 5001u);
}

}  // namespace
