// The golem warehouse and the harvest box: the realm's openings, takes by a
// double click and by a drop onto the bag grid, the busy flag, the bag check,
// the scroll ranges and fill counts, and the requests the peer reads.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"
#include "windows/item/item_info.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "services/log/log_lines.h"
#include "tools/golem_samples.h"
#include "tools/realm/own_status_points.h"
#include "tools/realm/game_peer.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_warehouse.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/golem/tests/golem_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

class GolemWarehouseTest : public GolemWindowFixture {
protected:
    void SetUp() override {
        GolemWindowFixture::SetUp();
        game_test::LoadItems({{5001, "POTION", {{17, "1"}}}, {5002, "SHORT_SWORD", {}}, {100, "FOOD", {{17, "1"}}},
                              {5105, "USE", {{17, "1"}}}});
        ResetGolemWarehousePlaces();
        RegisterGolemWarehouseWindows();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseGolemWarehouse();
        CloseHarvestBox();
        CGolemWHouseManager::Instance().Reset();
        CHarvestBoxManager::Instance().Reset();
        field_road_test::LeaveField();
        ItemWindowFixture::TearDown();
    }
    void Enter() {
        field_road_test::EnterOwnCharacter(connection_, realm::kRealmStartGold);
        if (HasFatalFailure()) return;
        // The status records carry the bag's load and its limits.
        for (const std::vector<uint8_t>& record : realm::OwnStatusPoints().EntryRecords()) {
            ASSERT_TRUE(connection_.Peer().Send(record));
        }
        ASSERT_TRUE(PollUntil([] { return OwnPlayerChara()->GetHoldings().Word(12) > 0; }));
    }
    // The own golem's warehouse order is done (6130): the realm opens it.
    void OpenWarehouse() {
        PeerAnswers({0x17, 0xF2});
        ASSERT_TRUE(PollUntil([] { return IsGolemWarehouseOpen() && CGolemWHouseWnd::Instance().IsVisible(); }));
        CGolemWHouseWnd::Instance().Activate();
    }
    void OpenHarvestBox() {
        ASSERT_TRUE(connection_.Peer().Send(realm::HarvestBoxRecord(realm::RealmHarvest())));
        ASSERT_TRUE(PollUntil([] { return IsHarvestBoxOpen() && CHarvestBoxManager::Instance().store.size() == 3; }));
        CHarvestBoxWnd::Instance().Activate();
    }
    static std::u16string LastLine() {
        std::u16string last;
        for (const auto& line : GetChatLogLines()) last = line->text;
        return last;
    }
};

TEST_F(GolemWarehouseTest, WarehouseRoadFromTheRealmsItemsToTheTakeItReads) {
    Enter();
    OpenWarehouse();
    CGolemWHouseWnd& w = CGolemWHouseWnd::Instance();
    CGolemWHouseManager& m = CGolemWHouseManager::Instance();
    ASSERT_EQ(m.store.size(), 3u);
    EXPECT_EQ(w.StoreIcon(0).serial, 400000001);
    EXPECT_EQ(w.StoreIcon(0).badgeValue, 7);
    EXPECT_EQ(std::u16string(w.CommentEdit().GetText()), u"Keep the potions dry");
    EXPECT_NE(m.FindItem(400000002), nullptr) << "the records resolve the warehouse's serials";
    EXPECT_EQ(w.FillCount(), u"   3/ 100");
    // A double click takes the seven potions whole into the first bag.
    hand_->DoubleClick(w.StoreIcon(0));
    const std::vector<uint8_t>* take = connection_.AwaitAnswer(6136);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Be32(*take, 2), 400000001u);
    EXPECT_EQ(Be16(*take, 6), 7u);
    EXPECT_EQ((*take)[8], 0) << "the bag tab";
    EXPECT_EQ(w.TakenIcon(0).serial, 400000001);
    EXPECT_EQ(m.store.size(), 2u);
    // Before the answer a second take does nothing.
    hand_->DoubleClick(w.StoreIcon(0));
    EXPECT_EQ(connection_.AwaitAnswer(6136), nullptr);
    EXPECT_EQ(m.store.size(), 2u);
    PeerAnswers(*take);
    ASSERT_TRUE(PollUntil([&m] { return !m.busy; }));
    EXPECT_EQ(session_.GolemStored().size(), 2u);
    // The comment goes back with the close.
    RetypeEdit(w.CommentEdit(), u"Dry!");
    hand_->Click(test_hand::ControlById(w, kIdOk));
    const std::vector<uint8_t>* close = connection_.AwaitAnswer(6132);
    ASSERT_NE(close, nullptr);
    const std::string bytes(close->begin(), close->end());
    EXPECT_NE(bytes.find("Dry!"), std::string::npos);
    EXPECT_FALSE(IsGolemWarehouseOpen());
}

TEST_F(GolemWarehouseTest, ReleasesNeedABagAndCountsAndRangesFollowTheEdgeCases) {
    GiveIconsPictures();
    Enter();
    OpenWarehouse();
    CGolemWHouseWnd& w = CGolemWHouseWnd::Instance();
    CGolemWHouseManager& m = CGolemWHouseManager::Instance();
    // Released over the bag grid while the bag takes nothing: the bag error, nothing moves.
    m.loads.capacityLimit[0] = 0;
    hand_->Drag(w.StoreIcon(2), w.TakenIcon(0));
    EXPECT_EQ(LastLine(), LookupTextF("%s", "GAME_SMSG_WAREHOUSE_ERR7"));
    EXPECT_EQ(connection_.AwaitAnswer(6136), nullptr);
    // With room, the single blade moves at once.
    m.loads.capacityLimit[0] = 1000;
    w.Activate();
    hand_->Drag(w.StoreIcon(1), w.TakenIcon(0));
    const std::vector<uint8_t>* take = connection_.AwaitAnswer(6136);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Be32(*take, 2), 400000002u);
    m.busy = false;
    // Over 9999 nothing is sent.
    EXPECT_FALSE(m.SendTake(400000003, 10000));
    EXPECT_EQ(LastLine(), LookupTextF("%s", "GAME_WARE_FAILED_MOVE_ITEM"));
    // Ranges: 23 store entries give 0..5, 4 taken entries 0..1.
    const WarehouseEntry sample = m.store[0];
    m.store.resize(23, sample);
    m.CurrentTaken().resize(4, sample);
    w.Refresh();
    EXPECT_EQ(w.StoreBar().max, 5);
    EXPECT_EQ(w.TakenBar().max, 1);
}

TEST_F(GolemWarehouseTest, HarvestBoxTakesCropsAndChecksTheBagFirst) {
    Enter();
    OpenHarvestBox();
    CHarvestBoxWnd& w = CHarvestBoxWnd::Instance();
    CHarvestBoxManager& m = CHarvestBoxManager::Instance();
    EXPECT_EQ(w.StoreIcon(0).serial, 100) << "a crop's serial is its item id";
    EXPECT_EQ(w.StoreIcon(0).badgeValue, 12);
    EXPECT_EQ(w.FillCount(), u"  3/ 50");
    // A right click on a crop shows its information at the pointer.
    const platform::Point click = test_hand::At(w.StoreIcon(1)).Point();
    hand_->RightClick(w.StoreIcon(1));
    ASSERT_TRUE(IsItemInfoOpen());
    EXPECT_EQ(CItemInfo::Instance().GetAbsRect().top, click.y) << "the information opens at the pointer";
    CloseItemInfo();
    m.loads.capacityLimit[0] = 0;
    hand_->DoubleClick(w.StoreIcon(0));
    EXPECT_EQ(LastLine(), u"That bag cannot take the harvest.");
    EXPECT_EQ(connection_.AwaitAnswer(8513), nullptr);
    m.loads.capacityLimit[0] = 1000;
    hand_->DoubleClick(w.StoreIcon(0));
    const std::vector<uint8_t>* take = connection_.AwaitAnswer(8513);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(Be32(*take, 2), 100u);
    EXPECT_EQ((*take)[6], 12);
    EXPECT_EQ((*take)[7], 2) << "the first bag's store kind";
    PeerAnswers(*take);
    ASSERT_TRUE(PollUntil([&m] { return !m.busy; }));
    EXPECT_EQ(session_.Harvest().size(), 2u);
    // Fifty crops fill the box.
    const WarehouseEntry crop = m.store[0];
    m.store.resize(50, crop);
    EXPECT_EQ(w.FillCount(), u" 50/ 50");
    // An error answer closes the box.
    m.busy = true;
    m.ShowError(-2);
    EXPECT_FALSE(m.busy);
    EXPECT_FALSE(IsHarvestBoxOpen());
    EXPECT_NE(connection_.AwaitAnswer(8512), nullptr) << "the close tells the server";
}

}  // namespace
