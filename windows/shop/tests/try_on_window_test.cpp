// The equipment and appearance try-on windows: where they open beside the
// window that asked, the preview's size and centre, the wheel and motion
// steps, and the road from the realm's merchant (the goods, the buy
// window's try button) to the preview wearing the item, its reset to the
// worn equipment and its close, which rebuilds the opener's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/device_resource_owners.h"
#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "app/try_on_openers.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "core/fs/settings_store.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/server_events.h"
#include "game/tests/game_fixture.h"
#include "tools/realm/shop_keeper.h"
#include "tools/shop_samples.h"
#include "windows/shop/tests/shop_preview_fixture.h"
#include "windows/shop/preview_pane.h"
#include "windows/shop/shop_manager.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/stall_windows.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "game/player_actions.h"
#include "tools/realm/game_item_records.h"

namespace {

using game_peer_test::PollUntil;

constexpr uint32_t kTryOnSofa = 7100;        // furniture
constexpr uint32_t kTryOnHairTicket = 6750;  // a hair ticket of the sample hair table

TEST(TryOnPlacement, BesideTheOpenerByType) {
    using namespace try_on_opener;
    const vanta::Rect opener{100, 80, 500, 480};
    struct Case {
        int32_t type;
        const vanta::Rect* opener;
        platform::Point cache;
        platform::Point expected;
    };
    const vanta::Rect browserAt49{49, 10, 449, 310};
    const vanta::Rect browserAt50{50, 10, 450, 310};
    const Case cases[] = {
        {kShopBuy, &opener, {-1, -1}, {84, 96}},
        {kGolemSellShop, &opener, {-1, -1}, {100, 96}},
        {kStallSell, &opener, {-1, -1}, {100, 96}},
        {kChargeShop, &opener, {-1, -1}, {112, 124}},
        {kPointShop, &opener, {-1, -1}, {112, 124}},
        {kBrowser, &browserAt49, {-1, -1}, {449, 10}},   // left edge below 50: at its right edge
        {kBrowser, &browserAt50, {-1, -1}, {-250, 10}},  // else one window width to its left
        {kItemInfo, &opener, {-1, -1}, {112, 124}},
        {kItemInfo, &opener, {640, 20}, {640, 20}},  // the saved place
        {kItemInfo, nullptr, {640, 20}, {640, 20}},
        {kShopBuy, nullptr, {-1, -1}, {0, 0}},       // the opener is not open
        {9, &opener, {-1, -1}, {0, 0}},
        {kCentred, nullptr, {-1, -1}, {1024 / 2 - 300 / 2, 768 / 2 - 401 / 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryOnWindowPlace(c.type, c.opener, 300, 401, 1024, 768, c.cache), c.expected) << c.type;
    }
}

TEST(TryOnPreviewPane, TargetSideAndWheel) {
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(300), 512u);
    EXPECT_EQ(CCharaMngForCli::PreviewTargetSide(200), 256u);
    const float t = 0.02f;
    EXPECT_FLOAT_EQ(PreviewWheelZoom(t, 119), 0.0f) << "less than a notch";
    EXPECT_FLOAT_EQ(PreviewWheelZoom(t, -240), -10.0f * t);
    EXPECT_FLOAT_EQ(PreviewWheelZoom(t, 360), 15.0f * t);
}

class TryOnWindowTest : public ShopPreviewFixture {
protected:
    void SetUp() override {
        ShopPreviewFixture::SetUp();
        CShopManager::Instance() = CShopManager();
        ResetShopWindowPlaces();
        InstallTryOnOpeners();
        GetTryOnHooks().canWear = [](const ItemMasterRecord*) { return true; };
        CTryOnWindow::Instance().Reset();
        CPartTryOnWindow::Instance().Reset();
        TryOnItemInfoPlace() = platform::Point{-1, -1};
    }
    void TearDown() override {
        CTryOnWindow::Instance().Reset();
        CPartTryOnWindow::Instance().Reset();
        CloseShopBuyWnd();
        CShopManager::Instance() = CShopManager();
        ShopPreviewFixture::TearDown();
    }
    void OpenMerchantsGoods() {
        ASSERT_TRUE(connection_.Peer().Send(realm::MerchantBuyListRecord()));
        ASSERT_TRUE(PollUntil([] {
            ProcessDeferredEvents();
            return CShopBuyWnd::Instance().IsOpen();
        }));
    }
    // The player's click on a window's control of that id.
    void ClickControl(const vanta::CCtrlBase& window, int32_t id) { hand_->Click(test_hand::ControlById(window, id)); }
    // A window the player moved out of the way, to the desktop's right edge.
    static void MoveAside(vanta::CCtrlBase& window) {
        window.SetWindowPos(0, 1024 - window.Width(), 768 - window.Height(), 0, 0, 0x0001 /* keep the size */);
    }
    // The buy window's row of an item of the merchant's goods.
    static int32_t RowOf(uint32_t itemId) {
        for (int32_t r = 0; r < static_cast<int32_t>(std::size(realm::kShopGoods)); ++r) {
            if (realm::kShopGoods[r].itemId == itemId) return r;
        }
        return -1;
    }
};

// The merchant's goods open the buy window; its try button on the helm
// opens the equipment try-on window beside it with the helm on the
// preview's head; Reset and closing go back to the worn equipment, and both
// rebuild the buy window's rows.
TEST_F(TryOnWindowTest, TheMerchantsHelmIsTriedOnBesideTheBuyWindow) {
    EnterWithBag();
    OpenMerchantsGoods();
    CShopBuyWnd& shop = CShopBuyWnd::Instance();
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    const int32_t helmRow = RowOf(5003);
    ASSERT_GE(helmRow, 0);
    ASSERT_LT(helmRow, shop.VisibleRows());
    ClickControl(shop, kShopTryOnFirst + helmRow);
    ASSERT_TRUE(tryOn.IsOpen());
    EXPECT_FALSE(CPartTryOnWindow::Instance().IsOpen());
    EXPECT_EQ(tryOn.GetMode(), try_on_opener::kShopBuy);
    const vanta::Rect shopRect = shop.GetAbsRect();
    const vanta::Rect frame = tryOn.GetAbsRect();
    EXPECT_EQ(frame.left, shopRect.left - 16);
    EXPECT_EQ(frame.top, shopRect.top + 16);
    EXPECT_EQ(tryOn.GetLookSet()[0].itemId, 5003) << "the helm on the head";
    EXPECT_EQ(tryOn.GetWornSet()[0].itemId, 0) << "nothing worn there";
    EXPECT_NE(CCharaMngForCli::Get()->FindFirstPreviewChara(), nullptr) << "the outfit character";
    EXPECT_EQ(tryOn.PreviewRect().Width(), 280);

    // Motion: one step plays the second motion, seventeen return to the first.
    ClickControl(tryOn, CTryOnWindow::kMotion);
    EXPECT_EQ(tryOn.GetMotion(), 2);
    for (int i = 0; i < 16; ++i) ClickControl(tryOn, CTryOnWindow::kMotion);
    EXPECT_EQ(tryOn.GetMotion(), 1);

    // Reset: the worn set again, and the openers' lists rebuilt (the point
    // shop's stands in for any of them here).
    int32_t refreshes = 0;
    RegisterTryOnOpener(try_on_opener::kPointShop, TryOnOpener{nullptr, [&refreshes] { ++refreshes; }});
    ClickControl(tryOn, CTryOnWindow::kReset);
    EXPECT_EQ(tryOn.GetLookSet(), tryOn.GetWornSet());
    EXPECT_EQ(refreshes, 1);

    // Opening again only activates it and takes the new opener.
    ClickControl(shop, kShopTryOnFirst + helmRow);
    EXPECT_EQ(tryOn.Opens(), 1);
    EXPECT_EQ(tryOn.GetLookSet()[0].itemId, 5003);

    // Its OK button closes it (the characters stay until a closer runs).
    ClickControl(tryOn, 1);
    EXPECT_FALSE(tryOn.IsOpen());
    EXPECT_EQ(tryOn.GetLookSet(), tryOn.GetWornSet()) << "the working set back to the worn one";
    EXPECT_TRUE(shop.IsOpen()) << "the buy window stays";
    EXPECT_EQ(refreshes, 2) << "closing rebuilds the openers' lists";
    ClickControl(shop, kShopTryOnFirst + helmRow);
    ASSERT_TRUE(tryOn.IsOpen());
    CloseTryOnWindow();
    EXPECT_FALSE(tryOn.IsOpen());
    EXPECT_EQ(CCharaMngForCli::Get()->FindFirstPreviewChara(), nullptr) << "the closer lets the characters go";
}

// While the equipment try-on window is open, a preview's wearing check wears
// the joint job that the outfit's joint symbol grants: a helm only that joint
// job may wear passes once the symbol is on the outfit, and never outside the
// preview.
TEST_F(TryOnWindowTest, APreviewWearsTheJointJobItsOutfitGrants) {
    EnterWithBag();
    constexpr int32_t kJointHelm = 6101, kJointSymbol = 6102;
    constexpr int kColJointJob41 = 152;  // the joint-job mask's bit 0
    game_test::LoadItems({{kJointHelm, "HELM", {{game_test::kColJob0, "0"}, {kColJointJob41, "1"}}},
                          {kJointSymbol, "JOINT_SYMBOL", {{game_test::kColJointJobNo, "41"}}}});
    const ItemMasterRecord* helm = CItemContainer::Instance().Find(kJointHelm);
    ASSERT_NE(helm, nullptr);
    CItemManager& items = CItemManager::Instance();
    ASSERT_FALSE(items.CanEquip(helm, true, 0)) << "no try-on open: the player's own jobs";
    OpenTryOnWindow(try_on_opener::kShopBuy, kJointHelm);
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    ASSERT_TRUE(tryOn.IsOpen());
    EXPECT_FALSE(items.CanEquip(helm, true, 0)) << "the outfit grants no joint job yet";
    tryOn.GetLookSet()[4].itemId = kJointSymbol;
    EXPECT_TRUE(items.CanEquip(helm, true, 0));
    EXPECT_FALSE(items.CanEquip(helm, false, 0)) << "the own record keeps its jobs";
    CloseTryOnWindow();
    EXPECT_FALSE(items.CanEquip(helm, true, 0));
}

// The try-on stands over the shop it came from: a click on the shop
// activates the shop but leaves it under the try-on.
TEST_F(TryOnWindowTest, TheTryOnStaysOverTheShopWhenTheShopIsClicked) {
    EnterWithBag();
    OpenMerchantsGoods();
    CShopBuyWnd& shop = CShopBuyWnd::Instance();
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    const int32_t helmRow = RowOf(5003);
    ASSERT_GE(helmRow, 0);
    ClickControl(shop, kShopTryOnFirst + helmRow);
    ASSERT_TRUE(tryOn.IsOpen());
    const vanta::Rect shopRect = shop.GetAbsRect();
    const vanta::Rect frame = tryOn.GetAbsRect();
    ASSERT_GT(shopRect.right, frame.right + 8) << "part of the shop shows beside the try-on";
    hand_->Click(test_hand::At((frame.right + shopRect.right) / 2, (shopRect.top + shopRect.bottom) / 2));
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), &shop);
    // Where both windows lie, the try-on takes the press.
    const platform::Point both{std::max(shopRect.left, frame.left) + 8, frame.top + 40};
    ASSERT_LT(both.x, std::min(shopRect.right, frame.right));
    ASSERT_LT(both.y, std::min(shopRect.bottom, frame.bottom));
    hand_->Click(test_hand::At(both));
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), &tryOn);
}

// The window opened for the item information keeps its place: the close
// stores it, a later opening for the item information comes back there,
// also when the cache starts empty again (a restart reads the settings).
TEST_F(TryOnWindowTest, TheItemInformationPlaceIsKept) {
    EnterWithBag();
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    tryOn.Open(try_on_opener::kCentred);
    ASSERT_TRUE(tryOn.IsOpen());
    tryOn.Open(try_on_opener::kItemInfo);  // open: only the opener changes
    EXPECT_EQ(tryOn.Opens(), 1);
    tryOn.SetWindowPos(0, 321, 123, 0, 0, 0x0001 /* keep the size */);
    const vanta::Rect placed = tryOn.GetAbsRect();
    CloseTryOnWindow();
    EXPECT_EQ(TryOnItemInfoPlace(), (platform::Point{placed.left, placed.top}));
    if (SettingsStore::IsInitialised()) {
        EXPECT_EQ(ReadSettingInt("TryOnWin_ItemInfo", "px", -1), placed.left);
        EXPECT_EQ(ReadSettingInt("TryOnWin_ItemInfo", "py", -1), placed.top);
    }
    tryOn.Open(try_on_opener::kItemInfo);
    const vanta::Rect again = tryOn.GetAbsRect();
    EXPECT_EQ(again.left, placed.left);
    EXPECT_EQ(again.top, placed.top);
}

// The appearance try-on window closes with the equipment one's closers
// apart, and its close empties the try-on appearance slots.
TEST_F(TryOnWindowTest, TheAppearanceWindowEmptiesItsSlotsOnClose) {
    EnterWithBag();
    game_test::LoadItems({{6750, "PEACE_HEAD", {}}});
    CPartTryOnWindow& part = CPartTryOnWindow::Instance();
    part.Open(try_on_opener::kCentred);
    ASSERT_TRUE(part.IsOpen());
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(6750), 0);
    EXPECT_NE(CItemManager::Instance().GetAppearanceSlot(0), nullptr);
    ClickControl(part, CPartTryOnWindow::kReset);
    EXPECT_EQ(CItemManager::Instance().GetAppearanceSlot(0), nullptr) << "reset puts the own (empty) slot back";
    CItemManager::Instance().SetAppearanceSlot(FindKnownItem(6750), 0);
    ClosePartTryOnWindow();
    EXPECT_FALSE(part.IsOpen());
    EXPECT_EQ(CItemManager::Instance().GetAppearanceSlot(0), nullptr);
}

// Furniture from the merchant is tried on the furniture seat, not the outfit.
TEST_F(TryOnWindowTest, TheMerchantsFurnitureStandsOnTheSeat) {
    EnterWithBag();
    game_test::LoadItems({{kTryOnSofa, "FURNITURE", {{6, "300"}}}});
    ASSERT_TRUE(connection_.Peer().Send(realm::ShopBuyListRecord(1000, {kTryOnSofa, 5003}, 0, 0, kShopGold)));
    ASSERT_TRUE(PollUntil([] {
        ProcessDeferredEvents();
        return CShopBuyWnd::Instance().IsOpen();
    }));
    CShopBuyWnd& shop = CShopBuyWnd::Instance();
    ASSERT_GE(shop.VisibleRows(), 2);
    ASSERT_TRUE(shop.Row(0).tryOn.IsVisible()) << "furniture has a try button";
    ClickControl(shop, kShopTryOnFirst + 0);
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    ASSERT_TRUE(tryOn.IsOpen());
    EXPECT_EQ(tryOn.GetSelector(), 1) << "the seat shows the furniture";
    ClickControl(shop, kShopTryOnFirst + 1);
    EXPECT_EQ(tryOn.GetSelector(), 0) << "the helm goes back to the outfit character";
    EXPECT_EQ(tryOn.GetLookSet()[0].itemId, 5003);
}

// The device's loss and reset give both try-on characters the preview's show
// code; the pair then shows again only the one the try-on window chose (the
// seat with the sofa, then the outfit with the helm), the other one hidden.
TEST_F(TryOnWindowTest, ADeviceResetShowsOnlyTheCharacterTheTryOnChose) {
    EnterWithBag();
    game_test::LoadItems({{kTryOnSofa, "FURNITURE", {{6, "300"}}}});
    ASSERT_TRUE(connection_.Peer().Send(realm::ShopBuyListRecord(1000, {kTryOnSofa, 5003}, 0, 0, kShopGold)));
    ASSERT_TRUE(PollUntil([] {
        ProcessDeferredEvents();
        return CShopBuyWnd::Instance().IsOpen();
    }));
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const auto hidden = [m](int32_t id) {
        const CCharacter* chara = m->FindByIdAndMask(id, kKindWindowCharas);
        return chara != nullptr && (chara->GetModel()->flags & dxModel::kHidden) != 0;
    };
    const auto resetDevice = [] {
        InvalidateDeviceResourceOwners(false);
        RestoreDeviceResourceOwners(false);
    };
    const struct {
        int32_t row;
        bool seat;
    } tries[] = {{0, true}, {1, false}};
    for (const auto& t : tries) {
        ClickControl(CShopBuyWnd::Instance(), kShopTryOnFirst + t.row);
        ASSERT_EQ(CTryOnWindow::Instance().GetSelector(), t.seat ? 1 : 0);
        ASSERT_NE(m->FindByIdAndMask(310000, kKindWindowCharas), nullptr);
        ASSERT_NE(m->FindByIdAndMask(310001, kKindWindowCharas), nullptr);
        resetDevice();
        EXPECT_EQ(hidden(310000), t.seat) << "the outfit character after the reset, row " << t.row;
        EXPECT_EQ(hidden(310001), !t.seat) << "the seat after the reset, row " << t.row;
    }
}

// Another player's stall: a hair ticket has its try button and opens the hair
// try-on on its hair list; furniture stands on the seat; a helm is worn.
TEST_F(TryOnWindowTest, AStallsHairTicketFurnitureAndHelmAreEachTriedOnTheirWay) {
    EnterWithBag();
    game_test::LoadItems({{kTryOnHairTicket, "USE", {}}, {kTryOnSofa, "FURNITURE", {{6, "300"}}}});
    const std::string hair = tools::ShopSampleHairInfo();
    ASSERT_TRUE(CHairInfoContainer::Instance().Load(hair.data(), hair.size()));
    const uint32_t owner = 4242;
    std::vector<std::vector<uint8_t>> records{realm::StallIdRecord(6420, owner)};
    for (const uint32_t id : {kTryOnHairTicket, kTryOnSofa, 5003u}) {
        records.push_back(realm::ItemRecordMessage(6424, realm::SaleItemOf(3100 + id, id, 1, 100)));
    }
    records.push_back(realm::EmptyRecord(6425));
    PeerSends(records);
    ASSERT_TRUE(PollUntil([] { return CStallSellWnd::Instance().IsShown(); }));
    CStallSellWnd& stall = CStallSellWnd::Instance();
    ASSERT_GE(stall.VisibleRows(), 3);
    for (int32_t row = 0; row < 3; ++row) EXPECT_TRUE(stall.TryOnButton(row).IsVisible()) << row;

    ClickControl(stall, kStallTryOnFirst + 0);
    CHairTryOnWindow& hairTryOn = CHairTryOnWindow::Instance();
    ASSERT_TRUE(hairTryOn.IsOpen()) << "the hair ticket's hair try-on";
    EXPECT_EQ(hairTryOn.Model().Mode(), 3);
    EXPECT_FALSE(CTryOnWindow::Instance().IsOpen());
    MoveAside(hairTryOn);

    ClickControl(stall, kStallTryOnFirst + 1);
    EXPECT_FALSE(hairTryOn.IsOpen());
    ASSERT_TRUE(CTryOnWindow::Instance().IsOpen());
    EXPECT_EQ(CTryOnWindow::Instance().GetMode(), try_on_opener::kStallSell);
    EXPECT_EQ(CTryOnWindow::Instance().GetSelector(), 1) << "the sofa on the seat";
    MoveAside(CTryOnWindow::Instance());

    ClickControl(stall, kStallTryOnFirst + 2);
    EXPECT_EQ(CTryOnWindow::Instance().GetSelector(), 0);
    EXPECT_EQ(CTryOnWindow::Instance().GetLookSet()[0].itemId, 5003);
    CloseStallSellWnd();
}

// The try-on windows are shared by the shops: closing one shop leaves them
// to another that is still open; the last shop's close takes them away.
TEST_F(TryOnWindowTest, ClosingOneShopLeavesTheTryOnToTheOtherOpenShop) {
    EnterWithBag();
    PeerSends({realm::StallIdRecord(6420, 4242), realm::EmptyRecord(6425)});
    ASSERT_TRUE(PollUntil([] { return CStallSellWnd::Instance().IsShown(); }));
    OpenMerchantsGoods();
    ASSERT_TRUE(CStallSellWnd::Instance().IsOpen());
    CShopBuyWnd& shop = CShopBuyWnd::Instance();
    ClickControl(shop, kShopTryOnFirst + RowOf(5003));
    ASSERT_TRUE(CTryOnWindow::Instance().IsOpen());
    CloseShopBuyWnd();
    EXPECT_TRUE(CTryOnWindow::Instance().IsOpen()) << "the stall is still open";
    CloseStallSellWnd();
    EXPECT_FALSE(CTryOnWindow::Instance().IsOpen()) << "no shop is left";
}

// The hair try-on and the face change view close with every window, the
// view also with the field windows; the hair try-on in its mode 2 keeps
// the player from acting.
TEST_F(TryOnWindowTest, TheHairTryOnAndTheFaceChangeViewCloseWithTheOtherWindows) {
    EnterWithBag();
    OpenFaceChangeViewWnd(1, true);
    ASSERT_TRUE(CFaceChangeViewWnd::Instance().IsOpen());
    CloseFieldWindows();
    EXPECT_FALSE(CFaceChangeViewWnd::Instance().IsOpen());
    OpenFaceChangeViewWnd(1, true);
    CloseAllWindows(0);
    EXPECT_FALSE(CFaceChangeViewWnd::Instance().IsOpen());

    OpenHairTryOnWindow(2, -1, -1);
    ASSERT_TRUE(CHairTryOnWindow::Instance().IsOpen());
    EXPECT_EQ(GetBusyWindowState(), 36);
    CloseFieldWindows();
    EXPECT_TRUE(CHairTryOnWindow::Instance().IsOpen()) << "the field windows' close keeps it";
    CloseAllWindows(0);
    EXPECT_FALSE(CHairTryOnWindow::Instance().IsOpen());
}

}  // namespace
