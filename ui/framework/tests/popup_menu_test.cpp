/*
 * Drives popup menus, choice windows and list boxes on a simulated 800 x 600 desktop, by calling
 * their mouse and button handlers or by setting state and running UpdateAll. Menus report to their
 * owner with a command and the menu's id, and -1 stands for a cancelled menu. Choice windows
 * combine a list, a scroll bar and an OK button, and answer with the value of the selected row.
 * The list box tests then check scrolling limits and tooltips without a window around the list.
 */
#include "ui/framework/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/map_services.h"
#include "game/context_menu_target.h"
#include "platform/window/window_system.h"
#include "ui/framework/answer_sender.h"
#include "ui/framework/client_list_box.h"
#include "ui/framework/tests/framework_fixture.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

// The entry with null text ends the list. Command 0 marks a row that can't be chosen, here the
// title.
const PopupMenuItem kItems[] = {
    {u"Talk", 0, 101},
    {u"(title)", 3, 0},
    {u"Trade with", 0, 102},
    {nullptr, 0, 0},
};

class PopupMenuTest : public FrameworkTest {
protected:
    // Menus and the choice window hang under the desktop and may point at owner_, so they are
    // closed before the base class tears those down.
    void TearDown() override {
        ClosePopupMenus();
        CloseRideChoiceWin();
        FrameworkTest::TearDown();
    }
    int32_t LineHeight() const { return vanta::GetTexFont(2)->Size(); }
    // A press at a row of the open menu, in its client coordinates.
    void Press(uint32_t message, int32_t row) {
        // Rows start below an 8-pixel margin; the extra 1 puts the press inside the row, not on
        // its upper boundary.
        GetCurrentPopupMenu()->OnMouse(message, 10, 8 + row * LineHeight() + 1, 0, 0);
    }
};

TEST_F(PopupMenuTest, MenuFitsItsTextsAndStaysInsideTheDesktop) {
    // Font slot -1 selects slot 2, which is why the widths are measured with that font.
    ASSERT_TRUE(ShowPopupMenu(797, 100, kItems, &owner_, 31, -1));
    CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    const int32_t widest = vanta::GetTexFont(2)->HitTestText(u"Trade with", nullptr, -1);
    EXPECT_EQ(menu->Width(), widest + 16);
    EXPECT_EQ(menu->Height(), 3 * LineHeight() + 16);
    EXPECT_EQ(menu->rect.right, 800);  // moved left onto the edge
    // The menu opens 8 pixels above the requested y = 100, so the first row's text, not the
    // border, starts at the cursor.
    EXPECT_EQ(menu->rect.top, 92);
    EXPECT_EQ(menu->fontSlot, 2);
    EXPECT_EQ(menu->id, 31);
    EXPECT_FALSE(ShowPopupMenu(10, 10, kItems, &owner_, 32, 2));  // one menu at a time
    ClosePopupMenus();
    // Both corrections at once: the negative x is raised to 0, and the menu is moved up until its
    // bottom meets the desktop's lower edge at 600.
    ASSERT_TRUE(ShowPopupMenu(-20, 590, kItems, &owner_, 31, 2));
    EXPECT_EQ(GetCurrentPopupMenu()->rect.left, 0);
    EXPECT_EQ(GetCurrentPopupMenu()->rect.bottom, 600);
}

TEST_F(PopupMenuTest, AnEmptyListOpensNothing) {
    // With the terminator first there are no rows. The call must fail before it leaves a control
    // behind on the desktop.
    const PopupMenuItem empty[] = {{nullptr, 0, 0}};
    EXPECT_FALSE(ShowPopupMenu(10, 10, empty, &owner_, 31, 2));
    EXPECT_FALSE(IsPopupMenuOpen());
    EXPECT_EQ(desktop.firstChild, nullptr);
}

TEST_F(PopupMenuTest, ClicksChooseCancelOrAreIgnored) {
    ASSERT_TRUE(ShowPopupMenu(100, 100, kItems, &owner_, 31, 2));
    Press(platform::WM_LBUTTONDOWN, 1);  // command 0: stays open
    EXPECT_TRUE(IsPopupMenuOpen());
    GetCurrentPopupMenu()->OnMouse(platform::WM_LBUTTONDOWN, 1, 1, 0, 0);  // the margin
    EXPECT_TRUE(IsPopupMenuOpen());
    Press(platform::WM_LBUTTONDOWN, 2);
    EXPECT_FALSE(IsPopupMenuOpen());
    ASSERT_TRUE(ShowPopupMenu(100, 100, kItems, &owner_, 31, 2));
    // Row 0 carries command 101, but a right press cancels whichever row it hits, so the owner
    // gets -1.
    Press(platform::WM_RBUTTONDOWN, 0);
    EXPECT_FALSE(IsPopupMenuOpen());
    // The title row and the margin sent nothing: the two entries come from the choice of row 2 and
    // the cancelled second menu.
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{102, 31}, {-1, 31}}));
    EXPECT_EQ(desktop.firstChild, nullptr);  // the menus deleted themselves
}

TEST_F(PopupMenuTest, APressElsewhereCancelsTheMenu) {
    RecordingOwner target;
    RecordingOwner elsewhere;
    ASSERT_TRUE(ShowPopupMenuWithTarget(100, 100, kItems, &owner_, &target, 31, 2));
    const vanta::CCtrlBase* menu = GetCurrentPopupMenu();
    // Presses on the menu or its target, and moves or releases anywhere, keep it.
    EXPECT_FALSE(CancelPopupMenuOnPress(platform::WM_LBUTTONDOWN, menu));
    EXPECT_FALSE(CancelPopupMenuOnPress(platform::WM_RBUTTONDOWN, &target));
    EXPECT_FALSE(CancelPopupMenuOnPress(platform::WM_MOUSEMOVE, &elsewhere));
    EXPECT_FALSE(CancelPopupMenuOnPress(platform::WM_LBUTTONUP, nullptr));
    EXPECT_TRUE(IsPopupMenuOpen());
    // The first pass uses the menu already open; the later passes reopen it because each press
    // closed it. The middle button is tried with a null control, a press that hits nothing, and
    // must cancel as well.
    for (const uint32_t press : {platform::WM_LBUTTONDOWN, platform::WM_RBUTTONDOWN, platform::WM_MBUTTONDOWN}) {
        ASSERT_TRUE(IsPopupMenuOpen() || ShowPopupMenuWithTarget(100, 100, kItems, &owner_, &target, 31, 2));
        EXPECT_TRUE(CancelPopupMenuOnPress(press, press == platform::WM_MBUTTONDOWN ? nullptr : &elsewhere));
        EXPECT_FALSE(IsPopupMenuOpen());
    }
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{-1, 31}, {-1, 31}, {-1, 31}}));
    EXPECT_FALSE(CancelPopupMenuOnPress(platform::WM_LBUTTONDOWN, &elsewhere));  // nothing open
}

TEST_F(PopupMenuTest, HoverFollowsTheCursorAndTargetIsKnown) {
    RecordingOwner target;
    ASSERT_TRUE(ShowPopupMenuWithTarget(100, 100, kItems, &owner_, &target, 31, 2));
    CPopupMenu* menu = GetCurrentPopupMenu();
    EXPECT_TRUE(IsPopupMenu(menu));
    EXPECT_TRUE(IsPopupMenuTarget(&target));
    EXPECT_FALSE(IsPopupMenuTarget(&owner_));
    // This is the first pixel of row 1: taking off the 8-pixel margin leaves exactly one line
    // height. Hover is computed from the cursor during UpdateAll, so the position alone changes
    // nothing, and a title row is hovered like any other.
    platform::GetWindowSystem().SetCursorPos(platform::Point{menu->rect.left + 10, menu->rect.top + 8 + LineHeight()});
    desktop.UpdateAll();
    EXPECT_EQ(menu->hoverRow, 1);
    vanta::GetUiCommandList().Begin();
    menu->Draw();
    vanta::GetUiCommandList().End();
    std::vector<vanta::DrawQuad2D> fills;
    for (const auto& command : vanta::GetUiCommandList().Recorded()) {
        for (const auto& quad : command.quads) {
            // The fill colour separates the hover bar from the menu's other quads, such as its
            // background and text.
            if (quad.colour == 0xE0CBC9CA) fills.push_back(quad);
        }
    }
    ASSERT_EQ(fills.size(), 1u);  // the hovered row, inside the 4-pixel margin
    EXPECT_EQ(fills[0].x, static_cast<float>(menu->rect.left + 4));
    EXPECT_EQ(fills[0].y, static_cast<float>(menu->rect.top + 8 + LineHeight()));
    EXPECT_EQ(fills[0].width, static_cast<float>(menu->Width() - 8));
    platform::GetWindowSystem().SetCursorPos(platform::Point{menu->rect.left + 1, menu->rect.top + 1});
    desktop.UpdateAll();
    EXPECT_EQ(menu->hoverRow, -1);
    // Cancelling deletes the menu, so the menu pointer must not be used from here on. The target
    // is forgotten along with it.
    CancelPopupMenu();
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{-1, 31}}));
    EXPECT_FALSE(IsPopupMenuTarget(&target));
}

TEST_F(PopupMenuTest, TheMenuKeepsItsOwnCopyOfTheCallersList) {
    {
        // A caller's list and texts that are gone once the menu is open.
        std::vector<std::u16string> texts{u"Fishing rod, a long text past the short-string buffer", u"Net"};
        // The last, empty item has a null text and so ends the list.
        std::vector<PopupMenuItem> items{{texts[0].c_str(), 3, 201}, {texts[1].c_str(), 0, 202}, {}};
        ASSERT_TRUE(ShowPopupMenu(100, 100, items.data(), &owner_, 31, 2));
        // Overwriting the texts and the items, terminator included, before they go out of scope
        // makes a menu that still reads the caller's memory show wrong texts or run past the end.
        texts.assign(2, std::u16string(80, u'x'));
        items.assign(3, PopupMenuItem{u"gone", 9, 999});
    }
    CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    // The count leaves out the terminator, but the copy still stores one after the last item, as
    // the null text below shows.
    ASSERT_EQ(menu->itemCount, 2);
    EXPECT_EQ(std::u16string(menu->items[0].text), u"Fishing rod, a long text past the short-string buffer");
    EXPECT_EQ(menu->items[0].colourIndex, 3);
    EXPECT_EQ(std::u16string(menu->items[1].text), u"Net");
    EXPECT_EQ(menu->items[2].text, nullptr);
    vanta::GetUiCommandList().Begin();
    menu->Draw();  // reads the texts
    vanta::GetUiCommandList().End();
    Press(platform::WM_LBUTTONDOWN, 1);
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{202, 31}}));
}

class ChoiceWinTest : public PopupMenuTest {
protected:
    // Row i gets the value 10 + i, so an answer can be told apart from a row index. Layout comes
    // last because the window's height depends on the number of rows added.
    void Open(int32_t count) {
        OpenRideChoiceWin(u"Ride");
        CRideChoiceWin& win = GetRideChoiceWin();
        win.ClearItems();
        for (int32_t i = 0; i < count; ++i) win.AddItem((u"seat " + std::u16string(1, u'a' + i)).c_str(), 10 + i);
        win.Layout();
    }
    int32_t RowHeight() const { return LineHeight() + 2; }
};

TEST_F(ChoiceWinTest, RowsAreCappedAtNineAndTheFirstIsSelected) {
    Open(3);
    CRideChoiceWin& win = GetRideChoiceWin();
    // Besides the rows the window needs 52 pixels of height. The OK button begins 28 below the
    // height of the rows, which leaves 24 from its top to the window's bottom.
    EXPECT_EQ(win.Height(), 3 * RowHeight() + 52);
    EXPECT_EQ(win.list.visibleRows, 3);
    EXPECT_EQ(win.list.GetCurSel(), 0);
    EXPECT_EQ(win.okButton.rect.top, 3 * RowHeight() + 28);
    EXPECT_EQ(win.okButton.rect.left, win.Width() - 148);
    win.ClearItems();
    for (int32_t i = 0; i < 20; ++i) win.AddItem(u"seat", i);
    win.Layout();
    // Only the visible rows stop at nine: the list still holds 20 items and the scroll bar's
    // maximum follows that full count.
    EXPECT_EQ(win.Height(), 9 * RowHeight() + 52);
    EXPECT_EQ(win.list.GetCount(), 20);
    EXPECT_EQ(win.scrollBar.max, 20);
    EXPECT_EQ(win.layer, 1);
}

TEST_F(ChoiceWinTest, OkNeedsASelectionAndAnswersTheValue) {
    Open(0);
    CRideChoiceWin& win = GetRideChoiceWin();
    desktop.UpdateAll();
    EXPECT_FALSE(win.okButton.IsEnabled());
    // Calling OnOK directly bypasses the disabled button, so this checks that the handler itself
    // refuses an empty selection.
    win.OnOK();
    EXPECT_TRUE(win.IsCreated());  // nothing chosen: stays open
    CloseRideChoiceWin();

    GetClientChoiceWin().Create(u"Pick", 0x10C00000, vanta::Rect{0, 0, 200, 60}, &desktop, 52);
    CClientChoiceWin& choice = GetClientChoiceWin();
    choice.SetOwner(&owner_);
    choice.AddItem(u"one", 7);
    choice.AddItem(u"two", 8);
    choice.Layout();
    desktop.UpdateAll();
    EXPECT_TRUE(choice.okButton.IsEnabled());
    choice.list.SelectNext();
    choice.OnOK();
    EXPECT_FALSE(choice.IsCreated());
    // The owner receives the value of the second row, 8, together with 53, one more than the id 52
    // given to Create.
    EXPECT_EQ(owner_.commands, (std::vector<Command>{{8, 53}}));
}

TEST_F(ChoiceWinTest, RideChoiceSendsByTheMapKind) {
    RecordingAnswerSender sender;
    SetAnswerSender(&sender);
    SetContextMenuObjectId(555);
    // The current map outlives the test, so it is kept here and loaded again at the end.
    const int32_t before = GetCurrentMapId();
    // Maps of kind 9, 13 and 3.
    const std::pair<int32_t, uint16_t> kinds[] = {{70000001, 7221}, {91000001, 8292}, {30000001, 0}};
    for (const auto& [kind, id] : kinds) {
        // The map has to be current before OnOK, since the message id is chosen from it. An
        // expected id of 0 means that nothing is sent, though the window still closes.
        RequestMapLoad(kind, 0xff, 0, 0);
        sender.sent.clear();
        Open(2);
        GetRideChoiceWin().list.SetCurSel(1);
        GetRideChoiceWin().OnOK();
        EXPECT_FALSE(GetRideChoiceWin().IsCreated()) << kind;
        if (id == 0) {
            EXPECT_TRUE(sender.sent.empty()) << kind;
        } else {
            ASSERT_EQ(sender.sent.size(), 1u) << kind;
            EXPECT_EQ(sender.sent[0].id, id);
            // The context menu's object id goes first, then the value of row 1, 10 + 1 = 11.
            EXPECT_EQ(sender.sent[0].values, (std::vector<uint32_t>{555, 11}));
        }
    }
    RequestMapLoad(before, 0xff, 0, 0);
    // The sender is a local object, so it must be unregistered before the test returns.
    SetAnswerSender(nullptr);
}

TEST_F(ChoiceWinTest, ScrollBarAndListFollowEachOther) {
    Open(20);
    CRideChoiceWin& win = GetRideChoiceWin();
    // The update has to follow whichever side changed last. Here the list moved while the bar was
    // still at its start, so the list wins; after both agree on 4, the bar's move to 9 wins. With
    // nine of 20 rows visible, 9 is still within the highest top row, 11.
    win.list.top = 4;  // the list scrolled by keys
    desktop.UpdateAll();
    EXPECT_EQ(win.scrollBar.position, 4);
    win.scrollBar.SetPos(9);  // the player moved the bar
    desktop.UpdateAll();
    EXPECT_EQ(win.list.top, 9);
}

class ListBoxTest : public FrameworkTest {
protected:
    // The list is made exactly as high as the wanted number of rows, each the font size plus 2, so
    // visibleRows comes out even. It returns void because the fatal assertions require that.
    template <class List>
    void Fill(List& list, int32_t rows, int32_t count) {
        const int32_t h = vanta::GetTexFont(2)->Size() + 2;
        ASSERT_EQ(list.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 100, rows * h}, &desktop, 40), 1);
        list.SetFont(vanta::GetTexFont(2));
        for (int32_t i = 0; i < count; ++i) list.AddString((u"row " + std::u16string(1, u'0' + i)).c_str(), 0);
        ASSERT_EQ(list.visibleRows, rows);
    }
};

TEST_F(ListBoxTest, StepsScrollOneRowAtATime) {
    CScListBox list;
    Fill(list, 5, 10);
    // Row 4 is the last one visible in a five-row page, so the next step must scroll by one to
    // keep the selection in view.
    list.SetCurSel(4);
    list.SelectNext();
    EXPECT_EQ(list.top, 1);
    EXPECT_EQ(list.GetCurSel(), 5);
    list.SetCurSel(9);
    list.SelectNext();  // the last row stays
    EXPECT_EQ(list.GetCurSel(), 9);
    list.Destroy();
}

TEST_F(ListBoxTest, TopIndexNeedsAFullPageBelowIt) {
    CScListBox list;
    Fill(list, 4, 10);
    // With ten items and four visible rows the highest top is 10 - 4 = 6. A value outside 0 to 6
    // is ignored, not clamped: 8 leaves the top at 0.
    list.SetTopIndex(8);
    EXPECT_EQ(list.top, 0);
    list.SetTopIndex(6);
    EXPECT_EQ(list.top, 6);
    list.SetTopIndex(-1);
    EXPECT_EQ(list.top, 6);
    list.Destroy();
}

TEST_F(ListBoxTest, ToolTipShowsTheFullTextOfTheRowUnderIt) {
    CToolListBox list;
    Fill(list, 4, 10);
    list.top = 5;
    vanta::ToolTipRequest request;
    // Tool ids are the list's id, 40, plus the visible row counted from 0. With the top at 5,
    // offset 2 means item 7, and offset 5 would be item 10 of a list that ends at 9.
    EXPECT_EQ(list.GetToolTip(40 + 2, &request, 0), 1);
    EXPECT_EQ(std::u16string(request.text), u"row 7");
    EXPECT_EQ(list.GetToolTip(40 + 5, &request, 0), 0);  // past the last row
    list.RegisterToolTips(desktop.ToolTip());
    const vanta::CToolTip::Region* third = desktop.ToolTip()->FindTool(&list, 42);
    ASSERT_NE(third, nullptr);
    // Regions belong to visible positions and not to items: the third lies two rows down even
    // though the list is scrolled to 5.
    EXPECT_EQ(third->rect.top, 2 * list.GetItemHeight());
    list.Destroy();
}

}  // namespace
