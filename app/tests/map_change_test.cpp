#include "app/map_change.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "app/loading_task.h"
#include "app/tests/scene_test_support.h"
#include "chara/map_load_services.h"
#include "field/camera.h"
#include "field/map_services.h"
#include "game/member_lists.h"
#include "app/ingame_utils.h"
#include "ui/framework/msg_box.h"
#include "windows/login/loading_screen.h"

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
    StartInGame();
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
    // The loading screen's own fade-in holds the job before its first step.
    for (int i = 0; i < 5; ++i) {
        JobManager::GetInstance()->Update(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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
    // No job retries the NPC load any more.
    const int32_t refusals = GetNpcLoadRefusals();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(GetNpcLoadRefusals(), refusals);
}

TEST_F(MapChangeTest, StopLetsTheJobEndWithoutFinishing) {
    SetNpcLoadRefusals(INT_MAX);
    ASSERT_EQ(CreateLoadingTask(), 0);
    ASSERT_TRUE(FramesUntil([] { return GetLoadingStep() == 1; }));
    StopLoadingJob();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int32_t refusals = GetNpcLoadRefusals();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(GetNpcLoadRefusals(), refusals);
    EXPECT_FALSE(IsLoadingComplete());
}

TEST_F(MapChangeTest, LoginNoticesShowOnceAndChain) {
    SetPlayerOptionFlags(0x800);
    SetFriendOfflineState(0);
    ResetLoginNotices();
    CloseAllMsgBoxes();
    ShowLoginNotices();
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0]->answerId, 15000);
    CloseAllMsgBoxes();
    EXPECT_EQ(OnLoginNoticeAnswer(273, 2), 1);  // Cancel still shows the next notice
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0]->answerId, 15001);
    EXPECT_EQ(GetPlayerOptionFlags(), 0x800u);
    CloseAllMsgBoxes();
    EXPECT_EQ(OnLoginNoticeAnswer(273, 15001), 1);
    EXPECT_EQ(GetFriendOfflineState(), 1);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());  // both shown once this log-in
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

}  // namespace
