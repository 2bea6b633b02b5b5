// The possession catalogue and status windows: the paging, row and throttle
// rules, and the road from the catalogue's opener through the realm's pages
// (6030 -> 6031, 6032), a pick (6033) and its status (6034) to the close.
#include <gtest/gtest.h>

#include "chara/chara_manager.h"

#include <string>
#include <vector>

#include "core/thread/frame_timer.h"
#include "game/trans_catalog.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/trans_catalog_keeper.h"
#include "core/ui/ui_sprite.h"
#include "engine3d/image_draw.h"
#include "tools/ui_sprite_pages.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/status/tests/character_windows_fixture.h"
#include "windows/status/trans_windows.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

TEST(TransCatalogPager, StepsWaitForTheirDelayAndStayInTheirRange) {
    TransCatalogPager p;
    EXPECT_TRUE(p.Step(-1)) << "previous on page 1 keeps page 1";
    EXPECT_EQ(p.page, 1);
    EXPECT_FLOAT_EQ(p.pageStepDelay, 0.5f) << "and still arms the request";
    EXPECT_FALSE(p.Tick(0.3f));
    EXPECT_TRUE(p.Step(1)) << "a second click re-arms the one request";
    EXPECT_FALSE(p.Tick(0.3f));
    EXPECT_TRUE(p.Tick(0.3f));
    EXPECT_FALSE(p.Tick(0.3f)) << "one request for quick clicks";
    p.page = kTransCatalogMaxPage;
    EXPECT_TRUE(p.Step(1));
    EXPECT_EQ(p.page, kTransCatalogMaxPage);

    p.BeginRequest();
    EXPECT_FALSE(p.Step(1)) << "locked while a page is on its way";
    EXPECT_FALSE(p.First());
    EXPECT_FALSE(p.Last());
    p.PageShown(7, 3);
    EXPECT_FALSE(p.requestPending);
    EXPECT_TRUE(p.Last());
    EXPECT_EQ(p.page, 0) << "the last page is asked for as page 0";
}

TEST(TransCatalogPager, TypedPagesPlacesAndShownRows) {
    struct TypedCase {
        int32_t typed, page;
    };
    for (const TypedCase& c : {TypedCase{0, 1}, TypedCase{999, 400}, TypedCase{37, 37}, TypedCase{-1, 9}}) {
        TransCatalogPager p;
        p.page = 9;
        p.SetPage(c.typed);
        EXPECT_EQ(p.page, c.page) << "typed " << c.typed;
    }
    TransCatalogPager p;
    p.page = 5;
    p.ChoosePlace(2);
    EXPECT_EQ(p.placeIndex, 2);
    EXPECT_EQ(p.page, 1);
    p.page = 5;
    p.ChoosePlace(-1);
    EXPECT_EQ(p.placeIndex, 2) << "a cancelled menu keeps the place";
    EXPECT_EQ(p.page, 1) << "and still asks for page 1";
    p.ChoosePlace(4);
    EXPECT_EQ(p.placeIndex, 2) << "places beyond 0..3 are ignored";

    struct RowsCase {
        int32_t entries, rows;
    };
    for (const RowsCase& c : {RowsCase{0, 0}, RowsCase{3, 3}, RowsCase{5, 5}, RowsCase{7, 5}, RowsCase{10, 5}}) {
        p.PageShown(1, c.entries);
        EXPECT_EQ(p.rowsShown, c.rows) << c.entries << " entries";
    }
}

TEST(TransCatalogPager, HeldArrowsMoveAtOnceThenRepeatAndWrap) {
    TransCatalogPager p;
    p.selectedRow = 0;
    std::vector<int32_t> rows;
    for (int32_t frame = 0; frame < 21; ++frame) {
        p.HoldArrow(true, 3);
        rows.push_back(p.selectedRow);
    }
    // Frame 0 moves, frames 1..9 wait, then a move every 5 frames.
    std::vector<int32_t> expected(21, 2);
    for (int32_t f = 10; f < 21; ++f) expected[static_cast<size_t>(f)] = f < 15 ? 1 : f < 20 ? 0 : 2;
    EXPECT_EQ(rows, expected) << "3 entries cycle 0, 2, 1, 0, ...";
    p.ReleaseArrows();
    p.selectedRow = 4;
    p.HoldArrow(false, 9);
    EXPECT_EQ(p.selectedRow, 0) << "down wraps after row 4";
    p.ReleaseArrows();
    p.selectedRow = 1;
    p.HoldArrow(false, 2);
    EXPECT_EQ(p.selectedRow, 0) << "and at the number of entries";
}

TEST(TransCatalogPager, PointsInTheBandGiveTheirRow) {
    const vanta::Rect band{10, 72, 270, 108};
    struct Case {
        int32_t x, y, row;
    };
    for (const Case& c : {Case{12, 72, 0}, Case{200, 111, 1}, Case{200, 72 + 5 * 38, 4}, Case{9, 80, -1},
                          Case{12, 71, -1}, Case{12, 72 + 5 * 38 + 1, -1}}) {
        EXPECT_EQ(TransCatalogPager::RowAt(c.x, c.y, band, 38), c.row) << c.x << ", " << c.y;
    }
    EXPECT_EQ(TransCatalogPager::RowAt(12, 80, band, 0), -1) << "no row step, no rows";
}

class TransWindowsTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
    }
    void TearDown() override {
        CloseTransWindows();
        CTransCatalogManager::Instance().Clear();
        SetFrameDeltaTime(0);
        CharacterWindowsTest::TearDown();
    }
    // Waits for the catalogue's request and the realm's page.
    const std::vector<uint8_t>* AwaitPage() {
        const std::vector<uint8_t>* request = connection_.AwaitAnswer(6030);
        EXPECT_TRUE(PollUntil([] { return !CTransCatalogWnd::Instance().Pager().requestPending; }));
        return request;
    }
    static std::u16string Text(const vanta::CCtrlBase& c) {
        const char16_t* t = c.GetText();
        return t != nullptr ? t : u"";
    }
    // The player's choice of a place: the place button, then the menu's row.
    void ChoosePlace(const CTransCatalogWnd& w, int32_t row) {
        PressButton(w, kTransCatalogPlaceButtonId);
        hand_->Click(test_hand::PopupMenuRow(row));
    }
};

TEST_F(TransWindowsTest, TheCatalogueShowsTheRealmsPagesAndItsPickOpensTheStatus) {
    ASSERT_TRUE(RunWindowAction("OpenTransCatalogWnd")) << "the character menu's entries run it";
    CTransCatalogWnd& w = CTransCatalogWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    const std::vector<uint8_t>* request = AwaitPage();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ((*request)[2], 0) << "place 0";
    EXPECT_EQ(Be16(*request, 3), 1) << "page 1";
    EXPECT_EQ(Text(w.ItemName(0)), u"Ember longsword");
    EXPECT_EQ(Text(w.OwnerName(0)), u"Brandt of the Oakshield ring");
    EXPECT_EQ(Text(w.ItemName(4)), u"Windstep boots");
    EXPECT_TRUE(w.Icon(0).IsVisible());
    EXPECT_EQ(w.Icon(0).serial, static_cast<int32_t>(1500 + kTransCatalogSerialBase));
    EXPECT_EQ(Text(w.PlaceText()), u"Right hand");
    EXPECT_EQ(Text(w.PageEdit()), u"1");
    EXPECT_NE(w.RowToolTip(0).find(u"Offered for possession by"), std::u16string::npos);

    // Next waits half a second; its request brings the second page's two offers.
    PressButton(w, kTransCatalogNextPageId);
    EXPECT_EQ(Text(w.PageEdit()), u"2");
    SetFrameDeltaTime(0.3f);
    w.Update();
    EXPECT_FALSE(w.Pager().requestPending) << "not yet";
    w.Update();
    request = AwaitPage();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be16(*request, 3), 2);
    EXPECT_EQ(Text(w.ItemName(0)), u"Thorn pendant");
    EXPECT_EQ(Text(w.ItemName(1)), u"Ashwood staff");
    EXPECT_EQ(Text(w.ItemName(2)), u"");
    EXPECT_FALSE(w.Icon(2).IsVisible());

    // The last page is asked for as page 0; the realm's answer names it.
    PressButton(w, kTransCatalogFirstPageId);
    AwaitPage();
    PressButton(w, kTransCatalogLastPageId);
    request = AwaitPage();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be16(*request, 3), 0);
    EXPECT_EQ(Text(w.PageEdit()), u"2");

    // A double click on the second row picks Ivo's staff; a second one at
    // once is dropped (the frames from here are short: the player's clicks
    // come within the half-second waits).
    SetFrameDeltaTime(0.01f);
    const vanta::Rect band = w.Band();
    hand_->DoubleClick(test_hand::At(w, platform::Point{band.left + 4, band.top + w.RowStep() + 4}));
    hand_->DoubleClick(test_hand::At(w, platform::Point{band.left + 4, band.top + 4}));
    const std::vector<uint8_t>* pick = connection_.AwaitAnswer(6033);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(Be32(*pick, 2), realm::kRealmOfferEntryBase + 1506);
    EXPECT_EQ(Be32(*pick, 6), 6657u);
    ASSERT_TRUE(PollUntil([] { return IsTransStatusWndOpen(); }));
    CTransStatusWnd& status = CTransStatusWnd::Instance();
    EXPECT_EQ(Text(status.Value(0)), u"26");
    EXPECT_EQ(Text(status.Value(1)), u"36-48");
    EXPECT_EQ(Text(status.Value(9)), u"880");
    EXPECT_FALSE(status.Value(8).IsVisible()) << "a value of 0 is not shown";
    EXPECT_EQ(Text(status.Label(1)), u"Attack");
    EXPECT_EQ(CTransCatalogManager::Instance().CurrentTarget(), static_cast<int32_t>(realm::kRealmOfferEntryBase + 1506));
    // The target's marker is the window's own (the third guide marker), not
    // the server's guide.
    ASSERT_NE(CCharaMngForCli::Get(), nullptr);
    EXPECT_EQ(CCharaMngForCli::Get()->GetGuideMarker(2).shown, 1);
    EXPECT_EQ(CCharaMngForCli::Get()->GetGuideMarker(0).shown, 0);

    // The update button asks again for the shown entry, once per half second.
    PressButton(status, kTransStatusUpdateId);
    PressButton(status, kTransStatusUpdateId);
    const std::vector<uint8_t>* update = connection_.AwaitAnswer(6033);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(Be32(*update, 2), realm::kRealmOfferEntryBase + 1506);
    EXPECT_EQ(connection_.AwaitAnswer(6033), nullptr) << "the second click came inside the cooldown";

    // The close icon asks first; Cancel keeps it, OK closes it and the marks.
    hand_->Click(test_hand::CaptionIcon(status, vanta::kIconTypeClose));
    ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "the close asks";
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_TRUE(IsTransStatusWndOpen());
    hand_->Click(test_hand::CaptionIcon(status, vanta::kIconTypeClose));
    hand_->Click(test_hand::NewestMsgBoxButton());
    EXPECT_FALSE(IsTransStatusWndOpen());
    EXPECT_EQ(CTransCatalogManager::Instance().CurrentTarget(), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetGuideMarker(2).shown, 0) << "its marker goes with it";
    EXPECT_TRUE(IsTransCatalogWndOpen()) << "the catalogue stays";
}

TEST_F(TransWindowsTest, PlacesRowsWithoutRecordsAndTheTargetsRemoval) {
    OpenTransCatalogWnd();
    CTransCatalogWnd& w = CTransCatalogWnd::Instance();
    AwaitPage();
    // The place menu's fourth place: one offer whose item the table lacks;
    // its row keeps the owner's text.
    ChoosePlace(w, 3);
    const std::vector<uint8_t>* request = AwaitPage();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ((*request)[2], 3);
    EXPECT_EQ(Text(w.PlaceText()), u"Armour");
    EXPECT_EQ(Text(w.ItemName(0)), u"");
    EXPECT_EQ(Text(w.OwnerName(0)), u"A traveller from afar");
    EXPECT_FALSE(w.Icon(0).IsVisible());

    // An empty place shows nothing; a cancelled menu asks for page 1 again.
    ChoosePlace(w, 2);
    AwaitPage();
    EXPECT_EQ(Text(w.OwnerName(0)), u"");
    PressButton(w, kTransCatalogPlaceButtonId);
    hand_->RightClick(test_hand::PopupMenuRow(0));  // a right press cancels the menu
    request = AwaitPage();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ((*request)[2], 2);
    EXPECT_EQ(Be16(*request, 3), 1);

    // Enter in the page edit: "999" asks for page 400.
    hand_->Click(w.PageEdit());
    w.PageEdit().SetText(u"999");
    hand_->Key(platform::VK_RETURN);
    request = AwaitPage();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be16(*request, 3), 400);

    // The status of the left hand's first offer; the own player taking the
    // target item away closes both windows.
    ChoosePlace(w, 1);
    AwaitPage();
    w.PickEntry(0);
    ASSERT_TRUE(PollUntil([] { return IsTransStatusWndOpen(); }));
    const uint32_t target = realm::kRealmOfferEntryBase + 1507;
    EXPECT_EQ(CTransCatalogManager::Instance().CurrentTarget(), static_cast<int32_t>(target));
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(2015).U32(target + 1).U8(1).U32(status_window_test::kCharaWindowsOwnId).Record()));
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(2015).U32(target).U8(1).U32(status_window_test::kCharaWindowsOwnId).Record()));
    EXPECT_TRUE(PollUntil([] { return !IsTransStatusWndOpen() && !IsTransCatalogWndOpen(); }));
}

// The catalogue's drawing, as the desktop paints it: the row chosen with
// the arrow key is marked in the focused colour while any control of the
// window holds the focus (the place text takes it after the place menu),
// and the page edit's frame is moved by (2, 2), 2 pixels out, 5 narrower on
// the right.
TEST_F(TransWindowsTest, TheChosenRowAndThePageEditAreMarkedAsTheWindowDraws) {
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root_.string(), &error)) << error;
    LoadUiSprites(true);
    const ImageProvider images = GetImageProvider();
    vanta::SetImageProvider(ProvideUiImage);
    vanta::LoadFrameImageSets();
    OpenTransCatalogWnd();
    CTransCatalogWnd& w = CTransCatalogWnd::Instance();
    AwaitPage();
    ChoosePlace(w, 0);
    AwaitPage();
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w.PlaceText()) << "the place text takes the focus";
    hand_->KeyDown(platform::VK_DOWN);
    hand_->KeyUp(platform::VK_DOWN);
    ASSERT_EQ(w.Pager().selectedRow, 0);
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    w.Paint();
    list.End();
    const vanta::Rect abs = w.GetAbsRect();
    const vanta::Rect band = w.Band();
    vanta::Rect edit;
    w.PageEdit().GetRect(&edit);
    bool marked = false, frameRight = false;
    for (const vanta::DrawCommand2D& c : list.Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            marked |= q.x == static_cast<float>(abs.left + band.left) && q.y == static_cast<float>(abs.top + band.top) &&
                      q.colour == 0xC00000FFu;
            frameRight |= q.y == static_cast<float>(abs.top + edit.top) &&
                          q.x + q.width == static_cast<float>(abs.left + edit.right - 1);
        }
    }
    EXPECT_TRUE(marked) << "the first row in the focused colour";
    EXPECT_TRUE(frameRight) << "the frame's top-right corner ends 1 px left of the edit's right";
    CloseTransWindows();
    vanta::SetImageProvider(images);
    vanta::LoadFrameImageSets();
    FreeUiSprites();
}

TEST_F(TransWindowsTest, AStatusAnswerRefillsTheOpenWindowInPlace) {
    const TransStatusRows first = BuildTransStatusRows(3, {}, {});
    OnTransStatusAnswer(0, 11, 6651, first, 4, 5);
    ASSERT_TRUE(IsTransStatusWndOpen());
    CTransStatusWnd& status = CTransStatusWnd::Instance();
    status.SetWindowPos(0, 123, 45, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
    OnTransStatusAnswer(0, 12, 6652, BuildTransStatusRows(9, {}, {}), 4, 5);
    vanta::Rect r;
    status.GetRect(&r);
    EXPECT_EQ(r.left, 123) << "it does not move";
    EXPECT_EQ(status.chosen.entryId, 12);
    EXPECT_EQ(status.chosen.item.ItemId, 6652u);
    EXPECT_EQ(Text(status.Value(0)), u"9");
    OnTransStatusAnswer(5, 13, 6653, first, 4, 5);
    EXPECT_EQ(status.chosen.entryId, 12) << "other results change nothing";
    // ToggleTransCatalogWnd closes both when the catalogue is open.
    ToggleTransCatalogWnd();
    ASSERT_TRUE(IsTransCatalogWndOpen());
    ToggleTransCatalogWnd();
    EXPECT_FALSE(IsTransCatalogWndOpen());
    EXPECT_FALSE(IsTransStatusWndOpen());
}

}  // namespace
