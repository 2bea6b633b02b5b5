// The story field on its real road: the realm's story field session opens
// the field (7357, 7358, 7362, 7364, 7363 through the receive table), the
// player clicks the unit window's caption icon, member frames and buttons,
// the move window's map and the order menu, which send their orders to the
// game peer (9154, 9156, 9159); it reads them field by field and answers
// (9155, 9157, 9160 and the bandits' count, then the field's end).
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "app/story_field_hooks.h"
#include "app/test_hand/test_hand.h"
#include "data/area_tables.h"
#include "engine3d/texture_file.h"
#include "data/look_soul_tables.h"
#include "data/story_tables.h"
#include "platform/window/messages.h"
#include "game/story_unit_state.h"
#include "protocol/ancient_arch.h"
#include "protocol/story_field.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "tools/another_world_samples.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/story_field_session.h"
#include "tools/sample_tables.h"
#include "windows/guide/mini_map.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/story_field.h"
#include "windows/war/story_unit_orders.h"
#include "windows/war/story_unit_wnd.h"
#include "windows/war/tests/story_session_fixture.h"
#include "windows/war/tests/war_window_fixture.h"
#include "ui/framework/number_image.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/tex_font.h"

namespace {

using game_peer_test::PollUntil;

constexpr const char* kStoryRoadTexts =
    "GAME_STORYFIELDUNIT_THINK_ERR0,\"unit %d takes its orders\"\n"
    "GAME_STORYFIELDUNIT_MOVESETWND_ERR0,\"unit %d moves\"\n";

class StoryUnitRoadTest : public StorySessionRoadTest {
protected:
    StoryUnitRoadTest() : StorySessionRoadTest(kStoryRoadTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        desktop_.Open(kStoryRoadTexts);
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
        ResetStoryUnitSends();
        LoadStorySampleTables();
        connection_.Open();
    }
    void TearDown() override {
        connection_.Close();
        CloseStoryFieldUnitWnd();
        desktop_.Close();
        ResetStoryFieldState();
        StoryUnitState::Get().Reset();
        Fixture::TearDown();
    }
};

TEST_F(StoryUnitRoadTest, OrdersMovesAndARevive) {
    Deliver(session_.OpeningRecords());
    StoryUnitState& state = StoryUnitState::Get();
    StoryFieldState& windows = GetStoryFieldState();
    EXPECT_EQ(state.fieldId, static_cast<int32_t>(realm::kRealmStoryFieldId));
    EXPECT_EQ(state.formation[3].memberId, static_cast<int32_t>(realm::kRealmStoryMembers[2]));
    ASSERT_EQ(state.rows[0].size(), 1u);
    EXPECT_EQ(state.rows[0][0].countB, realm::kRealmStoryBandits);
    EXPECT_EQ(state.GetUnitCount(), 2);
    ASSERT_TRUE(windows.unit.IsOpen()) << "the unit status opens the unit window";
    CStoryFieldUnitWnd& unitWnd = CStoryFieldUnitWnd::Instance();
    EXPECT_EQ(std::u16string(unitWnd.GetText()), u"Units 3/3") << "two members of unit 1, one of unit 2, all up";
    EXPECT_TRUE(unitWnd.rows[1].name.IsVisible());
    EXPECT_FALSE(unitWnd.rows[2].name.IsVisible()) << "two units on the field";
    EXPECT_TRUE(unitWnd.rows[0].leader[0].IsVisible()) << "the first member up leads";
    EXPECT_FALSE(unitWnd.rows[0].leader[1].IsVisible());
    EXPECT_TRUE(unitWnd.rows[1].reaction.IsVisible());
    EXPECT_EQ(unitWnd.rect.bottom - unitWnd.rect.top, 88 + 114) << "two unit rows";
    // The caption icon cycles the styles: compact, caption only, full.
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(test_hand::CaptionIcon(unitWnd, 9));
    EXPECT_EQ(unitWnd.Style(), 1);
    EXPECT_EQ(unitWnd.rect.bottom - unitWnd.rect.top, 68 + 92);
    EXPECT_FALSE(unitWnd.rows[0].name.IsVisible()) << "no texts in the compact style";
    hand.Click(test_hand::CaptionIcon(unitWnd, 9));
    EXPECT_EQ(unitWnd.rect.bottom - unitWnd.rect.top, 16);
    EXPECT_FALSE(unitWnd.rows[0].reaction.IsVisible()) << "the caption alone";
    hand.Click(test_hand::CaptionIcon(unitWnd, 9));
    EXPECT_EQ(unitWnd.Style(), 0);
    EXPECT_TRUE(unitWnd.rows[0].reaction.IsVisible());

    // A double click on a member's frame marks the unit on the minimap.
    CMiniMap::Instance().ClearMarkers();
    hand.DoubleClick(test_hand::At(unitWnd, unitWnd.MemberFrame(3)));
    const MiniMapMarker& mark = CMiniMap::Instance().Markers()[0];
    EXPECT_TRUE(mark.used) << "unit 2's first member";
    EXPECT_EQ(mark.effectId, StoryUnitState::kGimmickMarkerEffect);
    EXPECT_EQ(mark.cellX, state.FindUnitStatus(1)->x);
    EXPECT_EQ(mark.cellY, state.FindUnitStatus(1)->y);

    // The window's own reaction button of unit 2.
    hand.Click(unitWnd.rows[1].reaction);
    EXPECT_TRUE(windows.unit.pending);
    hand.Click(unitWnd.rows[1].reaction);  // pending: a second click waits
    const std::vector<uint8_t>* order = Heard(9154);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(*order, (std::vector<uint8_t>{0x23, 0xC2, 1, 1, 0, 0})) << "unit 1: reaction 1, battle 0, follow";
    EXPECT_EQ(session_.Orders(1), (std::array<uint8_t, 3>{1, 0, 0}));
    EXPECT_FALSE(windows.unit.pending) << "9155 answered it";
    EXPECT_EQ(state.orders[1].reaction, 1);
    EXPECT_EQ(state.rows[0][0].countA, 1) << "one bandit routed";

    // The point button opens the minimap and the move window.
    hand.Click(unitWnd.rows[0].point);
    ASSERT_NE(Heard(9154), nullptr);
    ASSERT_TRUE(windows.unitMove.IsOpen());
    // The move window: no map picture here, the 64 x 64 grid centred in 128 pixels.
    CStoryFieldUnitWnd::CUnitMoveWnd& moveWnd = CStoryFieldUnitWnd::MoveWnd();
    EXPECT_EQ(moveWnd.Unit(), 0);
    EXPECT_EQ(std::u16string(moveWnd.GetText()), u"Unit 1: where to?");
    const StoryMoveArea& area = moveWnd.Area();
    EXPECT_EQ(area.offsetX, 32);
    hand.Click(test_hand::At(moveWnd, vanta::Point{2, 20}));  // the black border
    EXPECT_FALSE(windows.unitMove.pending) << "outside the map nothing goes out";
    hand.Click(test_hand::At(moveWnd, vanta::Point{area.offsetX + 5 + 40, area.offsetY + 16 + 12}));
    const std::vector<uint8_t>* move = Heard(9156);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(*move, (std::vector<uint8_t>{0x23, 0xC4, 0, 40, 12}));
    EXPECT_FALSE(windows.unitMove.IsOpen()) << "the accepted target closes the move window";
    EXPECT_EQ(state.FindUnitStatus(0)->x, 40);

    state.SetReviveCountdown(1, 0);
    RefreshStoryFieldUnitWnd();
    ASSERT_TRUE(unitWnd.rows[1].revive.IsVisible());
    hand.Click(unitWnd.rows[1].revive);
    const std::vector<uint8_t>* revive = Heard(9159);
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(*revive, (std::vector<uint8_t>{0x23, 0xC7, 1}));
    EXPECT_FALSE(state.orders[1].IsDown());
    EXPECT_EQ(state.FindUnitStatus(1)->health, (std::array<uint8_t, 3>{100, 100, 100}));

    // A right press on unit 1's battle button opens the order menu at the
    // mouse; its third button sets "all out" directly.
    hand.RightClick(unitWnd.rows[0].battle);
    ASSERT_TRUE(IsStoryUnitOrderMenuOpen());
    CStoryFieldUnitWnd::CUnitButtonWnd& menu = CStoryFieldUnitWnd::OrderMenu();
    EXPECT_LE(menu.rect.right, 1024) << "kept on the desktop";
    EXPECT_LE(menu.rect.bottom, 768);
    const platform::Point mouse = hand.Pointer();
    EXPECT_EQ(menu.rect.left, std::min(mouse.x, 1024 - menu.Width())) << "at the mouse";
    EXPECT_EQ(menu.rect.top, std::min(mouse.y, 768 - menu.Height()));
    hand.Click(menu.buttons[2]);
    const std::vector<uint8_t>* chosen = Heard(9154);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ((*chosen)[2], 0);
    EXPECT_EQ((*chosen)[4], 2) << "battle mode 2";
    EXPECT_TRUE(session_.Ended());
    EXPECT_TRUE(state.fieldEnded) << "the third order clears the field";
    EXPECT_TRUE(state.rows[0].empty());
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"unit 2 takes its orders", u"unit 1 takes its orders",
                                                        u"unit 1 moves", u"unit 1 takes its orders"}));
}

CTextureFile g_unitDigitPage;
bool UnitDigitSprite(int32_t spriteId, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{&g_unitDigitPage, platform::Rect{spriteId, 0, spriteId + 6, 9}, 6, 9};
    return true;
}

// A down unit counts down to its revival in the window's digit sprites, three
// digits at (52, 5) within its status box.
TEST_F(StoryUnitRoadTest, ADownUnitsCountdownIsDrawnInDigits) {
    Deliver(session_.OpeningRecords());
    StoryUnitState& state = StoryUnitState::Get();
    state.SetReviveCountdown(1, 12);
    RefreshStoryFieldUnitWnd();
    UINumberImage::Load(UnitDigitSprite);
    CStoryFieldUnitWnd& w = CStoryFieldUnitWnd::Instance();
    vanta::GetUiCommandList().Begin();
    w.Draw();
    vanta::GetUiCommandList().End();
    const vanta::Rect abs = w.GetAbsRect();
    const vanta::Rect& box = w.rows[1].revive.rect;
    constexpr int32_t kFirstDigitSprite = 769;
    std::vector<int32_t> digits;
    for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            if (static_cast<int32_t>(q.y) != abs.top + box.top + 5) continue;
            const int32_t digit = static_cast<int32_t>(q.srcX) - kFirstDigitSprite;
            if (static_cast<int32_t>(q.x) < abs.left + box.left + 52 || digit < 0 || digit > 9) continue;
            digits.push_back(digit);
        }
    }
    UINumberImage::Clear();
    std::sort(digits.begin(), digits.end());
    EXPECT_EQ(digits, (std::vector<int32_t>{1, 2})) << "12 seconds left";
}

// A capture of the another world has no story field record: the capture's
// record names the units, the capture's start stands every unit up, and the
// formation counts on the another world's map while the capture runs.
TEST_F(StoryUnitRoadTest, ACaptureOfTheAnotherWorldShowsItsUnits) {
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "aa_capture.csv") {
            ASSERT_TRUE(CCaptureContainer::Instance().Load(text.data(), text.size()));
        }
    }
    InstallStoryFieldWindowHooks();
    Deliver(session_.OpeningRecords());
    StoryUnitState& state = StoryUnitState::Get();
    // The player leaves the story field: the server's field id 0 closes the window.
    const std::vector<uint32_t> members{realm::kRealmStoryMembers[0], realm::kRealmStoryMembers[1], 0,
                                        realm::kRealmStoryMembers[2], 0, 0, 0, 0, 0};
    EXPECT_EQ(Parse(realm::LayoutRecord<StoryFieldUnitsMsg>(0u, 0u, 0u, members, realm::ByteList(9, 0),
                                                            realm::ByteList(9, 0), realm::ByteList{0, 0, 0},
                                                            realm::ByteList{0, 0, 0}, realm::ByteList{0, 0, 0})),
              0);
    ASSERT_FALSE(GetStoryFieldState().unit.IsOpen());
    state.SetReviveCountdown(1, 30);
    ASSERT_TRUE(state.orders[1].IsDown());

    EXPECT_EQ(Parse(realm::LayoutRecord<ArchCaptureStartMsg>(static_cast<uint32_t>(tools::kSampleRiftCapture), 600000u)),
              0);
    EXPECT_FALSE(state.orders[1].IsDown()) << "the capture's start stands the units up";
    ASSERT_TRUE(GetStoryFieldWindowHooks().captureActive());
    EXPECT_TRUE(GetStoryFieldWorld().CaptureActive()) << "the formation counts on the another world's map";

    EXPECT_EQ(Parse(realm::LayoutRecord<StoryFieldUnitSlotMsg>(0, 0u, 0u, 0u, 1, 20, 20, 100, 0, 100)), 0);
    ASSERT_TRUE(GetStoryFieldState().unit.IsOpen());
    CStoryFieldUnitWnd& unitWnd = CStoryFieldUnitWnd::Instance();
    EXPECT_EQ(std::u16string(unitWnd.GetText()), u"Units 2/4")
        << "the rift's unit types (the mill's gave 3/3 for the same members)";
    EXPECT_TRUE(unitWnd.rows[0].leader[0].IsVisible());
    EXPECT_TRUE(unitWnd.rows[0].name.IsVisible());

    CAncientArchInfoMng::Instance().captureId = 0;
    CAncientArchInfoMng::Instance().another = 0;
    GetStoryFieldWindowHooks() = StoryFieldWindowHooks{};
}

}  // namespace
