#include "app/server_change.h"

#include <gtest/gtest.h>

#include "app/input_snapshot.h"
#include "app/map_change.h"
#include "app/tests/scene_test_support.h"
#include "field/camera.h"
#include "field/map_services.h"
#include "ui/framework/msg_box.h"
#include "windows/login/startup_task.h"

namespace {

class ServerChangeTest : public scene_test::SceneTest {
protected:
    ServerChangeTest() {
        CloseAllMsgBoxes();
        RequestMapLoad(10020001, 0xff, 0, 0);
    }
    ~ServerChangeTest() override {
        CloseAllMsgBoxes();
        ClearLeaveState();
        SetMapKind(10020001, 0);
    }

    TaskNode* FindGameChild(int32_t id) const {
        TaskNode* game = GetGameTask();
        return game ? Task_Find(game->firstChild, kTagPeld, id) : nullptr;
    }
};

TEST_F(ServerChangeTest, FailedNewConnectionIsReportedAndReturnsToLogin) {
    GetDesktop().StartFade(1, 0.1f, 0, 0);  // fading in: the change fades out first
    StartServerChange(0, 0);
    ASSERT_TRUE(IsServerChangeInProgress());
    EXPECT_EQ(GetServerChangeState(), 1);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 2);

    // The fade-out ends, the old connection is gone for 555 ms: the lobby is asked.
    ASSERT_TRUE(FramesUntil([] { return GetServerChangeState() == 3; }, 40));
    AdvanceServerChangeCounter(1);  // out of order: ignored
    AdvanceServerChangeCounter(0);  // the lobby named the new server
    AdvanceServerChangeCounter(1);  // the connect attempt ended without a connection
    ASSERT_TRUE(FramesUntil([] { return !GetOpenMsgBoxes().empty(); }, 5));
    EXPECT_FALSE(IsServerChangeInProgress());
    EXPECT_EQ(FindGameChild(kServerChangeTaskId), nullptr);
    TaskNode* game = GetGameTask();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(Task_Find(game->firstChild, kTagTorv, kStartupTaskId), nullptr);  // the login screen
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);  // and the player is told
    EXPECT_TRUE(GetOpenMsgBoxes()[0]->modal);
    EXPECT_FALSE(IsMapChangeInProgress());
}

TEST_F(ServerChangeTest, LobbyRefusalAbortsToTheStartScreen) {
    StartServerChange(0, 0);
    Frame();
    AbortServerChange();
    Frame();
    EXPECT_FALSE(IsServerChangeInProgress());
    EXPECT_EQ(FindGameChild(kServerChangeTaskId), nullptr);
    AbortServerChange();  // nothing runs any more
}

TEST_F(ServerChangeTest, MapOfKindNineFliesFirst) {
    SetMapKind(10020001, 9);
    StartServerChange(0, 1);
    EXPECT_EQ(GetServerChangeState(), 6);
    Frame();
    EXPECT_EQ(GetServerChangeState(), 7);
    EXPECT_NE(FindGameChild(kServerChangeEffectTaskId), nullptr);
    EXPECT_FALSE(IsServerChangeEffectDone());

    StartServerChange(0, 0);  // one change at a time
    EXPECT_EQ(GetServerChangeState(), 7);
}

TEST_F(ServerChangeTest, ClickCutsTheFlightToOneSecondOnlyBeforeItsLastSecond) {
    struct Case {
        float clickAt;    // seconds into the flight
        float endsAfter;  // seconds into the flight
    };
    for (const Case c : {Case{2.0f, 3.0f}, Case{8.5f, 9.0f}}) {
        desktop_test::EndDesktopFade();
        CreateServerChangeEffectTask(0);
        ASSERT_TRUE(FramesUntil([] { return GetDesktop().GetFadeMode() == 0; }, 100));
        Frame();  // the flight starts: eye at the path's start
        desktop_test::EndDesktopFade();
        float t = 0;
        bool clicked = false;
        while (!IsServerChangeEffectDone() && t < 12.0f) {
            const bool click = !clicked && t >= c.clickAt;
            GetRawInput().mouseButtons[0] = click ? 1 : 0;
            UpdateKeyStates();
            clicked = clicked || click;
            Task_ExecTree(GetGameTask());
            SetFrameDeltaTime(0.1f);
            t += 0.1f;
            GetRawInput().mouseButtons[0] = 0;
            UpdateKeyStates();
        }
        EXPECT_NEAR(t, c.endsAfter, 0.21f) << c.clickAt;
        KillServerChangeEffectTask();
        Task_RemoveDead(GetRootTask());
    }
}

TEST_F(ServerChangeTest, FlightPathEndsAtItsControlPoints) {
    float p[3];
    ServerChangeFlightPoint(0, 0.0f, p);
    EXPECT_EQ(p[0], 3000.0f);
    EXPECT_EQ(p[2], -5000.0f);
    ServerChangeFlightPoint(13, 1.0f, p);
    EXPECT_EQ(p[0], -1000.0f);
    EXPECT_EQ(p[2], 30000.0f);
    ServerChangeFlightPoint(5, 0.5f, p);  // a straight path: the middle
    EXPECT_NEAR(p[2], 0.0f, 1e-2f);
}

TEST_F(ServerChangeTest, SpecialExitMapFliesBeforeLeaving) {
    RequestMapLoad(kSpecialExitMapId, 0xff, 0, 0);
    LeaveGameServer(3, 1);
    EXPECT_TRUE(IsLeavingGameServer());
    EXPECT_TRUE(IsSpecialLeave());
    EXPECT_EQ(GetLeaveStep(), 0);
    EXPECT_NE(FindGameChild(kServerChangeEffectTaskId), nullptr);
    ClearLeaveState();

    RequestMapLoad(10020001, 0xff, 0, 0);
    LeaveGameServer(3, 1);  // any other map: at once
    EXPECT_FALSE(IsSpecialLeave());
    EXPECT_EQ(GetLeaveStep(), 1);
    Frame();
    EXPECT_EQ(GetLeaveStep(), 2);  // reset and disconnected
    Frame();
    EXPECT_EQ(GetLeaveStep(), 3);  // no connection left: the account server is told
}

TEST(LeaveBackground, NumberZeroNamesTheFileWithoutDigits) {
    char path[96];
    EXPECT_STREQ(LeaveBackgroundPath(0, false, path), "data/sprite/interface/nowload_BGBASE.bmp");
    EXPECT_STREQ(LeaveBackgroundPath(3, false, path), "data/sprite/interface/nowload_BGBASE03.bmp");
    EXPECT_STREQ(LeaveBackgroundPath(0, true, path), "data/sprite/interface/nowload_BGBASE_1280_960.bmp");
}

}  // namespace
