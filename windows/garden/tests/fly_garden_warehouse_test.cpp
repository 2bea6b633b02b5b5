// The flying garden's warehouse: the realm's opening, stores from the bag and
// take-outs into a bag (double click, drop, quantity dialog) read by the peer
// field by field, the refusals, the results that close it, the item messages
// of warehouse serials, and the rows a height shows.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "services/log/log_lines.h"
#include "tools/garden_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/item_session.h"
#include "tools/realm/player_records.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/garden/fly_garden_windows.h"
#include "windows/garden/tests/housing_window_fixture.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

class FlyGardenWarehouseTest : public HousingWindowFixture {
protected:
    void SetUp() override {
        HousingWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        FlyGardenState::Instance().Reset();
        ResetFlyGardenWindowPlaces();
        RegisterFlyGardenWindows();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseFlyGardenWnds();
        FlyGardenState::Instance().Reset();
        ReleaseMyPlayer();
        KillRootTask();
        ClearChatLogLines();
        HousingWindowFixture::TearDown();
    }
    // The own character with room in its first bag, and its bag.
    void Enter() {
        field_road_test::EnterOwnCharacter(connection_, realm::kRealmStartGold);
        if (HasFatalFailure()) return;
        OwnPlayerChara()->GetHoldings().SetWord(12, 1000);
        ReceiveBag();
    }
    void OpenWarehouse() {
        for (const std::vector<uint8_t>& r : realm::GardenWarehouseOpeningRecords(session_.GardenStored())) {
            ASSERT_TRUE(connection_.Peer().Send(r));
        }
        ASSERT_TRUE(PollUntil([] {
            return IsFlyGardenWareHouseOpen() && CFlyGardenWareHouseWnd::Instance().IsVisible() &&
                   FlyGardenState::Instance().Items().size() == 4;
        }));
    }
    size_t StoredCount() const { return FlyGardenState::Instance().Items().size(); }
    static bool StoredCountIs(size_t n) { return FlyGardenState::Instance().Items().size() == n; }
    static std::u16string LastLine() {
        std::u16string last;
        for (const auto& line : GetChatLogLines()) last = line->text;
        return last;
    }
};

TEST_F(FlyGardenWarehouseTest, TheRealmsWarehouseIsShownAndItemsGoOutAndInAsThePeerReadsThem) {
    GiveIconsPictures();
    Enter();
    OpenWarehouse();
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    EXPECT_EQ(FlyGardenState::Instance().Capacity(), 40);
    EXPECT_EQ(w.FillText(), u"  4/ 40");
    EXPECT_EQ(w.Label().textFormat, 0u) << "the caption starts at the left";
    EXPECT_EQ(w.Icon(0).serial, 600000001);
    EXPECT_EQ(w.Icon(0).badgeValue, 6) << "a stack shows its count";
    EXPECT_EQ(w.Icon(1).badgeValue, 1);
    EXPECT_EQ(w.Icon(4).serial, 0);
    EXPECT_NE(FlyGardenState::Instance().FindItem(600000003), nullptr);

    // A double click takes the single blade into the first bag.
    hand_->DoubleClick(w.Icon(1));
    const std::vector<uint8_t>* take = connection_.AwaitAnswer(7210);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Be32(*take, 2), 600000002u);
    EXPECT_EQ(Be32(*take, 6), 1u);
    EXPECT_EQ(Be32(*take, 10), 0u) << "the bag index";
    PeerAnswers(*take);
    ASSERT_TRUE(PollUntil([this] { return StoredCount() == 3; }));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1140) != nullptr; }));
    EXPECT_EQ(w.Icon(1).serial, 600000003) << "the window refreshed";

    // The stack of six potions asks how many (mode 18), then takes two.
    hand_->DoubleClick(w.Icon(0));
    CMoveItem& dialog = CMoveItem::Instance();
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    EXPECT_EQ(dialog.Mode(), 18);
    AnswerQuantity(u"2");
    take = connection_.AwaitAnswer(7210);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Be32(*take, 2), 600000001u);
    EXPECT_EQ(Be32(*take, 6), 2u);
    PeerAnswers(*take);
    ASSERT_TRUE(PollUntil([] { return FlyGardenState::Instance().FindItem(600000001)->Count == 4; }));

    // Dragged onto an icon of the second bag (one stands for it on the
    // desktop): that bag's index goes out.
    CItemIcon bagIcon;
    ASSERT_TRUE(bagIcon.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 36, 36}, vanta::CCtrlBase::GetDesktop(),
                               kInventoryIconId));
    bagIcon.storeKind = 3;
    OwnPlayerChara()->GetHoldings().SetWord(13, 1000);
    hand_->Drag(w.Icon(2), bagIcon);  // the helm
    take = connection_.AwaitAnswer(7210);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Be32(*take, 2), 600000004u);
    EXPECT_EQ(Be32(*take, 10), 1u);
    bagIcon.Destroy();

    // A double click on the single sword in the bag stores it at once.
    OpenItemWindow();
    DoubleClickBagItem(1002);
    const std::vector<uint8_t>* put = connection_.AwaitAnswer(7215);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(Be32(*put, 2), 1002u);
    EXPECT_EQ(Be32(*put, 6), 1u);
    const size_t before = StoredCount();
    PeerAnswers(*put);
    ASSERT_TRUE(PollUntil([this, before] { return StoredCount() == before + 1; }));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1002) == nullptr; }));

    // A dropped stack of twelve potions asks how many to store (mode 17).
    DragBagItem(1001, w.Icon(0));
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    EXPECT_EQ(dialog.Mode(), 17);
    AnswerQuantity(u"5");
    put = connection_.AwaitAnswer(7215);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(Be32(*put, 2), 1001u);
    EXPECT_EQ(Be32(*put, 6), 5u);

    // Closing sends 7201 and keeps the list for the next session.
    CloseFlyGardenWareHouseWnd();
    EXPECT_NE(connection_.AwaitAnswer(7201), nullptr);
}

TEST_F(FlyGardenWarehouseTest, RefusalsSendNothingAndTheFirstResultsCloseTheWindow) {
    Enter();
    OpenWarehouse();
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    FlyGardenState& state = FlyGardenState::Instance();
    struct Case {
        uint32_t serial;
        const char* key;
    };
    // 1011 carries record flag bit 7, 1012 bit 6 (fixed items).
    const Case refusals[] = {{1011, "GAME_SMSG_WAREHOUSE_ERR6"}, {1012, "GAME_SMSG_WAREHOUSE_ERR6"}};
    for (const Case& c : refusals) {
        EXPECT_FALSE(state.PutIntoWareHouse(c.serial, -1)) << c.serial;
        EXPECT_EQ(LastLine(), LookupTextF("%s", c.key)) << c.serial;
    }
    EXPECT_FALSE(state.PutIntoWareHouse(1001, 1000)) << "more than 999 at once";
    EXPECT_FALSE(state.PutIntoWareHouse(1001, 13)) << "more than the stack";
    // A bag without room refuses a take with its log line.
    OwnPlayerChara()->GetHoldings().SetWord(12, 0);
    ClearChatLogLines();
    hand_->DoubleClick(w.Icon(1));
    EXPECT_EQ(LastLine(), LookupTextF("%s", "GAME_SMSG_WAREHOUSE_ERR7"));
    EXPECT_FALSE(state.TakeFromWareHouse(600000003, 0, 10000)) << "more than 9999";
    EXPECT_EQ(connection_.AwaitAnswer(7215), nullptr);
    EXPECT_EQ(connection_.AwaitAnswer(7210), nullptr);

    // Item messages of warehouse serials: a count over 9999 is ignored, a
    // serial outside the range does not touch the list.
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemCountRecord(600000003, 10000)));
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemCountRecord(600000001, 3)));
    ASSERT_TRUE(PollUntil([&state] { return state.FindItem(600000001)->Count == 3; }));
    EXPECT_EQ(state.FindItem(600000003)->Count, 20);
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(2510, 1004)));
    ASSERT_TRUE(connection_.Peer().Send(realm::WordRecord(2510, 600000004)));
    ASSERT_TRUE(PollUntil([this] { return StoredCount() == 3; }));
    EXPECT_EQ(w.FillText(), u"  3/ 40");

    // Results: -4 reports a full warehouse and keeps it; -2 closes it.
    ASSERT_TRUE(connection_.Peer().Send(realm::ResultRecord(7216, -4)));
    ASSERT_TRUE(PollUntil([] { return LastLine() == LookupTextF("%s", "GAME_FLYGARDEN_WH_OVER"); }));
    EXPECT_TRUE(IsFlyGardenWareHouseOpen());
    ASSERT_TRUE(connection_.Peer().Send(realm::ResultRecord(7211, -2)));
    ASSERT_TRUE(PollUntil([] { return !IsFlyGardenWareHouseOpen(); }));
    EXPECT_EQ(LastLine(), LookupTextF("%s", "GAME_SMSG_WAREHOUSE_ERR2"));
    EXPECT_NE(connection_.AwaitAnswer(7201), nullptr) << "closing always tells the server";
    // Items arriving without a window are not kept.
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemRecordMessage(7206, realm::RealmItemOf(600000050, 5001, 2, 1))));
    ASSERT_TRUE(connection_.Peer().Send(realm::ResultRecord(7216, -9)));
    ASSERT_TRUE(PollUntil([] { return LastLine() == LookupTextF("%s", "GAME_SMSG_WAREHOUSE_ERR9"); }));
    EXPECT_EQ(state.FindItem(600000050), nullptr);
}

TEST_F(FlyGardenWarehouseTest, TheHeightChoosesTheRowsAndTheListTheScrollRange) {
    struct Case {
        int32_t height;
        int32_t rows;
    };
    for (const Case& c : {Case{120, 1}, Case{345, 8}, Case{164, 3}, Case{54, 0}}) {
        EXPECT_EQ(CFlyGardenWareHouseWnd::RowsForHeight(c.height), c.rows) << c.height;
    }
    EXPECT_EQ(CFlyGardenWareHouseWnd::RangeForItems(0), 1) << "an empty warehouse still scrolls over one row";
    EXPECT_EQ(CFlyGardenWareHouseWnd::RangeForItems(41), 9);
    Enter();
    OpenWarehouse();
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    hand_->Resize(w, 400, 400);
    EXPECT_EQ(w.Width(), 215);
    EXPECT_EQ(w.Height(), 345);
    EXPECT_EQ(w.ShownRows(), 8);
    EXPECT_TRUE(w.Icon(39).IsVisible());
    EXPECT_EQ(w.Bar().max, 1) << "four items fill one row";
    hand_->Resize(w, 215, 120);
    EXPECT_EQ(w.ShownRows(), 1);
    EXPECT_TRUE(w.Icon(4).IsVisible());
    EXPECT_FALSE(w.Icon(5).IsVisible());
}

TEST_F(FlyGardenWarehouseTest, EquipmentRequestsGoToTheSlotOfTheirKind) {
    struct Case {
        int32_t kind;
        int32_t slot;
    };
    const Case cases[] = {{26, 0}, {27, 1}, {34, 1}, {25, 2}, {28, 3}, {29, 3}, {30, 4},
                          {31, 5}, {32, 6}, {33, 7}, {24, -1}, {35, -1}};
    for (const Case& c : cases) EXPECT_EQ(GetFlyGardenEquipSlot(c.kind), c.slot) << c.kind;
    Enter();
    // The sword is no garden part: nothing is sent.
    EXPECT_FALSE(FlyGardenState::Instance().EquipItem(1002));
    EXPECT_FALSE(FlyGardenState::Instance().EquipItem(999999)) << "not owned";
    EXPECT_FALSE(FlyGardenState::Instance().UnequipItem(5002));
    EXPECT_EQ(connection_.AwaitAnswer(7160), nullptr);
}


TEST_F(FlyGardenWarehouseTest, TheWheelScrollsTheListOnlyOverTheWindow) {
    Enter();
    // Eight stored items: two rows of five, one shown.
    std::vector<realm::RealmItem> stored = session_.GardenStored();
    for (size_t i = 0, n = stored.size(); i < n; ++i) {
        stored.push_back(stored[i]);
        stored.back().serial += 100;
    }
    for (const std::vector<uint8_t>& r : realm::GardenWarehouseOpeningRecords(stored)) {
        ASSERT_TRUE(connection_.Peer().Send(r));
    }
    ASSERT_TRUE(PollUntil([] { return IsFlyGardenWareHouseOpen() && StoredCountIs(8); }));
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    w.SetWindowPos(0, w.rect.left, w.rect.top, 215, 120, 0x4 | 0x10);
    ASSERT_EQ(w.ShownRows(), 1);
    const vanta::Rect abs = w.GetAbsRect();
    // The body's bottom left corner, beside the icons: the warehouse itself
    // takes the focus, and with it the wheel.
    hand_->Click(test_hand::At(w, platform::Point{4, abs.bottom - abs.top - 4}));
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w);

    // Beside the window, a little right of it: the list stays.
    hand_->Wheel(platform::Point{abs.right + 30, (abs.top + abs.bottom) / 2}, -1);
    EXPECT_EQ(w.Bar().position, 0) << "a wheel beside the window scrolled it";

    hand_->Wheel(w.Icon(0), -1);
    EXPECT_EQ(w.Bar().position, 1) << "a wheel over the list scrolls it";
    EXPECT_EQ(w.Icon(0).serial, stored[5].serial) << "the second row shows";
}

}  // namespace
