// The trade: the realm's field player starts a trade, the partner's offer
// shows on the right, the own offer is built from the bag and locked, and
// the peer reads the offer and the lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

TEST(TradeWindowModelTest, ScrollRangeOfTheOffers) {
    EXPECT_EQ(trade_window::ScrollTop(0), 0);
    EXPECT_EQ(trade_window::ScrollTop(20), 0);
    EXPECT_EQ(trade_window::ScrollTop(21), 5) << "21 entries: 0..5";
}

class TradeTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        ReceiveBag();
    }
    void StartTrade() {
        for (const std::vector<uint8_t>& r : realm::TradeStartRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().PartnerMoney() == realm::kTradePartnerGold; }));
        CTradeMng::Instance().ShowWindow();  // the deferred event's step
        ASSERT_TRUE(IsTradeWndOpen());
    }
};

TEST_F(TradeTest, PartnersOfferShowsUnderRaisedSerials) {
    StartTrade();
    CTradeWnd& w = CTradeWnd::Instance();
    EXPECT_EQ(CTradeMng::Instance().PartnerName(), u"Brandt");
    EXPECT_EQ(w.PartnerIcon(0).serial, 400003001);
    EXPECT_EQ(w.PartnerIcon(1).serial, 400003002);
    EXPECT_EQ(w.PartnerIcon(1).badgeValue, 4);
    EXPECT_TRUE(w.LockEnabled());
}

TEST_F(TradeTest, OfferedPiecesLeaveTheBagAndTheLockSendsTheOffer) {
    StartTrade();
    OpenItemWindow();
    CItemWindow::Instance().UseBagItem(1001);  // 12 potions: how many?
    CMoveItem& dialog = CMoveItem::Instance();
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    EXPECT_EQ(dialog.Mode(), 6);
    dialog.EnterTypedText(u"3");
    dialog.OnOK();
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 9) << "three of twelve offered";
    CItemWindow::Instance().UseBagItem(1002);  // the sword: one piece, whole
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 34) << "into the trade store";
    CTradeWnd& w = CTradeWnd::Instance();
    w.Refresh();
    EXPECT_EQ(w.OwnIcon(0).serial, 1001);
    EXPECT_EQ(w.OwnIcon(0).badgeValue, 3);
    EXPECT_EQ(w.OwnIcon(1).serial, 1002);

    w.OnCommand(kTradeLockButton);
    const std::vector<uint8_t>* offer = connection_.AwaitAnswer(2587);
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->at(2), 2u) << "two serials";
    EXPECT_EQ(Be32(*offer, 3), 1001u);
    EXPECT_EQ(Be32(*offer, 7), 1002u);
    EXPECT_EQ(offer->at(11), 2u) << "two counts";
    EXPECT_EQ(Be16(*offer, 12), 3u);
    EXPECT_EQ(Be16(*offer, 14), 1u);
    EXPECT_EQ(Be32(*offer, 16), 0u);
    EXPECT_EQ(Be32(*offer, 20), 0u) << "no money offered";
    const std::vector<uint8_t>* lock = connection_.AwaitAnswer(2580);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->at(2), 1u);
    EXPECT_FALSE(w.LockEnabled());

    // Taking the potions back restores the stack.
    CTradeMng::Instance().ReturnPieces(1001, 3);
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 12);
    CloseTradeWnd();
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 2) << "closing gives the offer back";
    EXPECT_NE(connection_.AwaitAnswer(2582), nullptr) << "closing a running trade cancels it";
}

TEST_F(TradeTest, MoneyAboveTheGoldHeldStopsTheLock) {
    StartTrade();
    CTradeWnd& w = CTradeWnd::Instance();
    w.SetMoneyText(u"999999999");
    w.OnCommand(kTradeLockButton);
    EXPECT_EQ(connection_.AwaitAnswer(2580), nullptr);
    EXPECT_TRUE(w.LockEnabled());
}

}  // namespace
