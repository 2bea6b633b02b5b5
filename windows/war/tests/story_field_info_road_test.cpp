// The story field information window on its real road: the map change opens
// it, the realm's story field session fills it (7357, 7358, 7362 through the
// receive table) and its answers change it (a routed bandit, the time set
// anew by 7360); the window shows the time, the points and the gimmick rows,
// folds to its caption, grows its first section with its height, marks a
// gimmick on the minimap and ends the field's time when it closes.
#include <gtest/gtest.h>

#include <vector>

#include "app/test_hand/test_hand.h"
#include "app/story_field_hooks.h"
#include "data/look_soul_tables.h"
#include "data/story_tables.h"
#include "game/story_unit_state.h"
#include "platform/os/clock.h"
#include "protocol/tests/own_player_fixture.h"
#include "protocol/story_field.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/story_field_session.h"
#include "tools/sample_tables.h"
#include "windows/guide/mini_map.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_info.h"
#include "windows/war/story_field_info_wnd.h"
#include "windows/war/story_unit_wnd.h"
#include "windows/war/tests/war_window_fixture.h"
#include "ui/toolkit/tex_font.h"

namespace {

using realm::ByteList;
using realm::LayoutRecord;
using realm::U32List;

constexpr const char* kInfoRoadTexts = "FONT_3POINT_LEADER,\"...\"\n";

class StoryFieldInfoRoadTest : public own_player_test::Fixture {
protected:
    StoryFieldInfoRoadTest() : Fixture(kInfoRoadTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        desktop_.Open(kInfoRoadTexts);
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
        InstallStoryFieldWindowHooks();
        LoadStorySampleTables();
    }
    void TearDown() override {
        OpenStoryFieldWindows(0);
        desktop_.Close();
        GetStoryFieldWindowHooks() = StoryFieldWindowHooks{};
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
        Fixture::TearDown();
    }
    static void Deliver(const realm::StoryFieldSession::Records& records) {
        for (const std::vector<uint8_t>& r : records) EXPECT_EQ(Parse(r), 0);
    }
    // The window opens at the screen's right edge (or where a player left
    // it): the player drags it by its caption to the left, so that it can be
    // widened.
    void MoveAwayFromTheEdge(const CStoryFieldInfoWnd& w) {
        const vanta::Rect abs = w.GetAbsRect();
        desktop_.Hand().Drag(test_hand::At(w, platform::Point{60, 4}), test_hand::At(100 + 60, abs.top + 4));
        EXPECT_EQ(w.GetAbsRect().left, 100) << "moved by its caption";
    }
    // The realm's answer to an order of unit 0: one more bandit routed.
    void Order() { Deliver(session_.Answer({0x23, 0xC2, 0, 1, 0, 0})); }

    WarTestDesktop desktop_;
    realm::StoryFieldSession session_;
};

constexpr uint32_t kShowsTime = 0xFFFF0000;
constexpr uint32_t kSectionOne = 0xFF0099FF;

TEST_F(StoryFieldInfoRoadTest, TheFieldFillsTheWindow) {
    Deliver(session_.OpeningRecords());
    OpenStoryFieldWindows(StoryUnitState::kMapKindStoryField);
    StoryFieldState& windows = GetStoryFieldState();
    ASSERT_TRUE(windows.info.IsOpen()) << "the story field map opens the window";
    CStoryFieldInfoWnd& w = CStoryFieldInfoWnd::Instance();
    EXPECT_EQ(std::u16string(w.GetText()), u"The old mill");
    EXPECT_EQ(w.rect.right - w.rect.left, 300);
    EXPECT_EQ(w.rect.bottom - w.rect.top, 64 + 2 * 90) << "both sections have a row and open";
    w.RunFrame(platform::TimeGetTime());
    EXPECT_EQ(w.TimeText(), u"10:00");
    EXPECT_EQ(w.TimeColour(), kStoryInfoTimeColour);
    EXPECT_EQ(w.PointText(), u"0");
    ASSERT_TRUE(w.SectionShown(0));
    ASSERT_TRUE(w.SectionShown(1));
    EXPECT_EQ(w.RowText(0, 0), u"Rout the bandits\u30003 left\u3000600 s");
    EXPECT_EQ(w.RowColour(0, 0), kShowsTime);
    EXPECT_TRUE(w.RowButtonShown(0, 0)) << "the bandits have a marker cell";
    EXPECT_EQ(w.RowText(0, 1), u"") << "one row";
    EXPECT_EQ(w.RowText(1, 0), u"Old mill");
    EXPECT_EQ(w.RowColour(1, 0), kSectionOne);
    EXPECT_FALSE(w.RowButtonShown(1, 0));

    // An order routs a bandit: 7362 counts down the row.
    Order();
    EXPECT_EQ(w.RowText(0, 0), u"Rout the bandits\u30002 left\u3000600 s");

    // The row's button marks the gimmick's cell on the minimap.
    CMiniMap::Instance().ClearMarkers();
    // The headless font's wide glyphs put the button past the window's right
    // edge: the player widens the window first.
    test_hand::Hand& hand = desktop_.Hand();
    MoveAwayFromTheEdge(w);
    hand.Resize(w, 420, w.Height());
    hand.CheckReach(true);
    hand.Click(test_hand::ControlById(w, CStoryFieldInfoWnd::kRowButtonFirstId));
    hand.CheckReach(false);
    EXPECT_EQ(CMiniMap::Instance().Markers()[0].cellX, 30);
    EXPECT_EQ(CMiniMap::Instance().Markers()[0].cellY, 28);

    // 7360 sets the time anew with its effect on the time line.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldPhaseMsg>(187u)), 0);
    EXPECT_TRUE(w.TimeEffectRunning());
    w.RunFrame(platform::TimeGetTime());
    EXPECT_EQ(w.TimeText(), u"3:07");
    EXPECT_EQ(w.TimeColour(), kStoryInfoWarningColour) << "under five minutes";

    // The caption icon folds the window to its caption; the next gimmick
    // update unfolds it.
    desktop_.Hand().Click(test_hand::CaptionIcon(w, CStoryFieldInfoWnd::kFoldIcon));
    EXPECT_TRUE(w.Folded());
    EXPECT_EQ(w.rect.bottom - w.rect.top, 22);
    EXPECT_FALSE(w.SectionShown(0));
    // New field points only change the points field: the window stays folded.
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldPhase2Msg>(77u)), 0);
    EXPECT_TRUE(w.Folded()) << "points alone do not unfold the window";
    EXPECT_EQ(w.PointText(), u"77");
    Order();
    EXPECT_FALSE(w.Folded());
    EXPECT_TRUE(w.SectionShown(0));
    EXPECT_EQ(w.RowText(0, 0), u"Rout the bandits\u30001 left\u3000600 s");

    // Closing ends the field's time.
    OpenStoryFieldWindows(0);
    EXPECT_FALSE(windows.info.IsOpen());
    EXPECT_EQ(StoryUnitState::Get().remainTime, 0);
}

TEST_F(StoryFieldInfoRoadTest, SizingGrowsTheFirstSectionAndEmptySectionsStayShut) {
    StoryUnitState& state = StoryUnitState::Get();
    OpenStoryFieldWindows(StoryUnitState::kMapKindStoryField);
    CStoryFieldInfoWnd& w = CStoryFieldInfoWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_FALSE(w.ToggleEnabled(0)) << "no rows: the toggle cannot open the section";
    EXPECT_EQ(w.rect.bottom - w.rect.top, 154) << "the least height";
    state.openSections = 3;
    w.RefreshLists();
    EXPECT_EQ(state.openSections, 0) << "a section without rows loses its bit";

    // Ten rows in section 0, two in section 1 (7358 through the receive
    // table); each new row opens its section and scrolls it to the end.
    const U32List ten{1, 2, 3, 4, 5, 6, 7, 8, 9001, 9002};
    EXPECT_EQ(Parse(LayoutRecord<StoryFieldInfoMsg>(0u, 0u, 0u, ten, ByteList(10, 0), U32List{9001, 9002})), 0);
    ASSERT_EQ(state.rowCount[0], 10);
    ASSERT_EQ(state.rowCount[1], 2);
    EXPECT_EQ(state.openSections, 3);
    EXPECT_TRUE(w.BarShown(0));
    EXPECT_EQ(state.scrollTop[0], 6) << "a new row scrolls its section to the end";
    EXPECT_EQ(w.BarPosition(0), 6);
    EXPECT_EQ(w.RowText(0, 2), u"Rout the bandits") << "rows 6 to 9 shown";
    EXPECT_TRUE(w.RowButtonShown(0, 2));

    struct Case {
        int32_t width, height;
        int32_t outWidth, outHeight, rows0;
    };
    const Case cases[] = {
        {100, 100, 240, 244, 4},   // narrower than minX, below the stacked sections
        {500, 275, 420, 260, 5},   // widest; one whole row more
        {300, 900, 300, 340, 10},  // at most ten rows
    };
    MoveAwayFromTheEdge(w);
    for (const Case& c : cases) {
        desktop_.Hand().Resize(w, c.width, c.height);
        EXPECT_EQ(w.Width(), c.outWidth) << c.width;
        EXPECT_EQ(w.Height(), c.outHeight) << c.height;
        EXPECT_EQ(w.VisibleRows(0), c.rows0) << c.height;
        EXPECT_EQ(w.VisibleRows(1), 4);
    }
    EXPECT_EQ(state.scrollTop[0], 0) << "all ten rows fit: back to the top";
    EXPECT_EQ(w.RowText(0, 9), u"Old mill");
}

}  // namespace
