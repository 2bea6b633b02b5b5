// Golem records through the game receive table: the owner's set-up orders
// and windows, the customers' shops, the sale reports, and the lists whose
// pairs fall short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/golem_order.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/golems.h"
#include "protocol/tests/housing_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "windows/golem/golem_hock_manager.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/golem/golem_list.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/golem/golem_warehouse.h"

namespace {

using housing_test::Sent;
using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::U16List;
using realm::U32List;
using realm::U64List;

// The %d and %s rows are filled in by the sale reports. The number in an error key is the negated
// result code, and a code without a row, such as -6 for the shop set-up, shows nothing.
constexpr char kGolemTexts[] =
    "GAME_SMSG_GOLEM_SETCOLLECT,\"collect\"\n"
    "GAME_SMSG_GOLEM_ORDERERR3,\"order 3\"\n"
    "GAME_SMSG_GOLEM_ORDERERR12_13_HEAD,\"head\"\n"
    "GAME_SMSG_GOLEM_ORDERERR12,\"order 12\"\n"
    "GAME_GOLEM_CATEGORY_4,\"weapons\"\n"
    "GAME_SMSG_GOLEM_SETSHOPERR0,\"shop set\"\n"
    "GAME_SMSG_GOLEM_SETSHOPERR5,\"shop 5\"\n"
    "GAME_GOLEMHOCK_SETWND_OPEN_RESULT_ERR2,\"hock open 2\"\n"
    "GAME_SMSG_GOLEM_SETHOCK,\"hock set\"\n"
    "GAME_GOLEMHOCK_LOSE_SET_GOLEM,\"lost golem\"\n"
    "GAME_SMSG_WAREHOUSE_ERR7,\"warehouse 7\"\n"
    "GAME_SMSG_GOLEM_ACCESSERR10,\"access 10\"\n"
    "GAME_SMSG_GOLEM_SHOPDEALERR9,\"deal 9\"\n"
    "GAME_GOLEMHOCK_OVER_HAVE,\"over have\"\n"
    "GAME_GOLEMHOCK_FAILED_TRADE,\"failed trade\"\n"
    "GAME_SMSG_GOLEM_SELLMONEY,\"sold for %d\"\n"
    "GAME_SMSG_GOLEM_SELLNOT,\"nothing sold\"\n"
    "GAME_SMSG_GOLEM_SELLINFO,\"%s x%d\"\n"
    "GAME_GOLEMHOCK_BOUGHT_PRICE_RESULT,\"bought for %d\"\n"
    "GAME_GOLEMHOCK_CANT_BOUGHT,\"nothing bought\"\n"
    "GAME_GOLEMHOCK_BOUGHT_RESULT,\"got %s x%d\"\n";

// Builds on the housing fixture, which receives this file's text table through the constructor.
class GolemMessagesTest : public housing_test::HousingTest {
protected:
    GolemMessagesTest() : HousingTest(kGolemTexts) {}
    // The base is set up first, then items 500 and 501 are loaded; the sale reports rely on no
    // other kind being known. The golem managers and the search list are singletons, so each is
    // reset before a test.
    void SetUp() override {
        HousingTest::SetUp();
        game_test::LoadItems({{500, "CARD", {}}, {501, "CARD", {}}});
        CItemManager::Instance().ClearAll();
        GetGolemOrderState() = GolemOrderState{};
        CloseGolemShopWindows();
        CloseGolemHockWindows();
        CloseGolemWarehouse();
        CGolemWHouseManager::Instance().Reset();
        CGolemShopManager::Instance().Reset();
        CGolemHockMng::Instance().Reset();
        GolemSearchList::Instance().Reset();
    }
    void TearDown() override {
        CItemManager::Instance().ClearAll();
        HousingTest::TearDown();
    }
    // Turns a negative result code into the byte that is sent: -3 becomes 253.
    static uint8_t Neg(int v) { return static_cast<uint8_t>(static_cast<int8_t>(v)); }
};

// The second byte of the order record picks the request that is sent back. Orders 2, 3 and 10 all
// send 6130, but 2 ends the ordering state while 3 and 10 keep it and show a text. 255 ends it
// without sending, and the unknown 11 changes nothing and is logged.
TEST_F(GolemMessagesTest, OrderChoosesTheSetUpRequest) {
    struct Case {
        uint8_t order;
        std::vector<Sent> sent;
        bool ordering;
        Texts log;
    };
    const Case cases[] = {
        {0, {{6120, {}}}, true, {}},
        {1, {{6170, {}}}, true, {}},
        {2, {{6130, {}}}, false, {}},
        {3, {{6130, {}}}, true, {u"collect"}},
        {10, {{6130, {}}}, true, {u"collect"}},
        {255, {}, false, {}},
        {11, {}, true, {u"err golem_order_r_recv 11"}},  // the client log, echoed as an error line
    };
    for (const Case& c : cases) {
        // Set again on each pass, so a false afterwards was caused by this record.
        GetGolemOrderState().ordering = true;
        EXPECT_EQ(Parse(LayoutRecord<GolemOrderMsg>(0, c.order)), 0);
        EXPECT_EQ(TakeSent(), c.sent) << int(c.order);
        EXPECT_EQ(GetGolemOrderState().ordering, c.ordering) << int(c.order);
        EXPECT_EQ(TakeChatTexts(), c.log) << int(c.order);
    }
}

// A negative result is handled before the rest of the record matters: golem id 9 is in both open
// records, and neither opens a window.
TEST_F(GolemMessagesTest, OrderErrorsEndTheSetUpWithTheirTexts) {
    GetGolemOrderState().ordering = true;
    EXPECT_EQ(Parse(LayoutRecord<GolemOrderMsg>(Neg(-3), 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"order 3"}));
    EXPECT_TRUE(TakeSent().empty()) << "an error sends nothing";
    EXPECT_FALSE(GetGolemOrderState().ordering);

    GetGolemOrderState().ordering = true;
    // Code -12 has a head and a body text. They go to the chat as two lines but to the message box
    // as one text joined by a line break.
    EXPECT_EQ(Parse(LayoutRecord<GolemShopSetOpenMsg>(Neg(-12), 9u, TextBytes("t"), 0, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"head", u"order 12"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"head\norder 12"}));
    EXPECT_FALSE(GetGolemOrderState().ordering);
    EXPECT_FALSE(IsGolemShopSetupOpen());

    EXPECT_EQ(Parse(LayoutRecord<GolemHockSetOpenMsg>(Neg(-2), 9u, 0ull, TextBytes("t"), 0, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"hock open 2"}));
    EXPECT_FALSE(IsGolemHockSetupOpen());
}

// Result 0 fills the manager from the record. Both kinds of set-up share one setupSerial, so the
// second golem, 4343, replaces 4242 there, while each manager keeps its own golem id.
TEST_F(GolemMessagesTest, SetUpWindowsOpenWithTheGolemInSetUp) {
    EXPECT_EQ(Parse(LayoutRecord<GolemShopSetOpenMsg>(0, 4242u, TextBytes("My shop"), 4, 1)), 0);
    const CGolemShopManager& shop = CGolemShopManager::Instance();
    EXPECT_EQ(shop.golemId, 4242u);
    EXPECT_EQ(shop.comment, u"My shop");
    EXPECT_EQ(CGolemShopManager::GetCategoryText(shop.category), u"weapons");
    EXPECT_TRUE(shop.catalogue);
    EXPECT_EQ(GetGolemOrderState().setupSerial, 4242u);

    // 123456789012 does not fit in 32 bits, so this field must stay 64 bits wide. The warehouse
    // capacity of 100 is not part of the record.
    EXPECT_EQ(Parse(LayoutRecord<GolemHockSetOpenMsg>(0, 4343u, 123456789012ull, TextBytes("Buying"), 2, 0)), 0);
    const CGolemHockMng& hock = CGolemHockMng::Instance();
    EXPECT_EQ(hock.golemId, 4343u);
    EXPECT_EQ(hock.comment, u"Buying");
    EXPECT_EQ(hock.category, 2);
    EXPECT_FALSE(hock.catalogue);
    EXPECT_EQ(hock.warehouseCapacity, 100);
    EXPECT_EQ(GetGolemOrderState().setupSerial, 4343u);
}

// Result 0 shows a success text for the two set-up results, but is silent for access, buying and
// selling.
TEST_F(GolemMessagesTest, ResultCodesSelectTheirTexts) {
    struct Case {
        std::vector<uint8_t> record;
        Texts log;
    };
    const Case cases[] = {
        {LayoutRecord<GolemShopSetResultMsg>(0), {u"shop set"}},
        {LayoutRecord<GolemShopSetResultMsg>(Neg(-5)), {u"shop 5"}},
        {LayoutRecord<GolemShopSetResultMsg>(Neg(-6)), {}},
        {LayoutRecord<GolemHockSetResultMsg>(0), {u"hock set"}},
        {LayoutRecord<GolemHockSetResultMsg>(Neg(-2)), {u"lost golem"}},
        {LayoutRecord<GolemAccessErrorMsg>(Neg(-10), 0u), {u"access 10"}},
        {LayoutRecord<GolemAccessErrorMsg>(0, 0u), {}},
        {LayoutRecord<GolemShopBuyResultMsg>(Neg(-9)), {u"deal 9"}},
        {LayoutRecord<GolemShopBuyResultMsg>(Neg(-10)), {}},
        {LayoutRecord<GolemHockSellResultMsg>(Neg(-7)), {u"over have"}},
        {LayoutRecord<GolemHockSellResultMsg>(Neg(-1)), {u"failed trade"}},
        {LayoutRecord<GolemHockSellResultMsg>(0), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.record), 0);
        // The cases have no label, so a failure is named by the first two bytes of its record.
        EXPECT_EQ(TakeChatTexts(), c.log) << c.record[0] * 256 + c.record[1];
    }
    GetGolemOrderState().ordering = true;
    EXPECT_EQ(Parse(LayoutRecord<GolemHockSetResultMsg>(Neg(-3))), 0);
    EXPECT_FALSE(GetGolemOrderState().ordering) << "a purchase set-up error ends the set-up";
}

// The busy flag must fall with any result, with or without a text; otherwise it would stay set
// after a code such as -6.
TEST_F(GolemMessagesTest, WarehouseRecordsWithoutAWindowAreDroppedAndErrorsClearTheBusyFlag) {
    EXPECT_EQ(Parse(LayoutRecord<GolemWarehouseItemMsg>(realm::ItemRecordBytes(realm::RealmItemOf(1, 500, 2)))), 0);
    EXPECT_TRUE(CGolemWHouseManager::Instance().store.empty()) << "no warehouse window";
    EXPECT_EQ(Parse(LayoutRecord<GolemWarehouseItemMsg>(ByteList{1, 2, 3})), 0) << "a record that does not unpack";
    CGolemWHouseManager::Instance().busy = true;
    // This result is a 32-bit word, unlike the one-byte codes of the other golem records, so Neg
    // does not fit here.
    EXPECT_EQ(Parse(LayoutRecord<GolemWarehouseResultMsg>(static_cast<uint32_t>(-6))), 0);
    EXPECT_FALSE(CGolemWHouseManager::Instance().busy);
    EXPECT_TRUE(TakeChatTexts().empty()) << "-6 has no text";
    CGolemWHouseManager::Instance().busy = true;
    EXPECT_EQ(Parse(LayoutRecord<GolemWarehouseResultMsg>(static_cast<uint32_t>(-7))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"warehouse 7"}));
    EXPECT_FALSE(CGolemWHouseManager::Instance().busy);
}

// The open record carries only the golem id. The comment is looked up in the search list under
// that id, so golem 88 has to be added first.
TEST_F(GolemMessagesTest, SellShopTakesTheGolemCommentFromTheSearchList) {
    GolemSearchList::Instance().AddGolem(88, u"Goldie", u"Cheap cards", 0, 0, 15);
    CGolemShopManager& shop = CGolemShopManager::Instance();
    // A leftover cart entry, there to show that opening a shop empties the carts.
    shop.tabs[0].push_back(GolemShopEntry{});
    EXPECT_EQ(Parse(LayoutRecord<GolemShopOpenMsg>(88u)), 0);
    EXPECT_TRUE(shop.tabs[0].empty()) << "a new shop starts with empty carts";
    EXPECT_EQ(shop.golemId, 88u);
    EXPECT_EQ(shop.comment, u"Cheap cards");
    realm::RealmItem good = realm::RealmItemOf(9, 500, 2);
    good.salePrice = 70;
    good.saleCount = 3;
    EXPECT_EQ(Parse(LayoutRecord<GolemShopItemMsg>(realm::ItemRecordBytes(good))), 0);
    EXPECT_EQ(Parse(LayoutRecord<GolemShopItemMsg>(ByteList{1, 2, 3})), 0) << "a record that does not unpack";
    ASSERT_EQ(shop.shop.size(), 1u);
    // Shop goods get a serial of their own: 300000000 is added to the record's 9, and FindItem
    // expects the sum. The count shown is the saleCount of 3, not the 2 the item itself holds.
    EXPECT_EQ(shop.shop[0].serial, 300000009u);
    EXPECT_EQ(shop.shop[0].count, 3);
    EXPECT_EQ(shop.shop[0].price, 70);
    EXPECT_EQ(shop.FindItem(300000009)->ItemId, 500u);
}

// Ids and counts are parallel lists paired by position, and they must have the same length.
TEST_F(GolemMessagesTest, SaleReportsListEveryItemAndDropShortLists) {
    EXPECT_EQ(Parse(LayoutRecord<GolemShopSoldMsg>(0u, 0ull, U32List{500, 0, 999}, U16List{2, 5, 1})), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"nothing sold", u"Item500 x2"}))
        << "money 0 still lists the items; id 0 and an unknown id are skipped";
    EXPECT_EQ(Parse(LayoutRecord<GolemShopSoldMsg>(0u, 1500ull, U32List{501}, U16List{4})), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"sold for 1500", u"Item501 x4"}));
    // The whole report is dropped, including the line for the money, although the first id does
    // have a count.
    EXPECT_EQ(Parse(LayoutRecord<GolemShopSoldMsg>(0u, 10ull, U32List{500, 501}, U16List{4})), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "counts shorter than the ids: dropped";

    EXPECT_EQ(Parse(LayoutRecord<GolemHockBoughtMsg>(0u, 0ull, U32List{}, U16List{})), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"nothing bought"}));
    EXPECT_EQ(Parse(LayoutRecord<GolemHockBoughtMsg>(0u, 70ull, U32List{501}, U16List{7})), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"bought for 70", u"got Item501 x7"}));
}

// The list is complete, not a change to the old one: a bag item it does not name loses its values,
// and serial 12, which is not held, is passed over.
TEST_F(GolemMessagesTest, PurchaseSetUpListReplacesTheHeldItemsValues) {
    ASSERT_EQ(Parse(realm::ItemListShortRecord({realm::RealmItemOf(10, 500, 2), realm::RealmItemOf(11, 501, 3)})), 0);
    CItemManager& items = CItemManager::Instance();
    ASSERT_NE(items.FindItem(10), nullptr);
    // Values other than 0 are needed here to make the clearing of item 11 visible.
    items.FindItem(11)->Stamp1Word = 9;
    items.FindItem(11)->Stamp1 = 99;
    EXPECT_EQ(Parse(LayoutRecord<GolemHockSetListMsg>(U32List{10, 12}, U16List{3, 4}, U64List{250, 260})), 0);
    EXPECT_EQ(items.FindItem(10)->Stamp1Word, 3);
    EXPECT_EQ(items.FindItem(10)->Stamp1, 250u);
    EXPECT_EQ(items.FindItem(11)->Stamp1Word, 0) << "an unlisted bag item is cleared";
    EXPECT_EQ(items.FindItem(11)->Stamp1, 0u);
    // Serial 10 does have a price in this record, 5, yet it keeps 250: the lengths are compared
    // before anything is written.
    EXPECT_EQ(Parse(LayoutRecord<GolemHockSetListMsg>(U32List{10, 11}, U16List{1, 1}, U64List{5})), 0);
    EXPECT_EQ(items.FindItem(10)->Stamp1, 250u) << "prices shorter than the serials: dropped whole";
}

// Goods, counts and prices are paired by position, so item 501 is index 1 with count 3 and price
// 20.
TEST_F(GolemMessagesTest, PurchaseShopKeepsItsGoodsAndCounts) {
    EXPECT_EQ(Parse(LayoutRecord<GolemHockOpenMsg>(31u)), 0);
    CGolemHockMng& hock = CGolemHockMng::Instance();
    EXPECT_EQ(hock.golemId, 31u);
    EXPECT_EQ(Parse(LayoutRecord<GolemHockListMsg>(U32List{500, 501}, U16List{2, 3}, U64List{10, 20}, 999ull)), 0);
    ASSERT_EQ(hock.purchase.size(), 2u);
    EXPECT_EQ(hock.purchase[1].Stamp1, 20u);
    EXPECT_EQ(hock.GetPurchaseCount(1), 3);
    EXPECT_EQ(hock.purchaseLimit, 999);
    EXPECT_EQ(Parse(LayoutRecord<GolemHockCountMsg>(501u, 1)), 0);
    EXPECT_EQ(hock.GetPurchaseCount(1), 3) << "a count for a window that is not open changes nothing";
    // One id without a count does not match, and the list is refused before the old goods are
    // replaced.
    EXPECT_EQ(Parse(LayoutRecord<GolemHockListMsg>(U32List{500}, U16List{}, U64List{10}, 1ull)), 0);
    EXPECT_EQ(hock.purchase.size(), 2u) << "a short count list leaves the goods as they were";
}

}  // namespace
