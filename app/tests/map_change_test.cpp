#include "app/map_change.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <climits>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <thread>

#include "app/game_init.h"
#include "game/ground_skill_objects.h"
#include "app/test_hand/test_hand.h"
#include "app/loading_task.h"
#include "core/thread/job_manager.h"
#include "services/log/log_lines.h"
#include "field/field_map.h"
#include "services/window_registry.h"
#include "chara/state_icon_priority.h"
#include "windows/login/status_icon_presets.h"
#include "game/game_input_task.h"
#include "ui/framework/main_win.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_actions.h"
#include "app/tests/scene_test_support.h"
#include "chara/map_load_services.h"
#include "field/camera.h"
#include "field/map_services.h"
#include "game/member_lists.h"
#include "game/recycle_npc_figures.h"
#include "data/monster_npc_tables.h"
#include "services/ingame_utils.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/loading_screen.h"
#include "data/title_tables.h"
#include "data/another_tables.h"
#include "windows/minigame/another_talk_wnd.h"
#include "tools/title_samples.h"
#include "windows/status/chara_title_notify.h"
#include "windows/status/chara_titles.h"

namespace {

constexpr int32_t kMapA = 10020001;
constexpr int32_t kMapB = 10030002;

class MapChangeTest : public scene_test::SceneTest {
protected:
    MapChangeTest() {
        SetNpcLoadRefusals(0);
        SetLoadingHoldValue(0);
        RequestMapLoad(kMapA, 0xff, 0, 0);
    }
    ~MapChangeTest() override {
        SetNpcLoadRefusals(0);
        SetLoadingHoldValue(0);
        CancelMapChange();
    }

    // Runs the job manager's dispatch (no frame, so no clock or fade moves)
    // until the condition holds; false after ten seconds.
    static bool JobsUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            JobManager::GetInstance()->Update(false);
            std::this_thread::yield();
        }
        return true;
    }
    static bool NoJobLeft() {
        JobManager* jobs = JobManager::GetInstance();
        return jobs->AreAllIdle() && jobs->GetQueueSize() == 0;
    }

    // The states the request passes through until it is idle again.
    std::vector<int> RunMapChange() {
        std::vector<int> states;
        FramesUntil([&] {
            const int s = GetMapChange().state;
            if (states.empty() || states.back() != s) states.push_back(s);
            return s == 0 && states.size() > 1;
        });
        return states;
    }
};

TEST_F(MapChangeTest, EntryLoadsTheMapAndPlacesThePlayer) {
    player_.SetCellPos(3, 4);
    player_.SetDirection(90.0f);
    player_.SetActionState(7);  // busy: the change waits
    for (StatusIconEntry& e : GetStatusIconTable()) e.priority = 77;
    StartInGame();
    // The slot has no status-icon preset: the game starts with the defaults.
    EXPECT_EQ(GetStatusIconTable().front().priority,
              GetStateDefaultPriority(GetStatusIconTable().front().word, GetStatusIconTable().front().bitMask));
    ASSERT_EQ(GetMapChange().state, 1);
    EXPECT_EQ(GetMapChange().mapId, kMapA);
    Frame();
    EXPECT_EQ(GetMapChange().state, 1);
    player_.SetActionState(0);

    EXPECT_EQ(RunMapChange(), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_TRUE(IsMapDataLoaded());
    EXPECT_EQ(GetLoadedNpcMap(), kMapA);
    float x, y, z;
    player_.GetPosition(&x, &y, &z);
    EXPECT_EQ(x, 350.0f);
    EXPECT_EQ(z, 450.0f);
    EXPECT_EQ(player_.GetDirection(), 90.0f);  // direction code 2
    EXPECT_EQ(player_.GetMapChangesEnded(), 1);
    EXPECT_TRUE(IsLoadingComplete());  // the loading task is gone
    EXPECT_EQ(GetLoadingStep(), -1);
    EXPECT_EQ(GetLoadingScreenHolds(), 0);
    EXPECT_TRUE(GetDesktop().AreWindowsShown());
}

TEST_F(MapChangeTest, ServerMapChangeWaitsForTheRunningFadeAndTurnsTheCamera) {
    CreateGameEntryTask();
    GetDesktop().StartFade(2, 1.0f, 0, 0);
    SetMapChange(PackMapChangeWord(1, 10, 20, 4), PackMapChangeWord(0, 0xff, 0, 0), kMapB, 0, 0);
    for (int i = 0; i < 10; ++i) Frame(0.05f);  // half of the fade
    EXPECT_EQ(GetMapChange().state, 1);
    EXPECT_EQ(GetCurrentMapId(), kMapA);
    RunMapChange();
    EXPECT_EQ(GetCurrentMapId(), kMapB);
    EXPECT_NEAR(GetMainCamera().GetYaw(), 3.14159265f, 1e-5f);  // code 0 turns to 180 degrees
}

TEST_F(MapChangeTest, LoadingHoldKeepsTheScreenAndSkipsTheFadeIn) {
    SetLoadingHoldValue(3);
    CreateGameEntryTask();
    SetMapChange(PackMapChangeWord(1, 0, 0, 0), PackMapChangeWord(0, 0xff, 0, 0), kMapB, 0, 0);
    RunMapChange();
    EXPECT_EQ(GetLoadingScreenHolds(), 1);  // the loading task stays until the server lets go
    EXPECT_EQ(GetDesktop().GetFadeMode(), 0);
    KillLoadingTask();
    Frame();
    EXPECT_EQ(GetLoadingScreenHolds(), 0);
}

// The job keeps retrying a refused NPC load; killing or replacing its task
// must stop it and wait for it (under ASan a job that outlived its memory
// would be reported).
TEST_F(MapChangeTest, KillAndReplaceStopARunningJob) {
    SetNpcLoadRefusals(INT_MAX);
    ASSERT_EQ(CreateLoadingTask(), 0);
    // The loading screen's own fade-in (on the test's stopped clock) holds
    // the job on the worker before its first step.
    ASSERT_TRUE(JobsUntil([] { return !JobManager::GetInstance()->AreAllIdle(); }));
    EXPECT_NE(GetDesktop().GetFadeMode(), 0);
    EXPECT_EQ(GetLoadingStep(), 0);
    EXPECT_FALSE(IsMapDataLoaded());

    ASSERT_TRUE(FramesUntil([] { return GetLoadingStep() == 1; }));
    EXPECT_FALSE(IsLoadingComplete());

    ASSERT_EQ(CreateLoadingTask(), 0);  // replaces the running one
    EXPECT_EQ(GetLoadingScreenHolds(), 1);
    ASSERT_TRUE(FramesUntil([] { return GetLoadingStep() == 1; }));

    KillLoadingTask();
    Task_RemoveDead(GetRootTask());
    EXPECT_EQ(GetLoadingStep(), -1);
    EXPECT_EQ(GetLoadingScreenHolds(), 0);
    // The job ends with its task: the workers fall idle with nothing queued
    // (a job that kept retrying the refused NPC load never would), and no
    // job retries the load any more.
    ASSERT_TRUE(JobsUntil(NoJobLeft));
    const int32_t refusals = GetNpcLoadRefusals();
    JobManager::GetInstance()->Update(false);
    EXPECT_TRUE(NoJobLeft());
    EXPECT_EQ(GetNpcLoadRefusals(), refusals);
}

TEST_F(MapChangeTest, StopLetsTheJobEndWithoutFinishing) {
    SetNpcLoadRefusals(INT_MAX);
    ASSERT_EQ(CreateLoadingTask(), 0);
    ASSERT_TRUE(FramesUntil([] { return GetLoadingStep() == 1; }));
    StopLoadingJob();
    // The job ends at its next loop test and leaves its worker idle.
    ASSERT_TRUE(JobsUntil(NoJobLeft));
    const int32_t refusals = GetNpcLoadRefusals();
    JobManager::GetInstance()->Update(false);
    EXPECT_TRUE(NoJobLeft());
    EXPECT_EQ(GetNpcLoadRefusals(), refusals);
    EXPECT_FALSE(IsLoadingComplete());
}

// The log-in notices answer through their boxes: OK on the friend-block
// notice clears the option bit, Cancel leaves it; either shows the offline
// notice next, whose OK records the offline state; each shows once.
TEST_F(MapChangeTest, LoginNoticesShowOnceAndChain) {
    test_hand::Hand hand;  // the player's answers
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        SetPlayerOptionFlags(0x801);
        SetFriendOfflineState(0);
        ResetLoginNotices();
        CloseAllMsgBoxes();
        ShowLoginNotices();
        ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
        EXPECT_EQ(GetOpenMsgBoxes()[0]->answerId, 15000);
        hand.Click(test_hand::NewestMsgBoxButton(ok));
        EXPECT_EQ(GetPlayerOptionFlags(), ok ? 0x1u : 0x801u);
        ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);  // the next notice
        EXPECT_EQ(GetOpenMsgBoxes()[0]->answerId, 15001);
        hand.Click(test_hand::NewestMsgBoxButton(ok));
        EXPECT_EQ(GetFriendOfflineState(), ok ? 1 : 0);
        EXPECT_TRUE(GetOpenMsgBoxes().empty());  // both shown once this log-in
        ShowLoginNotices();
        EXPECT_TRUE(GetOpenMsgBoxes().empty());
    }
    EXPECT_EQ(OnLoginNoticeAnswer(100, 15000), 0);
    SetPlayerOptionFlags(0);
    SetFriendOfflineState(0);
}

TEST_F(MapChangeTest, SavePointPromptOnlyForTheDeadAndOnlyOnce) {
    CloseAllMsgBoxes();
    StartReturnToSavePointTimer(1000);
    clock_.AdvanceSeconds(2.0);
    CheckReturnToSavePointTimer();
    EXPECT_FALSE(IsReturnToSavePointBoxOpen());  // alive

    player_.SetDead(true);
    StartReturnToSavePointTimer(1000);
    clock_.AdvanceSeconds(0.5);
    CheckReturnToSavePointTimer();
    EXPECT_FALSE(IsReturnToSavePointBoxOpen());  // not yet
    clock_.AdvanceSeconds(0.6);
    CheckReturnToSavePointTimer();
    EXPECT_TRUE(IsReturnToSavePointBoxOpen());
    EXPECT_EQ(player_.GetMotion(), 32);
    StartReturnToSavePointTimer(0);
    clock_.AdvanceSeconds(0.1);
    CheckReturnToSavePointTimer();
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u);  // one open: no second
    CloseReturnToSavePointBox();
    EXPECT_FALSE(IsReturnToSavePointBoxOpen());
}

// The save-point prompt stays over the screen fades (upper draw layer) and
// leaves the keys with the window the player was in.
TEST_F(MapChangeTest, SavePointPromptStaysOverFadesAndLeavesTheKeys) {
    test_hand::Hand hand;
    vanta::CCtrlWindow chat;  // the window the player types in
    ASSERT_TRUE(chat.Create(0, vanta::kKindWindow, u"chat", vanta::kStyleVisible | vanta::kStyleWindow,
                            vanta::Rect{10, 600, 300, 700}, &GetDesktop(), 77));
    hand.Click(chat);
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &chat);
    player_.SetDead(true);
    StartReturnToSavePointTimer(0);
    clock_.AdvanceSeconds(0.1);
    CheckReturnToSavePointTimer();
    ASSERT_TRUE(IsReturnToSavePointBoxOpen());
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    const auto* box = dynamic_cast<const vanta::CCtrlWindow*>(GetOpenMsgBoxes().front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->layer, 1);
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), &chat);
    CloseReturnToSavePointBox();
    chat.Destroy();
}

// The in-game start-up builds the input and game-entry tasks, opens the
// heads-up windows and runs the other window families' routines in their
// places; the map change then runs the routines bound to the new map.
TEST_F(MapChangeTest, StartUpAndMapChangeReachTheWindowFamilies) {
    std::vector<std::string> ran;
    const char* const kRoutines[] = {"OpenChatLineWnd", "LoadMacros",    "OpenChatLogWnd", "OpenAttributeConfirmWnd",
                                     "ResetMiniMapInfo", "ReloadMiniMap", "RefreshWorldMap", "OpenPostIconWnd"};
    for (const char* name : kRoutines) RegisterWindowAction(name, [&ran, name] { ran.emplace_back(name); });
    StartInGame();
    EXPECT_EQ(ran, (std::vector<std::string>{"OpenChatLineWnd", "LoadMacros", "OpenChatLogWnd",
                                             "OpenAttributeConfirmWnd"}));
    ASSERT_NE(GetGameTask(), nullptr);
    EXPECT_NE(Task_Find(GetGameTask()->firstChild, kTagPeld, kGameInputTaskId), nullptr);
    EXPECT_NE(Task_Find(GetGameTask()->firstChild, kTagPeld, kGameEntryTaskId), nullptr);
    EXPECT_TRUE(IsMainWinOpen());
    EXPECT_TRUE(IsShortcutWndOpen());
    EXPECT_TRUE(IsShortcutMenuWndOpen());
    EXPECT_NE(GameStateFlags & 0x1u, 0u);

    ran.clear();
    RunMapChange();
    EXPECT_EQ(ran, (std::vector<std::string>{"ResetMiniMapInfo", "ReloadMiniMap", "RefreshWorldMap",
                                             "OpenPostIconWnd"}));
    for (const char* name : kRoutines) RegisterWindowAction(name, nullptr);
    RunWindowCloses(WindowCloseSet::All);
}

// The game entry stops the effects of the skill objects still on the ground.
TEST_F(MapChangeTest, TheGameEntryStopsTheGroundSkillObjectsEffects) {
    GroundSkillHooks& hooks = GetGroundSkillHooks();
    const GroundSkillHooks kept = hooks;
    std::vector<int32_t> stopped;
    hooks.hasEffectRecord = [](int16_t, int16_t) { return true; };
    hooks.gridSize = [] { return std::pair<int32_t, int32_t>{0, 0}; };
    hooks.groundHeight = [](float, float) { return 0.0f; };
    hooks.playEffect = [](int16_t, int16_t, const std::array<float, 3>&) { return 77; };
    hooks.setHeading = nullptr;
    hooks.stopEffect = [&stopped](int32_t effect) { stopped.push_back(effect); };
    ClearGroundSkillObjects();
    stopped.clear();
    ASSERT_TRUE(CreateGroundSkillObject(5, 300, 1, 2, 2, 0, 0));

    StartInGame();

    EXPECT_EQ(stopped, std::vector<int32_t>{77});
    ClearGroundSkillObjects();
    hooks = kept;
    RunWindowCloses(WindowCloseSet::All);
}

// A title earned before the game entry is announced once the entry's map
// change has ended: its notice must not run out behind the loading screen.
TEST_F(MapChangeTest, ATitleEarnedBeforeTheEntryIsAnnouncedOnTheField) {
    const std::string rows = tools::TitleSampleTitleRows();
    ASSERT_TRUE(CCharaTitleContainer::Instance().LoadTitles(rows.data(), rows.size()));
    CCharaTitleMng::Instance().OnLeaveGame();
    ShowCharaTitleNotify(5);  // Sharp Eye, earned while the entry runs
    CCharaTitleNotifyWnd& notice = CCharaTitleNotifyWnd::Instance();
    ASSERT_EQ(notice.Queue().size(), 1u);

    StartInGame();
    bool shownDuringTheChange = false;
    std::vector<int> states;
    ASSERT_TRUE(FramesUntil([&] {
        const int s = GetMapChange().state;
        if (states.empty() || states.back() != s) states.push_back(s);
        if (s != 0) shownDuringTheChange = shownDuringTheChange || notice.IsCreated();
        return s == 0 && states.size() > 1;
    }));
    EXPECT_FALSE(shownDuringTheChange) << "the notice opened before the field was on the screen";
    EXPECT_EQ(GetTitleDataReady(), 1);
    ASSERT_TRUE(notice.IsCreated());
    EXPECT_TRUE(notice.IsVisible());
    EXPECT_FLOAT_EQ(notice.Timer(), 3.0f) << "the notice shows its whole three seconds on the field";
    EXPECT_EQ(notice.Queue(), (std::deque<int32_t>{5}));
    CloseCharaTitleNotifyWnd();
    ResetCharaTitleRecords();
    RunWindowCloses(WindowCloseSet::All);
}

// The flying-garden equipment window closes for loads with flag 0 or 2; the
// flying-castle equipment window stays only on castle maps (kinds 12, 13).
TEST_F(MapChangeTest, WindowsOfOtherMapKindsCloseAtTheChange) {
    std::map<std::string, int> closes;
    for (const char* name : {"FlyGardenEquipWnd", "FlyCastleEquipWnd", "AbyssMissionWnd"}) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = [&closes, name] { ++closes[name]; };
        RegisterGameWindow(std::move(entry));
    }
    struct Case {
        int32_t mapId;
        int32_t loadFlag;
        int garden, castle, abyss;
    };
    const Case cases[] = {
        {kMapB, 1, 0, 1, 1},      // a world map, flag 1
        {90000001, 2, 1, 0, 1},   // a flying-castle map
        {100000001, 0, 1, 1, 0},  // an abyss floor
    };
    CreateGameEntryTask();
    for (const Case& c : cases) {
        closes.clear();
        SetMapChange(PackMapChangeWord(1, 1, 1, 0), PackMapChangeWord(0, 0xff, 0, 0), c.mapId, c.loadFlag, 0);
        RunMapChange();
        EXPECT_EQ(closes["FlyGardenEquipWnd"], c.garden) << c.mapId;
        EXPECT_EQ(closes["FlyCastleEquipWnd"], c.castle) << c.mapId;
        EXPECT_EQ(closes["AbyssMissionWnd"], c.abyss) << c.mapId;
    }
}

// The another-world talk log starts afresh on the way into the another world
// (map kind 11) and keeps its lines between the another world's own maps and
// on a visit elsewhere.
TEST_F(MapChangeTest, TheAnotherWorldTalkLogEmptiesOnlyOnTheWayIn) {
    const std::string talks = "10,1,1,Guide,0,Welcome,10,5,0\r\n";
    ASSERT_TRUE(CAnotherTalkContainer::Instance().Load(talks.data(), talks.size()));
    CAnotherTalkWnd& talk = CAnotherTalkWnd::Instance();
    ClearAnotherTalkLog();
    CreateGameEntryTask();
    struct Case {
        int32_t mapId;
        size_t linesAfter;
    };
    const Case cases[] = {
        {80010001, 0},  // into the another world
        {80020001, 1},  // between its maps
        {kMapB, 1},     // out of it
        {80010001, 0},  // in again
    };
    for (const Case& c : cases) {
        ClearAnotherTalkLog();
        talk.QueueTalk(10);
        ASSERT_EQ(talk.Log().size(), 1u);
        SetMapChange(PackMapChangeWord(1, 1, 1, 0), PackMapChangeWord(0, 0xff, 0, 0), c.mapId, 1, 0);
        RunMapChange();
        EXPECT_EQ(talk.Log().size(), c.linesAfter) << c.mapId;
    }
    ClearAnotherTalkLog();
    CAnotherTalkContainer::Instance() = CAnotherTalkContainer{};
}

// The window families that the map change closes by name are the client's
// own (registered by their families at start-up, or at their first opening),
// and each closes before the new map loads: those before the field windows
// ahead of them, the others after the field and partner windows.
TEST_F(MapChangeTest, TheMapChangeClosesTheWindowsBoundToTheMapLeft) {
    const std::set<std::string> registeredAtFirstOpening = {"CardHolderWnd", "CardHolderResultWnd",
                                                            "CPointShopWindow", "CDemChipShopWnd"};
    std::vector<std::string> closed;
    const auto journal = [&closed](const char* name) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = [&closed, name] { closed.emplace_back(name); };
        entry.fieldCloseOrder = name[0] == '~' ? 1 : kNoCloseOrder;
        RegisterGameWindow(std::move(entry));
    };
    std::vector<std::string> expected;
    for (const bool after : {false, true}) {
        if (after) expected.emplace_back("~field");
        for (const char* name : MapChangeClosedWindows(after)) {
            EXPECT_TRUE(IsGameWindowRegistered(name) || registeredAtFirstOpening.count(name) != 0)
                << name << ": no family of the client has that name";
            expected.emplace_back(name);
        }
    }
    for (const std::string& name : expected) journal(name.c_str());
    CreateGameEntryTask();
    SetMapChange(PackMapChangeWord(1, 1, 1, 0), PackMapChangeWord(0, 0xff, 0, 0), kMapB, 1, 0);
    RunMapChange();
    EXPECT_EQ(closed, expected);
}

// A map with a name is announced in the chat log ("< name >"), found through
// the thousand base of the map id.
TEST_F(MapChangeTest, TheNewMapsNameGoesToTheChatLog) {
    constexpr char kNames[] = "10030000,Old harbour\r\n";
    ASSERT_TRUE(CFieldMap::Instance().LoadMapNames(kNames, sizeof kNames - 1));
    ClearChatLogLines();
    CreateGameEntryTask();
    SetMapChange(PackMapChangeWord(1, 1, 1, 0), PackMapChangeWord(0, 0xff, 0, 0), kMapB, 0, 0);
    RunMapChange();
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"< Old harbour >");
    CFieldMap::Instance().ClearMapTables();
    ClearChatLogLines();
}

// Loading the new map drops the emblem requests still waiting; the end of the
// change gives the event NPCs the look of the recycle event's state.
TEST_F(MapChangeTest, TheChangeDropsEmblemRequestsAndAppliesTheEventLooks) {
    const std::string npcs = "10000001,Old,1,0,0,0,1.0,0,0,11003342,0\r\n";
    ASSERT_TRUE(CNPCContainer::Instance().Load(npcs.data(), npcs.size()));
    std::vector<std::pair<int32_t, int32_t>> changes;
    SetNpcFigureChanger([&](int32_t npc, int32_t picture) { changes.emplace_back(npc, picture); });
    SetRecycleEventActive(true);
    // Pumped one at a time 3 s apart, five would outlast the change.
    for (uint32_t ring = 1; ring <= 5; ++ring) CRingMng::GetInstance().QueueEmblemRequest(ring, 1);
    CreateGameEntryTask();
    SetMapChange(PackMapChangeWord(1, 1, 1, 0), PackMapChangeWord(0, 0xff, 0, 0), kMapB, 0, 0);
    RunMapChange();
    EXPECT_EQ(CRingMng::GetInstance().EmblemRequestsWaiting(), 0);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{10000001, 11003343}}));
    SetRecycleEventActive(false);
    SetNpcFigureChanger(nullptr);
}

// The input task answers the return-to-save-point box: its OK reaches the
// task through the client's owner-task messenger, closes the box and asks
// the server to return the player; other answers are not its business.
TEST_F(MapChangeTest, InputTaskTakesTheSavePointAnswer) {
    test_hand::Hand hand;  // the player's answers
    SetOwnerTaskMessenger(SendToOwnerTask);
    int answered = 0;  // the task's answer closes the log-in stamp window
    GameWindowEntry stamp;
    stamp.name = "LoginStampWnd";
    stamp.close = [&answered] { ++answered; };
    RegisterGameWindow(stamp);
    TaskNode* input = CreateInputTask();
    ASSERT_NE(input, nullptr);
    player_.SetDead(true);
    StartReturnToSavePointTimer(0);
    clock_.AdvanceSeconds(0.1);
    CheckReturnToSavePointTimer();
    ASSERT_TRUE(IsReturnToSavePointBoxOpen());
    EXPECT_EQ(GameInputMessage(input, 273, 2, kMsgBoxChannel), 0);
    EXPECT_TRUE(IsReturnToSavePointBoxOpen());
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(answered, 0);
    hand.Click(test_hand::NewestMsgBoxButton());  // the box's own answer path
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(IsReturnToSavePointBoxOpen());
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    // A second prompt goes the same way.
    StartReturnToSavePointTimer(0);
    clock_.AdvanceSeconds(0.1);
    CheckReturnToSavePointTimer();
    ASSERT_TRUE(IsReturnToSavePointBoxOpen());
    hand.Click(test_hand::NewestMsgBoxButton());
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(IsReturnToSavePointBoxOpen());
    SetOwnerTaskMessenger(nullptr);
}

}  // namespace
