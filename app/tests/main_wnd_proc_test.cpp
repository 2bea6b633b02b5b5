/*
 * Exercises MainWndProc together with the input snapshot, the frame timer and the routing of
 * characters to chat and controls, on a headless window system with a clock that moves only when
 * told. Input comes in two ways: injected through the backend and delivered by the message loop in
 * Frame, or sent straight to the window procedure with Send. Either way the procedure records raw
 * input first, and the per-frame snapshot turns it into pressed, held and released answers, so
 * most key checks need a Frame before them. Session state, settings, game flags and the desktop
 * are global, so the fixture sets up what it needs and puts the rest back for the next test.
 */
#include "app/main_wnd_proc.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/frame_tick.h"
#include "app/desktop/desktop_input.h"
#include "services/input_snapshot.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "field/camera.h"
#include "game/player_actions.h"
#include "game/screenshot.h"
#include "app/game_init.h"
#include "app/post_screenshot_task.h"
#include "app/tests/desktop_test_support.h"
#include "core/task/task.h"
#include "platform/os/clock.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "session/sessions.h"
#include "ui/framework/quit_window.h"
#include "ui/toolkit/imm_wnd.h"
#include "windows/social/chat_input.h"

namespace main_wnd_proc_tests {

using namespace platform;

// The main window on a headless window system, the desktop covering its
// client area, and a stepped clock.
class MainWndProcTest : public ::testing::Test {
protected:
    // The window system takes ownership of the backend through the unique_ptr, while backend_
    // stays as a plain pointer for injecting input. The members are built in declaration order, so
    // windows_ and clock_ exist before the scoped objects that refer to them, and outlive them on
    // destruction.
    MainWndProcTest() : backend_(new HeadlessWindowBackend()), windows_(std::unique_ptr<WindowBackend>(backend_)),
                        scoped_(windows_), scopedClock_(clock_) {
        clock_.SetSeconds(50.0);
        WindowClass wc;
        wc.name = kClassName;
        wc.style = CS_DBLCLKS;
        wc.proc = MainWndProc;
        windows_.RegisterClass(wc);
        window_ = windows_.CreateWindowEx(0, kClassName, kCaption, kMainWindowStyle, {100, 100, 900, 700});
        windows_.SetForegroundWindow(window_);
        GetShellState().mainWindow = window_;
        Rect client;
        // The desktop gets the client rectangle, not the window's outer one, so that mouse
        // positions in client coordinates are also desktop positions.
        windows_.GetClientRect(window_, client);
        GetDesktop().SetCreated(true);
        GetDesktop().SetRect(client);
        GetDesktop().TakeFocus();
        ResetInputState();
        WindowMoving = 0;
    }
    ~MainWndProcTest() override {
        GetDesktop().SetCreated(false);
        GetShellState().mainWindow = {};
        GetSessionStateBlock() = SessionStateBlock{};
        GetClientSettings().block.OptionValues[43] = 0;
        GetClientSettings().block.SettingsFlags2 = 0;
        vanta::SetIMMTargetEdit(nullptr);
        // A key a test held down (Ctrl) would stay held in the input snapshot.
        ResetInputState();
        CloseQuitWin();
        SetChatRoomActive(false);
        GetMainCamera().SetMode(0);
        GameStateFlags = 0;
        // While a screenshot is pending, running the command again takes it and clears the pending
        // state, which would otherwise carry over into the next test.
        if (IsScreenshotPending()) RunScreenshotCommand(u"/scrshot");
    }

    // Delivers what is queued, then takes the frame's snapshot.
    void Frame() {
        Message msg;
        while (windows_.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
            windows_.TranslateMessage(msg);
            windows_.DispatchMessage(msg);
        }
        // The snapshots must follow the message loop; taken before it, a key injected for this
        // frame would show up only in the next one.
        UpdateKeyStates();
        UpdateMouseState();
    }
    // Calls the window procedure at once without queueing. Raw input and return values can be
    // checked right away, but the snapshot functions see the change only after the next Frame.
    LResult Send(uint32_t message, WParam wParam = 0, LParam lParam = 0) {
        return windows_.SendMessage(window_, message, wParam, lParam);
    }

    HeadlessWindowBackend* backend_;
    WindowSystem windows_;
    ScopedWindowSystem scoped_;
    ManualClock clock_;
    ScopedClock scopedClock_;
    WindowHandle window_;
};

// The pressed answer is an edge between two snapshots: the first key-down gives 1, and the three
// repeats keep the key held without a new press. The release is likewise reported for one frame
// only. Key codes below 0 or past the table read as 0 instead of indexing it.
TEST_F(MainWndProcTest, KeyIsPressedForOneFrameHeldWhileDownAndReleasedOnce) {
    backend_->InjectKey(window_, 'W', true);
    Frame();
    EXPECT_EQ(IsKeyPressed('W'), 1);
    EXPECT_EQ(IsKeyDown('W'), 1);
    for (int i = 0; i < 3; ++i) {
        backend_->InjectKey(window_, 'W', true);  // auto-repeat
        Frame();
        EXPECT_EQ(IsKeyPressed('W'), 0);
        EXPECT_EQ(IsKeyDown('W'), 1);
    }
    backend_->InjectKey(window_, 'W', false);
    Frame();
    EXPECT_EQ(IsKeyReleased('W'), 1);
    EXPECT_EQ(IsKeyDown('W'), 0);
    Frame();
    EXPECT_EQ(IsKeyReleased('W'), 0);
    EXPECT_EQ(IsKeyDown(300), 0);  // outside the table
    EXPECT_EQ(IsKeyPressed(-1), 0);
}

TEST_F(MainWndProcTest, SwitchingAwayReleasesHeldKeysAtTheNextSnapshot) {
    backend_->InjectKey(window_, 'A', true);
    Frame();
    ASSERT_EQ(IsKeyDown('A'), 1);
    // A wParam of 0 means the application is losing activation. No key-up for 'A' ever arrives, so
    // the procedure itself has to let go of held keys, and the next snapshot reports that as an
    // ordinary release.
    Send(WM_ACTIVATEAPP, 0, 0);
    Frame();
    EXPECT_EQ(IsKeyDown('A'), 0);
    EXPECT_EQ(IsKeyReleased('A'), 1);
    EXPECT_EQ(GetRawInput().appActive, 0);
}

TEST_F(MainWndProcTest, KeysOutsideTheTableFoldIntoItsLowByte) {
    // 0x141 & 0xFF is 0x41, the code of 'A', so the oversized code lands on that key's entry.
    Send(WM_KEYDOWN, 0x141, 0);
    Frame();
    EXPECT_EQ(IsKeyDown(0x41), 1);
}

TEST_F(MainWndProcTest, ShiftPrintScreenStartsOnePostingTaskHoweverOftenItComes) {
    InitGameTasks();
    GetSessionStateBlock().gameState = kSessionLoggedIn;
    backend_->InjectKey(window_, VK_SHIFT, true);
    Frame();
    // All four messages count as Print Screen, so one physical press can reach the procedure
    // several times; the later ones must find the task already active and start nothing.
    for (uint32_t message : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}) Send(message, VK_SNAPSHOT, 0);
    EXPECT_TRUE(IsPostScreenshotTaskActive());
    // The active flag cannot tell one task from two. Finding the task, changing its id and
    // searching again does: a second task would still be found under the real id.
    TaskNode* task = Task_Find(GetRootTask(), kTagVyr, kPostScreenshotTaskId);
    ASSERT_NE(task, nullptr);
    task->id = -1;  // hide the first one from the search: no second task may exist
    EXPECT_EQ(Task_Find(GetRootTask(), kTagVyr, kPostScreenshotTaskId), nullptr);
    task->id = kPostScreenshotTaskId;
    EXPECT_FALSE(IsScreenshotPending());
    KillRootTask();
    desktop_test::EndDesktopFade();
    EXPECT_FALSE(IsPostScreenshotTaskActive()) << "the task's end clears its flag";
}

// Posting needs option 43 at 0, no posting window open, Shift held, a logged-in game session and
// no flag 0x4. Each case breaks exactly one of these, so a condition that stopped being checked
// would start the task in its own case.
TEST_F(MainWndProcTest, PrintScreenTakesAScreenshotUnlessEveryPostingConditionHolds) {
    InitGameTasks();
    struct Case {
        const char* name;
        int32_t sns;
        bool postOpen;
        bool shift;
        int32_t gameState;
        uint32_t flags;
    };
    const Case cases[] = {
        {"posting off", 1, false, true, kSessionLoggedIn, 0},
        {"posting window open", 0, true, true, kSessionLoggedIn, 0},
        {"no shift", 0, false, false, kSessionLoggedIn, 0},
        {"not in game", 0, false, true, 1, 0},
        {"cursor hidden by an event", 0, false, true, kSessionLoggedIn, 0x4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetClientSettings().block.OptionValues[43] = c.sns;
        SetPostWinOpen(c.postOpen);
        GetSessionStateBlock().gameState = c.gameState;
        GameStateFlags = c.flags;
        // The key state lasts from one case to the next, so Shift is set each time: the "no shift"
        // case has to release the Shift held by the case before it.
        backend_->InjectKey(window_, VK_SHIFT, c.shift);
        Frame();
        Send(WM_KEYDOWN, VK_SNAPSHOT, 0);
        EXPECT_FALSE(IsPostScreenshotTaskActive());
        EXPECT_TRUE(IsScreenshotPending());
        // Besides checking the second press, this leaves nothing pending, so the next case's first
        // press requests a picture again instead of taking one.
        Send(WM_KEYUP, VK_SNAPSHOT, 0);  // a second press while pending takes the picture
        EXPECT_FALSE(IsScreenshotPending());
    }
    SetPostWinOpen(false);
    KillRootTask();
    desktop_test::EndDesktopFade();
}

// A result of 1 means the command was swallowed. A logged-in lobby or game session blocks the
// close, but a logged-in account session alone does not. SC_KEYMENU is swallowed too, whatever the
// sessions are.
TEST_F(MainWndProcTest, CloseIsRefusedWhileTheLobbyOrGameSessionIsLoggedIn) {
    struct Case {
        int32_t account, lobby, game;
        bool refused;
    };
    const Case cases[] = {{0, kSessionLoggedIn, 0, true}, {0, 0, kSessionLoggedIn, true}, {kSessionLoggedIn, 0, 0, false}};
    GetShellState().shutdownDone = true;  // the close itself must not tear the test down
    for (const Case& c : cases) {
        GetSessionStateBlock() = SessionStateBlock{c.account, c.lobby, c.game, 0};
        EXPECT_EQ(Send(WM_SYSCOMMAND, SC_CLOSE, 0) == 1, c.refused) << c.account << c.lobby << c.game;
    }
    GetShellState().shutdownDone = false;
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU, 0), 1);
}

TEST_F(MainWndProcTest, WheelReachesTheDesktopInClientCoordinatesAndOnlyTheLastDeltaCounts) {
    Point client{-30, 40};  // left of the client area
    backend_->InjectMouse(window_, WM_MOUSEWHEEL, client, 0, WHEEL_DELTA);
    // Two turns before one snapshot are not added up: with WHEEL_DELTA at 120, +120 followed by
    // -240 must read -240, not -120. The delta lasts one frame, so the Frame without wheel input
    // reads 0.
    backend_->InjectMouse(window_, WM_MOUSEWHEEL, client, 0, -2 * WHEEL_DELTA);
    Frame();
    EXPECT_EQ(GetDesktop().GetMousePosition(), client);
    EXPECT_EQ(GetDesktop().GetMouseWheel(), -2 * WHEEL_DELTA);
    EXPECT_EQ(GetMouseWheelDelta(), -2 * WHEEL_DELTA);
    Point pos;
    EXPECT_EQ(GetMousePos(&pos), 0);  // the cursor is outside the desktop
    EXPECT_EQ(pos, client);
    Frame();
    EXPECT_EQ(GetMouseWheelDelta(), 0);
}

TEST_F(MainWndProcTest, MouseButtonsAndDoubleClicksEnterTheSnapshot) {
    // The button flags in the message count as well as the message itself: a right-button press
    // that also carries MK_MBUTTON marks the middle button as held, while the left one, absent
    // from both, stays up.
    backend_->InjectMouse(window_, WM_RBUTTONDOWN, {10, 20}, MK_RBUTTON | MK_MBUTTON);
    Frame();
    EXPECT_EQ(IsKeyDown(VK_RBUTTON), 1);
    EXPECT_EQ(IsKeyDown(VK_MBUTTON), 1);
    EXPECT_EQ(IsKeyDown(VK_LBUTTON), 0);
    Point pos;
    EXPECT_EQ(GetMousePos(&pos), 1);
    EXPECT_EQ(pos, (Point{10, 20}));
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(5, 5));
    // Read from the raw input without a Frame, because the procedure sets the double-click mark as
    // soon as the message arrives.
    EXPECT_EQ(GetRawInput().leftDoubleClick, 1);
}

// A press and its release that both arrive before one snapshot (a tap, a
// fast click) read as pressed in that frame and released in the next; a
// release and a new press before one snapshot read as released, then pressed.
TEST_F(MainWndProcTest, APressAndReleaseBetweenTwoSnapshotsIsNotLost) {
    struct Case {
        const char* name;
        uint32_t key;
        std::function<void(bool down)> send;
    };
    const auto mouse = [this](uint32_t down, uint32_t up, uint32_t flag) {
        // The lambda copies the message codes and flag, since the parameters are gone by the time
        // a case runs. The flag goes with the press only; a button-up message no longer lists its
        // own button.
        return [=, this](bool press) { backend_->InjectMouse(window_, press ? down : up, {30, 40}, press ? flag : 0); };
    };
    const Case cases[] = {
        {"left button", VK_LBUTTON, mouse(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON)},
        {"right button", VK_RBUTTON, mouse(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON)},
        {"middle button", VK_MBUTTON, mouse(WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON)},
        {"key F1", VK_F1, [this](bool press) { backend_->InjectKey(window_, VK_F1, press); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send(true);
        c.send(false);
        Frame();
        EXPECT_EQ(IsKeyPressed(static_cast<int32_t>(c.key)), 1);
        EXPECT_EQ(IsKeyDown(static_cast<int32_t>(c.key)), 1);
        Frame();
        EXPECT_EQ(IsKeyReleased(static_cast<int32_t>(c.key)), 1);
        EXPECT_EQ(IsKeyDown(static_cast<int32_t>(c.key)), 0);
        Frame();
        EXPECT_EQ(IsKeyReleased(static_cast<int32_t>(c.key)), 0);

        // Held, then let go and pressed again before the next snapshot.
        c.send(true);
        Frame();
        c.send(false);
        c.send(true);
        Frame();
        // The release and the new press cannot share one snapshot, so they are spread over two:
        // this frame reports the release, and the next one the press, although no further message
        // arrives.
        EXPECT_EQ(IsKeyReleased(static_cast<int32_t>(c.key)), 1);
        Frame();
        EXPECT_EQ(IsKeyPressed(static_cast<int32_t>(c.key)), 1);
        c.send(false);
        Frame();
        EXPECT_EQ(IsKeyDown(static_cast<int32_t>(c.key)), 0);
    }
    // A press whose message carries no button flags still counts.
    Send(WM_LBUTTONDOWN, 0, MakeLParam(5, 5));
    Frame();
    EXPECT_EQ(IsKeyPressed(VK_LBUTTON), 1);
    Send(WM_LBUTTONUP, 0, MakeLParam(5, 5));
    Frame();
    EXPECT_EQ(IsKeyReleased(VK_LBUTTON), 1);
}

TEST_F(MainWndProcTest, DraggingTheWindowYieldsNoLogicStepsAfterwards) {
    GetFrameTimer().Reset();
    StartFrameClock();
    Send(WM_ENTERSIZEMOVE);
    EXPECT_EQ(WindowMoving, 1);
    Send(WM_ENTERMENULOOP);  // a menu inside the drag nests
    clock_.AdvanceSeconds(5.0);
    CountLogicSteps();
    EXPECT_EQ(GetLogicSteps(nullptr), 0);
    Send(WM_EXITMENULOOP);
    EXPECT_TRUE(GetFrameTimer().IsPaused());
    Send(WM_EXITSIZEMOVE);
    EXPECT_EQ(WindowMoving, 0);
    EXPECT_FALSE(GetFrameTimer().IsPaused());
    clock_.AdvanceSeconds(1.0 / 60.0);
    CountLogicSteps();
    EXPECT_EQ(GetLogicSteps(nullptr), 0);  // no burst of ten
    clock_.AdvanceSeconds(0.05);
    CountLogicSteps();
    EXPECT_EQ(GetLogicSteps(nullptr), 1);

    Send(WM_EXITMENULOOP);  // an unmatched end never drives the count below 0
    EXPECT_EQ(GetRawInput().pauseCount, 0);
    // Had the unmatched end taken the count to -1, this start would only bring it back to 0 and
    // the timer would keep running.
    Send(WM_ENTERMENULOOP);
    EXPECT_TRUE(GetFrameTimer().IsPaused());
    Send(WM_EXITMENULOOP);
    EXPECT_FALSE(GetFrameTimer().IsPaused());
}

TEST_F(MainWndProcTest, CopyAndCutRunTheChatShortcutWhenTheEditOptionIsOff) {
    vanta::CCtrlEdit edit;
    vanta::SetIMMTargetEdit(&edit);
    // Clears the recorded shortcut, so that the 'C' and 'X' below can only come from the commands,
    // and the final 0 shows that none ran once the edit options were set.
    RunChatShortcut(0);
    EXPECT_EQ(Send(WM_COMMAND, kCommandCopy, 0), 0);
    EXPECT_EQ(GetLastChatShortcut(), u'C');
    EXPECT_EQ(Send(WM_COMMAND, kCommandCut, 0), 0);
    EXPECT_EQ(GetLastChatShortcut(), u'X');
    RunChatShortcut(0);
    GetClientSettings().block.SettingsFlags2 = kSettings2EditCopy | kSettings2EditCut;
    Send(WM_COMMAND, kCommandCopy, 0);
    Send(WM_COMMAND, kCommandCut, 0);
    EXPECT_EQ(GetLastChatShortcut(), 0);
}

TEST_F(MainWndProcTest, TypedCharactersStartAChatLine) {
    const std::u16string before = GetChatLineEdit()->GetText();
    backend_->InjectKey(window_, 'H', true);
    backend_->InjectKey(window_, 'H', false);
    Frame();
    // The message loop translates the key-down into a character; without Shift, 'H' arrives as a
    // lowercase h. No edit had been chosen as target, so routing falls back to the chat line.
    EXPECT_EQ(GetChatLineEdit()->GetText(), before + u"h");
    vanta::SetIMMTargetEdit(nullptr);

    // RouteCharInput returns 0 to leave a character to the controls and 1 when it has dealt with
    // it. Dealing with it need not mean typing it: in camera mode 18 the digit below returns 1 and
    // the chat line stays as it was.
    EXPECT_EQ(RouteCharInput(VK_RETURN, 0), 0);  // Enter goes to the controls
    SetChatRoomActive(true);
    EXPECT_EQ(RouteCharInput(u'x', 0), 1);
    EXPECT_EQ(GetActiveChatRoomEdit()->GetText().back(), u'x');
    SetChatRoomActive(false);
    vanta::SetIMMTargetEdit(nullptr);

    GetMainCamera().SetMode(18);  // digits steer the camera
    const std::u16string line = GetChatLineEdit()->GetText();
    EXPECT_EQ(RouteCharInput(u'5', 0), 1);
    EXPECT_EQ(GetChatLineEdit()->GetText(), line);
}

// One Escape does one thing: the first only ends the action mode, and only a second one, with no
// mode left to end, opens the quit window.
TEST_F(MainWndProcTest, EscapeOnTheDesktopOpensTheQuitWindowAndLeavesAnActionModeFirst) {
    SetPlayerActionMode(3);
    RouteCharInput(VK_ESCAPE, 0);
    EXPECT_FALSE(IsPlayerInActionMode());
    EXPECT_FALSE(IsQuitWinOpen());
    vanta::SetIMMTargetEdit(nullptr);
    GetSessionStateBlock().gameState = kSessionLoggedIn;  // the quit window needs a logged-in server
    RouteCharInput(VK_ESCAPE, 0);
    EXPECT_TRUE(IsQuitWinOpen());
    CloseQuitWin();
    GetSessionStateBlock() = SessionStateBlock{};
}

TEST_F(MainWndProcTest, CtrlOrAltKeepsCharactersFromTheChatLine) {
    backend_->InjectKey(window_, VK_CONTROL, true);
    Frame();
    EXPECT_EQ(RouteCharInput(u'a', 0), 0);
    vanta::CCtrlEdit edit;
    vanta::SetIMMTargetEdit(&edit);
    // With Ctrl held, the outcome depends on the target edit: without one the character is left to
    // the controls (0), with one it is consumed (1), yet in neither case is it typed.
    EXPECT_EQ(RouteCharInput(u'a', 0), 1);
    EXPECT_TRUE(edit.GetText().empty());
}

TEST_F(MainWndProcTest, CompositionThatTheControlsMustSeeClosesTheInputMethod) {
    constexpr LParam kCompString = 0x0008;
    windows_.ImmSetOpenStatus(window_, true);
    Send(WM_IME_COMPOSITION, 0, kCompString);  // routed to the chat line: stays open
    EXPECT_TRUE(windows_.ImmGetOpenStatus(window_));
    // The first composition may have made the chat line the target edit. Clearing it and holding
    // Ctrl gives the state in which RouteCharInput returns 0, and then the input method must
    // close.
    vanta::SetIMMTargetEdit(nullptr);
    backend_->InjectKey(window_, VK_CONTROL, true);
    Frame();
    Send(WM_IME_COMPOSITION, 0, kCompString);
    EXPECT_FALSE(windows_.ImmGetOpenStatus(window_));
}

// Expected values depend on the desktop size, so it is set here. Positions stay at least 4 pixels
// inside each edge: -50 becomes 4, and 5000 becomes 1024 - 4 = 1020 across and 768 - 4 = 764 down.
// Towards the right end of the top edge the limit is lower, so (1000, 10) moves down to 24 while
// (900, 10) stays.
TEST_F(MainWndProcTest, ClampWindowPositionKeepsDraggedWindowsReachable) {
    GetDesktop().SetRect({0, 0, 1024, 768});
    struct Case {
        Point in, out;
    };
    const Case cases[] = {
        {{500, 300}, {500, 300}},   // inside: unchanged
        {{1000, 10}, {1000, 24}},   // under the caption icons
        {{900, 10}, {900, 10}},     // left of the icon strip
        {{-50, -50}, {4, 4}},
        {{5000, 5000}, {1020, 764}},
    };
    for (const Case& c : cases) {
        Point p = c.in;
        ClampWindowPosition(&p);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
}

TEST_F(MainWndProcTest, AlarmShowsThePlayTimeAndRefusesAFormatThatIsNotNumeric) {
    const std::string table =
        "LOCAL_SYSTEM_ALARM_TIMER_MINUTE,\"90\"\r\nLOCAL_SYSTEM_ALARM_TIMER_MSG,\"Played %d h %02d min\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(table.data(), table.size()));
    const int32_t before = GetChatBalloonCount();
    // 90 minutes are split into 90 / 60 = 1 hour and 90 % 60 = 30 minutes for the two number
    // fields of the message.
    Send(WM_TIMER, kAlarmTimerId, 0);
    EXPECT_EQ(GetChatBalloonCount(), before + 1);
    EXPECT_EQ(GetLastChatBalloonText(), u"Played 1 h 30 min");

    const std::string bad = "LOCAL_SYSTEM_ALARM_TIMER_MINUTE,\"1\"\r\nLOCAL_SYSTEM_ALARM_TIMER_MSG,\"%s %n\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(bad.data(), bad.size()));
    Send(WM_TIMER, kAlarmTimerId, 0);
    EXPECT_EQ(GetChatBalloonCount(), before + 1);
    // The refused text shows no balloon, but its minute still counts: 90 + 1 = 91.
    EXPECT_EQ(GetRawInput().alarmMinutes, 91);

    // Minutes the timer period caps count as the capped minutes, a negative
    // text counts nothing, and the count stops at its largest value.
    struct Case {
        const char* minutes;
        int32_t before, after;
    };
    // The period is kept in milliseconds, so the minutes are capped where their product still fits
    // in 32 bits. In the last case the capped minutes far exceed the 5 left below INT32_MAX, and
    // the count stops there instead of wrapping to a negative value.
    const Case cases[] = {
        {"99999999999", 0, INT32_MAX / kAlarmMsPerMinute},
        {"-30", 100, 100},
        {"2147483647", INT32_MAX - 5, INT32_MAX},
    };
    for (const Case& c : cases) {
        const std::string t = std::string("LOCAL_SYSTEM_ALARM_TIMER_MINUTE,\"") + c.minutes +
                              "\"\r\nLOCAL_SYSTEM_ALARM_TIMER_MSG,\"%99999999999d h %02d min\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(t.data(), t.size()));
        GetRawInput().alarmMinutes = c.before;
        Send(WM_TIMER, kAlarmTimerId, 0);
        EXPECT_EQ(GetRawInput().alarmMinutes, c.after) << c.minutes;
        EXPECT_EQ(GetLastChatBalloonText().size(), 255u) << c.minutes;  // the huge width is cut to the balloon
    }
    // The fixture does not reset the text table, so the alarm texts are removed here.
    GetTextTable().Clear();
}

}  // namespace main_wnd_proc_tests
