// The golem sell shop: the manager's moves, sums and price rules, the
// requests checked whole before anything leaves, and the roads from the
// realm's golem messages to the two windows and back to the records the peer
// reads.
#include <gtest/gtest.h>

#include <array>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "tools/golem_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/golem/tests/golem_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/shop/shop_windows.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "data/look_soul_tables.h"
#include "game/golem_shop_state.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/item_session.h"
#include "windows/shop/stall_windows.h"
#include "windows/shop/try_on_windows.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// These are column numbers of the item table, used as keys in the rows given to LoadItems. The
// sword's row below sets column 6 to 1000, and the owner's test later expects its starting price
// to be a tenth of that, 100.
constexpr int kGolemColStack = 17;
constexpr int kGolemColPrice = 6;
constexpr uint32_t kGolemHairTicket = 6750;  // of the sample hair table
constexpr uint32_t kGolemSofa = 7100;        // furniture


// Walks the whole log and keeps the text of the last line. An empty log gives an empty string, so
// a missing message shows up as a failed comparison.
std::u16string LastGolemLine() {
    std::u16string last;
    for (const auto& line : GetChatLogLines()) last = line->text;
    return last;
}

// Reads the newest open box, the last in the list. With no box open it returns an empty string
// instead of calling back() on an empty list.
std::u16string OpenBoxText() {
    const auto boxes = GetOpenMsgBoxes();
    return boxes.empty() ? std::u16string() : boxes.back()->text;
}

// These are plain functions of their arguments, so the test needs no fixture, window or
// connection.
TEST(GolemShopFiguresTest, ProductsSumsAndShownFigures) {
    using golem_shop::CappedProduct;
    using golem_shop::CappedSum;
    constexpr int64_t kCeiling = CGolemShopManager::kPriceCeiling;
    EXPECT_EQ(CappedProduct(3, 25), 75);
    // The product would be 12,000,000,000,000, which is above the ceiling. The 999 * INT64_MAX
    // case below would not even fit in 64 bits, so the limit has to take effect without computing
    // the full product.
    EXPECT_EQ(CappedProduct(2, 6000000000000LL), kCeiling) << "two of six trillion stop at the ceiling";
    EXPECT_EQ(CappedProduct(999, INT64_MAX), kCeiling) << "no overflow";
    EXPECT_EQ(CappedProduct(5, -1), 0) << "a display-only price adds nothing";
    EXPECT_EQ(CappedSum(kCeiling, kCeiling), kCeiling);
    EXPECT_EQ(CappedSum(INT64_MAX, 1), kCeiling);
    // Only the low thirteen digits are shown: the leading 1234 of the seventeen-digit price is
    // dropped. This differs from the sums above, which stop at a ceiling.
    EXPECT_EQ(golem_shop_layout::ShownPrice(12345678901234567LL), 5678901234567LL);
    // Counts stop at 999 and are padded on the left to three characters, so 7 becomes two spaces
    // and the digit.
    EXPECT_EQ(golem_shop_layout::CountText(1000), u"999");
    EXPECT_EQ(golem_shop_layout::CountText(7), u"  7");
    // Both figures are divided by ten, limited to 9999 and padded to four characters. Here 123456
    // gives 12345 and is shown as 9999, while 20000 gives 2000.
    EXPECT_EQ(shop_window_layout::LoadPair(123456, 20000), u"9999/2000");
    EXPECT_EQ(shop_window_layout::LoadPair(50, 300), u"   5/  30");
    struct Rows {
        int32_t height, margin, step, rows;
    };
    // The rows are (height - margin) / step, rounded down and held between 0 and 10. One pixel
    // short of 203 leaves 183 / 46, so 3 rows; a height of 2000 would fit 43 but stops at 10; a
    // height of 10 is below the margin and gives 0.
    for (const Rows c : {Rows{19 + 46 * 4, 19, 46, 4}, Rows{19 + 46 * 4 - 1, 19, 46, 3}, Rows{2000, 19, 46, 10},
                         Rows{10, 19, 46, 0}, Rows{23 + 40 * 5, 23, 40, 5}}) {
        EXPECT_EQ(golem_shop_layout::VisibleRows(c.height, c.margin, c.step), c.rows) << c.height;
    }
}

// Sets up the item table, the golem shop manager and its windows for the tests below. The manager
// and the windows are singletons that outlive a test, so set-up and tear-down both clear them.
// Tests that need the realm call EnterWithBag first; the others work on the manager's lists
// directly.
class GolemSellShopTest : public GolemWindowFixture {
protected:
    void SetUp() override {
        GolemWindowFixture::SetUp();
        // The table must be loaded before a test calls Entry or receives a bag, because entries
        // look up their master row by item id. Column 17 marks the goods that stack.
        game_test::LoadItems({{5001, "POTION", {{kGolemColStack, "1"}, {kGolemColPrice, "100"}}},
                              {5002, "SHORT_SWORD", {{kGolemColPrice, "1000"}}},
                              {5003, "HELM", {{kGolemColPrice, "100"}}},
                              {100, "FOOD", {{kGolemColStack, "1"}}},
                              {5005, "USE", {}},
                              {5303, "USE", {{kGolemColPrice, "50"}}},
                              {5301, "SWORD", {}},
                              {5302, "ARMOR_UPPER", {}},
                              {5103, "USE", {{kGolemColStack, "1"}}},
                              {5105, "USE", {{kGolemColStack, "1"}}},
                              {5107, "USE", {{kGolemColStack, "1"}}},
                              {5108, "USE", {}},
                              {5109, "USE", {}}});
        CGolemShopManager::Instance().Reset();
        CGolemShopManager::Instance().SetOpenFlag(false);
        ResetGolemShopWindowPlaces();
        RegisterGolemShopWindows();
        BuildGolemCategoryMenu();
        ClearChatLogLines();
    }
    void TearDown() override {
        // The windows close first, while the manager still holds the goods they show and the
        // character is still in the field.
        CloseGolemShopWindows();
        GetOwnPlayerValues().noticeBits = 0;  // the notice test's bits would warn the next test's set-up
        CGolemShopManager::Instance().Reset();
        field_road_test::LeaveField();
        ItemWindowFixture::TearDown();
    }
    void EnterWithBag() {
        field_road_test::EnterOwnCharacter(connection_, realm::kRealmStartGold);
        // A fatal assertion inside EnterOwnCharacter returns only from that helper, so the failure
        // is checked here before the bag is asked for.
        if (HasFatalFailure()) return;
        ReceiveBag();
    }
    // The player drags the golem shop's goods row of the serial onto the cart
    // (the icons with pictures: GiveIconsPictures before the shop opens).
    void DragGoodsToCart(CGolemSellShopWnd& w, int32_t serial) {
        // Looks the row up by serial, so a test does not depend on the order of the goods. The
        // drop always lands on cart icon 0, also when the cart already holds something.
        for (int32_t row = 0; row < kGolemShopRows; ++row) {
            if (w.GoodsIcon(row).serial != serial) continue;
            EXPECT_TRUE(w.GoodsIcon(row).HasPicture()) << "without a picture a press starts no drag";
            return hand_->Drag(w.GoodsIcon(row), w.CartIcon(0));
        }
        // This failure is not fatal: the test goes on and its later expectations report as well.
        ADD_FAILURE() << "no goods row shows " << serial;
    }
    // A golem shop row's try button as the player presses it.
    void PressTryButton(const CGolemSellShopWnd& w, int32_t row) {
        // The try buttons have consecutive ids, one per row, so row 2 is kTryOnFirst + 2.
        hand_->Click(test_hand::ControlById(w, CGolemSellShopWnd::kTryOnFirst + row));
    }
    // A window the player moved out of the way, to the desktop's right edge.
    static void MoveAside(vanta::CCtrlBase& window) {
        // The position is worked out from the window's own size on a 1024 x 768 desktop: a window
        // of 300 x 200 goes to 724, 568. The zero width and height are ignored because of the
        // flag.
        window.SetWindowPos(0, 1024 - window.Width(), 768 - window.Height(), 0, 0, 0x0001 /* keep the size */);
    }
    // What the realm answers to a request, sent on to the client.
    void Realm(const std::vector<uint8_t>& request) { PeerAnswers(request); }
    // A click on Brandt's golem asks for its shop (6140); the realm answers.
    void OpenBrandtsShop() {
        SendGolemAccess(static_cast<int32_t>(realm::kRealmGolemId));
        const std::vector<uint8_t>* access = connection_.AwaitAnswer(6140);
        ASSERT_NE(access, nullptr);
        Realm(*access);
        // The goods arrive over the connection after the answer is sent, so the test waits until
        // all three are in before it looks at the window.
        ASSERT_TRUE(PollUntil([] { return CGolemShopManager::Instance().shop.size() == 3; }));
        ASSERT_TRUE(IsGolemSellShopOpen());
    }
    // Builds an entry for the stacking item 5001 without the realm. The serial is free to choose,
    // which lets a test fill a list with many distinct kinds.
    static GolemShopEntry Entry(uint32_t serial, int32_t count, int64_t price) {
        GolemShopEntry e;
        e.serial = serial;
        e.itemId = 5001;
        e.count = count;
        e.price = price;
        e.master = CItemContainer::Instance().Find(5001);
        return e;
    }
};

TEST_F(GolemSellShopTest, MovesSplitStacksAndPriceRulesFollowTheEdgeCases) {
    CGolemShopManager& m = CGolemShopManager::Instance();
    m.tabs[0] = {Entry(11, 5, 10)};
    // Moving 3 of 5 splits the stack: 2 stay in the tab and a new entry with the same serial and a
    // count of 3 appears in the shop.
    ASSERT_TRUE(m.MoveEntry(3, 11, m.tabs[0], m.shop));
    EXPECT_EQ(m.tabs[0].at(0).count, 2);
    EXPECT_EQ(m.shop.at(0).count, 3);
    // Only 2 are left, so asking for 5 moves those 2. They join the entry of the same serial in
    // the shop, 3 + 2 = 5, and the emptied entry leaves the tab.
    ASSERT_TRUE(m.MoveEntry(5, 11, m.tabs[0], m.shop)) << "more than held moves the whole entry";
    EXPECT_TRUE(m.tabs[0].empty());
    EXPECT_EQ(m.shop.at(0).count, 5);
    EXPECT_FALSE(m.MoveEntry(1, 99, m.tabs[0], m.shop)) << "an absent serial moves nothing";

    // A price of -1 marks goods that are shown for trying on only. Price rules, searches and
    // totals must pass over it and not treat it as a low price.
    m.shop = {Entry(1, 1, 100), Entry(2, 1, 700), Entry(3, 1, -1)};
    m.CapPrices(500);
    EXPECT_EQ(m.shop[0].price, 100);
    EXPECT_EQ(m.shop[1].price, 500);
    EXPECT_EQ(m.shop[2].price, -1) << "display-only is never capped";
    // Raising sets a lower bound: the 100 becomes 300.
    m.RaisePrices(300);
    EXPECT_EQ(m.shop[0].price, 300);
    EXPECT_EQ(m.shop[2].price, -1);
    // A price of 0 is a real price and wins the minimum, while -1 is left out although it is
    // smaller.
    m.shop = {Entry(1, 1, 0), Entry(2, 1, 50), Entry(3, 1, 2000000000000LL), Entry(4, 1, -1)};
    EXPECT_EQ(m.GetMinPrice(), 0);
    EXPECT_EQ(m.GetMaxPrice(), 2000000000000LL);
    // The minimum search begins at a fixed value no higher than this price. When nothing is found
    // below it the result is 0, not the only price in the shop.
    m.shop = {Entry(3, 1, 2000000000000LL)};
    EXPECT_EQ(m.GetMinPrice(), 0) << "nothing below the search start";
    m.shop = {Entry(1, 2, 6000000000000LL), Entry(2, 1, -1)};
    EXPECT_EQ(m.GetSaleTotal(), CGolemShopManager::kPriceCeiling);
    // The count times the price would overflow 64 bits, so this fails if the total is multiplied
    // out before it is limited.
    m.tabs[1] = {Entry(7, 999, INT64_MAX)};
    EXPECT_EQ(m.GetCartTotal(), CGolemShopManager::kPriceCeiling) << "a cart total saturates too";
}

TEST_F(GolemSellShopTest, GoodsSerialsAreOffsetAndFoundBeforeOwnedItems) {
    EnterWithBag();
    OpenBrandtsShop();
    CGolemShopManager& m = CGolemShopManager::Instance();
    // Goods on sale are numbered from 300000000 up, so the golem's serial 501 becomes 300000501
    // and cannot be mistaken for an owned item such as 1002. The record found through it keeps the
    // plain 501.
    EXPECT_EQ(m.shop[0].serial, 300000501u);
    const ItemRecord* good = m.FindItem(300000501);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->Serial, 501u);
    const ItemRecord* owned = m.FindItem(1002);
    ASSERT_NE(owned, nullptr) << "falls through to the owned item";
    EXPECT_EQ(owned->ItemId, 5002u);
}

TEST_F(GolemSellShopTest, CustomersRoadFromTheGolemShopToThePurchaseTheRealmReads) {
    // The names are laid out only while fonts exist, which DisplayText below depends on. As a
    // local object it closes the golem windows and frees the fonts before TearDown runs.
    const GolemShopFonts fonts;
    GiveIconsPictures();
    EnterWithBag();
    OpenBrandtsShop();
    CGolemSellShopWnd& w = CGolemSellShopWnd::Instance();
    EXPECT_EQ(CGolemShopManager::Instance().comment, u"Fine blades and potions") << "from the golem search list";
    EXPECT_EQ(w.GoodsIcon(0).serial, 300000501);
    EXPECT_EQ(w.GoodsIcon(1).badgeValue, 20);
    EXPECT_NE(w.GoodsName(0).GetText(), nullptr);
    EXPECT_EQ(std::u16string(w.GoodsName(1).GetText()), u"Item5001");
    EXPECT_EQ(w.GoodsName(1).DisplayText(), u"Item5001") << "the name fits on its plate";
    EXPECT_EQ(w.GoodsName(1).frameStyle, 2);
    // The candle is only shown for trying on: it never goes into a cart.
    CGolemShopManager& m = CGolemShopManager::Instance();
    // This drag passes the icon's picture check but must leave the cart empty, because the candle
    // is not for sale.
    DragGoodsToCart(w, 300000503);
    EXPECT_TRUE(m.CurrentTab().empty());
    // Two potions dragged into the cart through the quantity dialog, the blade by a double click.
    DragGoodsToCart(w, 300000502);
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    AnswerQuantity(u"2");
    // The quantity dialog was in front, so the shop is brought forward again before the next
    // double click.
    w.Activate();
    hand_->DoubleClick(w.GoodsIcon(0));
    ASSERT_EQ(m.CurrentTab().size(), 2u);
    // Two potions at 25 and the blade at 1500 make 1550, the same sum that leaves the player's
    // gold once the realm has answered.
    EXPECT_EQ(w.CartTotal(), 2 * 25 + 1500);
    EXPECT_EQ(w.Gold(), static_cast<int64_t>(realm::kRealmStartGold));
    EXPECT_EQ(w.CartIcon(0).serial, 300000502);
    EXPECT_EQ(w.CartIcon(0).badgeValue, 2);
    hand_->Click(test_hand::ControlById(w, kIdOk));
    const std::vector<uint8_t>* buy = connection_.AwaitAnswer(6147);
    ASSERT_NE(buy, nullptr);
    // The first two bytes are the message number, high byte first. Then come the golem id, a count
    // byte and the serials of four bytes, then the count again with the amounts of two bytes, and
    // last the bag. With two goods the serials fill bytes 7 to 14, so the second count stands at
    // 15.
    EXPECT_EQ(Be32(*buy, 2), realm::kRealmGolemId);
    EXPECT_EQ((*buy)[6], 2) << "two goods";
    EXPECT_EQ(Be32(*buy, 7), 502u) << "the golem's own serial, without the offset";
    EXPECT_EQ(Be32(*buy, 11), 501u);
    EXPECT_EQ((*buy)[15], 2);
    EXPECT_EQ(Be16(*buy, 16), 2u);
    EXPECT_EQ(Be16(*buy, 18), 1u);
    EXPECT_EQ((*buy)[20], 2) << "into the first bag";
    EXPECT_FALSE(IsGolemSellShopOpen());
    EXPECT_NE(connection_.AwaitAnswer(6143), nullptr) << "the close follows";
    Realm(*buy);
    // The window is already closed here; the gold changes only when the realm's answer arrives.
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().holdings.gold == realm::kRealmStartGold - 1550; }));
    // Twenty potions were on sale and two were bought. The blade was index 0, so the potions are
    // index 1.
    EXPECT_EQ(session_.GolemGoods()[1].saleCount, 18);
}

TEST_F(GolemSellShopTest, PurchaseIsCheckedWholeBeforeAnyCartLeaves) {
    EnterWithBag();
    OpenBrandtsShop();
    CGolemShopManager& m = CGolemShopManager::Instance();
    // A good cart in the first bag, and a second bag's cart with an impossible count.
    m.tabs[0] = {m.shop[1]};
    // This cart alone could be bought. If carts were checked and sent one after another, it would
    // leave before the second one is refused.
    m.tabs[0][0].count = 1;
    m.tabs[1] = {m.shop[1]};
    m.tabs[1][0].count = 1000;
    hand_->Click(test_hand::ControlById(CGolemSellShopWnd::Instance(), kIdOk));
    EXPECT_EQ(LastGolemLine(), u"The offer cannot be made.");
    // A null result means that no purchase reached the peer.
    EXPECT_EQ(connection_.AwaitAnswer(6147), nullptr) << "not even the first bag's cart";
    EXPECT_TRUE(IsGolemSellShopOpen()) << "a refused purchase is not closed as if sent";
    // Over a hundred kinds in one cart: refused with a message, nothing sent.
    m.tabs[1].clear();
    // With the potion already there the cart holds 102 kinds. They cost 0, so the gold cannot be
    // the reason for the refusal.
    for (uint32_t i = 0; i < 101; ++i) m.tabs[0].push_back(Entry(300000600 + i, 1, 0));
    hand_->Click(test_hand::ControlById(CGolemSellShopWnd::Instance(), kIdOk));
    EXPECT_EQ(OpenBoxText(), u"A golem shop takes at most 100 kinds of goods at a time.");
    EXPECT_EQ(connection_.AwaitAnswer(6147), nullptr);
    EXPECT_TRUE(IsGolemSellShopOpen());
    // More than the gold: refused as well.
    CloseAllMsgBoxes();
    // A single entry with a valid serial and count leaves the price as the only reason to refuse.
    m.tabs[0] = {Entry(300000501, 1, 1000000)};
    hand_->Click(test_hand::ControlById(CGolemSellShopWnd::Instance(), kIdOk));
    EXPECT_EQ(OpenBoxText(), u"You do not have enough gold.");
    EXPECT_EQ(connection_.AwaitAnswer(6147), nullptr);
}

TEST_F(GolemSellShopTest, OwnersRoadFromTheSetUpToTheShopTheRealmReads) {
    const GolemShopFonts fonts;
    EnterWithBag();
    // The two bytes are the message number 6120, 0x17E8, and the record carries nothing else.
    Realm({0x17, 0xE8});  // the order's answer: the set-up opens
    ASSERT_TRUE(PollUntil([] { return IsGolemShopSetupOpen(); }));
    CGolemSellShopSetWnd& w = CGolemSellShopSetWnd::Instance();
    CGolemShopManager& m = CGolemShopManager::Instance();
    EXPECT_EQ(std::u16string(w.CategoryLabel().GetText()), u"Potions") << "category 3";
    EXPECT_EQ(std::u16string(w.CommentEdit().GetText()), u"Rowan's wares");
    EXPECT_EQ(m.golemId, realm::kRealmOwnGolemSerial);
    // The bag list leaves out the locked (0x80) and grouped (0x40) items.
    for (const GolemShopEntry& e : m.tabs[0]) {
        // These two serials are the locked and the grouped item of the sample bag; offering them
        // must not be possible from the list.
        EXPECT_NE(e.serial, 1011u);
        EXPECT_NE(e.serial, 1012u);
    }
    EXPECT_EQ(w.GridIcon(0).serial, 1001);
    EXPECT_EQ(m.tabs[0][1].price, 100) << "an unpriced item starts at a tenth of its table price";
    // The blade by a double click, twelve potions by a drop (all of them).
    w.Activate();
    hand_->DoubleClick(w.GridIcon(1));
    ASSERT_EQ(m.shop.size(), 1u);
    EXPECT_EQ(m.shop[0].serial, 1002u);
    EXPECT_EQ(std::u16string(w.RowName(0).GetText()), u"Item5002");
    EXPECT_EQ(w.RowName(0).DisplayText(), u"Item5002") << "the name fits on its plate";
    EXPECT_EQ(w.RowName(0).frameStyle, 2);
    // A price typed into the row; 0 is refused and the row keeps its price.
    const auto typePrice = [this, &w](const char16_t* digits) {
        // A typed price is taken over when the edit loses the focus, not while typing. The helper
        // therefore ends with a press on the window's lower left corner.
        hand_->Click(w.PriceEdit(0));
        hand_->Type(digits);
        hand_->Click(test_hand::At(w.GetAbsRect().left + 8, w.GetAbsRect().bottom - 8));  // the entry loses the focus
    };
    typePrice(u"0");
    EXPECT_EQ(m.shop[0].price, 100);
    typePrice(u"4200");
    EXPECT_EQ(m.shop[0].price, 4200);
    // The highest-price field follows the goods, so it shows the price just typed.
    EXPECT_EQ(w.MaxEdit().value, 4200);
    // The candle goes on sale for trying on only.
    hand_->DoubleClick(w.GridIcon(7));
    ASSERT_EQ(m.shop.size(), 2u);
    hand_->Click(w.TryBox(1));
    // Ticking the try box replaces the price with -1 and hides the row's price edit, as there is
    // nothing left to type.
    EXPECT_EQ(m.shop[1].price, -1);
    EXPECT_FALSE(w.PriceEdit(1).IsVisible());
    RetypeEdit(w.CommentEdit(), u"Blades!");
    hand_->Click(test_hand::ControlById(w, kIdOk));
    const std::vector<uint8_t>* set = connection_.AwaitAnswer(6123);
    ASSERT_NE(set, nullptr);
    // The record holds three lists, each with its own count byte: serials from 3, amounts from 12
    // and prices from 17. A price takes eight bytes, high half first, so 4200 is read as 0 at 17
    // and 4200 at 21.
    EXPECT_EQ((*set)[2], 2) << "two goods";
    EXPECT_EQ(Be32(*set, 3), 1002u);
    EXPECT_EQ((*set)[11], 2);
    EXPECT_EQ(Be16(*set, 12), 1u);
    EXPECT_EQ((*set)[16], 2);
    EXPECT_EQ(Be32(*set, 17), 0u);
    EXPECT_EQ(Be32(*set, 21), 4200u);
    EXPECT_NE(connection_.AwaitAnswer(6122), nullptr) << "the close follows the set-up";
    EXPECT_FALSE(IsGolemShopSetupOpen());
    EXPECT_TRUE(IsGolemShopOpen());
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Stamp1, 4200u) << "the owned record keeps its sale price";
}

TEST_F(GolemSellShopTest, SetUpOverTheLimitsIsRefusedAndStaysOpen) {
    EnterWithBag();
    Realm({0x17, 0xE8});
    ASSERT_TRUE(PollUntil([] { return IsGolemShopSetupOpen(); }));
    CGolemShopManager& m = CGolemShopManager::Instance();
    // The entries get the serials 5000 to 5100, so they count as 101 different kinds, one more
    // than allowed.
    for (uint32_t i = 0; i < 101; ++i) m.shop.push_back(Entry(5000 + i, 1, 10));
    hand_->Click(test_hand::ControlById(CGolemSellShopSetWnd::Instance(), kIdOk));
    EXPECT_EQ(OpenBoxText(), u"A golem shop takes at most 100 kinds of goods at a time.");
    EXPECT_EQ(connection_.AwaitAnswer(6123), nullptr);
    EXPECT_TRUE(IsGolemShopSetupOpen()) << "not closed as if sent";
    CloseAllMsgBoxes();
    m.shop.resize(1);
    // One kind is left, so the limit on kinds no longer applies and the amount of 1000 is what
    // gets refused. This refusal is a log line, not a box.
    m.shop[0].count = 1000;
    hand_->Click(test_hand::ControlById(CGolemSellShopSetWnd::Instance(), kIdOk));
    EXPECT_EQ(LastGolemLine(), u"The offer cannot be made.");
    EXPECT_EQ(connection_.AwaitAnswer(6123), nullptr);
    // The amount is made valid again so that only the comment can stop the next attempt.
    m.shop[0].count = 1;
    // The edit's own limit is raised first so that 255 characters can get in, which leaves the
    // refusal to the check made on OK.
    CGolemSellShopSetWnd::Instance().CommentEdit().SetLimitText(400);
    CGolemSellShopSetWnd::Instance().CommentEdit().SetText(std::u16string(255, u'x').c_str());
    hand_->Click(test_hand::ControlById(CGolemSellShopSetWnd::Instance(), kIdOk));
    EXPECT_EQ(OpenBoxText(), u"The comment is too long.");
    EXPECT_EQ(connection_.AwaitAnswer(6123), nullptr);
    EXPECT_TRUE(IsGolemShopSetupOpen());
}

TEST_F(GolemSellShopTest, OwnersReportsAndErrorsAreLogged) {
    // Only the first id is in the item table. The report gives one line for the earnings and one
    // for that item, so two lines in all.
    const uint32_t ids[] = {5002, 0, 9999};
    const uint16_t counts[] = {2, 1, 1};
    CGolemShopManager::ShowSaleReport(1500, ids, counts, 3);
    const auto& lines = GetChatLogLines();
    ASSERT_EQ(lines.size(), 2u) << "the empty and unknown ids are passed over";
    EXPECT_EQ(std::u16string(lines[0]->text), u"Your golem earned 1500 G.");
    EXPECT_EQ(std::u16string(lines[1]->text), u"Sold: Item5002 x 2");
    ClearChatLogLines();
    CGolemShopManager::Instance().SetOpenFlag(true);
    CGolemShopManager::ShowOrderError(-3);
    // A failed order also clears the open flag that was set just before.
    EXPECT_FALSE(CGolemShopManager::Instance().GetOpenFlag());
    CGolemShopManager::ShowDealError(-10);
    CGolemShopManager::ShowSetShopError(1);
    // The three error calls together add exactly one line to the cleared log.
    EXPECT_EQ(GetChatLogLines().size(), 1u) << "codes outside the tables show nothing";
}

// A golem shop's try buttons: a hair ticket opens the hair try-on on its
// hair list, furniture stands on the seat, a helm is worn. Closing the shop
// while a stall is open leaves the try-on to the stall.
TEST_F(GolemSellShopTest, GoodsAreTriedOnTheirWayAndAnOpenStallKeepsTheTryOn) {
    EnterWithBag();
    game_test::LoadItems({{kGolemHairTicket, "USE", {}}, {kGolemSofa, "FURNITURE", {}}});
    const std::string hair = tools::ShopSampleHairInfo();
    // The ticket's hair list comes from this table, so it has to be loaded before the ticket is
    // tried on.
    ASSERT_TRUE(CHairInfoContainer::Instance().Load(hair.data(), hair.size()));
    const std::vector<realm::RealmItem> goods{realm::SaleItemOf(601, kGolemHairTicket, 1, 300),
                                              realm::SaleItemOf(602, kGolemSofa, 1, 300),
                                              realm::SaleItemOf(603, 5003, 1, 300)};
    // The peer sends the opening records directly, without a click on a golem, so the test can
    // choose the goods itself.
    for (const std::vector<uint8_t>& r : realm::GolemShopOpeningRecords(goods)) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(PollUntil([] { return CGolemShopManager::Instance().shop.size() == 3; }));
    CGolemSellShopWnd& w = CGolemSellShopWnd::Instance();
    ASSERT_TRUE(w.IsOpen());
    // The buttons of rows 0 to 2 are pressed below, so the window must be tall enough to show
    // them.
    ASSERT_GE(w.VisibleRows(), 3);
    for (int32_t row = 0; row < 3; ++row) EXPECT_TRUE(w.TryOnButton(row).IsVisible()) << row;
    // The outfit's button for the helm, the preview's for the ticket and the sofa.
    const std::array<std::array<int32_t, 5>, 3> pictures = {{{1035, 1038, 1036, 1037, 1039},
                                                             {1035, 1038, 1036, 1037, 1039},
                                                             {1030, 1033, 1031, 1032, 1034}}};
    for (int32_t row = 0; row < 3; ++row) {
        const vanta::CButton& b = w.TryOnButton(row);
        // The pictures are compared in the order normal, pressed, hover, focus and disabled; rows
        // 0 and 1 share one set.
        EXPECT_EQ((std::array<int32_t, 5>{b.normalImage, b.pressedImage, b.hoverImage, b.focusImage, b.disabledImage}),
                  pictures[static_cast<size_t>(row)])
            << row;
    }

    PressTryButton(w, 0);
    ASSERT_TRUE(CHairTryOnWindow::Instance().IsOpen());
    EXPECT_EQ(CHairTryOnWindow::Instance().Model().Mode(), 3);
    // The try-on window is moved away so that it does not lie over the shop button pressed next.
    MoveAside(CHairTryOnWindow::Instance());
    PressTryButton(w, 1);
    // Trying the sofa opens the other try-on window and closes the hair one, so the two are not
    // open together.
    EXPECT_FALSE(CHairTryOnWindow::Instance().IsOpen());
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    ASSERT_TRUE(tryOn.IsOpen());
    EXPECT_EQ(tryOn.GetMode(), try_on_opener::kGolemSellShop);
    EXPECT_EQ(tryOn.GetSelector(), 1) << "the sofa on the seat";
    MoveAside(tryOn);
    PressTryButton(w, 2);
    // The same window stays in use and switches from the seat back to the figure, with the helm in
    // the first place of its look set.
    EXPECT_EQ(tryOn.GetSelector(), 0);
    EXPECT_EQ(tryOn.GetLookSet()[0].itemId, 5003);

    ASSERT_TRUE(connection_.Peer().Send(realm::StallIdRecord(6420, 4242)));
    ASSERT_TRUE(PollUntil([] { return CStallSellWnd::Instance().IsOpen(); }));
    // The golem shop opened the try-on, but it may close it only if no stall is open. Here the
    // stall is, so the window goes later, when the stall closes.
    CloseGolemSellShop();
    EXPECT_TRUE(tryOn.IsOpen()) << "the stall is open";
    CloseStallSellWnd();
    EXPECT_FALSE(tryOn.IsOpen());
    // The window is a singleton, so its look set is cleared for the tests that follow.
    tryOn.Reset();
}

// The price warning is shown on the set-up while the server's notice bits
// say it is due; its OK reports it seen.
TEST_F(GolemSellShopTest, TheSetUpWarnsOfPricesWhileTheNoticeIsDue) {
    EnterWithBag();
    Realm({0x17, 0xE8});
    ASSERT_TRUE(PollUntil([] { return IsGolemShopSetupOpen(); }));
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "no notice bit";
    // The notice is looked at when the set-up opens, so it has to close and open again after the
    // bits arrive.
    CloseGolemShopSetup();
    // The value 1 sets the lowest bit, which stands for notice 0. That is the number the client
    // reports back as seen in message 616.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(617).U8(0).U32(1).Record()));
    Realm({0x17, 0xE8});
    ASSERT_TRUE(PollUntil([] { return IsGolemShopSetupOpen(); }));
    EXPECT_EQ(OpenBoxText(), u"Check your prices before you leave your golem.");
    // The argument picks the OK button, whose press sends the report.
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* seen = connection_.AwaitAnswer(616);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(Be32(*seen, 2), 0u) << "notice 0";
}

// While the own player carries too much the golem shop counts as closed
// (the quit window then offers no keeping); the overload is logged once.
TEST_F(GolemSellShopTest, AnOverloadedOwnerHasNoOpenGolemShop) {
    EnterWithBag();
    CGolemShopManager& m = CGolemShopManager::Instance();
    m.SetOpenFlag(true);
    ClearChatLogLines();
    EXPECT_TRUE(m.GetOpenFlag());
    EXPECT_TRUE(GetChatLogLines().empty());
    HoldingsBlock& holdings = CCharaMngForCli::Get()->GetMyPlayerChara()->GetHoldings();
    const int32_t capacity = holdings.Word(4);
    // Word 4 is compared with the limit in word 12, so the limit plus 10 is over it. The old value
    // is kept to undo this below.
    holdings.SetWord(4, holdings.Word(12) + 10);  // the first bag past its limit
    EXPECT_FALSE(m.GetOpenFlag());
    EXPECT_FALSE(IsGolemShopOpen());
    // Both GetOpenFlag and IsGolemShopOpen were asked while overloaded, yet only one line is
    // written.
    EXPECT_EQ(GetChatLogLines().size(), 1u) << "logged once";
    holdings.SetWord(4, capacity);
    // The stored flag was not cleared by the overload: once the load is back within its limit the
    // shop counts as open again without a new SetOpenFlag.
    EXPECT_TRUE(m.GetOpenFlag());
    m.SetOpenFlag(false);
}

}  // namespace
