// The daily dungeon on its real road: the realm's desk offers two dungeons
// (8055 through the receive table and the deferred event 57), the window
// lists them with the selected one's rewards and the admission time; start
// hands over to the admission window, which counts five seconds (a log line
// each) and sends the choice (8056) that the desk reads. The player presses a
// dungeon and the start button. The menu entry closes the window, which sends
// 0xFF, or asks for the offer. Plus the time rules in a table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "chara/own_player_values.h"
#include "core/text/text_table.h"
#include "data/daily_tables.h"
#include "game/server_events.h"
#include "nmw/core.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/daily_dungeon_desk.h"
#include "tools/ui_resource_samples.h"
#include "tools/war_samples.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/daily_dungeon.h"
#include "windows/war/tests/war_window_fixture.h"

namespace {

using game_peer_test::PollUntil;

constexpr int32_t kDailyDungeonMenuAction = 46;

class DailyDungeonRoadTest : public WarWindowRoadTest {
protected:
    void SetUp() override {
        const std::string dungeons = tools::WarSampleDailyDungeons();
        ASSERT_TRUE(CDailyDgnContainer::Instance().Load(dungeons.data(), dungeons.size()));
        previous_ = SetEventWorld(std::make_unique<ShellEventWorld>());
        ResetDailyDungeonOffer();
        GetOwnPlayerValues().dailyDungeonFlag = false;
        OpenDesktopAndPeer();
    }
    void TearDown() override {
        CloseDailyDungeonAdmissionWnd();
        CloseDailyDungeonWnd();
        CloseDesktopAndPeer();
        ClearDeferredEvents();
        SetEventWorld(std::move(previous_));
        ResetDailyDungeonOffer();
    }
    void Offer() {
        ASSERT_TRUE(connection_.Peer().Send(realm::DailyDungeonDesk::OfferRecord()));
        ASSERT_TRUE(PollUntil([] {
            ProcessDeferredEvents();
            return IsDailyDungeonWndOpen();
        }));
    }
    // The client's record of the id, read by the desk.
    const std::vector<uint8_t>* Heard(uint16_t id) {
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(id);
        if (r != nullptr) desk_.Answer(*r);
        return r;
    }

    std::unique_ptr<EventWorld> previous_;
    realm::DailyDungeonDesk desk_;
};

TEST_F(DailyDungeonRoadTest, StartingCountsDownAndSendsTheChoice) {
    Offer();
    CDailyDungeonWnd& w = CDailyDungeonWnd::Instance();
    const DailyDungeonOffer& offer = GetDailyDungeonOffer();
    ASSERT_EQ(offer.count, 2);
    EXPECT_EQ(offer.seconds, static_cast<int32_t>(realm::kRealmDailySeconds));
    EXPECT_EQ(w.CategoryText(0), u"Mossy cellar");
    EXPECT_EQ(w.CategoryText(1), u"Ember vault");
    EXPECT_EQ(w.Selection(), 0);
    EXPECT_EQ(w.RewardInfo(), u"A bag of herbs");
    const vanta::Rect client = w.GetAbsRect();
    EXPECT_EQ(client.bottom - client.top, 380 + 18) << "a second dungeon adds one row step";
    vanta::ToolTipRequest tip;
    EXPECT_EQ(w.GetToolTip(kDailyDungeonTipFirst + 1, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Ember vault\n\nHot stones and old locks.");

    // A press on the second category selects it.
    desktop_.Hand().Click(w.Category(1));
    EXPECT_EQ(w.Selection(), 1);
    EXPECT_EQ(w.RewardInfo(), u"Ember shards");
    w.Tick(platform::TimeGetTime());
    EXPECT_EQ(w.TimeText(), u"Entry closes in 2 h 0 min") << "three hours, the last kept by the server";

    desktop_.Hand().Click(w.StartButton());
    EXPECT_FALSE(IsDailyDungeonWndOpen());
    ASSERT_TRUE(IsDailyDungeonAdmissionWndOpen());
    CDailyDungeonAdmissionWnd& admission = CDailyDungeonAdmissionWnd::Instance();
    EXPECT_EQ(admission.chosenId, realm::kRealmDailyVault);
    ClearChatLogLines();
    const uint32_t start = platform::TimeGetTime();
    for (uint32_t ms = 0; ms < 5000; ms += 500) admission.Tick(start + ms);
    EXPECT_EQ(admission.LastShown(), 1);
    EXPECT_EQ(GetChatLogLines().size(), 5u) << "5, 4, 3, 2, 1";
    admission.Tick(start + 5200);
    EXPECT_FALSE(IsDailyDungeonAdmissionWndOpen());
    const std::vector<uint8_t>* choice = Heard(8056);
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->size(), 3u);
    EXPECT_EQ((*choice)[2], realm::kRealmDailyVault);
}

TEST_F(DailyDungeonRoadTest, ClosingWithoutStartingSendsNone) {
    Offer();
    RegisterDailyDungeonWindows();
    CShortcutMenuWnd::Instance().RunAction(kDailyDungeonMenuAction);  // the menu entry while the window is open
    EXPECT_FALSE(IsDailyDungeonWndOpen());
    const std::vector<uint8_t>* first = Heard(8056);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)[2], kDailyDungeonNone);
    const std::vector<uint8_t>* second = Heard(8056);
    ASSERT_NE(second, nullptr) << "the window's closing sends it again";
    EXPECT_EQ((*second)[2], kDailyDungeonNone);
    CShortcutMenuWnd::Instance().RunAction(kDailyDungeonMenuAction);
    EXPECT_NE(Heard(8054), nullptr) << "without the window the offer is asked for";
}

TEST(DailyDungeonRules, AdmissionTime) {
    const std::string texts = tools::WarSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    struct TimeCase {
        int32_t offerSeconds;
        uint32_t elapsedMs;
        int32_t left;
        std::u16string text;
    };
    for (const TimeCase& c : {TimeCase{3 * 3600, 0, 7200, u"Entry closes in 2 h 0 min"},
                              TimeCase{3600 + 59, 0, 59, u"Entry closes in under a minute"},
                              TimeCase{3600 + 90061, 0, 90061, u"Entry closes in 1 h 1 min"},
                              TimeCase{3600 + 10, 10000, 0, u""}, TimeCase{100, 0, -3500, u""}}) {
        const int32_t left = DailyDungeonSecondsLeft(c.offerSeconds, 1000, 1000 + c.elapsedMs);
        EXPECT_EQ(left, c.left) << c.offerSeconds;
        EXPECT_EQ(DailyDungeonTimeText(left), c.text) << c.offerSeconds;
    }
}

}  // namespace
