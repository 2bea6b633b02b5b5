#pragma once
// Test support for the in-game scenes: a hand-stepped clock, the shell's task
// tree with a one-worker job manager, and a frame step that runs the task
// tree and hands jobs to the worker like the frame tick does.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "app/logout_sequence.h"
#include "app/map_change.h"
#include "app/server_change.h"
#include "app/tests/desktop_test_support.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "core/fs/client_log.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "platform/os/clock.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tests/scoped_test_settings.h"

namespace scene_test {

class SceneTest : public ::testing::Test {
protected:
    SceneTest() : scopedClock_(clock_) {
        // The client log, the chat logs and what the windows save go to a
        // folder of the test's own, unless the fixture chose a base directory.
        if (GetBaseDirectory().empty()) folder_.emplace("vyr_scene_test");
        GetClientLog().ResetPath();
        clock_.SetSeconds(1000.0);
        GetFrameTimer().Reset();
        ClearGameWindows();
        // Each test logs in afresh: its first map change shows the log-in
        // notices again.
        ResetLoginNotices();
        EXPECT_TRUE(JobManager::Create());
        JobManager::GetInstance()->StartThreads(1);
        InitGameTasks();
        desktop_test::EndDesktopFade();
        CCharaMngForCli::SetMyPlayer(&player_);
        InstallLogoutRequests();
        InstallServerChangeView();
    }
    ~SceneTest() override {
        // The boxes a test left open (a map change's log-in notices among
        // them) would be the next test's.
        CloseAllMsgBoxes();
        KillRootTask();
        JobManager::Destroy();
        CCharaMngForCli::SetMyPlayer(nullptr);
        ClearGameWindows();
        desktop_test::EndDesktopFade();
        GameStateFlags = 0;
        GetClientLog().ResetPath();
    }

    // One frame of the given length: the task tree, its removal walk and the
    // job hand-over.
    void Frame(float seconds = 0.05f) {
        clock_.AdvanceSeconds(seconds);
        SetFrameDeltaTime(seconds);
        TaskNode* root = GetRootTask();
        Task_ExecTree(root);
        Task_RemoveDead(root);
        JobManager::GetInstance()->Update(false);
    }

    // Runs frames until done() holds (the worker gets real time between
    // them), at most maxFrames of them; false when it never does. Without a
    // frame count the bound is real time, generous for a loaded machine: the
    // music reader works on its own thread.
    bool FramesUntil(const std::function<bool()>& done, int maxFrames = -1) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; maxFrames < 0 ? std::chrono::steady_clock::now() < deadline : i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_;
    CCharacter player_;
    std::optional<ScopedTestSettings> folder_;
};

}  // namespace scene_test
