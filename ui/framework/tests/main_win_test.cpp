// The main window: opening at the saved place, the lock and mode buttons,
// mini mode and back, the displayed values, closing with its settings, and
// the default windows of "defaultopenwnd.csv".
#include "ui/framework/main_win.h"

#include <string>
#include <vector>

#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "game/slash_commands.h"
#include "tools/ui_resource_samples.h"
#include "services/window_registry.h"
#include "ui/framework/hud_windows.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"

namespace {

// Runs the main window against sample layouts and settings, with an own player present. The window
// is a single shared instance, so what one test leaves in it, in the client settings or in the own
// player's values has to be reset before the next.
class MainWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        // Bit 4 of this value means mini mode, so 0 starts each test with the normal window.
        GetClientSettings().block.MainWinType = 0;
        ResetMainWinPlace();  // an earlier test's closing remembered its place
        GetOwnPlayerInfo() = OwnPlayerInfo{};
        CCharaMngForCli::SetMyPlayer(&player);
    }
    void TearDown() override {
        CloseMainWin();
        // The manager holds the address of the fixture's player and has to let go of it before the
        // fixture is destroyed.
        CCharaMngForCli::SetMyPlayer(nullptr);
        IconTest::TearDown();
    }
    CCharacter player;
    CMainWin& win = CMainWin::Instance();
};

TEST_F(MainWinTest, OpensAtTheSavedPlaceAndClosingSavesPlaceAndLock) {
    WriteSettingInt("MainWin", "px", 40);
    WriteSettingInt("MainWin", "py", 30);
    WriteSettingInt("MainWin", "Mousepass", 1);
    OpenMainWin();
    ASSERT_TRUE(IsMainWinOpen());
    EXPECT_EQ(win.rect.left, 40);
    EXPECT_EQ(win.rect.top, 30);
    EXPECT_EQ(win.Width(), 222);
    EXPECT_EQ(win.passThrough, 1);
    // The lock button's image shows the state: 181 while the window lets the mouse pass through,
    // 177 when it does not.
    EXPECT_EQ(win.lockButton.normalImage, 181);
    // The lock button flips the pass-through state.
    hand_->CheckReach(true);
    hand_->Click(win.lockButton);
    EXPECT_EQ(win.passThrough, 0);
    EXPECT_EQ(win.lockButton.normalImage, 177);
    win.SetWindowPos(0, 70, 80, 0, 0, 0x15);
    CloseMainWin();
    EXPECT_FALSE(IsMainWinOpen());
    EXPECT_EQ(ReadSettingInt("MainWin", "px", 0), 70);
    EXPECT_EQ(ReadSettingInt("MainWin", "py", 0), 80);
    // The default of -1 tells a saved 0 from a key that was not written at all.
    EXPECT_EQ(ReadSettingInt("MainWin", "Mousepass", -1), 0);
}

TEST_F(MainWinTest, MiniModeSitsAtTheBottomLeftAndReturnsToItsPlace) {
    OpenMainWin();
    win.SetWindowPos(0, 120, 90, 0, 0, 0x15);
    // The command flips bit 4 of MainWinType and lays the window out again at once.
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_main"));
    EXPECT_EQ(GetClientSettings().block.MainWinType & 4, 4);
    // The bar is 21 high and stands on the lower edge of the 600 high screen, so its top is 600 -
    // 21 = 579.
    EXPECT_EQ(win.rect, (vanta::Rect{0, 579, 476, 600}));
    EXPECT_EQ(win.passThrough, 1);
    EXPECT_FALSE(win.lockButton.IsVisible());
    EXPECT_EQ(win.modeButton.normalImage, 149);
    // The screen grows: the bar follows the bottom.
    desktop.SetWindowPos(0, 0, 0, 1024, 768, 0x16);
    // The bar's place is worked out from the desktop's present height, now 768 - 21 = 747.
    win.LayoutMini();
    EXPECT_EQ(win.rect.top, 747);
    // Closing in mini mode keeps the normal place.
    CloseMainWin();
    // The bar stands at left 0 when it closes, but the saved value is the 120 remembered from
    // before mini mode. Saving the bar's own place would lose the spot to return to.
    EXPECT_EQ(ReadSettingInt("MainWin", "px", 0), 120);
    OpenMainWin();
    EXPECT_EQ(win.rect.top, 747);  // still mini after reopening
    hand_->CheckReach(true);
    hand_->Click(win.modeButton);
    EXPECT_EQ(GetClientSettings().block.MainWinType & 4, 0);
    EXPECT_EQ(win.rect.left, 120);
    EXPECT_EQ(win.rect.top, 90);
    EXPECT_EQ(win.Width(), 222);
    EXPECT_TRUE(win.lockButton.IsVisible());
}

TEST_F(MainWinTest, RefreshReadsTheOwnPlayersValues) {
    OwnPlayerInfo& me = GetOwnPlayerInfo();
    me.base.name = u"Rowan";
    me.base.level = 31;
    me.base.jobLevel = 12;
    // The current HP is only the low 16 bits of its entry, so 0x10000 | 150 reads as 150, and its
    // maximum is the third entry, 300.
    me.status.words = {0x10000 | 150, 0, 300, 0, 40, 0, 0, 7, 500, 400};  // HP low word, MP 40/0, SP 0/7, EP 500/400
    me.holdings.baseExpPerMille = 456;
    me.holdings.gold = 1234567;
    OpenMainWin();
    EXPECT_EQ(win.current[0], 150);
    // Ratios are in thousandths: 150 of 300 gives 500, and 500 of 400 gives 1250, above full. MP
    // has a maximum of 0 and gets 0 instead of a division by zero.
    EXPECT_EQ(win.ratio, (std::array<int32_t, 4>{500, 0, 0, 1250}));
    EXPECT_EQ(win.level, 31);
    EXPECT_EQ(win.secondLevel, 12);
    EXPECT_EQ(win.gold, 1234567);
    EXPECT_EQ(std::u16string(win.nameText.GetText()), u"Rowan");
    // Both results fit a bar 4 narrower than the given width, cut towards zero: 203 * 1250 / 1000
    // = 253.75 gives 253, and 203 * -5 / 1000 = -1.015 gives -1.
    EXPECT_EQ(CMainWin::FillWidth(1250, 207), 253);  // not clamped
    EXPECT_EQ(CMainWin::FillWidth(-5, 207), -1);
    // A dual job shows its own level; without a player the values stay.
    me.base.dualJobId = 3;
    me.base.dualJobLevel = 7;
    // The window is already open, so the changed job reaches it through the shared refresh. A
    // dualJobId other than 0 picks dualJobLevel, 7, over jobLevel, 12.
    RefreshStatusWindows();
    EXPECT_EQ(win.secondLevel, 7);
    CCharaMngForCli::SetMyPlayer(nullptr);
    me.base.level = 99;
    // Level 99 is set after the player has been taken away, so a refresh that skipped the player
    // check would show it.
    win.Refresh();
    EXPECT_EQ(win.level, 31);
}

TEST_F(MainWinTest, ADemCharacterShowsCostLimitAndAmounts) {
    OwnPlayerInfo& me = GetOwnPlayerInfo();
    me.base.race = kRaceDem;
    me.base.costLimit = 45;
    me.holdings.baseExp = 123456789;
    OpenMainWin();
    EXPECT_EQ(win.dem, 1);
    // For this race the second level shows the cost limit, not the job level, and the experience
    // is kept as an amount as well.
    EXPECT_EQ(win.secondLevel, 45);
    EXPECT_EQ(win.baseExpAmount, 123456789);
    // The race also swaps the second label's image, and the label's rectangle takes a width of 17
    // to go with it.
    EXPECT_EQ(win.labels[1].imageId, 2680);
    EXPECT_EQ(win.labelRects[1].Width(), 17);
}

TEST_F(MainWinTest, DefaultWindowsOpenByTheFileAndTheSavedVisibleSettings) {
    tools::ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("defaultopenwnd.csv", std::string_view("[DEFAULTWND]\r\nMiniMap = 0\r\nItemWin = 1\r\n"
                                                                   "SkillWin = 1\r\nOther = 1\r\n")));
    WritePair(1, writer);
    ASSERT_TRUE(LoadArchiveIndex(1));
    // These two settings contradict the file on purpose: SkillWin is 1 in the file but saved as
    // hidden, and MiniMap is 0 in the file but saved as visible.
    WriteSettingInt("SkillWin", "visible", 0);
    WriteSettingInt("MiniMap", "visible", 1);
    // This style makes the equip window's extended style action run right after the window has
    // been toggled.
    WriteSettingInt("EquipWin", "Style", 1);
    const char* const actions[] = {"ToggleMiniMap",     "OpenMapIconWnd",   "OpenGardenIconWnd",
                                   "ToggleEquipWindow", "SetEquipWindowExtendedStyle", "ToggleItemWindow",
                                   "ToggleSkillWnd",    "ToggleQuestWnd",   "ToggleMissionWnd",
                                   "ToggleStatusUpWin", "ToggleJobChatLogWnd"};
    std::vector<std::string> opened;
    // Each action only notes its name, in the order of the calls. ToggleSkillWnd is registered
    // too, so that an unwanted opening would show up in the list.
    for (const char* name : actions) RegisterWindowAction(name, [&opened, name] { opened.push_back(name); });
    OpenDefaultWindows();
    // Missing keys count as 1; the saved settings win over the file.
    EXPECT_EQ(opened, (std::vector<std::string>{"ToggleMiniMap", "OpenMapIconWnd", "OpenGardenIconWnd",
                                                "ToggleEquipWindow", "SetEquipWindowExtendedStyle",
                                                "ToggleItemWindow", "ToggleQuestWnd", "ToggleMissionWnd",
                                                "ToggleStatusUpWin", "ToggleJobChatLogWnd"}));
    // The actions hold a reference to the local list and must be gone before it is.
    for (const char* name : actions) RegisterWindowAction(name, nullptr);
}

TEST_F(MainWinTest, GameEntryOpensTheHudAndCloseAllSavesAndClosesIt) {
    // The window registry is shared by the whole program, so it is emptied before and after to
    // keep these entries out of other tests.
    ClearGameWindows();
    RegisterHudWindows();
    OpenGameEntryHudWindows();
    EXPECT_TRUE(IsMainWinOpen());
    EXPECT_TRUE(IsShortcutWndOpen());
    EXPECT_TRUE(IsShortcutToolWndOpen());
    EXPECT_TRUE(IsShortcutMenuWndOpen());
    hand_->CheckReach(true);
    // Folding the row changes a state that must survive: closing everything has to write it as
    // expbtn1 = 1.
    hand_->Click(test_hand::ControlById(CShortcutWnd::Instance(), 452));  // the first row's fold button
    RunWindowCloses(WindowCloseSet::All);
    EXPECT_FALSE(IsMainWinOpen() || IsShortcutWndOpen() || IsShortcutToolWndOpen() || IsShortcutMenuWndOpen());
    EXPECT_EQ(ReadSettingInt("Shortcut", "expbtn1", 0), 1);
    // -5000 stands for a missing key here; another result means that closing wrote the place.
    EXPECT_NE(ReadSettingInt("MainWin", "px", -5000), -5000);
    ClearGameWindows();
}

TEST_F(MainWinTest, PositionsResetInTheFixedOrderAndTheMainWindowReturnsToItsDefault) {
    OpenMainWin();
    win.SetWindowPos(0, 300, 300, 0, 0, 0x15);
    std::vector<std::string> ran;
    const char* const families[] = {"ResetEquipWindowPosition", "ResetQuestWndPosition", "ResetCharaInfoWndPosition"};
    for (const char* name : families) RegisterWindowAction(name, [&ran, name] { ran.push_back(name); });
    // The other windows are reset through their registered actions, while the main window is moved
    // directly, from 300, 300 to 5, 5.
    ResetWindowPositions();
    EXPECT_EQ(ran, (std::vector<std::string>{"ResetEquipWindowPosition", "ResetQuestWndPosition",
                                             "ResetCharaInfoWndPosition"}));
    EXPECT_EQ(win.rect.left, 5);
    EXPECT_EQ(win.rect.top, 5);
    for (const char* name : families) RegisterWindowAction(name, nullptr);
}

}  // namespace
