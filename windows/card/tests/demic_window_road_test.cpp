// The chip panel window on its real road: the game peer sends the realm's
// panel data, saved pages and the opening; the window shows the page and the
// chip list; the player starts editing, drags a chip from the list onto the
// grid and saves; the peer reads the edit start and the saved page field by
// field and answers, and the window takes the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "chara/own_player_info.h"
#include "data/chip_tables.h"
#include "engine3d/texture_file.h"
#include "effect/skill_records.h"
#include "core/text/text_table.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "session/game_session.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/demic_panel_session.h"
#include "ui/framework/number_image.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/demic_panel_store.h"
#include "windows/card/demic_window.h"
#include "windows/card/tests/demic_test_tables.h"

namespace {

// Where the player presses the chip list's row icon: a point the window's own
// hit rule gives to the row, inside the icon.
test_hand::At DemicRowIconPoint(const CDemicWnd& window, int32_t row) {
    for (int32_t y = 0; y < window.Height(); ++y) {
        for (int32_t x = 0; x < window.Width(); ++x) {
            if (demic_window::RowIconAt(x, y) == row) return test_hand::At(window, platform::Point{x + 8, y + 8});
        }
    }
    ADD_FAILURE() << "no list row " << row;
    return test_hand::At(window, platform::Point{0, 0});
}

// A point inside a cell of the grid (nine cells a row).
test_hand::At DemicCellPoint(const CDemicWnd& window, int32_t cell) {
    const int32_t x = demic_window::kGridLeft + demic_window::kCellSize * (cell % 9) + 5;
    const int32_t y = demic_window::kGridTop + demic_window::kCellSize * (cell / 9) + 5;
    EXPECT_EQ(demic_window::CellAt(x, y), cell);
    return test_hand::At(window, platform::Point{x, y});
}

constexpr char kDemicTexts[] =
    "GAME_DEMIC_TITLE,\"Chip panel\"\n"
    "GAME_DEMIC_CHIP_LIST_0,\"Body chips\"\n"
    "GAME_DEMIC_CHIP_LIST_6,\"Skill chips\"\n"
    "GAME_DEMIC_PANEL_CHANGE_ERROR,\"Start editing this page?\"\n"
    "GAME_DEMIC_PANEL_LOCK_ERROR,\"Save this page?\"\n"
    "GAME_DEMIC_PANEL_IN_ERROR_3,\"Your level is too low\"\n";

class DemicWindowRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        vanta::GetUIState() = vanta::UIState{};
        const std::string texts = kDemicTexts;
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        hand_ = std::make_unique<test_hand::Hand>();
        demic_test::LoadDemicTestTables();
        DemicPanelStore::Instance().Clear();
        GetOwnPlayerInfo().base.level = 50;
        CloseAllMsgBoxes();
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseDemicWnd();
        CloseAllMsgBoxes();
        connection_.Close();
        DemicPanelStore::Instance().Hooks() = DemicPanelHooks{};
        DemicPanelStore::Instance().Clear();
        SetSkillEffectRecords({});
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        GetTextTable().Clear();
    }
    // The player's OK in the window's question box.
    void AnswerOk() { hand_->Click(test_hand::NewestMsgBoxButton(true)); }
    // The realm's answers to what the client sent.
    void PeerAnswers(const std::vector<uint8_t>& request) {
        for (const std::vector<uint8_t>& r : session_.Answer(request)) ASSERT_TRUE(connection_.Peer().Send(r));
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    realm::DemicPanelSession session_;
};

// A request that cannot go out (the connection is gone) leaves the panel
// ready: no answer will come to set it idle again.
TEST_F(DemicWindowRoadTest, AnEditStartThatCannotBeSentLeavesThePanelReady) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    for (const std::vector<uint8_t>& r : realm::DemicPanelOpeningRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsDemicWndOpen(); }));
    CDemicWnd& window = CDemicWnd::Instance();
    DestroyGameServerContext();
    hand_->Click(test_hand::ControlById(window, 7003));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    AnswerOk();
    EXPECT_TRUE(store.requestIdle);
    EXPECT_EQ(store.Page(0).editMode, 0);
    // CHANGE asks again, as it does on a panel waiting for nothing.
    hand_->Click(test_hand::ControlById(window, 7003));
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u);
}

TEST_F(DemicWindowRoadTest, APageIsEditedWithAChipFromTheListAndSaved) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    // The realm's panel: 486 released cells, page 0 with an engage chip at
    // cell 40 and the bar around cell 42, page 1 empty, then the opening.
    for (const std::vector<uint8_t>& r : realm::DemicPanelOpeningRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsDemicWndOpen(); }));
    // Two status chips in stock (the realm's bag holds none).
    store.ReturnToStock(1001);
    store.ReturnToStock(1001);
    store.SelectChipCategory(0);
    CDemicWnd& window = CDemicWnd::Instance();
    window.PageChanged();
    EXPECT_TRUE(store.Stacking());
    EXPECT_TRUE(window.FrameShown());
    EXPECT_EQ(window.PageStatic(), u"1");
    EXPECT_EQ(window.CategoryStatic(), u"Body chips");
    EXPECT_EQ(window.RowName(0), u"Chip1");
    EXPECT_EQ(window.RowName(1), u"");
    EXPECT_EQ(store.Page(0).engageSlots[0], 40);
    EXPECT_EQ(store.Page(0).cells[41].engaged, 1);
    EXPECT_EQ(store.Statuses()[0], 5 + 2 * 10) << "the loaded bar, engaged";
    // The opening starts the window's effects hidden, to have them loaded.
    ASSERT_EQ(window.RunningEffects().size(), 6u);
    for (const CDemicWnd::UiEffect& e : window.RunningEffects()) EXPECT_FALSE(e.shown) << e.effectId;
    window.StepAndDrawEffects(2000.0f);
    EXPECT_TRUE(window.RunningEffects().empty()) << "they stop after two seconds";

    // Outside edit mode the grid takes no chip.
    hand_->Press(DemicRowIconPoint(window, 0));
    EXPECT_FALSE(window.Dragging());
    hand_->Release();

    // CHANGE asks; OK sends the edit start for page 0, which the realm grants.
    hand_->Click(test_hand::ControlById(window, 7003));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    AnswerOk();
    const std::vector<uint8_t>* start = connection_.AwaitAnswer(7756);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)[2], 0) << "page 0";
    EXPECT_FALSE(store.requestIdle);
    PeerAnswers(*start);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return store.Page(0).editMode == 1; }));
    EXPECT_TRUE(store.requestIdle);
    EXPECT_FALSE(window.FrameShown());

    // A chip from the list onto cell 31, above the engage chip.
    hand_->Press(DemicRowIconPoint(window, 0));
    ASSERT_TRUE(window.Dragging());
    hand_->ReleaseAt(DemicCellPoint(window, 31));
    EXPECT_FALSE(window.Dragging());
    EXPECT_EQ(store.Page(0).cells[31].chipId, demic_test::kStatusChip);
    EXPECT_EQ(store.Page(0).cells[31].engaged, 1);
    EXPECT_EQ(store.Statuses()[1], 5 + 2 * 2) << "engaged: twice its increment";
    ASSERT_NE(store.FindStock(1001), nullptr);
    EXPECT_EQ(store.FindStock(1001)->spareCount, 0);
    EXPECT_EQ(store.FindStock(1001)->placedCount, 1);
    // Dropped outside the grid, a chip from the list is simply let go.
    hand_->Drag(DemicRowIconPoint(window, 0), test_hand::At(window, platform::Point{5, 30}));
    EXPECT_EQ(store.FindStock(1001)->spareCount, 0);
    // The window holds the mouse while a chip is dragged: over the grid the
    // picture stands on the cell under the pointer, and a release beside the
    // window puts a chip taken off the grid back.
    hand_->Press(DemicCellPoint(window, 31));
    ASSERT_TRUE(window.Dragging());
    EXPECT_EQ(vanta::GetUIState().captureCtrl, &window);
    hand_->MoveTo(DemicCellPoint(window, 40));
    EXPECT_EQ(window.DragCell(), 40);
    const vanta::Rect abs = window.GetAbsRect();
    const vanta::UIState& ui = vanta::GetUIState();
    EXPECT_EQ(hand_->Pointer().x + ui.drag.offsetX, abs.left + demic_window::kGridLeft + 4 * 32)
        << "the picture's single cell on cell 40";
    EXPECT_EQ(hand_->Pointer().y + ui.drag.offsetY, abs.top + demic_window::kGridTop + 4 * 32);
    const platform::Point beside = abs.right + 40 < 1024 ? platform::Point{abs.right + 20, abs.top + 100}
                                                        : platform::Point{abs.left - 20, abs.top + 100};
    hand_->ReleaseAt(test_hand::At(beside));
    EXPECT_FALSE(window.Dragging());
    EXPECT_EQ(vanta::GetUIState().captureCtrl, nullptr);
    EXPECT_EQ(store.Page(0).cells[31].chipId, demic_test::kStatusChip) << "back where it came from";
    // A chip taken off the grid and dropped on the list goes back to the stock.
    hand_->Drag(DemicCellPoint(window, 31), test_hand::At(window, platform::Point{400, 200}));
    EXPECT_EQ(store.Page(0).cells[31].chipId, 0);
    EXPECT_EQ(store.FindStock(1001)->spareCount, 1);
    EXPECT_EQ(store.Statuses()[1], 5);
    hand_->Drag(DemicRowIconPoint(window, 0), DemicCellPoint(window, 80));
    EXPECT_EQ(store.Page(0).cells[80].chipId, demic_test::kStatusChip);
    EXPECT_EQ(store.Page(0).cells[80].engaged, 0);

    // ENTER asks; OK saves the page: only anchors, without the engage chip.
    hand_->Click(test_hand::ControlById(window, 7004));
    AnswerOk();
    const std::vector<uint8_t>* save = connection_.AwaitAnswer(7758);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ((*save)[2], 0);
    std::vector<uint16_t> savedIds, savedAmounts;
    // Each array: a one-byte count, then its values.
    size_t at = 3;
    const uint8_t idCount = (*save)[at++];
    for (uint16_t i = 0; i < idCount; ++i, at += 2) savedIds.push_back(game_peer_test::Be16(*save, at));
    const uint8_t amountCount = (*save)[at++];
    for (uint16_t i = 0; i < amountCount; ++i, at += 2) savedAmounts.push_back(game_peer_test::Be16(*save, at));
    ASSERT_EQ(savedIds.size(), 81u);
    ASSERT_EQ(savedAmounts.size(), 81u);
    EXPECT_EQ(savedIds[40], 0) << "engage chips are not saved";
    EXPECT_EQ(savedIds[42], demic_test::kBarChip);
    EXPECT_EQ(savedIds[80], demic_test::kStatusChip);
    EXPECT_EQ(savedIds[41], 0) << "the bar's other pieces are not anchors";
    EXPECT_EQ(savedAmounts[80], 1);
    PeerAnswers(*save);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return store.Page(0).editMode == 0; }));
    ASSERT_EQ(session_.Pages()[0].size(), 81u);
    EXPECT_EQ(session_.Pages()[0][80], demic_test::kStatusChip) << "the realm keeps the saved page";
    EXPECT_TRUE(window.FrameShown());
    EXPECT_EQ(window.Effects().back(), CDemicWnd::kSavedEffect);
    ASSERT_FALSE(window.RunningEffects().empty());
    EXPECT_EQ(window.RunningEffects().back().effectId, CDemicWnd::kSavedEffect);
    EXPECT_TRUE(window.RunningEffects().back().shown);
    EXPECT_EQ(window.RunningEffects().back().x, 175);

    // The extra page's button wears its selected picture while its page shows.
    const auto& ex1 = dynamic_cast<const vanta::CButton&>(test_hand::ControlById(window, 7046));
    EXPECT_EQ(ex1.normalImage, 2470);
    hand_->Click(ex1);
    ASSERT_EQ(store.currentPage, 6);
    EXPECT_EQ(ex1.normalImage, 2473);
    EXPECT_EQ(window.PageStatic(), u"\u03b1");
    hand_->Click(ex1);
    EXPECT_EQ(store.currentPage, 0);
    EXPECT_EQ(ex1.normalImage, 2470);

    // Closing the window tells the server.
    CloseDemicWnd();
    const std::vector<uint8_t>* closed = connection_.AwaitAnswer(7751);
    ASSERT_NE(closed, nullptr);
    PeerAnswers(*closed);
    EXPECT_EQ(session_.Closes(), 1);
    EXPECT_TRUE(store.Stock().empty());
}

// Over a skill chip the status line names its first skill with its level
// over the maximum and fills the gauge; a cell's tooltip names its chip; the
// category menu picks the list's category.
TEST_F(DemicWindowRoadTest, TheStatusLineTooltipsAndCategoryMenuDescribeThePanel) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    for (const std::vector<uint8_t>& r : realm::DemicPanelOpeningRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsDemicWndOpen(); }));
    CDemicWnd& window = CDemicWnd::Instance();
    const ChipRecord* chip = CChipContainer::Instance().Find(demic_test::kSkillChip);
    ASSERT_NE(chip, nullptr);
    const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
    struct Case {
        int32_t amount;
        const char16_t* level;
        bool full;
    };
    for (const Case& c : {Case{1, u"1/3", false}, Case{20, u"3/3", true}}) {
        SCOPED_TRACE(c.amount);
        store.ResetDemicPage(0, true);
        ASSERT_GT(store.PlaceChipUnchecked(demic_test::kSkillChip, c.amount, 0, model, 1, 1), -1);
        int32_t cell = -1;
        for (int32_t i = 0; i < 81 && cell < 0; ++i) {
            if (store.Page(0).cells[static_cast<size_t>(i)].chipId == demic_test::kSkillChip) cell = i;
        }
        ASSERT_GE(cell, 0);
        window.UpdateStatusLine(cell);
        EXPECT_EQ(window.StatusNameText(), FindSkillEffectRecord(501, 1)->name);
        EXPECT_EQ(window.StatusLevelText(), c.level);
        if (c.full) {
            EXPECT_EQ(window.GaugeValue(), 100);
        } else {
            const ChipLevel level = store.ComputeChipLevel(demic_test::kSkillChip, c.amount);
            EXPECT_EQ(window.GaugeValue(), level.remainder);
            EXPECT_EQ(window.GaugeStep(), level.step);
        }
        vanta::ToolTipRequest tip{};
        ASSERT_EQ(window.GetToolTip(7100 + cell, &tip, 0), 1);
        EXPECT_EQ(std::u16string(tip.text), chip->name);
    }
    window.UpdateStatusLine(80);
    EXPECT_EQ(window.StatusLevelText(), u"") << "an empty cell clears the line";
    EXPECT_EQ(window.GaugeValue(), -1);
    vanta::ToolTipRequest none{};
    EXPECT_EQ(window.GetToolTip(7100 + 80, &none, 0), 0);

    hand_->Click(test_hand::ControlById(window, 7011));
    EXPECT_TRUE(window.CategoryMenuOpen());
    ASSERT_NE(GetCurrentPopupMenu(), nullptr);
    hand_->Click(test_hand::At(*GetCurrentPopupMenu(), GetCurrentPopupMenu()->RowRect(2)));  // the third category
    EXPECT_FALSE(window.CategoryMenuOpen());
    EXPECT_EQ(store.Category(), 2);
}

// The estimate's numbers stand in the digit sprites: a low value in style 4
// (white, glyph set 4), a value in style 5 (green), a negative value as 0.
CTextureFile g_estimateDigitPage;
bool EstimateDigitSprite(int32_t spriteId, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{&g_estimateDigitPage, platform::Rect{spriteId, 0, spriteId + 6, 9}, 6, 9};
    return true;
}

TEST_F(DemicWindowRoadTest, TheEstimateDrawsItsNumbersInDigitSprites) {
    std::vector<uint16_t> v(19, 0);
    v[7] = 3;   // category 6: low value 3
    v[8] = 42;  // and value 42
    const std::vector<uint32_t> w{0xFFFFFFF9u, 0, 0};  // category 0: -7
    DemicPanelStore::Instance().FillEstimateResult(v.data(), 19, w.data(), 3, 0, 0, 0);
    OpenDemicTestWnd();
    CDemicTestWnd& window = CDemicTestWnd::Instance();
    ASSERT_TRUE(window.IsCreated());
    UINumberImage::Load(EstimateDigitSprite);
    vanta::GetUiCommandList().Begin();
    window.DrawAlt();
    vanta::GetUiCommandList().End();
    const vanta::Rect abs = window.GetAbsRect();
    constexpr int32_t kFirstDigitSprite = 769, kStyle4Digits = 769 + 4 * 14;
    struct Drawn {
        std::vector<int32_t> low, value;
    };
    auto rowDigits = [&](int32_t category) {
        Drawn d;
        for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                if (static_cast<int32_t>(q.y) != abs.top + 29 + 14 * category || q.srcWidth != 6) continue;
                const auto sprite = static_cast<int32_t>(q.srcX);
                if (q.colour == 0xFF00FF00) d.value.push_back(sprite - kFirstDigitSprite);
                if (q.colour == 0xFFFFFFFF && sprite >= kStyle4Digits) d.low.push_back(sprite - kStyle4Digits);
            }
        }
        std::sort(d.low.begin(), d.low.end());
        std::sort(d.value.begin(), d.value.end());
        return d;
    };
    const Drawn six = rowDigits(6);
    EXPECT_EQ(six.low, (std::vector<int32_t>{3}));
    EXPECT_EQ(six.value, (std::vector<int32_t>{2, 4}));
    const Drawn zero = rowDigits(0);
    EXPECT_TRUE(zero.low.empty()) << "no low value";
    EXPECT_EQ(zero.value, (std::vector<int32_t>{0})) << "a negative value draws as 0";
    UINumberImage::Clear();
    CloseDemicTestWnd();
}

}  // namespace
