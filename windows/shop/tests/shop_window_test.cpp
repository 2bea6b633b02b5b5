// The NPC shop: the cart rules of the buy and sell sides, the figures the
// windows show, and the road from the realm's merchant (the shop's list,
// the deferred event, the window) to the purchase or sale the peer reads and
// the bag and gold it sends back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/shop_keeper.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"
#include "engine3d/image_draw.h"
#include "engine3d/texture_file.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/shop/tests/shop_road_fixture.h"
#include "windows/shop/shop_manager.h"
#include "windows/shop/shop_windows.h"
#include "protocol/expansions.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "windows/minigame/millionaire_wnd.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr int kColPrice = 6;
constexpr int kColStack = 17;

// The last log line's text, and the lines cleared.
std::u16string TakeLastShopLine() {
    std::u16string last;
    for (const auto& line : GetChatLogLines()) last = line->text;
    ClearChatLogLines();
    return last;
}

class ShopWindowTest : public ShopRoadFixture {
protected:
    void SetUp() override {
        ShopRoadFixture::SetUp();
        // The realm's bag and the merchant's goods with their prices; the
        // potion, apple and the numbered items stack.
        game_test::LoadItems({{5001, "POTION", {{kColStack, "1"}, {kColPrice, "100"}}},
                              {5002, "SHORT_SWORD", {{kColPrice, "100"}}},
                              {5003, "HELM", {{kColPrice, "100"}}},
                              {100, "FOOD", {{kColStack, "1"}, {kColPrice, "100"}}},
                              {5005, "USE", {}},
                              {5303, "USE", {{kColPrice, "50"}}},
                              {5301, "SWORD", {{kColPrice, "1200"}}},
                              {5302, "ARMOR_UPPER", {{kColPrice, "900"}}},
                              {5103, "USE", {{kColStack, "1"}}},
                              {5105, "USE", {{kColStack, "1"}}},
                              {5107, "USE", {{kColStack, "1"}}},
                              {5108, "USE", {}},
                              {5109, "USE", {}},
                              {7001, "USE", {{kColPrice, "0"}}},
                              {7002, "USE", {{kColStack, "1"}, {kColPrice, "10"}}}});
        CShopManager::Instance() = CShopManager();
        ResetShopWindowPlaces();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseShopBuyWnd();
        CloseShopSellWnd();
        CShopManager::Instance() = CShopManager();
        field_road_test::LeaveField();
        ItemWindowFixture::TearDown();
    }
    // The merchant's record, then the frame's event run that opens the window.
    void MerchantSends(const std::vector<uint8_t>& record, bool (*open)()) {
        ASSERT_TRUE(connection_.Peer().Send(record));
        ASSERT_TRUE(PollUntil([open] {
            ProcessDeferredEvents();
            return open();
        }));
    }
    static bool BuyOpen() { return CShopBuyWnd::Instance().IsOpen(); }
    static bool SellOpen() { return CShopSellWnd::Instance().IsOpen(); }

    // A gold shop of the given goods, straight into the manager (no window).
    static CShopManager& ShopOf(const std::vector<uint32_t>& ids, uint8_t type = kShopGold,
                                const std::vector<int32_t>& stocks = {}) {
        CShopManager& shop = CShopManager::Instance();
        shop = CShopManager();
        shop.type = type;
        shop.SetGoods(ids, stocks);
        return shop;
    }
};

TEST_F(ShopWindowTest, BuyCartRules) {
    CShopManager& shop = ShopOf({5001, 5002});  // a stackable potion, a single sword
    // A stackable entry stepped past 999 wraps to 1; one not in the cart put down becomes 999.
    EXPECT_TRUE(shop.BuyDecrement(0));
    ASSERT_EQ(shop.cart.size(), 1u);
    EXPECT_EQ(shop.cart[0].count, 999);
    EXPECT_TRUE(shop.BuyIncrement(0));
    EXPECT_EQ(shop.cart[0].count, 1);
    // A single item put down from nothing is one unit; each further one is its own entry.
    shop.BuyDecrement(1);
    shop.BuyIncrement(1);
    EXPECT_EQ(shop.cart.size(), 3u);
    EXPECT_EQ(shop.UnitsInCart(5002), 2);
    // Typing 15 for the sword fills the cart up to ten entries and says so.
    EXPECT_TRUE(shop.BuySetCount(1, 15));
    EXPECT_EQ(shop.cart.size(), 10u);
    EXPECT_EQ(TakeLastShopLine(), u"The cart holds ten kinds of goods at most.");
    // A full cart refuses a new entry but lets the stackable one grow.
    ShopOf({5001, 5002, 5303});
    for (int i = 0; i < 9; ++i) shop.BuyIncrement(1);
    shop.BuyIncrement(0);
    EXPECT_TRUE(shop.BuyAdd(5303, 1));
    EXPECT_EQ(shop.cart.size(), 10u);
    EXPECT_EQ(TakeLastShopLine(), u"The cart holds ten kinds of goods at most.");
    EXPECT_TRUE(shop.BuyAdd(5001, 5));
    EXPECT_EQ(shop.cart[9].count, 6);
    // Lowering the sword's count takes its entries out from the first one.
    EXPECT_TRUE(shop.BuySetCount(1, 2));
    EXPECT_EQ(shop.UnitsInCart(5002), 2);
    EXPECT_TRUE(shop.BuyRemove(5001, -1));
    EXPECT_EQ(shop.UnitsInCart(5001), 0);
    // Goods the shop does not have, and negative counts, change nothing.
    EXPECT_FALSE(shop.BuyAdd(9999, 1));
    EXPECT_FALSE(shop.BuySetCount(1, -4));
}

TEST_F(ShopWindowTest, InventoryRoomLimitsNewEntries) {
    struct Case {
        int32_t fill;
        bool added;
    };
    for (const Case c : {Case{96, false}, Case{95, true}}) {
        CShopManager& shop = ShopOf({5002, 5303});
        shop.inventoryFill = c.fill;
        for (int i = 0; i < 4; ++i) shop.BuyIncrement(0);
        ClearChatLogLines();
        shop.BuyAdd(5303, 1);
        EXPECT_EQ(shop.cart.size(), c.added ? 5u : 4u) << c.fill;
        EXPECT_EQ(TakeLastShopLine(), c.added ? u"" : u"The warehouse refused the move (5).") << c.fill;
    }
}

TEST_F(ShopWindowTest, BoothStockLimitsTheCart) {
    CShopManager& shop = ShopOf({5002, 5001}, kShopBooth, {3, 0});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(shop.BuyIncrement(0));
    EXPECT_FALSE(shop.BuyIncrement(0)) << "stock 3, 3 in the cart";
    EXPECT_FALSE(shop.BuyAdd(5002, 1));
    EXPECT_FALSE(shop.BuyDecrement(1)) << "nothing left of the potion";
    EXPECT_FALSE(shop.BuySetCount(1, 2));
    EXPECT_EQ(shop.UnitsInCart(5002), 3);
}

TEST_F(ShopWindowTest, PricesTotalsAndTheBank) {
    CShopManager& shop = ShopOf({7001, 5001});
    shop.rate = 1000;
    shop.BuyIncrement(0);
    shop.ComputeTotal(true);
    EXPECT_EQ(shop.cartTotal, 1) << "a free item costs 1 to buy";
    shop.ComputeTotal(false);
    EXPECT_EQ(shop.cartTotal, 0) << "and yields nothing sold";
    shop.cart.clear();
    shop.BuySetCount(1, 10);  // 10 potions of 100
    shop.payThroughBank = true;
    shop.ComputeTotal(true);
    EXPECT_EQ(shop.cartTotal, 1100);
    shop.ComputeTotal(false);
    EXPECT_EQ(shop.cartTotal, 900);
    // The largest price at the largest rate the server can send, ten times
    // 999 of it: the total stops at the largest amount instead of wrapping.
    shop.payThroughBank = false;
    shop.rate = INT32_MAX;
    shop.cart.assign(10, shop.cart[0]);
    for (ShopEntry& e : shop.cart) {
        e.unitPrice = INT32_MAX;
        e.count = 999;
    }
    shop.ComputeTotal(true);
    EXPECT_EQ(shop.cartTotal, INT64_MAX);
    EXPECT_EQ(ShortfallColor(10, 9), kShopShortColour);
    EXPECT_EQ(ShortfallColor(10, 10), kShopTextColour);
}

TEST_F(ShopWindowTest, RefusedPurchasesSendNothing) {
    CShopManager& shop = ShopOf({5001});
    EXPECT_FALSE(shop.SendBuy()) << "empty cart";
    shop.BuySetCount(0, 3);
    shop.ComputeTotal(true);
    shop.money = 299;
    EXPECT_FALSE(shop.SendBuy());
    EXPECT_EQ(TakeLastShopLine(), u"You do not have enough gold.");
    shop.type = kShopCp;
    EXPECT_FALSE(shop.SendBuy());
    EXPECT_EQ(TakeLastShopLine(), u"You do not have enough CP.");
    shop.money = 300;
    shop.cart[0].count = 1000;
    EXPECT_FALSE(shop.SendBuy());
    EXPECT_EQ(TakeLastShopLine(), u"The offer cannot be made.");
    EXPECT_EQ(connection_.AwaitAnswer(1538), nullptr);
}

TEST_F(ShopWindowTest, MerchantsGoodsAreBoughtIntoTheBag) {
    GiveIconsPictures();
    EnterWithBag();
    MerchantSends(realm::MerchantBuyListRecord(), BuyOpen);
    CShopBuyWnd& w = CShopBuyWnd::Instance();
    CShopManager& shop = CShopManager::Instance();
    EXPECT_EQ(shop.goods.size(), std::size(realm::kShopGoods));
    EXPECT_EQ(shop.money, static_cast<int64_t>(realm::kRealmStartGold));
    EXPECT_EQ(shop.bank, static_cast<int64_t>(realm::kRealmBankBalance));
    ASSERT_GE(w.VisibleRows(), 6);
    EXPECT_EQ(w.Row(0).icon.serial, -5001);
    EXPECT_EQ(std::u16string(w.Row(0).name.GetText()), u"Item5001");
    EXPECT_EQ(std::u16string(w.Row(5).name.GetText()), u"Item5302");
    // Three potions typed, a sword by its up button, a candle dragged to the cart.
    hand_->Click(w.Row(0).countEdit);
    hand_->Type(u"3");
    hand_->Click(test_hand::ControlById(w, kShopUpFirst + 3));  // the entry's loss of focus takes the 3
    hand_->Drag(w.Row(2).icon, w.CartIcon(0));
    ASSERT_EQ(shop.cart.size(), 3u);
    EXPECT_EQ(w.CartIcon(0).badgeValue, 3);
    EXPECT_EQ(w.CartIcon(1).serial, -5002);
    EXPECT_EQ(shop.cartTotal, 3 * 100 + 100 + 50);
    // A candle dragged back out of the cart.
    hand_->Drag(w.CartIcon(2), test_hand::At(w.GetAbsRect().right + 40, w.GetAbsRect().top + 40));
    EXPECT_EQ(shop.cart.size(), 2u);
    hand_->Click(w.ActionButton());
    const std::vector<uint8_t>* buy = connection_.AwaitAnswer(1538);
    ASSERT_NE(buy, nullptr);
    // ids [5001, 5002], counts [3, 1], pay through the bank 0, into the bag (2).
    ASSERT_EQ(buy->size(), 2u + 1 + 8 + 1 + 8 + 2);
    EXPECT_EQ((*buy)[2], 2);
    EXPECT_EQ(Be32(*buy, 3), 5001u);
    EXPECT_EQ(Be32(*buy, 7), 5002u);
    EXPECT_EQ((*buy)[11], 2);
    EXPECT_EQ(Be32(*buy, 12), 3u);
    EXPECT_EQ(Be32(*buy, 16), 1u);
    EXPECT_EQ((*buy)[20], 0);
    EXPECT_EQ((*buy)[21], 2);
    const std::vector<uint8_t> sent = *buy;
    EXPECT_FALSE(w.IsOpen()) << "the purchase went out: the shop closes";
    EXPECT_NE(connection_.AwaitAnswer(1541), nullptr) << "and tells the server";
    PeerAnswers(sent);
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().holdings.gold == 5000 - 400; }));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1001)->Count == 15; }))
        << "the potions join the stack";
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1100) != nullptr; }));
    EXPECT_EQ(CItemManager::Instance().FindItem(1100)->ItemId, 5002u) << "the sword arrives as a new item";
}

// The wheel reaches the window through the count entry that has the focus
// wherever the pointer is; the list scrolls only with the pointer over it.
// Every icon with an item tells the item and then how the icon is used; an
// empty cart slot tells nothing.
TEST_F(ShopWindowTest, IconTipsEndWithHowTheIconIsUsed) {
    GiveIconsPictures();
    EnterWithBag();
    auto tip = [](CShopItemCtrl& icon) {
        vanta::ToolTipRequest request{};
        return icon.GetToolTip(0, &request, 0) == 1 ? std::u16string(request.text) : std::u16string(u"(none)");
    };
    auto endsWith = [](const std::u16string& text, const std::string& key) {
        const std::u16string line = u"\n" + LookupTextF("%s", key.c_str());
        return text.size() > line.size() && text.compare(text.size() - line.size(), line.size(), line) == 0;
    };
    MerchantSends(realm::MerchantBuyListRecord(), BuyOpen);
    CShopBuyWnd& buy = CShopBuyWnd::Instance();
    EXPECT_EQ(tip(buy.CartIcon(0)), u"(none)") << "an empty cart slot";
    hand_->DoubleClick(buy.Row(0).icon);
    ASSERT_EQ(CShopManager::Instance().cart.size(), 1u);
    EXPECT_TRUE(endsWith(tip(buy.Row(0).icon), "GAME_SHOP_BUY_HELP_1"));
    EXPECT_EQ(tip(buy.Row(0).icon).rfind(buy.Row(0).icon.ToolTipText(), 0), 0u) << "the item's own tooltip first";
    EXPECT_TRUE(endsWith(tip(buy.CartIcon(0)), "GAME_SHOP_BUY_HELP_2"));
    CloseShopBuyWnd();
    MerchantSends(realm::MerchantSellListRecord(), SellOpen);
    CShopSellWnd& sell = CShopSellWnd::Instance();
    hand_->DoubleClick(sell.Row(0).icon);
    ASSERT_EQ(CShopManager::Instance().cart.size(), 1u);
    EXPECT_TRUE(endsWith(tip(sell.Row(0).icon), "GAME_SHOP_SELL_HELP_1"));
    EXPECT_TRUE(endsWith(tip(sell.CartIcon(0)), "GAME_SHOP_SELL_HELP_2"));
    EXPECT_EQ(tip(sell.CartIcon(1)), u"(none)");
}

// The pictures of the dividing lines: 1079 down, 1078 across, 2 x 4 texels.
CTextureFile g_verticalLine, g_horizontalLine;
int32_t LinePictures(int32_t number, ImageRecord* record) {
    if (number != 1079 && number != 1078) return 0;
    record->texture = number == 1079 ? &g_verticalLine : &g_horizontalLine;
    record->width = number == 1079 ? 2 : 4;
    record->height = number == 1079 ? 4 : 2;
    record->source = ImageRect{0, 0, record->width, record->height};
    return 1;
}
// The rectangles (window-relative) each line picture was drawn into.
std::vector<vanta::Rect> LinesDrawn(CShopWindowBase& w, const CTextureFile& picture) {
    vanta::GetUiCommandList().Begin();
    w.DrawAlt();
    vanta::GetUiCommandList().End();
    const vanta::Rect abs = w.GetAbsRect();
    std::vector<vanta::Rect> drawn;
    const CTextureFile* bound = nullptr;
    for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        if (c.kind == vanta::DrawCommand2D::Kind::Texture) bound = c.texture.file;
        if (c.kind != vanta::DrawCommand2D::Kind::Quads || bound != &picture) continue;
        for (const vanta::DrawQuad2D& q : c.quads) {
            const auto x = static_cast<int32_t>(q.x) - abs.left, y = static_cast<int32_t>(q.y) - abs.top;
            drawn.push_back(vanta::Rect{x, y, x + static_cast<int32_t>(q.width), y + static_cast<int32_t>(q.height)});
        }
    }
    return drawn;
}

// The panels are divided by the line pictures, stretched from the layout's
// line places: in the buy window from VLINE down to the bottom and HLINE
// across its length, in the sell window at the panels' border.
TEST_F(ShopWindowTest, ThePanelsAreDividedByTheLinePictures) {
    struct KeepProvider {
        ImageProvider before = GetImageProvider();
        ~KeepProvider() { SetImageProvider(before); }
    } keep;
    SetImageProvider(LinePictures);
    OpenBuyShop(1000, {5001}, 100, 0, kShopGold, {}, 0, 0);
    CShopBuyWnd& buy = CShopBuyWnd::Instance();
    ASSERT_TRUE(buy.IsOpen());
    const int32_t h = buy.GetAbsRect().Height(), w = buy.GetAbsRect().Width();
    // The sample layout: VLINE (200, 4), HLINE (4, 104) 192 long.
    EXPECT_EQ(LinesDrawn(buy, g_verticalLine), (std::vector<vanta::Rect>{{200, 4, 202, h - 1}}));
    EXPECT_EQ(LinesDrawn(buy, g_horizontalLine), (std::vector<vanta::Rect>{{4, 104, 196, 106}}));
    OpenSellShop(1000, 1000, 0, 0, kShopGold);
    CShopSellWnd& sell = CShopSellWnd::Instance();
    ASSERT_TRUE(sell.IsOpen());
    const int32_t x0 = sell.GetAbsRect().Width() - 200;  // basefromright 200
    EXPECT_EQ(LinesDrawn(sell, g_verticalLine), (std::vector<vanta::Rect>{{x0, 16, x0 + 2, h - 1}}));
    EXPECT_EQ(LinesDrawn(sell, g_horizontalLine), (std::vector<vanta::Rect>{{x0, 104, w - 1, 106}}));
}

TEST_F(ShopWindowTest, TheWheelScrollsTheGoodsOnlyUnderThePointer) {
    EnterWithBag();
    OpenBuyShop(1000, {5001, 100, 5303, 5002, 5003, 5302, 5301, 5103, 5105, 5107, 5108, 5109, 7002}, 5000, 0,
                kShopGold, {}, 0, 0);
    ASSERT_TRUE(BuyOpen());
    CShopBuyWnd& w = CShopBuyWnd::Instance();
    ASSERT_LT(w.VisibleRows(), 13);
    hand_->Click(w.Row(0).countEdit);
    const vanta::Rect abs = w.GetAbsRect();
    const int32_t besideX = abs.right + 40 < 1024 ? abs.right + 40 : abs.left - 40;
    hand_->Wheel(test_hand::At(besideX, abs.top + 40), -1);
    EXPECT_EQ(w.FirstVisible(), 0) << "the pointer beside the window";
    hand_->Wheel(w.Row(1).name, -1);
    EXPECT_EQ(w.FirstVisible(), 1) << "a notch towards the player over the rows";
    hand_->Wheel(w.Row(1).name, 1);
    EXPECT_EQ(w.FirstVisible(), 0);
}

TEST_F(ShopWindowTest, ItemsAreSoldToTheMerchant) {
    GiveIconsPictures();
    EnterWithBag();
    MerchantSends(realm::MerchantSellListRecord(), SellOpen);
    CShopSellWnd& w = CShopSellWnd::Instance();
    CShopManager& shop = CShopManager::Instance();
    ASSERT_GE(shop.SellList().size(), 10u);
    EXPECT_EQ(w.Row(0).icon.serial, 1001);
    EXPECT_EQ(w.Row(0).icon.badgeValue, 12);
    // The whole stack of potions by a double click, the short sword by a drag.
    hand_->DoubleClick(w.Row(0).icon);
    hand_->Drag(w.Row(1).icon, w.CartIcon(0));
    ASSERT_EQ(shop.cart.size(), 2u);
    EXPECT_EQ(shop.cart[0].count, 12);
    EXPECT_EQ(shop.cartTotal, 12 * 100 + 100);
    EXPECT_FALSE(w.Row(0).up.IsEnabled()) << "the whole stack is in the cart";
    // The locked and marked items (flags 0x80, 0x40) are greyed and take nothing.
    for (int32_t row = 0; row < w.VisibleRows(); ++row) {
        const int32_t serial = w.Row(row).icon.serial;
        if (serial == 1011 || serial == 1012) {
            EXPECT_FALSE(w.RowSellable(row)) << serial;
        }
    }
    OpenItemWindow();
    DragBagItem(1011, w.CartIcon(2));
    EXPECT_EQ(shop.cart.size(), 2u);
    hand_->Click(w.ActionButton());
    const std::vector<uint8_t>* sell = connection_.AwaitAnswer(1540);
    ASSERT_NE(sell, nullptr);
    ASSERT_EQ(sell->size(), 2u + 1 + 8 + 1 + 8 + 1);
    EXPECT_EQ(Be32(*sell, 3), 1001u);
    EXPECT_EQ(Be32(*sell, 7), 1002u);
    EXPECT_EQ(Be32(*sell, 12), 12u);
    EXPECT_EQ(Be32(*sell, 16), 1u);
    const std::vector<uint8_t> sent = *sell;
    EXPECT_FALSE(w.IsOpen());
    PeerAnswers(sent);
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().holdings.gold == 5000 + 1300; }));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1001) == nullptr; }));
    EXPECT_EQ(CItemManager::Instance().FindItem(1002), nullptr);
}

TEST_F(ShopWindowTest, SaleRulesCapAndMoneyLimit) {
    GiveIconsPictures();
    EnterWithBag();
    MerchantSends(realm::MerchantSellListRecord(), SellOpen);
    CShopSellWnd& w = CShopSellWnd::Instance();
    CShopManager& shop = CShopManager::Instance();
    // A single item is not added twice; a stack steps up to what is owned and then leaves.
    ASSERT_EQ(w.Row(1).icon.serial, 1002) << "the short sword";
    hand_->Drag(w.Row(1).icon, w.CartIcon(0));
    hand_->Drag(w.Row(1).icon, w.CartIcon(1));
    ASSERT_EQ(shop.cart.size(), 1u);
    EXPECT_EQ(shop.cart[0].serial, 1002);
    ASSERT_EQ(w.Row(0).icon.serial, 1001) << "the potions";
    hand_->Click(w.Row(0).countEdit);
    hand_->Type(u"11");  // 11 of 12
    hand_->Key(platform::VK_RETURN);
    ASSERT_TRUE(w.IsOpen()) << "Enter takes the count and keeps the window";
    ASSERT_EQ(shop.cart.size(), 2u);
    ASSERT_EQ(shop.cart.back().count, 11);
    hand_->Click(w.Row(0).up);
    EXPECT_EQ(shop.cart.back().count, 12);
    EXPECT_FALSE(w.Row(0).up.IsEnabled()) << "the whole stack is in the cart";
    w.IncrementRow(0);  // the rule behind the disabled button: no click reaches it
    EXPECT_EQ(shop.cart.size(), 1u) << "stepped past the owned count";
    // Above the shop's cap a row is greyed.
    shop.sellCap = 99;
    w.Refresh();
    EXPECT_FALSE(w.RowSellable(0));
    EXPECT_FALSE(w.Row(0).countEdit.IsEnabled());
    shop.sellCap = 100000;
    // The sale is refused while the money would pass 999,999,999,999.
    shop.money = CShopManager::kMoneyMax - 50;
    w.Refresh();
    EXPECT_FALSE(w.ActionButton().IsEnabled());
    hand_->Click(w.ActionButton());
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(connection_.AwaitAnswer(1540), nullptr);
}

TEST_F(ShopWindowTest, NewShopClosesTheOldOneAndBoothExitsCloseOnlyTheirBooth) {
    EnterWithBag();
    MerchantSends(realm::MerchantBuyListRecord(), BuyOpen);
    hand_->Click(CShopBuyWnd::Instance().Row(0).up);
    MerchantSends(realm::MerchantSellListRecord(), SellOpen);
    EXPECT_FALSE(BuyOpen());
    EXPECT_NE(connection_.AwaitAnswer(1541), nullptr) << "the old shop's close";
    EXPECT_TRUE(CShopManager::Instance().cart.empty());
    // A booth's sell window, then exits of another booth and of this one.
    CloseShopSellWnd();
    OpenSellShop(1000, 1000, 0, 77, kShopBooth);
    ASSERT_TRUE(SellOpen());
    OnShopBoothExit(78, 0);
    EXPECT_TRUE(SellOpen()) << "another booth";
    OnShopBoothExit(77, 3);
    EXPECT_TRUE(SellOpen()) << "reasons above 2 are ignored";
    OnShopBoothExit(77, 1);
    EXPECT_FALSE(SellOpen());
    EXPECT_NE(connection_.AwaitAnswer(8384), nullptr) << "a booth's close";
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
}

// A booth's stock carries the bank balance: the gold stays, the booth pays
// from it, and the bank line shows the booth's balance.
TEST_F(ShopWindowTest, ABoothsBankBalanceLeavesTheGold) {
    EnterWithBag();
    const int64_t gold = GetOwnPlayerInfo().holdings.gold;
    // booth 70, goods 5001 (stock 5), rate 1000, an ignored amount, bank 9000
    MerchantSends(realm::LayoutRecord<BoothStockMsg>(70u, realm::U32List{5001}, realm::ByteList{5}, 1000u, 7ull,
                                                      9000ull, 0, 0u, 0),
                  BuyOpen);
    const CShopManager& shop = CShopManager::Instance();
    EXPECT_EQ(shop.type, kShopBooth);
    EXPECT_EQ(GetOwnPlayerInfo().holdings.gold, gold);
    EXPECT_EQ(shop.money, gold) << "a booth pays from the gold";
    EXPECT_EQ(shop.bank, 9000);
}

// A premium coin shop while the card game is on the screen: the shop is
// left at once and no window opens.
TEST_F(ShopWindowTest, APremiumCoinShopIsLeftWhileTheCardGameIsOpen) {
    EnterWithBag();
    OpenMillionaireWnd();
    ASSERT_TRUE(IsMillionaireWndOpen());
    ASSERT_TRUE(connection_.Peer().Send(realm::ShopBuyListRecord(1000, {5001}, 50, 0, kShopCoin)));
    const auto& received = connection_.Peer().Log().received;
    ASSERT_TRUE(PollUntil([&received] {
        ProcessDeferredEvents();
        return std::find(received.begin(), received.end(), 1541) != received.end();
    })) << "the shop's close";
    EXPECT_FALSE(BuyOpen());
    CloseMillionaireWnd();
    // Without the card game the same shop opens.
    MerchantSends(realm::ShopBuyListRecord(1000, {5001}, 50, 0, kShopCoin), BuyOpen);
    EXPECT_EQ(CShopManager::Instance().type, kShopCoin);
}

}  // namespace
