// The shortcut menu window: its size and place, row buttons opening popups of
// the listed entries, the second row's direct action, choosing an entry, the
// bar folding, sub-menus, and the settings written on closing.
#include "ui/framework/shortcut_menu_wnd.h"

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "platform/window/window_system.h"
#include "platform/window/messages.h"
#include "services/game_entry_state.h"
#include "session/sessions.h"
#include "ui/framework/quit_window.h"
#include "game/golem_shop_state.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/window_actions.h"

namespace {

class ShortcutMenuWndTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        const std::string csv = "GAME_SHORTCUTMENU_POPUPMENU_0,\"Status\"\r\nGAME_SHORTCUTMENU_SUBMENU_0,\"More\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
        GetGameEntryState() = GameEntryState{};
        GetGameEntryState().entryModeFlag = 1;
        GetOwnPlayerInfo() = OwnPlayerInfo{};
        GetClientSettings().block.OptionValues[31] = 0;
        GetClientSettings().block.OptionValues[32] = 0;
        ShortcutMenuData& data = ShortcutMenuData::Instance();
        data.Reset();
        const std::string menu = "1,1,17,2\n2,3\n3,S1,5\nS1,6,7\n";
        ASSERT_TRUE(data.Load(menu.data(), menu.size()));
        CCharaMngForCli::SetMyPlayer(&player);
        for (const char* name : kActions) RegisterWindowAction(name, [this, name] { ran.push_back(name); });
    }
    void TearDown() override {
        CloseShortcutMenuWnd();
        for (const char* name : kActions) RegisterWindowAction(name, nullptr);
        CCharaMngForCli::SetMyPlayer(nullptr);
        ShortcutMenuData::Instance().Reset();
        GetTextTable().Clear();
        GetGameEntryState() = GameEntryState{};
        IconTest::TearDown();
    }
    static constexpr const char* kActions[] = {"ToggleStatusUpWin", "ToggleItemWindow", "ToggleEquipWindow",
                                               "ToggleSkillWnd", "ToggleMailWnd"};
    CCharacter player;
    std::vector<std::string> ran;
    CShortcutMenuWnd& wnd = CShortcutMenuWnd::Instance();
};

TEST_F(ShortcutMenuWndTest, OpensSizedByItsRowsAtItsPlace) {
    ResetShortcutMenuWndPosition();  // the place is remembered within the process
    OpenShortcutMenuWnd();
    ASSERT_TRUE(IsShortcutMenuWndOpen());
    EXPECT_EQ(wnd.Width(), 3 * 130 + 237);
    EXPECT_EQ(wnd.rect.left, 800 - 710);
    EXPECT_EQ(wnd.rect.top, 600 - 110);
    ASSERT_EQ(wnd.listButtons.size(), 3u);
    EXPECT_TRUE(wnd.listButtons[0]->IsVisible());
    // The window's rectangle is its toggle button's.
    vanta::Rect r;
    wnd.GetWindowRect(&r);
    EXPECT_EQ(r, wnd.toggle_.GetAbsRect());
    // Closing writes the place and the side.
    wnd.SetWindowPos(0, 100, 300, 0, 0, 0x15);
    CloseShortcutMenuWnd();
    EXPECT_EQ(ReadSettingInt("ShortcutMenuWin", "px", 0), 100);
    EXPECT_EQ(ReadSettingInt("ShortcutMenuWin", "py", 0), 300);
}

TEST_F(ShortcutMenuWndTest, ARowButtonListsItsEntriesAndAChoiceRunsTheAction) {
    OpenShortcutMenuWnd();
    wnd.OnCommand(kShortcutMenuFirstRow + 0);
    ASSERT_TRUE(IsShortcutPopupMenuOpen());
    EXPECT_EQ(wnd.popupRow, 0);
    EXPECT_EQ(wnd.listButtons[0]->selected, 1);
    // Action 16 (the stall) is listed only for a merchant job.
    CShortcutPopupMenu* popup = nullptr;
    for (vanta::CCtrlBase* w : vanta::GetUIState().zOrder) {
        if ((popup = dynamic_cast<CShortcutPopupMenu*>(w)) != nullptr) break;
    }
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->entries.size(), 2u);
    EXPECT_EQ(popup->entries[0].text, u"Status");
    // It grows upward from zero height; a click while it grows chooses nothing.
    EXPECT_EQ(popup->phase, 1);
    EXPECT_EQ(popup->Height(), 0);
    popup->Activate(1);
    EXPECT_TRUE(IsShortcutPopupMenuOpen());
    popup->Animate(0.1f);
    EXPECT_GT(popup->Height(), 0);
    EXPECT_EQ(popup->rect.bottom, popup->fullRect.bottom);
    popup->Animate(0.1f);
    EXPECT_EQ(popup->phase, 2);
    EXPECT_EQ(popup->rect, popup->fullRect);
    popup->Animate(0.1f);
    EXPECT_EQ(popup->phase, 0);
    EXPECT_FLOAT_EQ(popup->textOpacity, 1.0f);
    EXPECT_EQ(popup->entries[1].id, 1);
    EXPECT_TRUE(IsShortcutPopupMenuButton(wnd.listButtons[0].get()));
    // The popup grows upward from above the button.
    EXPECT_LE(popup->rect.bottom, wnd.listButtons[0]->GetAbsRect().top);
    popup->OnMouse(platform::WM_LBUTTONDOWN, 20, 8 + 30 + 5, 0, 0);
    EXPECT_FALSE(IsShortcutPopupMenuOpen());
    EXPECT_EQ(ran, (std::vector<std::string>{"ToggleSkillWnd"}));
    EXPECT_EQ(wnd.popupRow, -1);
    EXPECT_EQ(wnd.listButtons[0]->selected, 0);

    GetOwnPlayerInfo().base.jobId = 113;
    wnd.OnCommand(kShortcutMenuFirstRow + 0);
    wnd.OnCommand(kShortcutMenuFirstRow + 0);  // the same button again closes it
    EXPECT_FALSE(IsShortcutPopupMenuOpen());
}

TEST_F(ShortcutMenuWndTest, TheSecondRowRunsItsFirstEntryWithoutAPopup) {
    OpenShortcutMenuWnd();
    wnd.OnCommand(kShortcutMenuFirstRow + 1);
    EXPECT_FALSE(IsShortcutPopupMenuOpen());
    EXPECT_EQ(ran, (std::vector<std::string>{"ToggleItemWindow"}));
    // Without an own player nothing runs; ids outside 0..47 are not actions.
    CCharaMngForCli::SetMyPlayer(nullptr);
    wnd.OnCommand(kShortcutMenuFirstRow + 1);
    wnd.OnCommand(kShortcutMenuFirstRow + 16);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(ShortcutMenuWndTest, SubMenusOpenBesideTheirRow) {
    OpenShortcutMenuWnd();
    wnd.OnCommand(kShortcutMenuFirstRow + 2);
    CShortcutPopupMenu* popup = nullptr;
    for (vanta::CCtrlBase* w : vanta::GetUIState().zOrder) {
        if ((popup = dynamic_cast<CShortcutPopupMenu*>(w)) != nullptr) break;
    }
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->entries[0].isSub, 1);
    EXPECT_EQ(popup->entries[0].text, u"More");
    popup->Animate(1.0f);
    popup->Animate(1.0f);
    popup->OpenSubMenu(0, 0);
    ASSERT_NE(popup->child, nullptr);
    EXPECT_EQ(popup->child->entries.size(), 2u);
    EXPECT_EQ(popup->child->level, 1);
    EXPECT_EQ(popup->child->phase, 0);  // sub-menus open without growing
    EXPECT_TRUE(IsShortcutPopupMenuOrChild(popup->child.get()));
    // A click on a sub-menu row activates nothing.
    popup->OnMouse(platform::WM_LBUTTONDOWN, 20, 8 + 5, 0, 0);
    EXPECT_TRUE(IsShortcutPopupMenuOpen());
    // A right click cancels the whole tree.
    popup->child->OnMouse(platform::WM_RBUTTONDOWN, 5, 5, 0, 0);
    EXPECT_FALSE(IsShortcutPopupMenuOpen());
    EXPECT_TRUE(ran.empty());
}

// On a slow machine a frame lasts longer than the popup's half second of
// keep-open: the sub-menu under a resting pointer stays, in either order of
// the two popups' updates, and a choice in it after the pointer moved in
// still runs. Only a pointer seen away for several frames closes it.
TEST_F(ShortcutMenuWndTest, ASubMenuStaysOpenAtAFrameRateBelowTwoFrames) {
    OpenShortcutMenuWnd();
    hand_->Click(test_hand::ControlById(wnd, kShortcutMenuFirstRow + 2));
    CShortcutPopupMenu* popup = nullptr;
    for (vanta::CCtrlBase* w : vanta::GetUIState().zOrder) {
        if ((popup = dynamic_cast<CShortcutPopupMenu*>(w)) != nullptr) break;
    }
    ASSERT_NE(popup, nullptr);
    popup->Animate(1.0f);
    popup->Animate(1.0f);
    // The player's pointer, moved on the desktop (a frame each).
    const auto pointAt = [this](int32_t x, int32_t y) { hand_->MoveTo(test_hand::At(x, y)); };
    pointAt(popup->rect.left + 20, popup->rect.top + 8 + 5);  // the sub-menu's row
    SetFrameDeltaTime(0.7f);
    popup->Update();
    ASSERT_NE(popup->child, nullptr);
    for (int frame = 0; frame < 4; ++frame) {
        popup->child->Update();
        popup->Update();
        ASSERT_NE(popup->child, nullptr) << "child first, frame " << frame;
        popup->Update();
        popup->child->Update();
        ASSERT_NE(popup->child, nullptr) << "parent first, frame " << frame;
    }
    const vanta::Rect row = popup->child->GetAbsRect();
    pointAt(row.left + row.Width() / 2, row.top + 8 + 5);
    popup->Update();
    ASSERT_NE(popup->child, nullptr) << "the pointer moved into the sub-menu";
    popup->child->Update();
    hand_->Click(test_hand::At(*popup->child, platform::Point{row.Width() / 2, 8 + 5}));
    EXPECT_FALSE(IsShortcutPopupMenuOpen()) << "the choice closed the tree";

    hand_->Click(test_hand::ControlById(wnd, kShortcutMenuFirstRow + 2));
    popup = nullptr;
    for (vanta::CCtrlBase* w : vanta::GetUIState().zOrder) {
        if ((popup = dynamic_cast<CShortcutPopupMenu*>(w)) != nullptr) break;
    }
    ASSERT_NE(popup, nullptr);
    popup->Animate(1.0f);
    popup->Animate(1.0f);
    pointAt(popup->rect.left + 20, popup->rect.top + 8 + 5);
    popup->Update();
    ASSERT_NE(popup->child, nullptr);
    pointAt(0, 0);  // away from both
    int32_t frames = 0;
    while (popup->child && frames < 20) {
        popup->child->Update();
        popup->Update();
        ++frames;
    }
    EXPECT_EQ(popup->child, nullptr);
    EXPECT_GT(frames, 1) << "closed after one long frame";
    SetFrameDeltaTime(0.0f);
}

TEST_F(ShortcutMenuWndTest, TheToggleFoldsTheBarAfterItsSlide) {
    OpenShortcutMenuWnd();
    wnd.OnCommand(kShortcutMenuToggle);
    EXPECT_EQ(GetClientSettings().block.OptionValues[31], 1);
    wnd.AdvanceSlide(0.1f);
    EXPECT_GT(wnd.bar.Width(), 0);
    wnd.AdvanceSlide(0.3f);
    EXPECT_FALSE(wnd.listButtons[0]->IsVisible());
    EXPECT_FLOAT_EQ(wnd.barOpacity, 0.0f);
    wnd.OnCommand(kShortcutMenuToggle);
    wnd.AdvanceSlide(0.5f);
    EXPECT_TRUE(wnd.listButtons[2]->IsVisible());
    EXPECT_EQ(wnd.bar.left, 0);  // side 0 opens to the left half
}

}  // namespace

namespace {

// The quit action opens the quit window itself, offering the second leave
// button while the golem shop is open; the minimap action says when the
// minimap stays hidden.
TEST_F(ShortcutMenuWndTest, QuitAndMinimapActions) {
    GetSessionStateBlock().lobbyState = kSessionLoggedIn;
    for (bool shopOpen : {false, true}) {
        SetGolemShopOpen(shopOpen);
        wnd.RunAction(35);
        ASSERT_TRUE(IsQuitWinOpen()) << shopOpen;
        EXPECT_EQ(GetQuitWin()->offerKeep, shopOpen);
        CloseQuitWin();
    }
    SetGolemShopOpen(false);
    GetSessionStateBlock() = SessionStateBlock{};

    ClearChatLogLines();
    GameWindowEntry minimap;
    minimap.name = "MiniMap";
    minimap.isOpen = [] { return false; };
    RegisterGameWindow(minimap);
    RegisterWindowAction("ToggleMiniMap", [this] { ran.emplace_back("ToggleMiniMap"); });
    wnd.RunAction(24);
    EXPECT_EQ(ran, (std::vector<std::string>{"ToggleMiniMap"}));
    ASSERT_EQ(GetChatLogLines().size(), 1u);  // the minimap stayed hidden
    minimap.isOpen = [] { return true; };
    RegisterGameWindow(minimap);
    wnd.RunAction(24);
    EXPECT_EQ(GetChatLogLines().size(), 1u);
    RegisterWindowAction("ToggleMiniMap", nullptr);
    UnregisterGameWindow("MiniMap");
    ClearChatLogLines();
}

}  // namespace
