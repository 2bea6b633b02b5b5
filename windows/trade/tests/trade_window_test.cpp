// The trade: the realm's field player starts a trade, the partner's offer
// shows on the right, the own offer is built from the bag and locked, and
// the peer reads the offer and the lock.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/story_field_hooks.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "game/story_field_world.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/tests/scoped_test_settings.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/minigame/another_order_list.h"
#include "windows/minigame/another_world.h"
#include "windows/trade/trade_msg_box.h"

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
    void TearDown() override {
        // The order list test's window, team and hooks, even when it stopped half way.
        CloseAnotherOrderListWnd();
        ResetAnotherGroup();
        GetStoryFieldWindowHooks() = StoryFieldWindowHooks{};
        ItemWindowFixture::TearDown();
        GetOwnPlayerInfo().holdings.gold = 0;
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
    DoubleClickBagItem(1001);  // 12 potions: how many?
    CMoveItem& dialog = CMoveItem::Instance();
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    EXPECT_EQ(dialog.Mode(), 6);
    AnswerQuantity(u"3");
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 9) << "three of twelve offered";
    DoubleClickBagItem(1002);  // the sword: one piece, whole
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 34) << "into the trade store";
    CTradeWnd& w = CTradeWnd::Instance();
    w.Refresh();
    EXPECT_EQ(w.OwnIcon(0).serial, 1001);
    EXPECT_EQ(w.OwnIcon(0).badgeValue, 3);
    EXPECT_EQ(w.OwnIcon(1).serial, 1002);

    ClickButton(w, kTradeLockButton);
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

    // Taking the potions back restores the stack (the server has not locked the offer).
    hand_->DoubleClick(w.OwnIcon(0));
    AnswerQuantity(u"3");
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 12);
    CloseTradeWnd();
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 2) << "closing gives the offer back";
    EXPECT_NE(connection_.AwaitAnswer(2582), nullptr) << "closing a running trade cancels it";
}

TEST_F(TradeTest, MoneyAboveTheGoldHeldStopsTheLock) {
    StartTrade();
    CTradeWnd& w = CTradeWnd::Instance();
    TypeMoney(w.MoneyEntry(), u"999999999");
    ClickButton(w, kTradeLockButton);
    EXPECT_EQ(connection_.AwaitAnswer(2580), nullptr);
    EXPECT_TRUE(w.LockEnabled());
}

// Gold is weighed against what the player holds now, not at the game's
// entry: gold that came in since may be offered.
TEST_F(TradeTest, GoldEarnedAfterTheEntryMayBeOffered) {
    StartTrade();
    ASSERT_TRUE(connection_.Peer().Send(realm::MoneyRecord(1000)));
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().holdings.gold == 1000; }));
    CTradeWnd& w = CTradeWnd::Instance();
    TypeMoney(w.MoneyEntry(), u"500");
    ClickButton(w, kTradeLockButton);
    const std::vector<uint8_t>* offer = connection_.AwaitAnswer(2587);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Be32(*offer, 8), 500u) << "no items, 500 gold";
    EXPECT_NE(connection_.AwaitAnswer(2580), nullptr);
}

// Resetting the own offer (the cancel button with entries, or the server's
// result) gives the items back and takes the money to 0, in the entry too:
// the next lock offers no gold.
TEST_F(TradeTest, AResetOfferKeepsNoMoneyForTheNextLock) {
    ASSERT_TRUE(connection_.Peer().Send(realm::MoneyRecord(1000)));
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().holdings.gold == 1000; }));
    StartTrade();
    OpenItemWindow();
    CTradeWnd& w = CTradeWnd::Instance();
    TypeMoney(w.MoneyEntry(), u"50");
    DoubleClickBagItem(1002);
    ClickButton(w, kTradeCancelButton);
    const std::vector<uint8_t>* reset = connection_.AwaitAnswer(2587);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->at(2), 0u) << "an empty offer";
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 2) << "the sword is back in the bag";
    EXPECT_EQ(CTradeMng::Instance().OwnMoney(), 0u);
    EXPECT_EQ(w.MoneyText(), u"0");

    DoubleClickBagItem(1002);
    ClickButton(w, kTradeLockButton);
    const std::vector<uint8_t>* offer = connection_.AwaitAnswer(2587);
    ASSERT_NE(offer, nullptr);
    ASSERT_EQ(offer->at(2), 1u);
    EXPECT_EQ(Be32(*offer, 10), 0u);
    EXPECT_EQ(Be32(*offer, 14), 0u) << "no gold offered";

    // The server's refusal resets the offer the same way.
    TypeMoney(w.MoneyEntry(), u"70");
    ASSERT_TRUE(connection_.Peer().Send(realm::TradeErrorRecord(-1)));
    ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().OwnItems().empty(); }));
    EXPECT_EQ(CTradeMng::Instance().OwnMoney(), 0u);
    EXPECT_EQ(w.MoneyText(), u"0");
}

// A stack offered in two parts sits whole in the trade store; pieces taken
// back return to the bag, and closing gives back every piece.
TEST_F(TradeTest, AStackOfferedInTwoPartsComesBackWhole) {
    StartTrade();
    OpenItemWindow();
    CMoveItem& dialog = CMoveItem::Instance();
    for (const char16_t* count : {u"3", u"9"}) {  // 12 potions: three, then the other nine
        DoubleClickBagItem(1001);
        AnswerQuantity(count);
    }
    ASSERT_EQ(CItemManager::Instance().FindItem(1001)->Place, 34) << "the whole stack is offered";
    ASSERT_EQ(CTradeMng::Instance().OwnItems().at(0).count, 12);
    CTradeWnd& w = CTradeWnd::Instance();
    w.Refresh();
    hand_->DoubleClick(w.OwnIcon(0));  // take some back: how many?
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    EXPECT_EQ(dialog.Mode(), 7);
    AnswerQuantity(u"5");
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Place, 2);
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 5);
    EXPECT_EQ(CTradeMng::Instance().OwnItems().at(0).count, 7);
    CloseTradeWnd();
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 12);
}

// While the another world's order list is open, the trade button refuses an
// offer holding a member of the order list: the log says why and the offer
// goes back as the cancel button gives it back. With the list closed, or
// without such an entry, the trade is agreed.
TEST_F(TradeTest, TheTradeButtonRefusesAnOfferedMemberOfTheOpenOrderList) {
    InstallStoryFieldWindowHooks();
    StartTrade();
    OpenItemWindow();
    CTradeWnd& w = CTradeWnd::Instance();
    DoubleClickBagItem(1002);
    ASSERT_EQ(CItemManager::Instance().FindItem(1002)->Place, 34);
    OpenAnotherOrderListWnd();
    ASSERT_TRUE(IsAnotherOrderListWndOpen());
    std::array<int32_t, 9> order{};
    order.fill(-1);
    order[0] = 1002;  // the offered sword stands in the order list
    SetAnotherGroupUnitOrder(order);
    ClearChatLogLines();
    ClickButton(w, kTradeTradeButton);
    EXPECT_EQ(connection_.AwaitAnswer(2581), nullptr) << "no agreement sent";
    const std::vector<uint8_t>* reset = connection_.AwaitAnswer(2587);
    ASSERT_NE(reset, nullptr) << "the offer is taken back as by the cancel button";
    EXPECT_EQ(reset->at(2), 0u);
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 2);
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"A partner in a unit cannot be traded.");
    EXPECT_TRUE(w.TradeEnabled());

    CloseAnotherOrderListWnd();
    DoubleClickBagItem(1002);
    ClickButton(w, kTradeTradeButton);
    const std::vector<uint8_t>* agreed = connection_.AwaitAnswer(2581);
    ASSERT_NE(agreed, nullptr) << "the list is closed: the order list is not asked";
    EXPECT_EQ(agreed->at(2), 1u);
    EXPECT_FALSE(w.TradeEnabled());
}

// The realm's trade request: the box answers 2573 with 1 for OK, with 0
// for Cancel and when it is left alone for 30 seconds; each answer clears
// the trade-request flag and the box goes.
TEST_F(TradeTest, TheRequestBoxAnswersTheRealm) {
    struct Case {
        const char* what;
        uint8_t answer;
        std::function<void(CTradeMsgBox&)> act;
    };
    const Case cases[] = {
        {"OK", 1, [this](CTradeMsgBox&) { hand_->Click(test_hand::NewestMsgBoxButton(true)); }},
        {"Cancel", 0, [this](CTradeMsgBox&) { hand_->Click(test_hand::NewestMsgBoxButton(false)); }},
        {"29.9 s, then 30 s alone", 0,
         [this](CTradeMsgBox& box) {
             clock_.SetSeconds(clock_.Milliseconds() / 1000.0 + 29.9);
             box.Update();
             EXPECT_EQ(connection_.AwaitAnswer(2573), nullptr) << "no answer before the time is up";
             clock_.SetSeconds(clock_.Milliseconds() / 1000.0 + 0.2);
             box.Update();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(connection_.Peer().Send(realm::TradeRequestedRecord("Brandt")));
        ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().RequestBoxShown(); }));
        EXPECT_TRUE(CTradeMng::Instance().Busy());
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        auto* box = dynamic_cast<CTradeMsgBox*>(GetOpenMsgBoxes().back());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, CTradeMng::Instance().RequestBoxText());
        c.act(*box);
        const std::vector<uint8_t>* answer = connection_.AwaitAnswer(2573);
        ASSERT_NE(answer, nullptr);
        ASSERT_EQ(answer->size(), 3u);
        EXPECT_EQ(answer->at(2), c.answer);
        EXPECT_FALSE(CTradeMng::Instance().RequestBoxShown());
        EXPECT_FALSE(CTradeMng::Instance().Busy());
    }
}

// The own player's trade flag: a request box holds the player still until
// it is answered; a trade the player asked for holds it until the trade's
// window shows (the deferred event of the trade's start).
TEST_F(TradeTest, TheTradeRequestHoldsTheOwnPlayerUntilTheBoxOrTheTradeAnswersIt) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    struct OwnPlayerGone {
        ~OwnPlayerGone() { CCharaMngForCli::Destroy(); }
    } gone;  // also when an assertion stops the test half way
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    auto* me = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(connection_.Peer().Send(realm::TradeRequestedRecord("Brandt")));
    ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().RequestBoxShown(); }));
    EXPECT_TRUE(me->IsTrading()) << "held while the box asks";
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    ASSERT_NE(connection_.AwaitAnswer(2573), nullptr);
    EXPECT_FALSE(me->IsTrading()) << "free once the box is answered";

    ASSERT_GE(SendTradeRequest(2002), 0);  // Wren, from the field's right-click menu
    EXPECT_TRUE(me->IsTrading()) << "held while the request waits";
    const std::vector<uint8_t>* request = connection_.AwaitAnswer(2570);
    ASSERT_NE(request, nullptr);
    PeerAnswers(*request);
    ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().PartnerMoney() == realm::kFieldTradeGold; }));
    CTradeMng::Instance().ShowWindow();  // the deferred event's step
    EXPECT_FALSE(me->IsTrading()) << "free once the trade's window shows";
    CloseTradeWnd();
}

// A trade the player asks of a field player, played with the realm to its
// end: accepted, the offer locked (the partner locks too), the trade
// decided; the window closes, the offered potions leave the bag for good and
// the partner's arrive with his gold.
TEST_F(TradeTest, ATradeAskedOfAFieldPlayerIsPlayedToItsEnd) {
    ASSERT_GE(SendTradeRequest(2002), 0);  // Wren, from the field's right-click menu
    const std::vector<uint8_t>* request = connection_.AwaitAnswer(2570);
    ASSERT_NE(request, nullptr);
    PeerAnswers(*request);
    ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().PartnerMoney() == realm::kFieldTradeGold; }));
    CTradeMng::Instance().ShowWindow();  // the deferred event's step
    ASSERT_TRUE(IsTradeWndOpen());
    EXPECT_EQ(CTradeMng::Instance().PartnerName(), u"Wren");
    EXPECT_TRUE(CTradeMng::Instance().Asked());
    OpenItemWindow();
    DoubleClickBagItem(1001);  // 12 potions: three offered
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    AnswerQuantity(u"3");
    CTradeWnd& w = CTradeWnd::Instance();
    ClickButton(w, kTradeLockButton);
    for (const uint16_t id : {2587, 2580}) {
        const std::vector<uint8_t>* sent = connection_.AwaitAnswer(id);
        ASSERT_NE(sent, nullptr) << id;
        PeerAnswers(*sent);
    }
    ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().OwnStates()[0] == 1; })) << "locked at the realm";
    ASSERT_TRUE(CTradeMng::Instance().DecideEnabled()) << "the partner leaves the decision to the player";
    ClickButton(w, kTradeTradeButton);
    const std::vector<uint8_t>* decided = connection_.AwaitAnswer(2581);
    ASSERT_NE(decided, nullptr);
    PeerAnswers(*decided);
    ASSERT_TRUE(PollUntil([] { return !CTradeMng::Instance().WindowOpen(); })) << "the trade's end closed the window";
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1001)->Count == 9; }))
        << "the three potions stayed with Wren";
    EXPECT_EQ(session_.TradesDone(), 1);
    EXPECT_FALSE(CTradeMng::Instance().Busy());
}

// The trade's end closes a waiting request box without an answer.
TEST_F(TradeTest, TheTradesEndClosesTheRequestBoxUnanswered) {
    ASSERT_TRUE(connection_.Peer().Send(realm::TradeRequestedRecord("Brandt")));
    ASSERT_TRUE(PollUntil([] { return CTradeMng::Instance().RequestBoxShown(); }));
    ASSERT_TRUE(connection_.Peer().Send(realm::EmptyRecord(2588)));
    ASSERT_TRUE(PollUntil([] { return !CTradeMng::Instance().RequestBoxShown(); }));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(connection_.AwaitAnswer(2573), nullptr);
}

// A partner item asks twice; only OK to both offers one piece, and Cancel
// at either question forgets it.
TEST_F(TradeTest, APartnerItemIsOfferedOnlyAfterTwoYeses) {
    StartTrade();
    OpenItemWindow();
    ItemRecord* sword = CItemManager::Instance().FindItem(1002);
    ASSERT_NE(sword, nullptr);
    sword->ItemFlags |= 0x800;
    CTradeWnd& w = CTradeWnd::Instance();
    struct Case {
        const char* what;
        bool firstOk, secondOk;
    };
    for (const Case& c : {Case{"Cancel first", false, false}, Case{"OK, then Cancel", true, false}}) {
        SCOPED_TRACE(c.what);
        DoubleClickBagItem(1002);
        EXPECT_EQ(w.PendingPartnerSerial(), 1002);
        ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
        DoubleClickBagItem(1002);
        EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "one question at a time";
        hand_->Click(test_hand::NewestMsgBoxButton(c.firstOk));
        if (c.firstOk) {
            EXPECT_TRUE(w.SecondPartnerQuestion());
            ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
            hand_->Click(test_hand::NewestMsgBoxButton(false));
        }
        EXPECT_EQ(w.PendingPartnerSerial(), -1);
        EXPECT_TRUE(CTradeMng::Instance().OwnItems().empty());
        EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 2);
    }
    DoubleClickBagItem(1002);
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    ASSERT_EQ(CTradeMng::Instance().OwnItems().size(), 1u);
    EXPECT_EQ(CTradeMng::Instance().OwnItems()[0].serial, 1002u);
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 34) << "into the trade store";
}

// The player's caption icons: the pass-through toggle lets the clicks
// through the window, and the close icon ends the trade as the closer does:
// the offer is back in the bag, the server hears the cancel and the manager
// forgets the trade.
TEST_F(TradeTest, TheCaptionsCloseIconCancelsTheTradeAndGivesTheOfferBack) {
    StartTrade();
    OpenItemWindow();
    DoubleClickBagItem(1002);
    ASSERT_EQ(CItemManager::Instance().FindItem(1002)->Place, 34);
    CTradeWnd& w = CTradeWnd::Instance();
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypePassThrough));
    EXPECT_EQ(w.passThrough, 1);
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypePassThrough));
    ASSERT_EQ(w.passThrough, 0);
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    ASSERT_FALSE(IsTradeWndOpen());
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 2) << "the sword is back in the bag";
    EXPECT_NE(connection_.AwaitAnswer(2582), nullptr) << "the running trade is cancelled";
    EXPECT_FALSE(CTradeMng::Instance().WindowOpen());
}

// Closing the window with a question open closes the question too.
TEST_F(TradeTest, ClosingTheWindowDropsAnOpenPartnerQuestion) {
    StartTrade();
    OpenItemWindow();
    CItemManager::Instance().FindItem(1002)->ItemFlags |= 0x800;
    DoubleClickBagItem(1002);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    CloseTradeWnd();
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(CItemManager::Instance().FindItem(1002)->Place, 2);
}

// The server's end of a trade closes the window as its close button does:
// its place is written, an open partner-item question goes with it, the
// offer is back in the bag, and no cancel goes out for a trade already over.
TEST_F(TradeTest, TheTradesEndClosesTheWindowKeepingItsPlace) {
    const ScopedTestSettings settings("vyr_trade_place");
    StartTrade();
    OpenItemWindow();
    CTradeWnd& w = CTradeWnd::Instance();
    w.SetWindowPos(0, 240, 150, 0, 0, vanta::kMoveOnly);
    DoubleClickBagItem(1001);  // 12 potions: three offered
    AnswerQuantity(u"3");
    CItemManager::Instance().FindItem(1002)->ItemFlags |= 0x800;
    DoubleClickBagItem(1002);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);

    ASSERT_TRUE(connection_.Peer().Send(realm::EmptyRecord(2588)));
    ASSERT_TRUE(PollUntil([] { return !IsTradeWndOpen(); }));
    EXPECT_EQ(ReadSettingInt("TradeWnd", "px", -1), 240);
    EXPECT_EQ(ReadSettingInt("TradeWnd", "py", -1), 150);
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "the partner-item question closed with the window";
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Count, 12);
    EXPECT_TRUE(CTradeMng::Instance().OwnItems().empty());
    EXPECT_TRUE(CTradeMng::Instance().PartnerName().empty()) << "the manager is reset";
    EXPECT_EQ(connection_.AwaitAnswer(2582), nullptr);
}

}  // namespace
