#include "app/game_init.h"

#include <gtest/gtest.h>

#include "game/chat_balloons.h"
#include "services/desktop_view.h"
#include "chara/chara_mng_services.h"
#include "effect/hit_effects.h"
#include "services/log/log_lines.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/tests/desktop_test_support.h"
#include "app/frame_tick.h"
#include "services/log/deferred_event_queue.h"
#include "app/logout_sequence.h"
#include "app/scene_tasks.h"
#include "services/shell_state.h"
#include "services/window_registry.h"
#include "chara/chara_tasks.h"
#include "chara/window_preview_view.h"
#include "core/thread/frame_timer.h"
#include "field/camera_work.h"
#include "field/field_tasks.h"
#include "field/world_node_manager.h"
#include "game/npc_talk_context.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "media/sound_manager.h"
#include "media/wmv_recorder.h"
#include "platform/os/clock.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "session/ranking_requests.h"
#include "session/sessions.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/tests/scoped_test_settings.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tooltip.h"
#include "windows/login/opening.h"
#include "windows/login/startup_task.h"

namespace {

// A camera work of one key, running: the close-downs end it.
void StartOneKeyCameraWork() {
    CameraWorkPlayer::Load(CameraWorkKeys{CameraWorkKey{}}, false);
    CameraWorkPlayer::Start(0);
    // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(CameraWorkPlayer::IsActive());
}

std::string Describe(const TaskNode* t) {
    // The tag's four bytes are read as text in memory order and the id is appended. A three-letter
    // tag keeps its blank, hence "VYR 1" beside "PELD18".
    std::string tag(reinterpret_cast<const char*>(&t->tag), 4);
    return tag + std::to_string(t->id);
}

std::vector<std::string> Children(const TaskNode* parent) {
    std::vector<std::string> out;
    // Siblings are listed in their linked order, so the comparisons check the order of the tasks
    // as well as their presence.
    for (const TaskNode* c = parent->firstChild; c; c = c->nextSibling) out.push_back(Describe(c));
    return out;
}

class GameInitTest : public ::testing::Test {
protected:
    GameInitTest()
        : scoped_(clock_), windows_(std::make_unique<platform::HeadlessWindowBackend>()), installedWindows_(windows_) {
        // The sound task opens its device for the main window.
        windows_.RegisterClass({kClassName, 0, nullptr});
        GetShellState().mainWindow = windows_.CreateWindowEx(0, kClassName, kCaption, kMainWindowStyle, {0, 0, 64, 64});
        clock_.SetSeconds(1000.0);
        GetFrameTimer().Reset();
        // The registry is emptied before InitGameTasks and not after it, because the busy test
        // expects the shell's own windows to be registered once this constructor is done.
        ClearGameWindows();
        GetSessionStateBlock() = SessionStateBlock{};
        SetLogoutByServer(0);
        InitGameTasks();
    }
    ~GameInitTest() override {
        // The tree goes first, while the window entries and the journal they write to still exist.
        // Entries made by AddWindow hold a pointer to this fixture, so the registry must be empty
        // before closed_ and open_ are destroyed.
        KillRootTask();
        ClearGameWindows();
        ClearEventTaskList();
        GetSessionStateBlock() = SessionStateBlock{};
        SetLogoutByServer(0);
        GameStateFlags = 0;
        desktop_test::EndDesktopFade();
        // The sound device was opened for the main window, so it is released before the window
        // handle is cleared.
        CMgr_3DSound::GetInstance().Release();
        GetShellState().mainWindow = {};
    }

    // A window family that journals its closes and answers an open flag.
    void AddWindow(const std::string& name, int32_t order, int32_t fieldOrder = kNoCloseOrder,
                   bool system = false) {
        GameWindowEntry e;
        e.name = name;
        // The name is captured by value, since the parameter is gone by the time the entry is
        // closed. Closing also clears the open flag that isOpen reports.
        e.close = [this, name] {
            closed_.push_back(name);
            open_[name] = false;
        };
        e.isOpen = [this, name] { return open_[name]; };
        e.closeOrder = order;
        e.fieldCloseOrder = fieldOrder;
        e.systemWindow = system;
        // The busy test calls this with names already registered and relies on the new entry,
        // which is open, taking the place of the old one.
        RegisterGameWindow(std::move(e));
        open_[name] = true;
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_;
    platform::WindowSystem windows_;
    platform::ScopedWindowSystem installedWindows_;
    std::vector<std::string> closed_;
    std::map<std::string, bool> open_;
};

TEST_F(GameInitTest, FixedTaskTree) {
    TaskNode* root = GetRootTask();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(root->exec, &NetTaskExec);
    EXPECT_EQ(root->kill, &NetTaskKill);
    // The item task carries id 7, the character loader task its own id.
    EXPECT_EQ(Children(root), (std::vector<std::string>{"VYR 1", "PELD18", "PELD26", "PELD5", "PELD10", "PELD2",
                                                        "PELD7", "PELD8", "PELD13", "PELD6", "PELD23", "PELD28",
                                                        "VYR 0", "VYR 0", "VYR 0"}));
    // Several tasks print as "VYR 0", so a name alone does not identify one. The scene root and
    // the game task are therefore also checked through their parent pointers.
    ASSERT_EQ(GetSceneRootTask()->parent, root);
    EXPECT_EQ(Children(GetSceneRootTask()), (std::vector<std::string>{"VYR 0"}));
    EXPECT_EQ(GetGameTask()->parent, GetSceneRootTask());
    EXPECT_EQ(Children(GetGameTask()), (std::vector<std::string>{"TORV20"}));
    ASSERT_NE(GetMouseCursor(), nullptr);
    EXPECT_EQ(GetMouseCursor()->GetKind(), CMouseCursor::kDefaultKind);
    ASSERT_NE(GetUiSoundControl(), nullptr);
    EXPECT_EQ(GetToolkitSoundControl(), GetUiSoundControl());
}

TEST_F(GameInitTest, TheWindowRenderTaskTakesTheVideoRecordersRequestEachFrame) {
    Task_ExecTree(GetRootTask());  // no recorder: nothing to do
    CWMVRecorder& recorder = CWMVRecorder::GetInstance();
    recorder.SetRequest(CWMVRecorder::kStop);
    Task_ExecTree(GetRootTask());
    // One pass over the tree takes the request and sets it back to none, so a request is not
    // carried out twice.
    EXPECT_EQ(recorder.GetRequest(), CWMVRecorder::kNone);
    EXPECT_FALSE(recorder.IsRecording());
    // The recorder goes when the windows all close with the root task.
    KillRootTask();
    // Exists only asks. GetInstance would be the wrong call here, since it is what brought the
    // recorder into being above.
    EXPECT_FALSE(CWMVRecorder::Exists());
}

TEST_F(GameInitTest, KeepAlivesEveryTwentySecondsEitherWay) {
    const double start = GetFrameTimer().Now();
    SetKeepAliveClock(start);
    // 19 seconds are under the limit, so the clock keeps its start value. The 2 more below make
    // 21, and the clock moves to the current time.
    clock_.AdvanceSeconds(19.0);
    EXPECT_EQ(NetTaskExec(GetRootTask()), 0);
    EXPECT_DOUBLE_EQ(GetKeepAliveClock(), start) << "not yet due";

    clock_.AdvanceSeconds(2.0);
    NetTaskExec(GetRootTask());
    const double forward = GetFrameTimer().Now();
    EXPECT_NEAR(GetKeepAliveClock(), forward, 1e-6);

    // The timer behind the clock by more than 20 s (a reset timer) also sends.
    SetKeepAliveClock(forward + 25.0);
    NetTaskExec(GetRootTask());
    EXPECT_NEAR(GetKeepAliveClock(), GetFrameTimer().Now(), 1e-6);
}

TEST_F(GameInitTest, RootTaskRunsTheDeferredEvents) {
    GetDeferredEventQueue().Post(6, nullptr, 0, 0);
    // Only the root task's own routine runs here, so the queue is emptied by it and not by one of
    // its children.
    NetTaskExec(GetRootTask());
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
}

TEST_F(GameInitTest, ResetToStartupReplacesTheSceneAndResetsTheGame) {
    // A task under the game task plays the part of the running scene. It must be gone at the end,
    // when the new game task holds the startup task alone.
    TaskDesc scene;
    scene.parent = GetGameTask();
    scene.tag = kTagSirk;
    scene.id = 3;
    Task_CreateStarted(scene);
    ShortcutToolNotice::Set(14, 5);
    vanta::CCtrlDesktop desktop;
    vanta::CCtrlDesktop::SetInstance(&desktop);
    vanta::Rect tipRect{1, 2, 3, 4};
    desktop.ToolTip()->AddTool(&desktop, u"tip", &tipRect, 3800);
    GameStateFlags = 0x1 | 0x10;
    GetDeferredEventQueue().Post(1, nullptr, 0, 0);
    CWorldNodeManager::Instance().Route().push_back(WorldRouteStep{1, 1});
    AddWindow("CStatusWnd", window_order::kStatus);
    int resets = 0;
    // This entry has no close routine, only a logout reset. It shows that the reset reaches such
    // entries too, and exactly once.
    GameWindowEntry lists;
    lists.name = "CMailMng";
    lists.logoutReset = [&resets] { ++resets; };
    RegisterGameWindow(lists);
    StartOneKeyCameraWork();
    SessionStateBlock& s = GetSessionStateBlock();
    // None of the three states is 8, the logged-in value, so the reset must leave them as they
    // are.
    s.accountState = 3;
    s.lobbyState = 0;
    s.gameState = 2;

    ResetToStartup();

    EXPECT_EQ(closed_, (std::vector<std::string>{"CStatusWnd"}));
    EXPECT_FALSE(CameraWorkPlayer::IsActive());
    EXPECT_EQ(ShortcutToolNotice::Get(14), 0);
    ASSERT_NE(desktop.ToolTip()->FindTool(&desktop, 3800), nullptr);
    // The tool stays registered but its rectangle is emptied: the right edge goes from 3 to 0.
    EXPECT_EQ(desktop.ToolTip()->FindTool(&desktop, 3800)->rect.right, 0);
    // The desktop is a local object, so the global pointer to it has to be cleared before the test
    // returns.
    vanta::CCtrlDesktop::SetInstance(nullptr);
    EXPECT_EQ(GameStateFlags, 0u);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
    EXPECT_TRUE(CWorldNodeManager::Instance().Route().empty());
    EXPECT_EQ(resets, 1);
    // No session was logged in: the states stay.
    EXPECT_EQ(s.accountState, 3);
    EXPECT_EQ(s.lobbyState, 0);
    EXPECT_EQ(s.gameState, 2);
    // A new game task under the scene root holds the startup scene only.
    ASSERT_NE(GetGameTask(), nullptr);
    EXPECT_EQ(GetGameTask()->parent, GetSceneRootTask());
    EXPECT_EQ(Children(GetSceneRootTask()), (std::vector<std::string>{"VYR 0"}));
    EXPECT_EQ(Children(GetGameTask()), (std::vector<std::string>{"TORV" + std::to_string(kStartupTaskId)}));
}

// The session ends with a window open that no close step writes for: its
// place is in the settings afterwards.
TEST_F(GameInitTest, ResetToStartupWritesThePlacesOfTheWindowsStillOpen) {
    ScopedTestSettings settings("vyr_session_end_places");
    vanta::CCtrlDesktop desktop;
    vanta::CCtrlDesktop::SetInstance(&desktop);
    ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 800, 600}, nullptr, 0),
              1);
    vanta::CCtrlWindow window;
    // The window's left and top edges, 120 and 80, are the values expected later under "px" and
    // "py".
    ASSERT_EQ(window.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible, vanta::Rect{120, 80, 320, 230}, &desktop,
                            7),
              1);
    WindowPlacement place("SessionEndWin");
    place.Track(&window);

    // The window is still open and was never closed, so the reset itself has to write its place.
    ResetToStartup();

    // The default of -1 differs from both expected places, so a setting that was never written
    // fails.
    EXPECT_EQ(ReadSettingInt("SessionEndWin", "px", -1), 120);
    EXPECT_EQ(ReadSettingInt("SessionEndWin", "py", -1), 80);
    // The child window is destroyed before its parent desktop, and the desktop before the global
    // pointer is cleared.
    window.Destroy();
    desktop.Destroy();
    vanta::CCtrlDesktop::SetInstance(nullptr);
}

// A talk of the ended session, with the NPC's portrait group and a 1514
// override in force: the next session's choices show neither.
TEST_F(GameInitTest, ResetToStartupForgetsTheNpcTalkedWith) {
    SetEventNpcPortraitGroup(1234);
    SetTalkContext(77);

    ResetToStartup();

    // -1 is the empty value of both the portrait group and the talk context.
    EXPECT_EQ(GetEventNpcPortraitGroup(), -1);
    EXPECT_EQ(GetTalkContext(), -1);
}

// The hit display is held back with the interface hidden and while bit
// 0x100 of the player motion flags is set.
TEST_F(GameInitTest, TheHitDisplayIsHeldBackByScreenshotModeAndTheMotionFlags) {
    ASSERT_FALSE(IsHitDisplaySuppressed());
    SetPlayerMotionFlags(0x100, 0, 0);
    EXPECT_TRUE(IsHitDisplaySuppressed());
    // 0x80 is not zero but lacks bit 0x100, so this fails if the test is for flags in general and
    // not for that one bit.
    SetPlayerMotionFlags(0x80, 0, 0);
    EXPECT_FALSE(IsHitDisplaySuppressed());
    // The flags go back to 0 first, so that screenshot mode is the only cause left for the check
    // that follows.
    SetPlayerMotionFlags(0, 0, 0);
    ScreenshotMode = 1;
    EXPECT_TRUE(IsHitDisplaySuppressed());
    ScreenshotMode = 0;
}

// The ended session's balloons and chat lines are not the next one's.
TEST_F(GameInitTest, ResetToStartupEmptiesTheBalloonsAndTheChatLines) {
    // One announcement fills both the balloon list and the chat lines. The two assertions make
    // sure there is something for the reset to empty.
    ShowChatBalloon(kBalloonAnnouncement, u"The gate opens at dawn", 1, nullptr, 0);
    ASSERT_FALSE(ChatBalloonList().empty());
    ASSERT_FALSE(GetChatLogLines().empty());

    ResetToStartup();

    EXPECT_TRUE(ChatBalloonList().empty());
    EXPECT_TRUE(GetChatLogLines().empty());
}

TEST_F(GameInitTest, ResetToStartupLogsOutOfLoggedInSessions) {
    // State 8 is logged in and 1 is logged out. One logged-in session is enough: in the second row
    // only the game session is at 8, yet all three states end at 1. When the server asked for the
    // logout, the account stays at 8 while the lobby and game sessions still go to 1.
    const struct {
        int32_t account, lobby, game;
        bool byServer;
        int32_t accountAfter;
    } cases[] = {
        {8, 8, 8, false, 1},
        {3, 0, 8, false, 1},
        {8, 8, 8, true, 8},  // the server asked: the account session stays
    };
    for (const auto& c : cases) {
        SessionStateBlock& s = GetSessionStateBlock();
        s.accountState = c.account;
        s.lobbyState = c.lobby;
        s.gameState = c.game;
        SetLogoutByServer(c.byServer);
        ResetToStartup();
        EXPECT_EQ(s.accountState, c.accountAfter) << c.account << c.byServer;
        EXPECT_EQ(s.lobbyState, 1);
        EXPECT_EQ(s.gameState, 1);
    }
}

TEST_F(GameInitTest, CloseAllWindowsInOrderKeepingSystemWindowsOnRequest) {
    // The windows are registered in another order than they close in, so the journal shows that
    // closeOrder decides: 500 and 600 fall between the equipment window and the title window.
    AddWindow("CEquipWnd", window_order::kEquipment);
    AddWindow("CTitleWnd", window_order::kCharacterTitle);
    AddWindow("CItemUseMsgWnd", window_order::kItemUseMessage);
    AddWindow("PopupMenus", 500, window_order::kFieldPopupMenus, true);
    AddWindow("CSystemWnd", 600, kNoCloseOrder, true);
    AddWindow("CTradeWnd", kNoCloseOrder, 10);  // a field window only
    SetWindowReopenMark("CPartnerDetailWnd", true);
    GameWindowEntry partner;
    partner.name = "CPartnerDetailWnd";
    partner.reopensAfterMapChange = true;
    RegisterGameWindow(partner);
    StartOneKeyCameraWork();

    // With 1, entries marked as system windows are passed over, while the reopen mark is dropped
    // and the camera work ends all the same.
    CloseAllWindows(1);
    EXPECT_EQ(closed_, (std::vector<std::string>{"CItemUseMsgWnd", "CEquipWnd", "CTitleWnd"}));
    EXPECT_TRUE(open_["PopupMenus"]);
    EXPECT_TRUE(open_["CSystemWnd"]);
    EXPECT_FALSE(GetWindowReopenMark("CPartnerDetailWnd"));
    EXPECT_FALSE(CameraWorkPlayer::IsActive());

    closed_.clear();
    // The three windows closed before appear in the journal again, so the close routines run
    // without asking whether a window is open. A close routine must therefore cope with a closed
    // window.
    CloseAllWindows(0);
    EXPECT_EQ(closed_, (std::vector<std::string>{"CItemUseMsgWnd", "CEquipWnd", "PopupMenus", "CSystemWnd",
                                                 "CTitleWnd"}));
    EXPECT_TRUE(open_["CTradeWnd"]);
}

// The busy test finds the shell's windows under the names their families
// register: each family's entry, open, makes the player busy with its code.
TEST_F(GameInitTest, TheBusyTestKnowsTheWindowsByTheirRegisteredNames) {
    // Each name is paired with the code GetBusyWindowState returns while that window is open. The
    // codes are not unique: the three choice windows share 7.
    const std::pair<const char*, int32_t> windows[] = {
        {"CGolemSellShopSetWnd", 1}, {"CGolemSellShopWnd", 2}, {"CGolemHockSetWnd", 3}, {"CGolemHockWnd", 4},
        {"CGolemWHouseWnd", 6},      {"StallSellWnd", 11},     {"CItemUseMsgWnd", 16}, {"CGetExpansionWnd", 30},
        {"CSowSeedWnd", 32},         {"CCropInfoWnd", 33},     {"CCropListWnd", 34},   {"HairTryOnWindow", 36},
        {"NpcChoiceWin", 7},         {"ClientChoiceWin", 7},   {"RideChoiceWin", 7},   {"JobSwitchWnd", 15},
        {"BrowserWnd", 37},
    };
    ASSERT_EQ(GetBusyWindowState(), 0);
    for (const auto& [name, code] : windows) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(IsGameWindowRegistered(name)) << "the family registers under this name";
        AddWindow(name, kNoCloseOrder);  // the same entry, open
        EXPECT_EQ(GetBusyWindowState(), code);
        // Removed before the next name is tried, so that only one window is open at a time and the
        // code can come from no other.
        UnregisterGameWindow(name);
    }
}

TEST_F(GameInitTest, CloseFieldWindowsPopupMenusFirstCameraBandLast) {
    // The two orders disagree on purpose: by closeOrder the warehouse (1000) would go before the
    // shop (1001), but its field order of 40 puts it after the shop's 10.
    AddWindow("CWarehouseWnd", 1000, 40);
    AddWindow("CShopBuyWnd", 1001, 10);
    AddWindow("PopupMenus", 500, window_order::kFieldPopupMenus, true);
    AddWindow("CStatusWnd", window_order::kStatus);
    StartOneKeyCameraWork();
    CloseFieldWindows();
    EXPECT_EQ(closed_, (std::vector<std::string>{"PopupMenus", "CShopBuyWnd", "CWarehouseWnd"}));
    // This window was given no field order, so closing the field windows leaves it open.
    EXPECT_TRUE(open_["CStatusWnd"]);
    EXPECT_FALSE(CameraWorkPlayer::IsActive());
}

TEST_F(GameInitTest, PartnerWindowsRememberWhichWereOpenAtAMapChange) {
    const char* names[] = {"CAICustomSettingWnd", "CSimpleAISettingWnd", "CPartnerDetailWnd", "CPartnerTalkWnd"};
    for (int i = 0; i < 4; ++i) {
        open_[names[i]] = true;
        GameWindowEntry e;
        e.name = names[i];
        e.close = [this, name = std::string(names[i])] { closed_.push_back(name); open_[name] = false; };
        e.isOpen = [this, name = std::string(names[i])] { return open_[name]; };
        e.closeOrder = 2000 + i;
        e.partnerMapChangeOrder = i;
        // Only entries 1 and 2 may be reopened. Entry 1 is open and gets its mark, entry 0 is open
        // but gets none, and entry 2 is closed and merely keeps its older mark.
        e.reopensAfterMapChange = i == 1 || i == 2;
        RegisterGameWindow(std::move(e));
    }
    open_["CPartnerDetailWnd"] = false;
    SetWindowReopenMark("CPartnerDetailWnd", true);  // from an earlier change: never cleared here

    ClosePartnerWindowsForMapChange();
    EXPECT_TRUE(GetWindowReopenMark("CSimpleAISettingWnd"));
    EXPECT_TRUE(GetWindowReopenMark("CPartnerDetailWnd"));
    EXPECT_FALSE(GetWindowReopenMark("CAICustomSettingWnd"));
    // All four close routines run in partnerMapChangeOrder, even the one for the window that was
    // already closed.
    EXPECT_EQ(closed_, (std::vector<std::string>{"CAICustomSettingWnd", "CSimpleAISettingWnd", "CPartnerDetailWnd",
                                                 "CPartnerTalkWnd"}));
}

TEST_F(GameInitTest, OpenWindowByIdWithoutAWindowReturnsTheId) {
    int calls = 0;
    for (int32_t id : {15, 19, 22, 26, 38, 100, -1}) {
        // Registration is refused for these ids. The count of 0 at the end shows that the refused
        // routine was not kept and called later.
        EXPECT_FALSE(RegisterMenuWindow(id, [&calls](int32_t, int32_t, int32_t, int32_t) { return ++calls; }))
            << id;
        EXPECT_EQ(OpenWindowById(1, id, 5, 5), id);
        EXPECT_EQ(OpenWindowById(0, id, 5, 5), id);
    }
    EXPECT_EQ(OpenWindowById(1, 33, 0, 0), 33) << "the shortcut tool bar was never created";
    EXPECT_EQ(calls, 0);
}

TEST_F(GameInitTest, OpenWindowByIdRunsTheWindowsRoutine) {
    std::vector<std::string> calls;
    auto journal = [&calls](int32_t open, int32_t id, int32_t x, int32_t y) {
        // An entry reads "open:id@x,y", so "0:23@0,0" is a request to close window 23.
        calls.push_back(std::to_string(open) + ":" + std::to_string(id) + "@" + std::to_string(x) + "," +
                        std::to_string(y));
        return 1;
    };
    for (int32_t id : {0, 1, 23, 28}) ASSERT_TRUE(RegisterMenuWindow(id, journal));
    // The client area is fixed because the place of window 0 is worked out by the desktop. That
    // window is asked for at 30, 40 but its routine receives 62, 482.
    GetShellState().clientRect = platform::Rect{0, 0, 1024, 768};
    const int32_t pvp = GetPvpRankingRequests();
    const int32_t fish = GetFishRankingRequests();

    EXPECT_EQ(OpenWindowById(1, 1, 30, 40), 1);
    EXPECT_EQ(OpenWindowById(1, 0, 30, 40), 1);  // placed by the desktop, not by x, y
    EXPECT_EQ(OpenWindowById(1, 23, 0, 0), 1);
    EXPECT_EQ(OpenWindowById(0, 23, 0, 0), 1);
    EXPECT_EQ(OpenWindowById(1, 28, 0, 0), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"1:1@30,40", "1:0@62,482", "1:23@0,0", "0:23@0,0", "1:28@0,0"}));
    // The counters outlive the test, so they are compared with their earlier values. Opening and
    // then closing window 23 must not count twice.
    EXPECT_EQ(GetPvpRankingRequests(), pvp + 1);
    EXPECT_EQ(GetFishRankingRequests(), fish + 1);

    UnregisterMenuWindow(1);
    EXPECT_EQ(OpenWindowById(1, 1, 0, 0), 1);
    // The size is the real proof here. The call above returns 1 both when the routine runs and
    // when the id is handed back, so its result cannot tell the two apart.
    EXPECT_EQ(calls.size(), 5u);
}

// Writes its tag to the log on each update and the negated tag when it is deleted, so one list
// shows both the order of updates and the moment of deletion. It finishes itself after `life`
// updates. The log is not owned and must outlive the task.
class CountingEventTask : public CEventTask {
public:
    CountingEventTask(std::vector<int>* log, int tag, int life) : log_(log), tag_(tag), life_(life) {}
    ~CountingEventTask() override { log_->push_back(-tag_); }
    void Update(float) override {
        log_->push_back(tag_);
        if (--life_ == 0) Finish();
    }

private:
    std::vector<int>* log_;
    int tag_;
    int life_;
};

TEST_F(GameInitTest, EventTasksRunInTheOrderOfAddingUntilFinished) {
    std::vector<int> log;
    // A null task is ignored and leaves the list empty.
    AddEventTask(nullptr);
    EXPECT_TRUE(GetEventTaskList().empty());
    // The list takes ownership of the raw pointer and deletes the task once it has finished.
    AddEventTask(new CountingEventTask(&log, 1, 1));
    AddEventTask(new CountingEventTask(&log, 2, 2));
    ASSERT_EQ(GetEventTaskList().size(), 2u);
    Task_ExecTree(GetRootTask());
    Task_ExecTree(GetRootTask());
    // In the first pass task 1 updates, finishes and is deleted before task 2 updates. In the
    // second pass task 2 has its last update and is deleted, which gives 1, -1, 2, then 2, -2.
    EXPECT_EQ(log, (std::vector<int>{1, -1, 2, 2, -2}));
    EXPECT_TRUE(GetEventTaskList().empty());

    // This task still has five updates left and no pass follows, so the -3 in the log can only
    // come from the deletion when the tree is killed.
    AddEventTask(new CountingEventTask(&log, 3, 5));
    KillRootTask();  // the list task's end deletes what is left
    EXPECT_EQ(log.back(), -3);
}

// Each window preview's shadow and floor: the migration and face change views
// stand on the try-on floor like the try-on pair and the face binder; the
// DEM part views, the monster guide, the item information and the partner
// talk have no floor.
TEST_F(GameInitTest, TheWindowPreviewsCastTheirShadowsAndStandOnTheirFloors) {
    using Stage = CGroundModelForCli::Stage;
    // An empty floor means that the preview stands on none. The shadow is set separately: 320012
    // casts a character shadow without a floor, while 320004 has neither.
    const struct {
        int32_t charaId;
        PreviewShadow shadow;
        std::optional<Stage> floor;
    } rows[] = {
        {310000, PreviewShadow::Character, Stage::TryOn},    {320000, PreviewShadow::FloorOnly, Stage::HairBinder},
        {320003, PreviewShadow::FloorOnly, Stage::HairBinder}, {320004, PreviewShadow::None, std::nullopt},
        {320005, PreviewShadow::None, std::nullopt},          {320006, PreviewShadow::Character, Stage::TryOn},
        {320007, PreviewShadow::Character, Stage::TryOn},    {320008, PreviewShadow::FloorOnly, Stage::TryOn},
        {320011, PreviewShadow::FloorOnly, Stage::TryOn},    {320012, PreviewShadow::Character, std::nullopt},
        {320014, PreviewShadow::Character, std::nullopt},    {320015, PreviewShadow::Character, Stage::Equip},
        {320016, PreviewShadow::Character, Stage::Equip},    {320017, PreviewShadow::Character, std::nullopt},
        {320018, PreviewShadow::Character, Stage::LookChange},
    };
    const std::vector<WindowPreviewEntry>& previews = GetWindowPreviews();
    for (const auto& row : rows) {
        // Entries are looked up by character id, so their order in the list does not matter, and
        // an entry that is not in the table goes unchecked.
        const auto it = std::find_if(previews.begin(), previews.end(),
                                     [&](const WindowPreviewEntry& e) { return e.charaId == row.charaId; });
        ASSERT_NE(it, previews.end()) << row.charaId;
        EXPECT_EQ(it->shadow, row.shadow) << row.charaId;
        EXPECT_EQ(it->floor, row.floor) << row.charaId;
    }
}

}  // namespace
