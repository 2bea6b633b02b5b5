#include "app/logout_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/log/log_lines.h"
#include "app/tests/scene_test_support.h"
#include "services/window_registry.h"
#include "ui/framework/hud_windows.h"
#include "ui/framework/main_win.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_actions.h"
#include "engine3d/model.h"
#include "engine3d/game_model.h"
#include "engine3d/model_draw.h"
#include "field/camera.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "game/item_store.h"
#include "windows/login/startup_task.h"

namespace {

class LogoutTest : public scene_test::SceneTest {
protected:
    LogoutTest() {
        ResetLogoutSequence();
        InstallLogoutRequests();
        ClearChatLogLines();
    }
    ~LogoutTest() override {
        ResetLogoutSequence();
        ClearChatLogLines();
    }

    // Runs the logout task's draw pass 10 and exec at the clock's time.
    void Step(double seconds) {
        clock_.AdvanceSeconds(seconds);
        SetFrameDeltaTime(static_cast<float>(seconds));
        Task_DrawTree(GetRootTask(), 10, 0);
        Task_ExecTree(GetRootTask());
        Task_RemoveDead(GetRootTask());
    }

    std::vector<std::u16string> ChatTexts() const {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }

    bool StartupShown() const {
        TaskNode* game = GetGameTask();
        return game && Task_Find(game->firstChild, kTagTorv, kStartupTaskId) != nullptr;
    }
};

TEST_F(LogoutTest, WithoutAGameConnectionTheCountdownEndsAtTheNextFrame) {
    StartLogoutSequence(0, 1);
    EXPECT_EQ(GetLogoutState(), 2);
    EXPECT_FALSE(StartupShown());
    Step(0.016);
    EXPECT_EQ(GetLogoutState(), 0);
    EXPECT_TRUE(StartupShown());  // back at the start-up scene
}

TEST_F(LogoutTest, CountdownLogsEachWholeSecondOnce) {
    StartLogoutSequence(0, 1);
    OnLogoutReady(0);  // the server is ready: five seconds from now
    ASSERT_EQ(GetLogoutState(), 2);
    for (int i = 0; i < 50; ++i) Step(0.1);  // exactly 5000 ms: not yet over
    EXPECT_EQ(GetLogoutState(), 2);
    const std::vector<std::u16string> lines = ChatTexts();
    std::vector<std::u16string> seconds;
    for (const std::u16string& line : lines) seconds.push_back(line.substr(line.size() - 1));
    EXPECT_EQ(seconds, (std::vector<std::u16string>{u"5", u"4", u"3", u"2", u"1"}));
    Step(0.01);
    EXPECT_EQ(GetLogoutState(), 0);
    EXPECT_TRUE(StartupShown());
}

// A logout closes the eleven in-game windows, in their order, and none of
// the heads-up windows: a cancelled logout goes on with the bar and menus.
TEST_F(LogoutTest, ClosesTheElevenWindowsAndKeepsTheHeadsUpWindows) {
    std::vector<std::string> closed;
    RegisterHudWindows();
    OpenMainWin();
    OpenShortcutWnd();
    OpenShortcutMenuWnd();
    ASSERT_TRUE(IsMainWinOpen() && IsShortcutWndOpen() && IsShortcutMenuWndOpen());
    for (const std::string name : LogoutClosedWindows()) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = [&closed, name] { closed.push_back(name); };
        entry.isOpen = [] { return true; };
        entry.closeOrder = 1;
        RegisterGameWindow(std::move(entry));
    }
    StartLogoutSequence(0, 1);
    EXPECT_EQ(closed, (std::vector<std::string>{"StatusUpWin", "SkillWnd", "MiniMap", "ItemWindow", "EquipWindow",
                                                "QuestInfoWnd", "MissionInfoWnd", "MapInformationWnd",
                                                "TransCatalogWnd", "JobChatLogWin", "SimpleAISettingWnd"}));
    EXPECT_TRUE(IsMainWinOpen() && IsShortcutWndOpen() && IsShortcutMenuWndOpen());
    CancelLogout();
    EXPECT_TRUE(IsMainWinOpen() && IsShortcutWndOpen() && IsShortcutMenuWndOpen());
    RunWindowCloses(WindowCloseSet::All);
    ClearGameWindows();
}

// Before the windows close, each of the eleven keeps whether it was open: the
// default windows of the next game entry read it.
TEST_F(LogoutTest, EachClosedWindowKeepsWhetherItWasOpenBeforeItCloses) {
    const std::vector<std::string> savers = {
        "SaveStatusUpWinVisible", "SaveSkillWndVisible",      "SaveMiniMapVisibility",      "SaveItemWindowVisible",
        "SaveEquipWindowState",   "SaveQuestWndVisible",      "SaveMissionWndVisible",      "SaveMapInfoWndVisibility",
        "SaveTransCatalogWndVisible", "SaveJobChatLogVisible", "SaveSimpleAISettingWndVisible"};
    // Each family registers its own at start-up ...
    for (const std::string& name : savers) EXPECT_TRUE(HasWindowAction(name)) << name;
    // ... which stand-ins replace here, to see the order.
    std::vector<std::string> calls;
    for (const std::string& name : savers) RegisterWindowAction(name, [&calls, name] { calls.push_back(name); });
    for (const std::string name : LogoutClosedWindows()) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = [&calls, name] { calls.push_back("close " + name); };
        entry.isOpen = [] { return true; };
        RegisterGameWindow(std::move(entry));
    }
    StartLogoutSequence(0, 1);
    ASSERT_EQ(calls.size(), 22u);
    const std::vector<std::string> saved(calls.begin(), calls.begin() + 11);
    EXPECT_EQ(saved, savers);
    EXPECT_EQ(calls[11], "close StatusUpWin");
    for (const std::string& name : savers) RegisterWindowAction(name, nullptr);
    ClearGameWindows();
}

// The close-all after the logout runs the closes of windows already closed:
// that keeps the "visible" the logout wrote.
TEST_F(LogoutTest, AClosedWindowsCloseKeepsItsVisibleSetting) {
    const std::pair<const char*, const char*> windows[] = {{"JobChatLogWin", "JobChatLogWin"},
                                                           {"SimpleAISettingWnd", "SimpleAISetWin"}};
    for (const auto& [name, section] : windows) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(IsGameWindowOpen(name));
        WriteSettingInt(section, "visible", 1);
        ASSERT_TRUE(CloseGameWindow(name));
        EXPECT_EQ(ReadSettingInt(section, "visible", -1), 1);
    }
}

TEST_F(LogoutTest, CancelAndLateAnswers) {
    StartLogoutSequence(1, 1);
    OnLogoutReady(0);
    CancelLogout();
    EXPECT_EQ(GetLogoutState(), 0);
    OnLogoutReady(0);  // after the cancel: ignored
    EXPECT_EQ(GetLogoutState(), 0);

    StartLogoutSequence(0, 0);  // not cancelable
    CancelLogout();
    EXPECT_EQ(GetLogoutState(), 2);
    ResetLogoutSequence();

    ClearChatLogLines();
    StartLogoutSequence(0, 1);
    OnLogoutReady(-13);  // prints its message and cancels
    EXPECT_EQ(GetLogoutState(), 0);
    EXPECT_EQ(GetChatLogLines().size(), 2u);  // the error line and the cancel line
}

TEST_F(LogoutTest, PlacedGolemHopsOutWhileThePlayerFades) {
    SetGolemItemParts(4, u"golem_a");
    SetLogoutGolemItem(4);
    CToonModel& model = *const_cast<CLogoutGolem&>(GetLogoutGolem()).GetModel();
    model.AddPart("body");  // what the golem's model load gives it
    player_.SetPosition(10, 5, 20);
    player_.SetDirection(30);
    StartLogoutSequence(0, 1);
    OnLogoutReady(1);
    EXPECT_EQ(GetLogoutGolemResult(), 1);
    EXPECT_TRUE(GetLogoutGolem().IsModelLoaded());
    EXPECT_EQ(player_.GetFadeValue(), 0.0f);  // faded out

    Step(0.25);  // the hop's first quarter: height at time 0
    float x, y, z;
    GetLogoutGolem().GetPosition(&x, &y, &z);
    EXPECT_NEAR(y, 5.0f + 100.0f - 0.0625f * 1592.0f, 1e-3f);
    EXPECT_NEAR(GetLogoutGolem().GetScale(), 0.5f, 1e-5f);
    Step(0.25);  // the top of the hop
    GetLogoutGolem().GetPosition(&x, &y, &z);
    EXPECT_NEAR(y, 105.0f, 1e-3f);
    EXPECT_EQ(x, 10.0f);
    EXPECT_NEAR(GetLogoutGolem().GetYawDegrees(), 30.0f + 360.0f, 1e-3f);
    EXPECT_EQ(GetLogoutGolem().GetScale(), 1.0f);

    ReleaseLogoutGolemModel();
    EXPECT_FALSE(GetLogoutGolem().IsModelLoaded());
    RebuildLogoutGolemModel();
    EXPECT_TRUE(GetLogoutGolem().IsModelLoaded());
    CancelLogout();
    EXPECT_EQ(GetLogoutGolemResult(), -6);
    EXPECT_FALSE(GetLogoutGolem().IsModelLoaded());
    SetGolemItemParts(4, u"");
    model.Clear();
}

// Building the golem's model from its parts description is not done yet: a
// golem whose model has no parts is not reported built, and the player stays.
TEST_F(LogoutTest, AGolemWithoutItsModelIsNotReportedBuilt) {
    SetGolemItemParts(4, u"golem_a");
    SetLogoutGolemItem(4);
    StartLogoutSequence(0, 1);
    OnLogoutReady(1);
    EXPECT_FALSE(GetLogoutGolem().IsModelLoaded());
    EXPECT_EQ(player_.GetFadeValue(), 1.0f);
    SetGolemItemParts(4, u"");
}

TEST_F(LogoutTest, GolemWithoutAPictureIsNotBuilt) {
    SetLogoutGolemItem(9);  // no picture registered
    StartLogoutSequence(0, 1);
    OnLogoutReady(1);
    EXPECT_FALSE(GetLogoutGolem().IsModelLoaded());
    EXPECT_EQ(player_.GetFadeValue(), 1.0f);
    RebuildLogoutGolemModel();
    EXPECT_FALSE(GetLogoutGolem().IsModelLoaded());
}

}  // namespace

namespace {

std::vector<float> g_drawnDistances;
void RecordDrawnModel(dxRenderQueue&, dxModel&, float distance) { g_drawnDistances.push_back(distance); }

TEST_F(LogoutTest, TheCountingGolemIsDrawnInTheCharacterPass) {
    ASSERT_NE(CCharaMngForCli::Get(), nullptr);
    CharaModelDrawList().callback = RecordDrawnModel;
    g_drawnDistances.clear();
    SetGolemItemParts(4, u"golem_a");
    SetLogoutGolemItem(4);
    StartLogoutSequence(0, 1);
    Task_DrawTree(GetRootTask(), 4, 0);
    EXPECT_TRUE(g_drawnDistances.empty());  // no golem placed yet: nothing to draw
    CToonModel& golem = *const_cast<CLogoutGolem&>(GetLogoutGolem()).GetModel();
    golem.AddPart("body");  // what the golem's model load gives it
    OnLogoutReady(1);
    golem.decomposed.position = GetMainCamera().GetViewRecord().position + Vector3{0, 0, 30};
    Task_DrawTree(GetRootTask(), 4, 0);
    ASSERT_EQ(g_drawnDistances.size(), 1u);
    EXPECT_FLOAT_EQ(g_drawnDistances[0], 30.0f);  // from the camera's eye
    Task_DrawTree(GetRootTask(), 10, 0);          // other passes do not draw it
    EXPECT_EQ(g_drawnDistances.size(), 1u);
    CancelLogout();
    Task_DrawTree(GetRootTask(), 4, 0);
    EXPECT_EQ(g_drawnDistances.size(), 1u);
    golem.Clear();
    CharaModelDrawList().callback = nullptr;
    SetGolemItemParts(4, u"");
}

}  // namespace
