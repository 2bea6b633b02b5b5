// The recycle windows: the advantage rows, the gauge's fill and the box's
// moves and gain; and the road from the realm's answer to the recycle
// request (8811, 8820) through the point and delivery windows to the
// delivery (8822) the realm reads, its answer (8823) and the end (8821).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "tools/realm/recycle_keeper.h"
#include "tools/transform_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/item/refortify_recycle.h"
#include "windows/item/tests/smith_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

void LoadRecycleTable() {
    CRecycleDeliveryContainer::Instance() = CRecycleDeliveryContainer{};
    const std::string rows = tools::RecycleSampleTableRows();
    ASSERT_TRUE(CRecycleDeliveryContainer::Instance().Load(rows.data(), rows.size()));
}

TEST(RecycleRulesTest, AdvantageRowsAndTheGauge) {
    EXPECT_EQ(recycle::AdvantageNumbers(0x205), (std::vector<int32_t>{0, 2, 9}));
    EXPECT_EQ(recycle::AdvantageNumbers(0xFF), (std::vector<int32_t>{0, 1, 2, 3, 4, 5})) << "six rows at most";
    EXPECT_TRUE(recycle::AdvantageNumbers(0).empty());
    struct Case {
        int32_t gauge, width, fill;
    };
    for (const Case& c : {Case{4999, 100, 49}, Case{10000, 100, 100}, Case{0, 100, 0}, Case{12000, 100, 100},
                          Case{-5, 100, 0}, Case{5000, 0, 0}}) {
        EXPECT_EQ(recycle::GaugeFill(c.gauge, c.width), c.fill) << c.gauge << " on " << c.width;
    }
    RecycleState s;
    s.SetGauge(9999);
    EXPECT_FALSE(s.campaign);
    s.SetGauge(10000);
    EXPECT_TRUE(s.campaign);
    s.SetMask(0xFF00);
    EXPECT_EQ(s.rowCount, 6);
}

ItemRecord RecyclePiece(const ItemMasterRecord* master, uint32_t serial, int16_t count, uint8_t place = 2) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = static_cast<uint32_t>(master->id);
    r.Master = master;
    r.Count = count;
    r.Place = place;
    return r;
}

TEST(RecycleRulesTest, TheBoxMovesAndItsGain) {
    LoadRecycleTable();
    ItemMasterRecord nails;  // stacks (flag 0x4), 20 points each
    nails.id = 6471;
    nails.itemFlags = 0x4;
    ItemMasterRecord pot;  // no stacking, 150 points
    pot.id = 6472;
    RecycleState s;
    s.points = 999999000;
    s.AddBagEntry(0, RecyclePiece(&nails, 11, 5));
    s.AddBagEntry(1, RecyclePiece(&pot, 12, 1, 3));

    ASSERT_TRUE(s.MoveItem(11, 3, 0, false));
    EXPECT_EQ(s.BagList(0)[0].Count, 2) << "3 of 5 leave 2 in the bag";
    EXPECT_EQ(s.Box()[0].Count, 3);
    EXPECT_EQ(s.boxGain, 60);
    ASSERT_TRUE(s.MoveItem(11, 2, 0, false));
    ASSERT_EQ(s.Box().size(), 1u) << "a stacking item adds up in one entry";
    EXPECT_EQ(s.Box()[0].Count, 5);
    EXPECT_TRUE(s.BagList(0).empty());
    EXPECT_FALSE(s.MoveItem(11, 1, 0, false)) << "nothing left to move";
    EXPECT_FALSE(s.MoveItem(12, 1, 0, false)) << "the pot is in the second list";
    ASSERT_TRUE(s.MoveItem(12, 1, 1, false));
    EXPECT_EQ(s.boxGain, 250);
    EXPECT_FALSE(s.overLimit);

    // Back to the bag list of the entry's store (place 3 -> list 1).
    ASSERT_TRUE(s.MoveItem(12, 1, 0, true));
    EXPECT_EQ(s.BagList(1).size(), 1u);
    EXPECT_EQ(s.boxGain, 100);
    // More than the entry holds moves only what it holds.
    ASSERT_TRUE(s.MoveItem(11, 50, 0, true));
    EXPECT_EQ(s.BagList(0)[0].Count, 5);
    EXPECT_TRUE(s.Box().empty());
    EXPECT_EQ(s.boxGain, 0);
    EXPECT_FALSE(s.MoveItem(11, 0, 0, false)) << "no pieces";

    // The limit: 999,999,000 points and a gain of 2,000 are 1,000 over.
    s.rateA = 1000;
    ASSERT_TRUE(s.MoveItem(11, 5, 0, false));
    ASSERT_TRUE(s.MoveItem(12, 1, 1, false));
    EXPECT_EQ(s.boxGain, 2500);
    EXPECT_TRUE(s.overLimit);
    EXPECT_EQ(s.excess, 1500);

    // A stack would pass 999: the move is cancelled whole.
    RecycleState big;
    big.AddBagEntry(0, RecyclePiece(&nails, 21, 600));
    ASSERT_TRUE(big.MoveItem(21, 500, 0, false));
    big.AddBagEntry(1, RecyclePiece(&nails, 21, 600));
    EXPECT_FALSE(big.MoveItem(21, 500, 1, false));
    EXPECT_EQ(big.Box()[0].Count, 500);
    EXPECT_EQ(big.BagList(1)[0].Count, 600) << "nothing left the bag";
    // The box takes at most 100 entries.
    RecycleState full;
    for (uint32_t i = 0; i < 101; ++i) full.AddBagEntry(0, RecyclePiece(&pot, 100 + i, 1));
    for (uint32_t i = 0; i < 101; ++i) full.MoveItem(100 + i, 1, 0, false);
    EXPECT_EQ(full.Box().size(), recycle::kBoxEntries);
    EXPECT_EQ(full.BagList(0).size(), 1u);
}

// ---- the road through the realm ----

class RecycleWindowTest : public TransformWindowFixture {
protected:
    void SetUp() override {
        TransformWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        GiveIconsPictures();
        LoadRecycleTable();
        RecycleState::Instance().Reset();
        while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
        // The session's bag: the realm's bag with its transform and recycle pieces.
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord(session_.Bag())));
        ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(realm::kRecycleBoots) != nullptr; }));
    }
    void TearDown() override {
        CloseRecycleDeliveryWnd();
        CloseRecycleWnd();
        while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
        RecycleState::Instance().Reset();
        TransformWindowFixture::TearDown();
    }
    // The player's answer in the window's question box.
    void Answer(vanta::CCtrlBase&, int32_t id) { AnswerBox(id); }
    static int32_t BagIconOf(CRecycleDeliveryWnd& w, uint32_t serial) {
        for (int32_t i = 0; i < kRecycleBagIcons; ++i) {
            if (w.BagIcon(i).serial == static_cast<int32_t>(serial)) return i;
        }
        return -1;
    }
};

TEST_F(RecycleWindowTest, TheRecycleRequestOpensBothWindowsAndADeliveryAsksTwice) {
    // The menu's Recycle (8810), answered by the realm.
    ASSERT_EQ(SendRecycleOpen(), 0);
    const std::vector<uint8_t>* asked = connection_.AwaitAnswer(8810);
    ASSERT_NE(asked, nullptr);
    PeerAnswers(*asked);
    ASSERT_TRUE(PollUntil([] { return IsRecycleDeliveryWndOpen(); }));
    CRecycleWnd& points = CRecycleWnd::Instance();
    ASSERT_TRUE(points.IsOpen());
    EXPECT_EQ(std::u16string(points.GetText()), u"Recycling");
    EXPECT_EQ(points.PointText(), u"999999800 pt");
    EXPECT_EQ(points.GaugeShown(), 4999);
    EXPECT_FALSE(points.EndTimeShown()) << "no campaign runs";
    EXPECT_FALSE(points.AdvantageValue(0).IsVisible());

    CRecycleDeliveryWnd& w = CRecycleDeliveryWnd::Instance();
    w.Activate();
    const int32_t nails = BagIconOf(w, realm::kRecycleNails), pot = BagIconOf(w, realm::kRecyclePot);
    ASSERT_GE(nails, 0) << "the nails may be recycled";
    ASSERT_GE(pot, 0);
    EXPECT_EQ(BagIconOf(w, 1011), -1) << "a flagged item may not";
    EXPECT_EQ(BagIconOf(w, 1001), -1) << "nor one without a recycle value";
    EXPECT_EQ(w.BagIcon(nails).badgeValue, 5);
    EXPECT_FALSE(w.OkEnabled());
    EXPECT_EQ(w.ItemCountText(), u"0 / 100");

    // Double clicks move whole stacks into the box.
    hand_->DoubleClick(w.BagIcon(nails));
    hand_->DoubleClick(w.BagIcon(BagIconOf(w, realm::kRecyclePot)));  // the grid closed up
    EXPECT_EQ(w.BoxIcon(0).serial, static_cast<int32_t>(realm::kRecycleNails));
    EXPECT_EQ(w.BoxIcon(0).badgeValue, 5);
    EXPECT_EQ(w.BoxIcon(1).serial, static_cast<int32_t>(realm::kRecyclePot));
    EXPECT_EQ(w.ItemCountText(), u"2 / 100");
    EXPECT_TRUE(w.OkEnabled());
    // 100 + 150 points over 999,999,800 pass the limit by 50.
    EXPECT_TRUE(RecycleState::Instance().overLimit);
    EXPECT_EQ(RecycleState::Instance().excess, 50);

    // OK asks; the first yes asks about the excess; the second sends.
    ClickButton(w, kRecycleDeliveryOkId);
    ASSERT_TRUE(w.QuestionOpen());
    Answer(w, kRecycleDeliveryAnswer);
    ASSERT_TRUE(w.QuestionOpen()) << "the excess is asked about";
    EXPECT_EQ(connection_.AwaitAnswer(8822), nullptr) << "nothing sent yet";
    Answer(w, kRecycleDeliveryAnswer);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8822);
    ASSERT_NE(sent, nullptr);
    ASSERT_GE(sent->size(), 3u + 8 + 1 + 4);
    EXPECT_EQ((*sent)[2], 2) << "two serials";
    EXPECT_EQ(Be32(*sent, 3), realm::kRecycleNails);
    EXPECT_EQ(Be32(*sent, 7), realm::kRecyclePot);
    EXPECT_EQ((*sent)[11], 2) << "two quantities";
    EXPECT_EQ(((*sent)[12] << 8) | (*sent)[13], 5);
    EXPECT_EQ(((*sent)[14] << 8) | (*sent)[15], 1);
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !IsRecycleDeliveryWndOpen(); })) << "the answer closes the window";
    EXPECT_NE(connection_.AwaitAnswer(8821), nullptr) << "the close ends the delivery";
    EXPECT_EQ(points.PointText(), u"1000000000 pt");
    EXPECT_EQ(points.GaugeShown(), 6999);
    EXPECT_EQ(CItemManager::Instance().FindItem(realm::kRecycleNails), nullptr) << "the realm took the nails";
}

TEST_F(RecycleWindowTest, ACampaignShowsItsAdvantagesAndTheCloseIconAsksFirst) {
    ASSERT_TRUE(connection_.Peer().Send(realm::RecycleOpenRecord(4999, 10)));
    ASSERT_TRUE(PollUntil([] { return IsRecycleWndOpen(); }));
    CRecycleWnd& points = CRecycleWnd::Instance();
    const int32_t closedHeight = points.Height();
    ASSERT_TRUE(connection_.Peer().Send(realm::RecycleCampaignRecord(8800, 1000000, 0x205)));
    ASSERT_TRUE(PollUntil([] { return RecycleState::Instance().campaign; }));
    EXPECT_EQ(points.GaugeShown(), 10000);
    EXPECT_GT(points.Height(), closedHeight) << "three advantage rows make the window taller";
    EXPECT_TRUE(points.EndTimeShown());
    EXPECT_EQ(std::u16string(points.AdvantageValue(0).GetText()), u"More experience");
    EXPECT_EQ(std::u16string(points.AdvantageValue(1).GetText()), u"Cheaper repairs");
    EXPECT_EQ(std::u16string(points.AdvantageValue(2).GetText()), u"Free warehouse");
    EXPECT_FALSE(points.AdvantageValue(3).IsVisible());
    // A negative end time ends it: gauge 0, no end time.
    ASSERT_TRUE(connection_.Peer().Send(realm::RecycleCampaignRecord(8801, -1, 0)));
    ASSERT_TRUE(PollUntil([] { return !RecycleState::Instance().campaign; }));
    EXPECT_EQ(points.GaugeShown(), 0);
    EXPECT_FALSE(points.EndTimeShown());

    // The delivery window: the close icon with a full box asks instead of closing.
    ASSERT_TRUE(connection_.Peer().Send(realm::RecycleDeliveryOpenRecord(4999, 10, 100, 100)));
    ASSERT_TRUE(PollUntil([] { return IsRecycleDeliveryWndOpen(); }));
    CRecycleDeliveryWnd& w = CRecycleDeliveryWnd::Instance();
    w.Activate();
    hand_->DoubleClick(w.BagIcon(BagIconOf(w, realm::kRecycleBoots)));
    hand_->Click(test_hand::CaptionIcon(w, 20));
    EXPECT_TRUE(w.IsOpen());
    EXPECT_TRUE(w.QuestionOpen());
    Answer(w, kIdCancel);
    EXPECT_FALSE(w.QuestionOpen());
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
    w.Activate();
    // Dragged back onto the bag grid, one of three boots asks how many.
    hand_->Drag(w.BoxIcon(0), w.BagIcon(0));
    EXPECT_TRUE(IsItemQuantityDialogOpen());
    CloseMoveItem();
    hand_->DoubleClick(w.BoxIcon(0));
    EXPECT_EQ(w.BoxIcon(0).serial, 0);
    hand_->Click(test_hand::CaptionIcon(w, 20));
    EXPECT_FALSE(w.IsOpen()) << "an empty box closes";
    EXPECT_NE(connection_.AwaitAnswer(8821), nullptr);
    EXPECT_EQ(RecycleState::Instance().rateA, 100);
}

// The wheel reaches the window through its focus: a grid scrolls only with
// the pointer over its own column of the window.
TEST_F(RecycleWindowTest, TheWheelScrollsAGridOnlyOverItsColumn) {
    ASSERT_TRUE(connection_.Peer().Send(realm::RecycleDeliveryOpenRecord(4999, 10, 100, 100)));
    ASSERT_TRUE(PollUntil([] { return IsRecycleDeliveryWndOpen(); }));
    CRecycleDeliveryWnd& w = CRecycleDeliveryWnd::Instance();
    RecycleState& s = RecycleState::Instance();
    ASSERT_FALSE(s.BagList(0).empty());
    // Forty pieces stay in the bag and fifty go into the box: both bars can scroll.
    ItemRecord piece = s.BagList(0).front();
    piece.Count = 1;
    for (uint32_t i = 0; i < 90; ++i) {
        piece.Serial = 50000 + i;
        s.AddBagEntry(0, piece);
        if (i < 50) {
            ASSERT_TRUE(s.MoveItem(piece.Serial, 1, 0, false));
        }
    }
    w.Refresh();
    w.Activate();
    const vanta::Rect abs = w.GetAbsRect();
    const int32_t boxY = abs.top + (w.BoxBar().rect.top + w.BoxBar().rect.bottom) / 2;
    const int32_t bagY = abs.top + (w.BagBar().rect.top + w.BagBar().rect.bottom) / 2;

    hand_->Wheel(test_hand::At(abs.right + 30, boxY), -1);
    EXPECT_EQ(w.BoxBar().position, 0) << "right of the window";
    hand_->Wheel(test_hand::At(abs.left - 30, bagY), -1);
    EXPECT_EQ(w.BagBar().position, 0) << "left of the window";
    hand_->Wheel(w.BoxBar(), -1);
    EXPECT_EQ(w.BoxBar().position, 1);
    hand_->Wheel(w.BagBar(), -1);
    EXPECT_EQ(w.BagBar().position, 1);
    EXPECT_EQ(w.BoxBar().position, 1) << "the bag's column leaves the box as it is";
}

}  // namespace
