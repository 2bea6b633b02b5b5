// The windows that the game messages' deferred events open a frame later:
// each message queues its event, and the shell's event run opens the window
// with the event's data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "game/server_events.h"
#include "protocol/charge_shop.h"
#include "protocol/fusion_services.h"
#include "protocol/golem_list.h"
#include "protocol/iris_cards.h"
#include "protocol/item_services.h"
#include "protocol/pet_services.h"
#include "protocol/point_shop.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "windows/appearance/iris_gacha_window.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/item/fusion_windows.h"
#include "windows/item/potential_force_window.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/refortify_session.h"
#include "windows/item/refortify_window.h"
#include "windows/item/reinforce_window.h"
#include "windows/charge_shop/point_shop_manager.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/trade/trade_manager.h"
#include "windows/war/daily_dungeon.h"

namespace {

using realm::ByteList;
using realm::LayoutRecord;
using realm::TextList;
using realm::U32List;

// Runs messages against the shell's own event world, so that the windows really open. A test sends
// its records with Parse, which just queues events, then calls RunEvents and looks at the sessions
// and windows. These are single instances shared by the process, so SetUp closes or resets each
// one; otherwise a window left by an earlier test could make a check pass by accident.
class EventWindowMessagesTest : public message_test::MessageTest {
protected:
    EventWindowMessagesTest() : MessageTest("GAME_UNUSED,\"-\"\n") {}
    void SetUp() override {
        MessageTest::SetUp();
        previous_ = SetEventWorld(std::make_unique<ShellEventWorld>());
        CChargeShopManager::Instance().Reset();
        CPointShopManager::Instance().Reset();
        CloseReFortifyWnd();
        ClosePotentialForceWnd();
        CloseFusionReleaseWnd();
        ReFortifySession::Instance().Reset();
        PotentialForceSession::Instance().Reset();
        FusionReleaseSession::Instance().Reset();
        CloseIrisGachaWindows();
        ResetDailyDungeonOffer();
        ReinforceSession::Instance().Reset();
        CTradeMng::Instance().Reset();
    }
    void TearDown() override {
        // Events that a failed test left waiting are removed while its world is still installed,
        // so they cannot run in a later test.
        ClearDeferredEvents();
        SetEventWorld(std::move(previous_));
        MessageTest::TearDown();
    }
    // Runs the queue until it is empty (one command a frame at most).
    static void RunEvents() {
        // The limit of 20 frames keeps a command that goes on waiting from hanging the test. The
        // loop then ends with events still queued, and the checks after it fail. A test that
        // queues more than 20 commands needs a higher limit.
        for (int32_t frame = 0; frame < 20 && GetDeferredEventQueue().WaitingCount() > 0; ++frame) {
            ProcessDeferredEvents();
        }
    }
    std::unique_ptr<EventWorld> previous_;
};

TEST_F(EventWindowMessagesTest, ShopsOpenAFrameAfterTheirMessage) {
    // The shops' windows open on the desktop.
    vanta::CCtrlDesktop desktop;
    // Makes a desktop only if no other code has installed one, and remembers that, so that the end
    // of the test takes down just what it made itself.
    const bool ownDesktop = vanta::CCtrlBase::GetDesktop() == nullptr;
    if (ownDesktop) {
        vanta::CCtrlDesktop::SetInstance(&desktop);
        ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768}, nullptr, 0),
                  1);
    }
    EXPECT_EQ(Parse(LayoutRecord<ChargeShopOpenMsg>(1u, TextList{"A"}, U32List{1})), 0);
    EXPECT_EQ(Parse(LayoutRecord<PointShopOpenInfoMsg>(1u, 0u, 0ull, 0ull, U32List{1}, TextList{"A"})), 0);
    // Shows that the message alone opens nothing; the window has to come from the event run.
    EXPECT_FALSE(IsChargeShopOpen());
    RunEvents();
    EXPECT_TRUE(IsChargeShopOpen());
    EXPECT_TRUE(IsPointShopOpen());
    // The shops are reset before the desktop goes, because their windows stand on it and it is a
    // local object of this test.
    CChargeShopManager::Instance().Reset();
    CPointShopManager::Instance().Reset();
    if (ownDesktop) {
        desktop.Destroy();
        // The UI state is global and outlives the local desktop, so it goes back to its start
        // values.
        vanta::GetUIState() = vanta::UIState{};
    }
}

// Queues the events of six different messages before any of them runs, so it also shows that each
// event keeps its own data while others wait behind it. Three sessions keep the serials just as
// they were sent.
TEST_F(EventWindowMessagesTest, ListWindowsOpenWithTheirItems) {
    EXPECT_EQ(Parse(LayoutRecord<ReFortifyListMsg>(U32List{5, 6})), 0);
    EXPECT_EQ(Parse(LayoutRecord<PotentialForceListMsg>(U32List{7}, 1)), 0);
    EXPECT_EQ(Parse(LayoutRecord<FusionReleaseListMsg>(U32List{8, 9}, 1)), 0);
    EXPECT_EQ(Parse(realm::ReinforceOpenRecord({11, 12}, 4, 0xFF, 3, 1)), 0);
    EXPECT_EQ(Parse(LayoutRecord<DailyDungeonListMsg>(33u, ByteList{2, 4, 6})), 0);
    EXPECT_EQ(Parse(LayoutRecord<IrisGachaOpenMsg>(77u, U32List{1, 2}, 1)), 0);
    RunEvents();
    EXPECT_EQ(ReFortifySession::Instance().Serials(), (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(PotentialForceSession::Instance().Serials(), (std::vector<uint32_t>{7}));
    EXPECT_EQ(FusionReleaseSession::Instance().Serials(), (std::vector<uint32_t>{8, 9}));
    EXPECT_EQ(ReinforceSession::Instance().price, 4u) << "event 26 reached the session";
    // The byte stays unsigned: 0xFF is 255 here and not -1.
    EXPECT_EQ(ReinforceSession::Instance().bonus, 0xFF);
    EXPECT_EQ(ReinforceSession::Instance().rate, 3);
    // The reinforce session looks its serials up in the bag, unlike the three sessions above. 11
    // and 12 are not there, so the list ends empty while price, bonus and rate are still set.
    EXPECT_TRUE(ReinforceSession::Instance().baseSerials.empty()) << "serials the bag lacks are dropped";
    const DailyDungeonOffer& offer = GetDailyDungeonOffer();
    EXPECT_EQ(offer.seconds, 33);
    // Stops the test on a wrong count, since the next line reads the third id.
    ASSERT_EQ(offer.count, 3);
    EXPECT_EQ(offer.ids[2], 6);
    EXPECT_TRUE(IsIrisGachaWndOpen());
    CloseIrisGachaWindows();
}

// Here the message itself already makes the window, but hidden, and the event only shows it. Open
// and shown are therefore two states, and code that asks for one must not take it for the other.
TEST_F(EventWindowMessagesTest, TradeWindowIsShownByItsEvent) {
    EXPECT_EQ(Parse(realm::TradeStartRecord("Partner", 1)), 0);
    ASSERT_TRUE(CTradeMng::Instance().WindowOpen());
    EXPECT_FALSE(CTradeMng::Instance().WindowShown()) << "hidden until the event runs";
    RunEvents();
    EXPECT_TRUE(CTradeMng::Instance().WindowShown());
}

}  // namespace
