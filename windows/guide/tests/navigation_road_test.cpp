// The event guide on the real road: the client asks the realm for a
// category (7850), the realm's answer (7853) opens the event navigation with
// the sample guide's events; the present goes out (7859) and comes back
// granted (7860); the other category is asked for (7852); a started event is
// followed, which opens the navigation panel (7854), whose state the realm
// sends (7856); the panel folds into its mini panel and back, and ends the
// navigation (7857).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/test_hand/test_hand.h"

#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "data/guide_farm_tables.h"
#include "data/world_map_tables.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/field_map.h"
#include "platform/window/messages.h"
#include "session/tests/game_peer_connection.h"
#include "tools/guide_samples.h"
#include "tools/realm/map_events.h"
#include "tools/realm/service_records.h"
#include "tools/sample_tables.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/event_navi_store.h"
#include "windows/guide/event_navi_wnd.h"
#include "services/settings/client_settings.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/navigation_wnd.h"
#include "windows/guide/world_map.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

class NavigationRoadTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        LockManager::Create();
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "naviinfo.csv") {
                ASSERT_TRUE(CEventProgressContainer::Instance().Load(text.data(), text.size(), 932));
            }
            if (name == "naviinfo_category.csv") {
                ASSERT_TRUE(CEventCategoryContainer::Instance().Load(text.data(), text.size(), 932));
            }
        }
        CFieldMap::Instance().SetMap(10010000, 255, 255, 0);
        hand_ = std::make_unique<test_hand::Hand>();
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 50, 50));
        RegisterMapWindows();
        const std::string texts = tools::GuideSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        EventNaviStore::Instance().Reset();
        ResetEventNaviPlacement();
        ResetNavigationPlacement();
        connection_.Open();
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseNavigationMiniWnd();
        CloseNavigationWnd(false);
        CloseEventNaviWnd();
        CloseAllMsgBoxes();
        EventNaviStore::Instance().Reset();
        connection_.Close();
        GetTextTable().Clear();
        CCharaMngForCli::Destroy();
        hand_.reset();
        CFieldMap::Instance().Unload();
        LockManager::Destroy();
    }
    // The records of an id the realm received since the last look.
    std::vector<std::vector<uint8_t>> Received(uint16_t id) {
        PollUntil([] { return false; });
        std::vector<std::vector<uint8_t>> out;
        const auto& records = connection_.Peer().Log().records;
        for (size_t i = seen_; i < records.size(); ++i) {
            if (records[i].size() >= 2 && Be16(records[i], 0) == id) out.push_back(records[i]);
        }
        return out;
    }
    // The realm answers what it received since the last call, as it does in play.
    void RealmAnswers() {
        PollUntil([] { return false; });
        const auto& records = connection_.Peer().Log().records;
        for (; answered_ < records.size(); ++answered_) {
            std::string line;
            for (const auto& answer : navi_.Answer(records[answered_], &line)) {
                ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(answer); }));
            }
        }
    }
    void MarkSeen() {
        PollUntil([] { return false; });
        seen_ = connection_.Peer().Log().records.size();
    }
    void ClickRow(CEventNaviWnd& window, int32_t row) { hand_->Click(test_hand::ListRow(window.list, row)); }

    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    realm::NaviAnswers navi_;
    size_t answered_ = 0;
    size_t seen_ = 0;
};

TEST_F(NavigationRoadTest, TheRealmsGuideOpensListsGrantsThePresentAndChangesCategory) {
    ToggleEventNaviWnd();
    const auto asked = Received(7850);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(Be32(asked[0], 2), 1u) << "the first category";
    EXPECT_FALSE(IsEventNaviWndOpen()) << "the window waits for the category's data";
    RealmAnswers();
    ASSERT_TRUE(PollUntil([] { return IsEventNaviWndOpen(); }));

    CEventNaviWnd& window = CEventNaviWnd::Instance();
    EXPECT_EQ(std::u16string(window.GetText()), u"Event navigation");
    EXPECT_EQ(window.CategoryName(), u"First steps");
    ASSERT_EQ(EventNaviStore::Instance().rowCount, 3) << "the far isle is not available: no gap, no row";
    EXPECT_EQ(window.list.GetCount(), 3);
    const std::array<std::array<std::u16string, 3>, 3> rows = {{{u"Getting started", u"Easy", u"Under way"},
                                                               {u"Ford crossing", u"Fair", u"Not started"},
                                                               {u"Meadow harvest", u"Easy", u"Present!"}}};
    for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(window.RowTexts(r), rows[static_cast<size_t>(r)]) << r;
    EXPECT_EQ(window.RowColour(0), GetTextColor(0)) << "started";
    EXPECT_EQ(window.RowColour(1), GetTextColor(20)) << "neither started nor cleared";
    EXPECT_EQ(window.RowColour(2), GetTextColor(2)) << "started and cleared";
    EXPECT_FALSE(window.presentButton.IsEnabled());

    // The started event: its done first step weighs 30.
    ClickRow(window, 0);
    EXPECT_EQ(window.Gauge().percent, 30);
    EXPECT_EQ(window.Gauge().barWidth, 30 * 256 / 100);
    EXPECT_FALSE(window.Gauge().complete);
    EXPECT_FALSE(window.presentButton.IsEnabled());
    // The cleared one shows the full gauge and offers its present.
    ClickRow(window, 2);
    EXPECT_TRUE(window.Gauge().complete);
    EXPECT_EQ(window.Gauge().percent, 100);
    EXPECT_EQ(window.Gauge().barWidth, 256);
    ASSERT_TRUE(window.presentButton.IsEnabled());
    MarkSeen();
    hand_->Click(window.presentButton);
    const auto present = Received(7859);
    ASSERT_EQ(present.size(), 1u);
    EXPECT_EQ(Be32(present[0], 2), realm::kNaviPresentEvent);
    RealmAnswers();
    ASSERT_TRUE(PollUntil([&] { return window.RowTexts(2)[2] == u"Cleared"; })) << "the present was granted";

    // The next category: the window waits for its data, then shows it.
    MarkSeen();
    hand_->Click(window.downButton);
    const auto next = Received(7852);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(Be32(next[0], 2), 2u);
    EXPECT_FALSE(window.IsEnabled());
    RealmAnswers();
    ASSERT_TRUE(PollUntil([&] { return window.IsEnabled(); }));
    EXPECT_EQ(window.CategoryName(), u"Errands");
    ASSERT_EQ(EventNaviStore::Instance().rowCount, 1);
    EXPECT_EQ(window.RowTexts(0)[0], u"Lost letters");
    // Next from the last category wraps to the first.
    hand_->Click(window.downButton);
    RealmAnswers();
    ASSERT_TRUE(PollUntil([&] { return window.IsEnabled() && window.CategoryName() == u"First steps"; }));
    EXPECT_EQ(window.RowTexts(2)[2], u"Cleared") << "the realm keeps the present taken";

    // The category menu: choosing the shown category again asks for nothing.
    MarkSeen();
    hand_->Click(window.menuButton);
    EXPECT_TRUE(window.IsMenuOpen());
    hand_->Click(test_hand::PopupMenuRow(0));  // "First steps", the one shown
    EXPECT_FALSE(window.IsMenuOpen());
    EXPECT_TRUE(Received(7852).empty());
}

TEST_F(NavigationRoadTest, FollowingAStartedEventOpensThePanelThatFoldsAndEnds) {
    ToggleEventNaviWnd();
    RealmAnswers();
    ASSERT_TRUE(PollUntil([] { return IsEventNaviWndOpen(); }));
    CEventNaviWnd& window = CEventNaviWnd::Instance();

    // Following an event that has not started is refused, the window stays.
    ClickRow(window, 1);
    hand_->Click(window.startButton);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Follow this event?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"This event has not started yet.");
    CloseAllMsgBoxes();
    EXPECT_TRUE(IsEventNaviWndOpen());

    // A double click on the started event, confirmed: the panel replaces the list.
    MarkSeen();
    hand_->DoubleClick(test_hand::ListRow(window.list, 0));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_FALSE(IsEventNaviWndOpen());
    ASSERT_TRUE(IsNavigationWndOpen());
    EXPECT_EQ(Received(7851).size(), 1u) << "the list told the server it closed";
    const auto start = Received(7854);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(Be32(start[0], 2), realm::kNaviStartedEvent + 1) << "the current step: the second";
    RealmAnswers();
    EventNaviStore& store = EventNaviStore::Instance();
    ASSERT_TRUE(PollUntil([&] { return store.naviActive; }));
    EXPECT_EQ(store.navigatedId, static_cast<int32_t>(realm::kNaviStartedEvent + 1));
    // The world map marks the step's map on its continent, unless the setting hides it.
    EXPECT_EQ(WorldMapNaviTargetMap(0), 10011000);
    EXPECT_EQ(WorldMapNaviTargetMap(1), 0) << "another continent";
    GetClientSettings().block.SettingsFlags |= kSettingsEventNavi;
    EXPECT_EQ(WorldMapNaviTargetMap(0), 0) << "\"EventNavi\" on";
    GetClientSettings().block.SettingsFlags &= ~kSettingsEventNavi;

    CNavigationWnd& panel = CNavigationWnd::Instance();
    EXPECT_EQ(panel.EventName(), u"Getting started");
    EXPECT_EQ(panel.TargetText(), u"Cross to Harrow ford");
    ASSERT_EQ(panel.Listed().size(), 2u) << "the done step and the open one";
    EXPECT_EQ(panel.RowNumbers()[0], u"1");
    EXPECT_EQ(panel.RowNumbers()[1], u"2");
    EXPECT_TRUE(panel.RowNumbers()[2].empty()) << "two steps: the third row stays empty";
    EXPECT_EQ(panel.Rows()[0].text, u"The gatekeeper of the meadow\nknows the way.");
    EXPECT_EQ(panel.Rows()[0].colour, GetTextColor(82)) << "done";
    EXPECT_EQ(panel.Rows()[1].colour, GetTextColor(2)) << "open";
    EXPECT_TRUE(panel.Markers().targetCell);
    EXPECT_TRUE(panel.Markers().destinationMap);
    EXPECT_FALSE(panel.Markers().targetNpc);
    EXPECT_FALSE(panel.helpButton.IsEnabled()) << "the open step has no help";
    // The guide arrow: only on the target map (the ford), not on the meadow.
    EXPECT_EQ(CCharaMngForCli::Get()->GetGuideMarker(1).shown, 0);
    CFieldMap::Instance().SetMap(10011000, 255, 255, 0);
    UpdateNaviTarget(true);
    EXPECT_EQ(CCharaMngForCli::Get()->GetGuideMarker(1).shown, 1);
    EXPECT_EQ(CCharaMngForCli::Get()->GetGuideMarker(1).cellX, 20);

    // A step without help asks the server for none.
    MarkSeen();
    hand_->Click(panel.helpButton);
    EXPECT_TRUE(Received(7861).empty());

    // Folding keeps the contents and unfolds where the mini panel was.
    hand_->Click(test_hand::CaptionIcon(panel, 9));
    EXPECT_FALSE(panel.IsVisible());
    ASSERT_TRUE(IsNavigationMiniWndOpen());
    CNavigationMiniWnd& mini = CNavigationMiniWnd::Instance();
    mini.SetWindowPos(0, 500, 400, 0, 0, 0x1 | 0x4 | 0x10);
    hand_->Click(test_hand::CaptionIcon(mini, 9));
    EXPECT_FALSE(IsNavigationMiniWndOpen());
    EXPECT_TRUE(panel.IsVisible());
    EXPECT_EQ(panel.GetAbsRect().left, 500);
    EXPECT_EQ(panel.GetAbsRect().top, 400);
    EXPECT_EQ(panel.TargetText(), u"Cross to Harrow ford");

    // The close icon asks, and OK ends the navigation at the server.
    MarkSeen();
    hand_->Click(test_hand::CaptionIcon(panel, vanta::kIconTypeClose));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"End the navigation?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_FALSE(IsNavigationWndOpen());
    EXPECT_EQ(Received(7857).size(), 1u);
    EXPECT_FALSE(store.naviActive);
}

// A step with help: its button asks the server, naming the step's progress id.
TEST_F(NavigationRoadTest, TheHelpButtonOfAStepWithHelpAsksTheServer) {
    const auto loadSteps = [](const std::string& from, const std::string& to) {
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name != "naviinfo.csv") continue;
            std::string rows = text;
            const size_t at = rows.find(from);
            ASSERT_NE(at, std::string::npos);
            rows.replace(at, from.size(), to);
            ASSERT_TRUE(CEventProgressContainer::Instance().Load(rows.data(), rows.size(), 932));
        }
    };
    loadSteps("7002,1,1,2,1,0,", "7002,1,1,2,1,Ask at the ford,");
    ToggleEventNaviWnd();
    RealmAnswers();
    ASSERT_TRUE(PollUntil([] { return IsEventNaviWndOpen(); }));
    hand_->DoubleClick(test_hand::ListRow(CEventNaviWnd::Instance().list, 0));
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    RealmAnswers();
    ASSERT_TRUE(PollUntil([] { return EventNaviStore::Instance().naviActive; }));
    ASSERT_TRUE(IsNavigationWndOpen());
    CNavigationWnd& panel = CNavigationWnd::Instance();
    EXPECT_TRUE(panel.helpButton.IsEnabled());
    MarkSeen();
    hand_->Click(panel.helpButton);
    const auto help = Received(7861);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(Be32(help[0], 2), realm::kNaviStartedEvent + 1);
    // The player ends the navigation, as the server then knows.
    hand_->Click(test_hand::CaptionIcon(panel, vanta::kIconTypeClose));
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_FALSE(IsNavigationWndOpen());
    EXPECT_FALSE(EventNaviStore::Instance().naviActive);
    loadSteps("7002,1,1,2,1,0,", "7002,1,1,2,1,0,");  // the sample table again
}

// "Getting started" with two steps more, five listed from the server's
// state: the panel opens at the last three rows, and the wheel moves them
// only over the panel, not beside it, although the panel keeps the focus.
TEST_F(NavigationRoadTest, TheWheelMovesTheStepRowsOnlyOverThePanel) {
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name != "naviinfo.csv") continue;
        std::string rows = text;
        const size_t third = rows.find("7003,1,1,3,");
        ASSERT_NE(third, std::string::npos);
        const size_t end = rows.find("\r\n", third) + 2;
        std::string fourth = rows.substr(third, end - third), fifth = fourth;
        fourth.replace(0, 11, "7004,1,1,4,");
        fifth.replace(0, 11, "7005,1,1,5,");
        rows.insert(end, fourth + fifth);
        ASSERT_TRUE(CEventProgressContainer::Instance().Load(rows.data(), rows.size(), 932));
    }
    // The open step's map has a world route node: its auto-run button, where
    // the focus goes, is enabled.
    const std::string nodes = "10010001,10010000,0,0,0\r\n";
    ASSERT_TRUE(CWorldMapNodeContainer::Instance().Load(nodes.data(), nodes.size()));
    const std::vector<uint8_t> state = realm::EventProgressRecord(7856, realm::kNaviStartedEvent, {0x1F, 0, 0x0F, 0});
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(state); }));
    ASSERT_TRUE(PollUntil([] { return IsNavigationWndOpen(); }));
    CNavigationWnd& panel = CNavigationWnd::Instance();
    ASSERT_EQ(panel.Listed().size(), 5u);
    EXPECT_EQ(panel.RowNumbers()[0], u"3") << "the last three steps";
    hand_->Click(test_hand::At(panel, platform::Point{panel.Width() / 2, 8}));  // the caption: the focus
    const vanta::Rect abs = panel.GetAbsRect();
    hand_->Wheel(test_hand::At(abs.right + 40, abs.top + 60), 1);
    EXPECT_EQ(panel.RowNumbers()[0], u"3") << "the wheel beside the panel";
    hand_->Wheel(test_hand::At(panel, platform::Point{panel.Width() / 2, 120}), 1);
    EXPECT_EQ(panel.RowNumbers()[0], u"2") << "a notch over the panel: one step back";
    CWorldMapNodeContainer::Instance().Load("", 0);
}

}  // namespace
