// The recapture gauges on their real road: the realm's recapture war sends
// the timer and the four maps (7117, 7115) through the game receive table,
// the gauge window shown last opens with the maps' names in their owners'
// colours; the caption icon switches between the small and the large window
// at the same place (not in pass-through mode); a single map (7114) and the
// end of the war (map 0) follow. Plus the bars and titles in tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "field/field_map.h"
#include "platform/font/font.h"
#include "protocol/war_orders.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/recapture_war.h"
#include "tools/ui_resource_samples.h"
#include "tools/war_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/tests/war_window_fixture.h"
#include "windows/war/war_orders.h"

namespace {

using game_peer_test::PollUntil;

constexpr char kGaugeMapNames[] =
    "10010000,Rowan's meadow,0,0,1,10010000,0,0,0,0,1\r\n"
    "10011000,Harrow ford,0,0,1,10011000,0,0,0,0,0\r\n"
    "22198001,Old fort,0,0,1,22198001,0,0,0,0,0\r\n"
    "22199000,Watch hill,0,0,1,22199000,0,0,0,0,0\r\n";

class RecaptureGaugeRoadTest : public WarWindowRoadTest {
protected:
    void SetUp() override {
        CFieldMap::Instance().Unload();  // the character stands on none of the war's maps
        ASSERT_TRUE(CFieldMap::Instance().LoadMapNames(kGaugeMapNames, sizeof kGaugeMapNames - 1));
        ResetWarOrderData();
        ResetWarGaugeState();
        OpenDesktopAndPeer();
    }
    void TearDown() override {
        CloseAllWarGaugeWindows();
        CloseDesktopAndPeer();
        ResetWarOrderData();
        ResetWarGaugeState();
    }
    void Send(const std::vector<uint8_t>& record) { ASSERT_TRUE(connection_.Peer().Send(record)); }
    static std::vector<std::u16string> Names(const CRecaptureGaugeWndBase& w) {
        std::vector<std::u16string> out;
        for (size_t i = 0; i < w.NameCount(); ++i) out.push_back(w.NameText(i));
        return out;
    }
    // The client rectangle (the caption above it).
    static vanta::Rect Place(const CRecaptureGaugeWndBase& w) { return w.GetAbsRect(); }

};

TEST_F(RecaptureGaugeRoadTest, TheWarOpensTheGaugeWithItsMapsAndTheIconSwitchesWindows) {
    realm::RecaptureWar war;
    for (const std::vector<uint8_t>& r : war.OpeningRecords()) Send(r);
    ASSERT_TRUE(PollUntil([] { return IsRecaptureGaugeMiniWndOpen() && GetWarOrderData().slots[3].orderId > 0; }));
    EXPECT_FALSE(IsRecaptureGaugeWndOpen()) << "the small window is the one shown last at first";
    EXPECT_TRUE(GetWarGaugeState().warOrderMiniOpen);
    const WarOrderData& data = GetWarOrderData();
    EXPECT_EQ(data.single, 0);
    EXPECT_EQ(data.slots[1].gauge, 100);
    EXPECT_EQ(data.resultState, 1) << "the war timer runs";
    // The character is on none of the maps: the first name is empty and
    // maps 0, 1 and 2 fill the other rows.
    CRecaptureGaugeMiniWnd& mini = CRecaptureGaugeMiniWnd::Instance();
    EXPECT_EQ(Names(mini), (std::vector<std::u16string>{u"", u"Rowan's meadow", u"Old fort", u"Harrow ford"}));
    EXPECT_EQ(mini.NameColour(1), kRecaptureOwnColour);
    EXPECT_EQ(mini.NameColour(3), kRecaptureOtherColour) << "Harrow ford is not held";
    EXPECT_EQ(Place(mini).bottom - Place(mini).top, 78) << "four maps: the layout's maximum height";

    // The icon opens the large window where the small one stood.
    mini.SetWindowPos(0, 40, 60, 0, 0, 0x1 | 0x4 | 0x10);
    desktop_.Hand().Click(test_hand::CaptionIcon(mini, CRecaptureGaugeWndBase::kSwitchIcon));
    ASSERT_TRUE(IsRecaptureGaugeWndOpen());
    EXPECT_FALSE(IsRecaptureGaugeMiniWndOpen());
    CRecaptureGaugeWnd& large = CRecaptureGaugeWnd::Instance();
    EXPECT_EQ(Place(large).left, 40);
    EXPECT_EQ(Place(large).top, 60);
    EXPECT_EQ(Names(large), (std::vector<std::u16string>{u"", u"Rowan's meadow", u"Old fort", u"Harrow ford"}));
    EXPECT_EQ(GetWarGaugeState().lastGauge, WarGaugeState::kSmall);

    // The war moves on: flag 0 puts the old fort first; the open window renames.
    Send(realm::LayoutRecord<WarOrderListMsg>(
        0, realm::U32List{10010000, 22198001, 10011000, 22199000}, realm::ByteList{64, 100, 45, 22},
        realm::ByteList{1, 1, 0, 0}));
    ASSERT_TRUE(PollUntil([] { return GetWarOrderData().currentIndex == 1; }));
    EXPECT_EQ(Names(large), (std::vector<std::u16string>{u"Old fort", u"Rowan's meadow", u"Harrow ford", u"Watch hill"}));
    EXPECT_EQ(large.NameColour(3), kRecaptureOtherColour);

    // In pass-through mode the icon is ignored; else it switches back and
    // the small window takes the pass-through state along.
    large.SetPassThrough(1);
    desktop_.Hand().Click(test_hand::CaptionIcon(large, CRecaptureGaugeWndBase::kSwitchIcon));
    EXPECT_TRUE(IsRecaptureGaugeWndOpen());
    large.SetPassThrough(0);
    desktop_.Hand().Click(test_hand::CaptionIcon(large, CRecaptureGaugeWndBase::kSwitchIcon));
    ASSERT_TRUE(IsRecaptureGaugeMiniWndOpen());
    EXPECT_EQ(GetWarGaugeState().lastGauge, WarGaugeState::kLarge);
    EXPECT_EQ(Place(mini).left, 40);
    EXPECT_EQ(mini.GetToolTip(CRecaptureGaugeMiniWnd::kTipFirstKey, nullptr, 0), 0) << "no request, no tip";
    vanta::ToolTipRequest tip;
    EXPECT_EQ(mini.GetToolTip(CRecaptureGaugeMiniWnd::kTipFirstKey + 3, &tip, 0), 1);
    ASSERT_NE(tip.text, nullptr);
    EXPECT_EQ(std::u16string(tip.text), u"Watch hill");

    // The war's end closes every window.
    Send(realm::LayoutRecord<WarOrderSingleMsg>(0u, 0));
    ASSERT_TRUE(PollUntil([] { return !IsRecaptureGaugeOpen(); }));
    EXPECT_FALSE(GetWarGaugeState().warOrderMiniOpen);
}

TEST_F(RecaptureGaugeRoadTest, ASingleMapKeepsTheFirstMapAndTheLastWindowReopens) {
    GetWarGaugeState().lastGauge = WarGaugeState::kLarge;
    Send(realm::LayoutRecord<WarOrderSingleMsg>(22198001u, 40));
    ASSERT_TRUE(PollUntil([] { return IsRecaptureGaugeWndOpen(); })) << "the large window was shown last";
    EXPECT_EQ(GetWarOrderData().currentIndex, -1) << "not the map the character is on";
    EXPECT_EQ(CRecaptureGaugeWnd::Instance().NameText(0), u"");
    Send(realm::LayoutRecord<WarOrderSingleMsg>(22199000u, 90));
    Send(realm::LayoutRecord<CaptureReceptionResultMsg>(0));
    ASSERT_TRUE(PollUntil([] { return GetWarGaugeState().warOrderOpen || GetWarGaugeState().warOrderMiniOpen; }));
    const WarOrderData& data = GetWarOrderData();
    EXPECT_EQ(data.slots[0].orderId, 22198001) << "another map does not replace the stored one";
    EXPECT_EQ(data.slots[0].gauge, 40);
    EXPECT_TRUE(IsRecaptureGaugeWndOpen());
    EXPECT_EQ(CRecaptureGaugeWnd::Instance().NameText(1), u"") << "one map: no sub rows";

    // Four maps after a single one close the single-map window first; the
    // large one reopens as the one shown last.
    Send(realm::LayoutRecord<WarOrderListMsg>(1, realm::U32List{22198001, 22199000, 0, 0}, realm::ByteList{40, 90, 0, 0},
                                              realm::ByteList{1, 0, 0, 0}));
    ASSERT_TRUE(PollUntil([] { return GetWarOrderData().single == 0; }));
    EXPECT_TRUE(IsRecaptureGaugeWndOpen());
    EXPECT_EQ(CRecaptureGaugeWnd::Instance().NameText(2), u"Watch hill");
}

TEST(RecaptureGaugeRules, BarsAndTitles) {
    struct BarCase {
        int32_t width, percent, barWidth;
        bool full;
    };
    for (const BarCase& c : {BarCase{200, 100, 200, true}, BarCase{200, 99, 198, false}, BarCase{200, 0, 0, false},
                             BarCase{62, 50, 31, false}}) {
        const RecaptureBar bar = RecaptureGaugeBar(c.width, c.percent);
        EXPECT_EQ(bar.width, c.barWidth) << c.percent;
        EXPECT_EQ(bar.full, c.full) << c.percent;
    }

    const std::string texts = tools::WarSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    ResetWarOrderData();
    WarOrderData& data = GetWarOrderData();
    EXPECT_EQ(RecaptureGaugeTitle(true, 1000), u"Recapture") << "no timer";
    data.resultState = 1;
    data.timerSeconds = 600;
    data.timerStart = 1000;
    struct TitleCase {
        uint32_t now;
        bool large;
        std::u16string title;
    };
    for (const TitleCase& c : {TitleCase{1000, true, u"Recapture - 10 min left"}, TitleCase{1000, false, u"10 min left"},
                               TitleCase{1000 + 541000, false, u"Last minute"},
                               TitleCase{1000 + 600000, true, u"Recapture - last minute"},
                               TitleCase{1000 + 900000, true, u"Recapture - last minute"}}) {
        EXPECT_EQ(RecaptureGaugeTitle(c.large, c.now), c.title) << c.now;
    }
    data.resultState = 2;
    EXPECT_EQ(WarGaugeState::GetRemainingMinutes(1000), -1) << "the result shows: no timer";
    ResetWarOrderData();
}

}  // namespace
