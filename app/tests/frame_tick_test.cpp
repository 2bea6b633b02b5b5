/*
 * Runs the parts of the frame loop one at a time on a clock moved by hand and a headless device
 * that records its calls. CountLogicSteps turns elapsed time into fixed logic steps, RenderFrame
 * sends the draw passes through the task tree and takes a pending screenshot at its end, and
 * LimitFrameRateAndPresent sleeps, presents and measures the rate. FrameTick joins these into one
 * frame. Settings, desktop, frame timer and task tree are global, so the tests put back or reset
 * what they change.
 */
#include "app/frame_tick.h"

#include <gtest/gtest.h>

#include "core/fs/base_directory.h"

#include "platform/os/file_system.h"

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/device3d.h"
#include "app/tests/desktop_test_support.h"
#include "app/game_init.h"
#include "app/main_wnd_proc.h"
#include "app/post_screenshot_task.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "chara/chara_manager.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "effect/effect.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/render_target.h"
#include "game/screenshot.h"
#include "media/sns_manager.h"
#include "windows/social/post_time_stamp.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/clock.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "windows/login/loading_model.h"
#include "app/tests/device_test_support.h"

namespace {

// A ready device on a headless window, a stepped clock and a fresh frame clock.
class FrameTickTest : public ::testing::Test {
protected:
    FrameTickTest()
        : windows_(std::make_unique<platform::HeadlessWindowBackend>()), scopedWindows_(windows_),
          scopedClock_(clock_) {
        clock_.SetSeconds(100.0);
        platform::WindowClass wc;
        wc.name = kClassName;
        wc.proc = MainWndProc;
        windows_.RegisterClass(wc);
        window_ = windows_.CreateWindowEx(0, kClassName, kCaption, kMainWindowStyle, {0, 0, 1030, 800});
        // The order matters: the window is made first, then Direct3D, then the window is set, and
        // CreateDevice3D comes last. It returns 0 on success.
        CreateDirect3D(true);
        SetDeviceWindow(window_);
        EXPECT_TRUE(archives_.Ok());
        EXPECT_EQ(CreateDevice3D(), 0);
        // Type 0 leaves the frame rate uncapped. The render level 2 below is the number that the
        // draw journal shows after the slash.
        GetClientSettings().block.OptionValues[kOptionLimitFpsType] = 0;
        GetClientSettings().block.RenderLevel = 2;
        // The timer is reset before the frame clock starts, so the first count of logic steps
        // begins at the clock's 100 seconds and not at an earlier test's time.
        GetFrameTimer().Reset();
        StartFrameClock();
    }
    ~FrameTickTest() override {
        ReleaseDirect3D();
        GetLoadingModel().SetShown(false);
        KillRootTask();
        desktop_test::EndDesktopFade();
    }

    device_test::DeviceArchives archives_;
    // clock_ and windows_ are declared before the scoped objects that install them. Members are
    // built in this order and destroyed in reverse, so nothing installed outlives what it refers
    // to.
    platform::ManualClock clock_;
    platform::WindowSystem windows_;
    platform::ScopedWindowSystem scopedWindows_;
    platform::ScopedClock scopedClock_;
    platform::WindowHandle window_;
};

// A step lasts 1/30 second, and one frame gives at most ten. The remainder is not carried over:
// the first case leaves 1/60, and if it were added to the next 0.05 seconds there would be two
// steps instead of the expected one.
TEST_F(FrameTickTest, LogicStepsCountOnlyTheFramesOwnTime) {
    struct Case {
        double seconds;
        int32_t steps;
        double remainder;
    };
    const Case cases[] = {
        {1.0 / 60.0, 0, 1.0 / 60.0},  // at 60 fps most frames have no step
        {0.05, 1, 0.05 - 1.0 / 30.0},
        {0.1, 3, 0.0},                // the rounding bias keeps 3 whole steps
        {0.34, 10, 0.34 - 10.0 / 30.0},
        {2.0, 10, 0.0},  // a stall: ten steps, the other fifty are dropped
    };
    for (const Case& c : cases) {
        clock_.AdvanceSeconds(c.seconds);
        CountLogicSteps();
        float remainder = -1;
        EXPECT_EQ(GetLogicSteps(&remainder), c.steps) << c.seconds;
        EXPECT_NEAR(remainder, c.remainder, 1e-5) << c.seconds;
        EXPECT_LT(remainder, 1.0 / 30.0);
    }
}

TEST_F(FrameTickTest, NoLogicStepsWhileFadingOrPaused) {
    GetDesktop().StartFade(2, 1.0f, 0, 0);
    // 0.2 seconds would give six steps without the fade.
    clock_.AdvanceSeconds(0.2);
    CountLogicSteps();
    EXPECT_EQ(GetLogicSteps(nullptr), 0);
    // The fade has to be over before the pause is tested, or it alone could explain the zero steps
    // there.
    GetDesktop().AdvanceFade(2.0f);
    GetDesktop().AdvanceFade(0.0f);
    ASSERT_EQ(GetDesktop().GetFadeMode(), 0);

    // A paused timer stands still: no steps while it is paused.
    GetFrameTimer().Pause();
    // Five seconds would reach the ten-step limit if the timer were running.
    clock_.AdvanceSeconds(5.0);
    CountLogicSteps();
    EXPECT_EQ(GetLogicSteps(nullptr), 0);
    GetFrameTimer().Resume();
}

// Draw tasks journal (pass, argument) pairs.
std::vector<std::string> g_draws;
// An entry reads "task id:pass/argument", such as "77:2/2". The journal is shared by all tests
// here, so each one clears it just before it renders.
int32_t JournalDraw(TaskNode* task, int32_t pass, int32_t arg) {
    g_draws.push_back(std::to_string(task->id) + ":" + std::to_string(pass) + "/" + std::to_string(arg));
    return 0;
}

TaskNode* AddDrawTask(TaskNode* parent, int32_t id) {
    TaskDesc d;
    d.parent = parent;
    d.tag = kTagPeld;
    d.id = id;
    d.draw = JournalDraw;
    TaskNode* t = Task_Create(d);
    Task_Start(t);
    return t;
}

TEST_F(FrameTickTest, DrawPassesRunInOrderWithTheRenderLevel) {
    InitGameTasks();
    AddDrawTask(GetRootTask(), 77);
    g_draws.clear();
    EXPECT_EQ(RenderFrame(), 1);
    // The passes are not in numeric order: pass 4 runs before pass 3. The exact list also fails if
    // a pass is repeated or left out.
    EXPECT_EQ(g_draws, (std::vector<std::string>{"77:2/2", "77:4/2", "77:3/2", "77:5/2", "77:6/2", "77:7/2",
                                                 "77:8/2", "77:9/2", "77:10/2"}));
}

TEST_F(FrameTickTest, LoadingScreenLeavesOnlyThe2DPassesToTasks) {
    InitGameTasks();
    AddDrawTask(GetRootTask(), 5);
    GetLoadingModel().SetShown(true);
    g_draws.clear();
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_EQ(g_draws, (std::vector<std::string>{"5:9/2", "5:10/2"}));
}

TEST_F(FrameTickTest, DeviceNotReadyDrawsNothingButTakesAPendingScreenshot) {
    InitGameTasks();
    AddDrawTask(GetRootTask(), 1);
    // The device goes after the task has been added, so an empty journal comes from the missing
    // device and not from a missing task.
    ReleaseDirect3D();
    RunScreenshotCommand(u"/scrshot");
    ASSERT_TRUE(IsScreenshotPending());
    g_draws.clear();
    EXPECT_EQ(RenderFrame(), 0);
    EXPECT_TRUE(g_draws.empty());
    EXPECT_FALSE(IsScreenshotPending()) << "the frame's end takes the pending picture";
}

TEST_F(FrameTickTest, APendingScreenshotIsSavedFromTheBackBufferAfterTheFrame) {
    InitGameTasks();
    RunScreenshotCommand(u"/scrshot");
    ASSERT_TRUE(IsScreenshotPending());
    RenderFrame();
    EXPECT_FALSE(IsScreenshotPending());
    const auto shots = platform::ListDirectory(GetBaseDirectory() + "/data/scrshot");
    ASSERT_TRUE(shots.has_value());
    // The exact count needs the directory to hold no pictures before the test.
    ASSERT_EQ(shots->size(), 1u);
    EXPECT_EQ(shots->front().name.substr(0, 2), "ss");
    // A file that can't be read counts as size 0, so a missing or almost empty picture fails this
    // check.
    EXPECT_GT(platform::FileSize(GetBaseDirectory() + "/data/scrshot/" + shots->front().name).value_or(0), 100u);
}

// One frame as the frame tick runs it: the task tree's logic, the drawing
// (which takes a pending shot at its end), then the dead tasks go.
void LogicAndRender() {
    Task_ExecTree(GetRootTask());
    RenderFrame();
    // Dead tasks go after drawing, so a task that ends during the logic stays in the tree until
    // its frame is drawn, and a search afterwards no longer finds it.
    Task_RemoveDead(GetRootTask());
}

// The task takes three frames. Starting it sets step 0 and decides whether the interface stays
// visible, the first frame opens the time stamp, the second takes the shot, and the third ends the
// task and shows the interface again. Each case builds its own task tree and kills it at the end.
TEST_F(FrameTickTest, PostingScreenshotHidesTheInterfaceStampsTheShotAndHandsItToThePostingWindow) {
    struct Case {
        const char* name;
        int32_t keepInterface;  // settings flag 11
        int32_t shotInterface;  // the shot's interface setting
        bool shownDuringShot;
    };
    // The interface is hidden only when both settings are 0; either one set to 1 keeps it in the
    // shot.
    const Case cases[] = {{"hidden", 0, 0, false}, {"shown by the setting", 0, 1, true}, {"kept", 1, 0, true}};
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitGameTasks();
        GetClientSettings().block.OptionValues[11] = c.keepInterface;
        GetClientSettings().block.OptionValues[57] = c.shotInterface;
        // The tm structure counts years from 1900 and months from 0, so 126 and 11 appear as 2026
        // and 12. The shot number is captured by value and used as the seconds, which gives each
        // case its own stamp and file name.
        GetScreenshotHooks().localTime = [shot] {
            std::tm t{};
            t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 14, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = shot;
            return t;
        };
        GetDesktop().ShowWindow(1);
        // Emptied so that a path found later belongs to this case's shot and not to the previous
        // one's.
        SetPostingScreenshotPath("");

        StartPostScreenshotTask();
        ASSERT_TRUE(IsPostScreenshotTaskActive());
        EXPECT_EQ(GetPostScreenshotStep(), 0);
        EXPECT_EQ(GetDesktop().AreWindowsShown(), c.shownDuringShot);
        StartPostScreenshotTask();  // a second press while it runs does nothing
        EXPECT_EQ(GetPostScreenshotStep(), 0);

        LogicAndRender();
        EXPECT_EQ(GetPostScreenshotStep(), 1);
        EXPECT_FALSE(IsPostingCapture());
        EXPECT_TRUE(CPostTimeStamp::IsOpen());
        EXPECT_EQ(CPostTimeStamp::Text(), u"2026/12/14 09:05:0" + std::u16string(1, u'0' + shot));
        EXPECT_TRUE(GetPostingScreenshotPath().empty());

        LogicAndRender();  // the shot is armed and taken after the frame is drawn
        EXPECT_EQ(GetPostScreenshotStep(), 2);
        EXPECT_TRUE(IsPostingCapture()) << "the overhead displays of the shot's frame drew for the post";
        EXPECT_FALSE(IsScreenshotPending());
        const std::string path = GetPostingScreenshotPath();
        EXPECT_NE(path.find("/data/scrshot/ss20261214_09050" + std::to_string(shot) + ".jpg"), std::string::npos)
            << path;
        EXPECT_TRUE(platform::PathExists(path));
        EXPECT_EQ(GetDesktop().AreWindowsShown(), c.shownDuringShot);

        LogicAndRender();  // the task ends and puts the interface back
        EXPECT_FALSE(IsPostScreenshotTaskActive());
        EXPECT_FALSE(IsPostingCapture());
        EXPECT_EQ(Task_Find(GetRootTask(), kTagVyr, kPostScreenshotTaskId), nullptr);
        EXPECT_FALSE(CPostTimeStamp::IsOpen());
        EXPECT_TRUE(GetDesktop().AreWindowsShown());

        // Without the task an ordinary shot does not replace the posting picture.
        RunScreenshotCommand(u"/scrshot");
        // The path stays as it was: only a shot taken while the task runs is handed to the posting
        // window.
        RenderFrame();
        EXPECT_EQ(GetPostingScreenshotPath(), path);
        KillRootTask();
        ++shot;
    }
    // The settings and the time hook are global, so later tests would otherwise run with them.
    GetClientSettings().block.OptionValues[11] = 0;
    GetClientSettings().block.OptionValues[57] = 0;
    GetScreenshotHooks().localTime = nullptr;
}

// The colours of the device's clears, with the target each went to.
std::vector<std::pair<uint64_t, uint32_t>> Clears() {
    auto* device = dynamic_cast<platform::gfx::HeadlessDevice*>(GetEngineDevice());
    std::vector<std::pair<uint64_t, uint32_t>> clears;
    if (!device) return clears;
    for (const platform::gfx::RecordedCall& call : device->Calls()) {
        if (call.name == "Clear") clears.push_back({call.target, static_cast<uint32_t>(call.args.at(2))});
    }
    return clears;
}

TEST_F(FrameTickTest, PreviewTargetsAreClearedWhenBoundAndSkippedWhenReleased) {
    auto* device = dynamic_cast<platform::gfx::HeadlessDevice*>(GetEngineDevice());
    ASSERT_NE(device, nullptr);
    dxRenderTarget& tryOn = GetPreviewRenderTarget(0);
    dxRenderTarget& monsterGuide = GetPreviewRenderTarget(14);
    ASSERT_TRUE(tryOn.Create(device, 64, 64, platform::gfx::D3DFMT_A8R8G8B8, platform::gfx::D3DFMT_D16));
    ASSERT_TRUE(monsterGuide.Create(device, 32, 32, platform::gfx::D3DFMT_A8R8G8B8, platform::gfx::D3DFMT_D16));
    // Creating the targets may record calls of its own, so the record is emptied to hold just the
    // frame that follows.
    device->ClearCalls();
    EXPECT_EQ(RenderFrame(), 1);
    auto clears = Clears();
    // The first clear belongs to the frame itself; the other two belong to preview targets 0 and
    // 14, in that order.
    ASSERT_EQ(clears.size(), 3u);
    EXPECT_EQ(clears[0].second, 0xFF000000u);
    EXPECT_EQ(clears[1].second, 0xFF101010u);
    EXPECT_EQ(clears[2].second, 0xFF52361Du);
    EXPECT_NE(clears[1].first, clears[0].first) << "cleared on its own target";
    EXPECT_EQ(device->Calls().back().name, "EndScene");
    EXPECT_FALSE(tryOn.IsBound());

    tryOn.Release();  // its window released it: skipped without error
    device->ClearCalls();
    EXPECT_EQ(RenderFrame(), 1);
    clears = Clears();
    ASSERT_EQ(clears.size(), 2u);
    // With target 0 skipped, the colour of target 14 moves up from index 2 to index 1.
    EXPECT_EQ(clears[1].second, 0xFF52361Du);
    // The preview targets are shared objects that outlive this test, so this one is released while
    // its device still exists.
    monsterGuide.Release();
}

TEST_F(FrameTickTest, OnlyARenderedFrameIsPresented) {
    auto* device = dynamic_cast<platform::gfx::HeadlessDevice*>(GetEngineDevice());
    ASSERT_NE(device, nullptr);
    FrameTick();
    FrameTick();
    EXPECT_EQ(device->PresentCount(), 2u);
    ASSERT_EQ(device->Scenes().size(), 2u);
    // The device pointer is not used after this call, because the release may destroy the object
    // behind it.
    ReleaseDirect3D();
    FrameTick();  // no device: nothing drawn, the limiter still runs
    EXPECT_FALSE(IsDeviceReady());
}

// Runs frames of `work` seconds each through the limiter and returns the
// measured frame rate and the milliseconds slept per frame.
struct LimiterResult {
    float fps;
    uint64_t sleptPerFrame;
};
LimiterResult RunLimiter(platform::ManualClock& clock, double work, int frames) {
    uint64_t sleptBefore = 0;
    for (int i = 0; i < frames; ++i) {
        // Overwritten on every pass, so the result holds the sleep of the last frame alone, when
        // the limiter has settled.
        sleptBefore = clock.SleptMilliseconds();
        clock.AdvanceSeconds(work);
        LimitFrameRateAndPresent(0);
    }
    return {GetMeasuredFps(), clock.SleptMilliseconds() - sleptBefore};
}

TEST_F(FrameTickTest, LimiterCapsByLimitFpsType) {
    struct Case {
        int32_t type;
        float fps;
        uint64_t slept;
    };
    // The sleep is the frame time less the 5 ms of work, cut to whole milliseconds: 33.3 - 5 gives
    // 28 and 16.7 - 5 gives 11. Sleeping 11 ms alone would make 16 ms frames, or 62.5 fps, outside
    // the tolerance. The rest of each frame must therefore be waited out as well.
    const Case cases[] = {
        {0, 200.0f, 0},   // no cap: 5 ms frames run at 200 fps
        {1, 30.0f, 28},   // 1/30 s
        {2, 60.0f, 11},   // 1/60 s
        {7, 60.0f, 11},   // out of range counts as 1/60 s
        {-1, 60.0f, 11},
    };
    for (const Case& c : cases) {
        GetClientSettings().block.OptionValues[kOptionLimitFpsType] = c.type;
        // Without this reset, frames of the previous case would count in the measured rate.
        ResetFrameStats();
        LimiterResult r = RunLimiter(clock_, 0.005, 200);
        EXPECT_NEAR(r.fps, c.fps, 0.5f) << c.type;
        EXPECT_EQ(r.sleptPerFrame, c.slept) << c.type;
    }
}

TEST_F(FrameTickTest, LimiterIgnoresTheFirstFrameAfterAReset) {
    GetClientSettings().block.OptionValues[kOptionLimitFpsType] = 0;
    RunLimiter(clock_, 0.01, 100);
    ResetFrameStats();
    clock_.AdvanceSeconds(5.0);  // a long pause before the first frame
    // 40 frames of 10 ms last 0.4 seconds. With the 5 second pause counted they would come to
    // about 7 fps.
    LimiterResult r = RunLimiter(clock_, 0.01, 40);
    // About 100 fps: the pause would have made it below 10.
    EXPECT_GT(r.fps, 95.0f);
    EXPECT_LT(r.fps, 105.0f);
    // No window is complete yet right after the reset: no rate, no sleep.
    ResetFrameStats();
    r = RunLimiter(clock_, 0.01, 1);
    EXPECT_EQ(r.fps, 0.0f);
}

TEST_F(FrameTickTest, JobBudgetFollowsTheMeasuredRate) {
    ASSERT_TRUE(JobManager::Create());
    InitGameTasks();
    struct Case {
        double frameSeconds;
        uint32_t budget;
    };
    // 3 fps counts as 5 (200 / 5 = 40); 120 fps counts as 60 (200 / 60 = 3).
    const Case cases[] = {{1.0 / 3.0, 40}, {1.0 / 120.0, 3}, {1.0 / 30.0, 6}};
    for (const Case& c : cases) {
        ResetFrameStats();
        for (int i = 0; i < 80; ++i) {
            clock_.AdvanceSeconds(c.frameSeconds - 0.001);  // FrameTick sleeps 1 ms itself
            FrameTick();
        }
        // 80 frames at a steady rate come before this check, so the rate measured since the reset
        // belongs to this case alone.
        EXPECT_EQ(JobManager::GetInstance()->GetJobsPerUpdate(), c.budget) << c.frameSeconds;
    }
    JobManager::Destroy();
}

TEST(CompareJobsByDistance, KindsThenNearestFirst) {
    const float origin[3] = {0, 0, 0};
    CCharacter nearChara;
    CCharacter farChara;
    nearChara.SetPosition(1, 0, 0);
    farChara.SetPosition(0, 0, 5);
    CEffect nearEffect;
    CEffect farEffect;
    nearEffect.SetPosition(0, 1, 0);
    farEffect.SetPosition(0, 9, 0);
    // Plain integers stand in for the objects of kind 2, so the comparison must not read a
    // position from them.
    int other1 = 0;
    int other2 = 0;
    struct Case {
        int32_t kindA;
        const void* a;
        int32_t kindB;
        const void* b;
        bool before;
    };
    // The result means that a goes strictly before b, so equal objects give false in both
    // directions. Kind outweighs distance: the character 5 units away still goes before the effect
    // 1 unit away.
    const Case cases[] = {
        {0, &nearChara, 0, &farChara, true},
        {0, &farChara, 0, &nearChara, false},
        {0, &nearChara, 0, &nearChara, false},
        {1, &nearEffect, 1, &farEffect, true},
        {1, &farEffect, 1, &nearEffect, false},
        {0, &farChara, 1, &nearEffect, true},  // character jobs before effect jobs
        {1, &nearEffect, 2, &other1, true},
        {2, &other1, 0, &farChara, false},
        {2, &other1, 2, &other2, false},  // kind 2 never changes order
        {2, &other2, 2, &other1, false},
        {0, nullptr, 0, &farChara, false},  // a null object keeps its place
        {0, &farChara, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareJobsByDistance(origin, c.kindA, c.a, c.kindB, c.b), c.before)
            << c.kindA << "/" << c.kindB;
    }
}

}  // namespace
