// The inventory window and the quantity dialog on a toolkit desktop of the
// test's own, over a real game connection to the local realm's game peer:
// the realm's bag list reaches the grid through its handler, and the sort,
// a reorder and a counted move reach the peer as the records it reads.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "engine3d/texture_file.h"
#include "platform/window/messages.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/field_state_records.h"
#include "services/util/name_tables.h"
#include "ui/framework/number_image.h"
#include "ui/framework/tests/scoped_test_settings.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/item/item_info.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

class ItemWindowTest : public ItemWindowFixture {
protected:
    static std::vector<uint32_t> ShownSerials() {
        std::vector<uint32_t> serials;
        CItemWindow& w = CItemWindow::Instance();
        for (int32_t i = 0; i < w.Rows() * w.Columns(); ++i) {
            if (w.Icon(i).serial != 0) serials.push_back(static_cast<uint32_t>(w.Icon(i).serial));
        }
        return serials;
    }
    static std::vector<uint32_t> SentSerials(const std::vector<uint8_t>& order) {
        std::vector<uint32_t> serials;
        for (uint32_t i = 0; i < order.at(2); ++i) serials.push_back(Be32(order, 3 + 4 * i));
        return serials;
    }
};

TEST_F(ItemWindowTest, OpensAtTheRightEdgeWithTheLayoutsSizeAndKeepsItsPlace) {
    OpenItemWindow();
    CItemWindow& w = CItemWindow::Instance();
    ASSERT_TRUE(w.IsCreated());
    // BASE 399 wide, 10 from the right edge of a 1024 desktop; height 162 + 20.
    EXPECT_EQ(w.rect.left, 1024 - 399 - 10);
    EXPECT_EQ(w.Columns(), 10);
    EXPECT_EQ(w.Rows(), 2);
    EXPECT_EQ(std::u16string(w.GetText()), u"Inventory");
    w.SetWindowPos(0, 300, 200, 0, 0, 0x1 | 0x4 | 0x10);
    CloseItemWindow();
    EXPECT_FALSE(IsItemWindowOpen());
    ToggleItemWindow();
    EXPECT_EQ(CItemWindow::Instance().rect.left, 300) << "the place is remembered";
    EXPECT_EQ(CItemWindow::Instance().rect.top, 200);
}

// The server's event script opens the bag at the place it names, and closes it.
TEST_F(ItemWindowTest, TheServersOpenWindowRequestPlacesAndOpensTheBag) {
    ASSERT_TRUE(connection_.Peer().Send(realm::EventOpenWindowRecord(1, 2, 120, 90, 0)));
    ASSERT_TRUE(PollUntil([] { return IsItemWindowOpen(); }));
    EXPECT_EQ(CItemWindow::Instance().rect.left, 120);
    EXPECT_EQ(CItemWindow::Instance().rect.top, 90);
    ASSERT_TRUE(connection_.Peer().Send(realm::EventOpenWindowRecord(0, 2, 0, 0, 0)));
    EXPECT_TRUE(PollUntil([] { return !IsItemWindowOpen(); }));
}

// The settings store in a folder of the test's own.
class BagPlaceSettingsTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        settings_ = std::make_unique<ScopedTestSettings>("vyr_bag_place");
    }
    void TearDown() override {
        CloseItemWindow();
        settings_.reset();
        ItemWindowTest::TearDown();
    }
    std::unique_ptr<ScopedTestSettings> settings_;
};

// The session ends (logout, back to the start, quit) with the bag open: its
// place and size are in the settings afterwards, though the window then goes
// without its own closing.
TEST_F(BagPlaceSettingsTest, AnOpenBagsPlaceAndSizeAreWrittenWhenTheSessionEnds) {
    OpenItemWindow();
    CItemWindow& w = CItemWindow::Instance();
    ASSERT_TRUE(w.IsCreated());
    w.SetWindowPos(0, 300, 200, 0, 0, vanta::kMoveOnly);
    const int32_t width = w.Width(), height = w.Height();
    WriteSettingInt("ItemWin", "cx", 1);  // what an earlier run left
    WriteSettingInt("ItemWin", "cy", 1);

    WindowPlacement::WriteOpenPlaces();
    w.Destroy();

    EXPECT_EQ(ReadSettingInt("ItemWin", "px", -1), 300);
    EXPECT_EQ(ReadSettingInt("ItemWin", "py", -1), 200);
    EXPECT_EQ(ReadSettingInt("ItemWin", "cx", -1), width);
    EXPECT_EQ(ReadSettingInt("ItemWin", "cy", -1), height);
}

// A place kept from a larger screen opens the bag inside the 1024 x 768 desktop.
TEST_F(BagPlaceSettingsTest, APlaceFromALargerScreenOpensInsideTheDesktop) {
    WriteSettingInt("ItemWin", "px", 1800);
    WriteSettingInt("ItemWin", "py", 1100);
    OpenItemWindow();
    const CItemWindow& w = CItemWindow::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.rect.right, 1024);
    EXPECT_EQ(w.rect.bottom, 768);
}

// Each number sprite is a picture whose source column is its sprite id, so a
// drawn quad names the sprite it shows.
CTextureFile g_itemWindowNumberPage;
bool ItemWindowNumberSprite(int32_t spriteId, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{&g_itemWindowNumberPage, platform::Rect{spriteId, 0, spriteId + 6, 9}, 6, 9};
    return true;
}

// The count of held items reads "12 / 100": the slash of the window's digit
// set (glyph 10 of set 4) stands between the count and the maximum.
TEST_F(ItemWindowTest, TheHeldCountAndItsMaximumAreSplitByTheSetsSlash) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    UINumberImage::Load(ItemWindowNumberSprite);
    OpenItemWindow();
    ReceiveBag();
    CItemWindow& w = CItemWindow::Instance();
    vanta::GetUiCommandList().Begin();
    w.DrawAlt();
    vanta::GetUiCommandList().End();
    const vanta::Rect abs = w.GetAbsRect();
    constexpr int32_t kSetFourSlash = 769 + 4 * 14 + 10;
    int32_t slashes = 0, atTheCount = 0;
    for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            if (static_cast<int32_t>(q.srcX) != kSetFourSlash) continue;
            ++slashes;
            if (static_cast<int32_t>(q.x) == abs.left + 163 && static_cast<int32_t>(q.y) == abs.bottom - 34) ++atTheCount;
        }
    }
    EXPECT_EQ(atTheCount, 1);
    EXPECT_EQ(slashes, 3) << "and one in each load gauge";
    UINumberImage::Clear();
    CCharaMngForCli::Destroy();
}

TEST_F(ItemWindowTest, RealmBagFillsTheGridAndTheSortedOrderReachesThePeer) {
    OpenItemWindow();
    ReceiveBag();
    CItemWindow& w = CItemWindow::Instance();
    EXPECT_EQ(ShownSerials(), (std::vector<uint32_t>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                                                     1012}))
        << "the fixed item and the reorder-only item come last";
    EXPECT_EQ(w.Icon(0).badgeValue, 12) << "the stack's count";
    EXPECT_EQ(w.Icon(10).skinId, inventory::kFixedSlotSkin);
    EXPECT_EQ(w.Icon(0).skinId, inventory::kSlotSkin);
    EXPECT_EQ(w.Icon(12).serial, 0) << "the slots after the bag stay empty";

    ClickButton(w, kItemWindowSort);  // the next 600 ms check sends the new order
    clock_.SetSeconds(clock_.Milliseconds() / 1000.0 + 0.7);
    hand_->Frames();
    const std::vector<uint8_t>* order = connection_.AwaitAnswer(2538);
    ASSERT_NE(order, nullptr) << "the sorted bag order is sent";
    std::vector<uint32_t> expected;
    for (const ItemRecord& r : *CItemManager::Instance().GetStoreByKind(2)) expected.push_back(r.Serial);
    EXPECT_EQ(SentSerials(*order), expected);
    EXPECT_EQ(Be32(*order, 3 + 4 * static_cast<uint32_t>(expected.size()) + 1), 1u) << "places count from 1";
    EXPECT_FALSE(w.OrderChanged());
}

TEST_F(ItemWindowTest, DropOntoAnotherBagIconReordersAndClosingSendsTheOrder) {
    GiveIconsPictures();
    OpenItemWindow();
    ReceiveBag();
    CItemWindow& w = CItemWindow::Instance();
    // 1001 dragged onto the icon of 1003: it takes 1003's place.
    DragBagItem(1001, w.Icon(2));
    EXPECT_EQ(ShownSerials().at(0), 1002u);
    EXPECT_EQ(ShownSerials().at(2), 1001u);
    // Onto an empty slot: to the end of the bag.
    DragBagItem(1002, w.Icon(15));
    EXPECT_TRUE(w.OrderChanged());
    CloseItemWindow();
    const std::vector<uint8_t>* order = connection_.AwaitAnswer(2538);
    ASSERT_NE(order, nullptr) << "closing right after a reorder sends the order";
    const std::vector<uint32_t> sent = SentSerials(*order);
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_EQ(sent.front(), 1003u);
    EXPECT_EQ(sent.back(), 1002u);
}

// The player closes the bag by its caption's close icon right after a
// reorder: the order goes out as with the closer, and the place is kept.
TEST_F(ItemWindowTest, TheCaptionsCloseIconSendsAWaitingOrderAndKeepsThePlace) {
    GiveIconsPictures();
    OpenItemWindow();
    ReceiveBag();
    CItemWindow& w = CItemWindow::Instance();
    DragBagItem(1001, w.Icon(2));
    ASSERT_TRUE(w.OrderChanged());
    w.SetWindowPos(0, 300, 200, 0, 0, vanta::kMoveOnly);
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    ASSERT_FALSE(IsItemWindowOpen());
    const std::vector<uint8_t>* order = connection_.AwaitAnswer(2538);
    ASSERT_NE(order, nullptr) << "the waiting order goes out with the window";
    EXPECT_EQ(SentSerials(*order).at(2), 1001u);
    OpenItemWindow();
    EXPECT_EQ(CItemWindow::Instance().rect.left, 300) << "the place is kept";
    EXPECT_EQ(CItemWindow::Instance().rect.top, 200);
}

TEST_F(ItemWindowTest, AnItemDroppedOnTheFieldIsAskedAboutOnceAndOkDropsIt) {
    GiveIconsPictures();
    OpenItemWindow();
    ReceiveBag();
    const test_hand::At field(200, 400);
    DragBagItem(1002, field);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "a drop on the field asks first";
    EXPECT_EQ(GetOpenMsgBoxes()[0]->text.rfind(u"Drop ", 0), 0u);
    DragBagItem(1002, field);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "one question per item";
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());

    DragBagItem(1002, field);
    hand_->Click(test_hand::NewestMsgBoxButton());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    const std::vector<uint8_t>* drop = connection_.AwaitAnswer(2000);
    ASSERT_NE(drop, nullptr) << "the confirmed drop reaches the server";
    EXPECT_EQ(Be32(*drop, 2), 1002u);
    EXPECT_EQ(Be16(*drop, 6), 1u);
}

TEST_F(ItemWindowTest, StackDroppedOnAnotherPlaceAsksHowManyAndMovesTheChosenCount) {
    GiveIconsPictures();
    OpenItemWindow();
    ReceiveBag();
    CItemIcon target;
    ASSERT_TRUE(target.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 36, 36}, vanta::CCtrlBase::GetDesktop(), 55));
    target.storeKind = 3;
    DragBagItem(1001, target);
    CMoveItem& dialog = CMoveItem::Instance();
    ASSERT_TRUE(IsItemQuantityDialogOpen()) << "a stack of 12 asks how many";
    EXPECT_EQ(dialog.Mode(), 2);
    EXPECT_EQ(dialog.Held(), 12);
    EXPECT_EQ(dialog.Chosen(), 12);
    ClickButton(dialog, CMoveItem::kDownButtonId);
    ClickButton(dialog, CMoveItem::kDownButtonId);
    EXPECT_EQ(dialog.Chosen(), 10);
    hand_->Click(dialog.okButton);
    EXPECT_FALSE(IsItemQuantityDialogOpen());
    const std::vector<uint8_t>* move = connection_.AwaitAnswer(2530);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(Be32(*move, 2), 1001u);
    EXPECT_EQ(move->at(6), 3u) << "the target place";
    EXPECT_EQ(Be16(*move, 7), 10u) << "the chosen count";

    // A single piece moves at once.
    DragBagItem(1002, target);
    EXPECT_FALSE(IsItemQuantityDialogOpen());
    move = connection_.AwaitAnswer(2530);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(Be32(*move, 2), 1002u);
    EXPECT_EQ(Be16(*move, 7), 1u);
    target.Destroy();
}

TEST_F(ItemWindowTest, QuantityDialogCountsAndItsModes) {
    struct Case {
        int32_t chosen, held, up, down;
    };
    for (const Case c : {Case{5, 5, 1, 4}, Case{1, 5, 2, 5}, Case{3, 0, 3, 3}, Case{1, 1, 1, 1}}) {
        EXPECT_EQ(move_count::Up(c.chosen, c.held), c.up) << c.chosen << "/" << c.held;
        EXPECT_EQ(move_count::Down(c.chosen, c.held), c.down) << c.chosen << "/" << c.held;
    }
    EXPECT_EQ(move_count::Entered(0, 20), 1) << "typing 0 and Enter chooses 1";
    EXPECT_EQ(move_count::Entered(9999, 20), 20);
    EXPECT_EQ(move_count::Entered(7, 20), 7);
    EXPECT_EQ(move_count::Typed(9999, 20), 20);
    EXPECT_STREQ(move_count::QuestionKey(20), "GAME_HOW_MANY_INCREMENT");
    EXPECT_STREQ(move_count::QuestionKey(29), "GAME_HOW_MANY_MOVE_CHIP");
    EXPECT_STREQ(move_count::QuestionKey(4), "GAME_HOW_MANY_MOVE");

    std::vector<MoveItemRequest> ran;
    SetMoveItemOperation(8, [&ran](const MoveItemRequest& r) { ran.push_back(r); });
    OpenMoveItem(77, nullptr, 5, 8, 3, 0);
    CMoveItem& dialog = CMoveItem::Instance();
    EXPECT_EQ(dialog.Chosen(), 5);
    OpenMoveItem(78, nullptr, 9, 8, 4, 0);
    EXPECT_EQ(dialog.Serial(), 78u) << "a second request replaces the first";
    AnswerQuantity(u"3");
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].serial, 78u);
    EXPECT_EQ(ran[0].count, 3);
    EXPECT_EQ(ran[0].target, 4);
    EXPECT_EQ(dialog.Mode(), 0) << "idle after OK";

    OpenMoveItem(79, nullptr, 0, 8, 0, 0);
    hand_->Click(dialog.okButton);
    EXPECT_EQ(ran.size(), 1u) << "held 0: OK runs nothing";
    OpenMoveItem(80, nullptr, 4, 29, 0, 0);
    EXPECT_EQ(dialog.Chosen(), 1) << "mode 29 starts at 1";
    OpenMoveItem(81, nullptr, 4, 8, 0, 0);
    dialog.CancelFor(81);
    EXPECT_EQ(dialog.Serial(), 0u) << "the item changed: the request is cancelled";
    hand_->Click(dialog.okButton);
    EXPECT_EQ(ran.size(), 1u);
    OpenMoveItem(82, nullptr, 4, 8, 0, 0);
    hand_->Click(dialog.cancelButton);
    EXPECT_EQ(ran.size(), 1u);
    SetMoveItemOperation(8, nullptr);
    OpenMoveItem(83, nullptr, 4, 8, 0, 0);
    hand_->Click(dialog.okButton);
    EXPECT_FALSE(RunMoveItemOperation({8, 83, 4, 4, 0})) << "a mode without its window runs nothing";
}

// The arrows count round the held stack when the player clicks them, and a
// pointer resting on one shows the tip of its control id.
TEST_F(ItemWindowTest, QuantityDialogArrowsCountRoundAndShowTheirTips) {
    BuildJobNameTable();  // the start-up's tip table, from the text table
    SetToolTipTextCallback(GetMainTipText);
    vanta::CToolTip& tip = *vanta::CCtrlBase::GetDesktop()->ToolTip();
    tip.SetEnabled(1);  // the player's tooltip setting
    OpenMoveItem(77, nullptr, 3, 8, 0, 0);
    CMoveItem& dialog = CMoveItem::Instance();
    hand_->Frames();
    ASSERT_EQ(dialog.Chosen(), 3);
    hand_->Click(dialog.upButton);
    EXPECT_EQ(dialog.Chosen(), 1) << "after the held count comes 1";
    hand_->Click(dialog.downButton);
    hand_->Click(dialog.downButton);
    EXPECT_EQ(dialog.Chosen(), 2) << "below 1 comes the held count";
    for (const auto& [button, text] : {std::pair<const vanta::CButton*, std::u16string>{&dialog.upButton, u"One more"},
                                       {&dialog.downButton, u"One less"}}) {
        hand_->MoveTo(*button);
        hand_->Frames();
        clock_.AdvanceMilliseconds(400);
        hand_->Frames();
        EXPECT_TRUE(tip.IsShown()) << std::string(text.begin(), text.end());
        EXPECT_EQ(tip.ShownText(), text);
    }
    SetToolTipTextCallback(nullptr);
    tip.SetEnabled(0);
    dialog.Cancel();
}

TEST_F(ItemWindowTest, QuantityDialogHidesWhenAnotherWindowIsActivated) {
    std::vector<MoveItemRequest> ran;
    SetMoveItemOperation(9, [&ran](const MoveItemRequest& r) { ran.push_back(r); });
    OpenMoveItem(90, nullptr, 5, 9, 0, 0);
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    vanta::CCtrlBase::GetDesktop()->UpdateAll();  // the opening frame
    EXPECT_TRUE(IsItemQuantityDialogOpen());
    OpenItemWindow();
    hand_->Click(CItemWindow::Instance().Icon(0));  // the player turns to the inventory
    EXPECT_FALSE(IsItemQuantityDialogOpen());
    EXPECT_EQ(CMoveItem::Instance().Mode(), 0);
    EXPECT_TRUE(ran.empty()) << "nothing is sent";
    SetMoveItemOperation(9, nullptr);
}

// The realm's hour candle has a day and an hour left: a double click asks
// first; the confirmation's OK, pressed where a player sees it (left of the
// middle), uses the candle.
TEST_F(ItemWindowTest, ATimedItemIsUsedFromItsConfirmationsOkButton) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    ReceiveBag();
    for (const std::vector<uint8_t>& r : session_.TimedCandleRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1009)->RemainSeconds > 0; }));
    OpenItemWindow();
    DoubleClickBagItem(1009);
    CItemUseMsgWnd& confirm = CItemUseMsgWnd::Instance();
    ASSERT_TRUE(confirm.IsOpen());
    EXPECT_EQ(connection_.AwaitAnswer(2500), nullptr) << "nothing is used before the answer";
    const vanta::CCtrlBase& ok = test_hand::ControlById(confirm, kIdOk);
    const vanta::CCtrlBase& cancel = test_hand::ControlById(confirm, kIdCancel);
    const vanta::Rect okRect = ok.GetAbsRect(), cancelRect = cancel.GetAbsRect(), window = confirm.GetAbsRect();
    EXPECT_EQ(okRect.Width(), 80);
    EXPECT_EQ(okRect.right, window.left + confirm.Width() / 2 - 10) << "OK ends left of the middle";
    EXPECT_EQ(cancelRect.left, window.left + confirm.Width() / 2 + 10) << "Cancel starts right of it";
    EXPECT_EQ(okRect.Height(), 24);
    hand_->CheckReach(true);
    hand_->Click(ok);
    const std::vector<uint8_t>* use = connection_.AwaitAnswer(2500);
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*use, 2), 1009u);
    EXPECT_FALSE(confirm.IsOpen());
    CCharaMngForCli::Destroy();
}

TEST_F(ItemWindowTest, TimedItemConfirmationTellsTheTimeLeft) {
    EXPECT_EQ(ItemUseTimeLine(u"Candle", 86400 + 3600 + 60 + 1), u"Candle has  1d 01h 01m left.")
        << "one day, one hour, one minute and one second";
    EXPECT_EQ(ItemUseTimeLine(u"Candle", 3599), u"Candle has 00h 59m left.");
    EXPECT_EQ(ItemUseMessage(u"line"), u"line\nUse it now?") << "the question below the time line, whose width the window takes";
}

TEST_F(ItemWindowTest, RightPressOnABagIconShowsTheItemsDetails) {
    InstallItemInformationWindows();
    OpenItemWindow();
    ReceiveBag();
    CItemWindow& w = CItemWindow::Instance();
    ASSERT_EQ(w.Icon(4).serial, 1005);
    hand_->RightClick(w.Icon(4));
    ASSERT_TRUE(IsItemInfoOpen());
    CItemInfo& info = CItemInfo::Instance();
    EXPECT_EQ(info.Serial(), 1005);
    EXPECT_EQ(info.ShownName(), u"Item5301");
    EXPECT_GE(info.TabCount(), 2) << "basic and parameter tabs";
    const auto lines = info.VisibleLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()->code, 1u);
    hand_->Click(info.TabButton(1));
    bool durability = false;
    for (const item_detail::ItemInfoLine* l : info.VisibleLines()) durability = durability || (l->code == 14 && l->value == u"80");
    EXPECT_TRUE(durability) << "the blade's durability from the realm's record";
    // The item leaves the bag: the window closes.
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord({})));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1005) == nullptr; }));
    RefreshItemInfo();
    EXPECT_FALSE(IsItemInfoOpen());
}

// The two load gauges follow the own player's holdings as the server sends
// them (in tenths): payload against its limit, capacity against its limit.
TEST_F(ItemWindowTest, TheLoadGaugesShowTheHoldingsTheServerSent) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    OpenItemWindow();
    CItemWindow& w = CItemWindow::Instance();
    struct Case {
        std::array<uint32_t, 4> points;  // payload, capacity, capacity limit, payload limit
        inventory::LoadGauge payload, capacity;
    };
    const Case cases[] = {
        {{1234, 567, 800, 1500}, {123, 150, false}, {56, 80, false}},
        {{2005, 900, 800, 1500}, {200, 150, true}, {90, 80, true}},
        {{120000, 0, 0, 100}, {9999, 10, true}, {0, 0, false}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(connection_.Peer().Send(realm::PlayerPointsRecord(c.points)));
        EXPECT_TRUE(PollUntil([&] { return w.LoadGauges()[0] == c.payload && w.LoadGauges()[1] == c.capacity; }))
            << c.points[0] << " and " << c.points[1];
    }
    CCharaMngForCli::Destroy();
}

// The equipped count's tooltip belongs to the held-count label alone: the
// rest of the window (the gold line, the gauges) shows none, and after a
// resize it follows the label to its new place.
TEST_F(ItemWindowTest, TheEquippedCountTipShowsOnlyOverTheHeldCountLabel) {
    vanta::CToolTip& tip = *vanta::CCtrlBase::GetDesktop()->ToolTip();
    tip.SetEnabled(1);  // the player's tooltip setting
    OpenItemWindow();
    CItemWindow& w = CItemWindow::Instance();
    const auto tipAt = [&](const test_hand::At& at) {
        hand_->MoveTo(at);
        hand_->Frames();
        clock_.AdvanceMilliseconds(400);
        hand_->Frames();
        return tip.IsShown() ? tip.ShownText() : std::u16string();
    };
    const vanta::CCtrlBase& count = test_hand::ControlById(w, kItemWindowCountLabel);
    const vanta::Rect goldAbs = w.GoldLabel().GetAbsRect();
    const vanta::Rect abs = w.GetAbsRect();
    const platform::Point gold{goldAbs.left + 4 - abs.left, (goldAbs.top + goldAbs.bottom) / 2 - abs.top};
    EXPECT_EQ(tipAt(test_hand::At(w, gold)), u"") << "over the gold line";
    EXPECT_EQ(tipAt(test_hand::At(w, platform::Point{60, 30})), u"") << "over the gauges";
    EXPECT_EQ(tipAt(count), u"Equipped items: 0");
    hand_->Resize(w, inventory::kMaxWidth, inventory::kMaxHeight);
    EXPECT_EQ(tipAt(count), u"Equipped items: 0") << "at the label's place after the resize";
    tip.SetEnabled(0);
}

// The wheel scrolls the bag a row a notch, but only in the active window and
// only with the cursor over the grid's content area (which starts below the
// caption and ends above the sort button). The hand's main window does not
// stand at the screen's origin, so a point taken in the wrong coordinates
// lands in the wrong place.
TEST_F(ItemWindowTest, TheWheelScrollsOnlyOverTheGridOfTheActiveWindow) {
    OpenItemWindow();
    ReceiveBag();
    CItemWindow& w = CItemWindow::Instance();
    w.SetWindowPos(0, 0, 0, inventory::kMinWidth, w.Height(), 0x2 | 0x4 | 0x10);  // five columns: 12 items, 3 rows
    ASSERT_EQ(w.Columns(), 5);
    hand_->Click(w.Icon(0));  // the inventory is the active window
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w);
    ASSERT_EQ(w.ScrollPos(), 0);
    const int32_t middle = w.Width() / 2;
    hand_->Wheel(test_hand::At(w, platform::Point{middle, 12}), -1);
    EXPECT_EQ(w.ScrollPos(), 0) << "over the caption";
    hand_->Wheel(test_hand::At(w, platform::Point{middle, w.Height() - 8}), -1);
    EXPECT_EQ(w.ScrollPos(), 0) << "below the grid";
    hand_->Wheel(w.Icon(1), -1);
    EXPECT_EQ(w.ScrollPos(), 1) << "over the grid, one row down";
    hand_->Wheel(test_hand::At(w, platform::Point{middle, w.PageRect().bottom - 2}), 1);
    EXPECT_EQ(w.ScrollPos(), 0) << "over the grid's last row, one row up";
    hand_->Wheel(w.Icon(1), 2);
    EXPECT_EQ(w.ScrollPos(), 0) << "at the top already";
    std::vector<MoveItemRequest> ran;
    SetMoveItemOperation(9, [&ran](const MoveItemRequest& r) { ran.push_back(r); });
    OpenMoveItem(90, nullptr, 5, 9, 0, 0);  // another window is active
    hand_->Frames();
    ASSERT_NE(vanta::CCtrlBase::GetActiveWindow(), &w);
    hand_->Wheel(w.Icon(1), -1);
    EXPECT_EQ(w.ScrollPos(), 0) << "not the active window";
    SetMoveItemOperation(9, nullptr);
}

}  // namespace
