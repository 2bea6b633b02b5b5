/*
 * Drives the message queue, the timers and the keyboard translation through a headless backend,
 * with no display. Input is injected or posted, taken out with PeekMessage and, where a test needs
 * it, translated and dispatched to a window procedure that records what it receives. The order of
 * messages is the main thing checked: posts before quit, a character before the key's release,
 * system command before close before destroy. The timer tests replace the platform clock with one
 * that they advance by hand, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/os/clock.h"
#include "platform/window/tests/window_test_support.h"

namespace {

using namespace platform;
using window_test::RecordingWindows;

// Holds the modifiers, presses the key (and lets it go when release is set),
// then lets the modifiers go.
void PressKey(HeadlessWindowBackend& backend, WindowHandle win, const std::vector<uint32_t>& held, uint32_t key,
              bool release) {
    // The modifiers go down first, so the key's own down message comes after exactly held.size()
    // others, which the character test relies on.
    for (uint32_t vk : held) backend.InjectKey(win, vk, true);
    backend.InjectKey(win, key, true);
    if (release) backend.InjectKey(win, key, false);
    for (uint32_t vk : held) backend.InjectKey(win, vk, false);
}

TEST(MessageQueue, PeekWithoutRemovalKeepsTheMessageAndPostsComeInOrder) {
    RecordingWindows w;
    WindowHandle win = w.Create();
    ASSERT_TRUE(win);
    ASSERT_TRUE(w.System().PostMessage(win, WM_APP + 1, 11, 22));
    ASSERT_TRUE(w.System().PostMessage(win, WM_COMMAND, 105, 0));

    Message msg;
    // An empty window handle and the range 0 to 0 mean no filter.
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP + 1u);
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_APP + 1u) << "a peek without removal leaves the message first";

    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.window, win);
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 22);
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
}

// The two filtered peeks reach past the older message for window a, which must still be there,
// untouched, for the last peek without a filter.
TEST(MessageQueue, FilterByWindowAndRange) {
    RecordingWindows w;
    WindowHandle a = w.Create();
    WindowHandle b = w.Create(u"other");
    w.System().PostMessage(a, WM_APP, 0, 0);
    w.System().PostMessage(b, WM_TIMER + 0, 0, 0);
    w.System().PostMessage(b, WM_KEYDOWN, 'A', 0);

    Message msg;
    ASSERT_TRUE(w.System().PeekMessage(msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.window, b);
    // Both ends of the range count, so this takes WM_KEYDOWN, its lower bound.
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.window, a);
}

TEST(MessageQueue, QuitComesAfterPostedMessagesOnceWithItsCode) {
    RecordingWindows w;
    WindowHandle win = w.Create();
    // The quit is requested before the post but must be delivered after it, so it cannot be an
    // ordinary entry in the queue.
    w.System().PostQuitMessage(7);
    w.System().PostMessage(win, WM_APP, 0, 0);

    Message msg;
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP);
    // Looking at the quit message without removal must not use it up; the peek after this one
    // still gets it, and then it is gone.
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
}

// The client's loop: prime with a peek, then dispatch until WM_QUIT, running
// a frame whenever the queue is empty. Closing the window destroys it, whose
// WM_DESTROY posts the quit message with 0.
TEST(MessageQueue, ClientLoopRunsFramesAndEndsWithTheQuitCode) {
    RecordingWindows w;
    WindowSystem& sys = w.System();
    w.hook = [&](WindowHandle, uint32_t m, WParam, LParam, LResult& result) {
        // False leaves the message to the default handling, which the loop needs: that is what
        // turns the close button into WM_CLOSE and then destroys the window.
        if (m != WM_DESTROY) return false;
        sys.PostQuitMessage(0);
        result = 0;
        return true;
    };
    WindowHandle win = w.Create();
    const AcceleratorTable accelerators({{FVIRTKEY | FCONTROL, 'V', 57637}});

    int frames = 0;
    Message msg;
    sys.PeekMessage(msg, {}, 0, 0, PM_NOREMOVE);
    while (msg.message != WM_QUIT) {
        if (sys.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
            // Accelerators come first, because a key that became a command must not also be
            // translated to a character and dispatched.
            if (!sys.TranslateAccelerator(win, accelerators, msg)) {
                sys.TranslateMessage(msg);
                sys.DispatchMessage(msg);
            }
        } else {
            ++frames;
            // The close comes in the third idle frame. The count must stay at 3, so the messages
            // that follow lead to WM_QUIT without the queue running empty in between.
            if (frames == 3) w.Backend().ClickCloseButton(win);
            // Turns a loop that gets no quit message into a failure instead of a hang.
            ASSERT_LT(frames, 100) << "the loop did not end";
        }
    }
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(sys.IsWindow(win));
    // The whole path of a close: the button sends a system command, its default handling asks with
    // WM_CLOSE, and that destroys the window.
    EXPECT_EQ(w.MessagesFor(win), (std::vector<uint32_t>{WM_CREATE, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST(MessageQueue, DispatchCallsTheProcedureAndDestroyedWindowsGetNothing) {
    RecordingWindows w;
    WindowHandle win = w.Create();
    w.hook = [](WindowHandle, uint32_t m, WParam wp, LParam, LResult& result) {
        result = m == WM_APP + 5 ? static_cast<LResult>(wp * 2) : 0;
        return m == WM_APP + 5;
    };
    // The hook's result is what DispatchMessage returns: 21 * 2 = 42.
    EXPECT_EQ(w.System().DispatchMessage(Message{win, WM_APP + 5, 21, 0, 0}), 42);

    // Posted while the window lives and read after its end: the peek still yields a message, but
    // dispatching it gives 0 and calls no procedure.
    w.System().PostMessage(win, WM_APP + 5, 1, 0);
    ASSERT_TRUE(w.System().DestroyWindow(win));
    EXPECT_FALSE(w.System().PostMessage(win, WM_APP, 0, 0));
    Message msg;
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    // Forgets what creation and destruction recorded, so that the last check sees the dispatch
    // alone.
    w.received.clear();
    EXPECT_EQ(w.System().DispatchMessage(msg), 0);
    EXPECT_TRUE(w.received.empty());
}

TEST(MessageQueue, PostsFromAnotherThreadReachTheOwnersQueue) {
    RecordingWindows w;
    WindowHandle win = w.Create();
    // A post goes to the queue of the thread that owns the window, while a quit goes to the queue
    // of the calling thread. Joining first makes sure the post is there before the peek.
    std::thread worker([&] {
        w.System().PostMessage(win, WM_APP + 2, 9, 0);
        w.System().PostQuitMessage(3);  // the worker's own queue, not the window's
    });
    worker.join();
    Message msg;
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 2u);
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
}

TEST(Timers, FireFromThePlatformClockAndCoalesce) {
    ManualClock clock;
    // Declared after the clock and before the windows: destruction runs in reverse, so the window
    // system goes first and the clock outlives its installation.
    ScopedClock installed(clock);
    RecordingWindows w;
    WindowHandle win = w.Create();
    ASSERT_TRUE(w.System().SetTimer(win, 1000, 60'000));
    Message msg;
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));

    // One millisecond short of the period nothing is due; at exactly 60,000 the timer fires.
    clock.AdvanceMilliseconds(59'999);
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    clock.AdvanceMilliseconds(1);
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE)) << "a peek without removal keeps the timer due";
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.window, win);
    EXPECT_EQ(msg.wParam, 1000u);
    // Taking the message uses up this period, and nothing more is due until the next one has
    // passed.
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));

    clock.AdvanceMilliseconds(3 * 60'000);  // three periods missed: one message
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));

    EXPECT_TRUE(w.System().KillTimer(win, 1000));
    // The second call finds no timer to end and says so.
    EXPECT_FALSE(w.System().KillTimer(win, 1000));
    clock.AdvanceMilliseconds(120'000);
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
}

TEST(Timers, ShortPeriodsAreRaisedAndDestroyingTheWindowEndsThem) {
    ManualClock clock;
    ScopedClock installed(clock);
    RecordingWindows w;
    WindowHandle win = w.Create();
    EXPECT_FALSE(w.System().SetTimer(WindowHandle{999}, 1, 10));
    // A period of 1 ms is raised to 10, hence nothing after 9 ms and a message after 10.
    ASSERT_TRUE(w.System().SetTimer(win, 1, 1));
    Message msg;
    clock.AdvanceMilliseconds(9);
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    clock.AdvanceMilliseconds(1);
    EXPECT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));

    // The 100 ms that follow would cover ten periods if the timer outlived its window.
    w.System().DestroyWindow(win);
    clock.AdvanceMilliseconds(100);
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
}

// All the key messages are queued before the first is translated, so the character must be put
// ahead of the waiting release instead of at the end.
TEST(Keyboard, TranslateMessagePutsTheCharacterNext) {
    RecordingWindows w;
    WindowSystem& sys = w.System();
    WindowHandle win = w.Create();
    auto& backend = w.Backend();
    struct Case {
        std::vector<uint32_t> held;
        uint32_t key;
        int expected;  // -1: no character
    };
    // Ctrl with a letter gives its control code, 3 for C, the third letter. Ctrl with a digit and
    // function keys give no character.
    const Case cases[] = {
        {{}, 'A', 'a'},         {{VK_SHIFT}, 'A', 'A'}, {{VK_SHIFT}, '1', '!'},   {{VK_CONTROL}, 'C', 3},
        {{}, VK_RETURN, '\r'},  {{}, 0xBD, '-'},        {{}, VK_NUMPAD0 + 7, '7'}, {{}, VK_F4, -1},
        {{VK_CONTROL}, '1', -1},
    };
    for (const Case& c : cases) {
        PressKey(backend, win, c.held, c.key, true);

        std::vector<Message> seen;
        Message msg;
        while (sys.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
            seen.push_back(msg);
            sys.TranslateMessage(msg);
        }
        // With Shift held for A, seen[0] is Shift, seen[1] is A going down and seen[2] must be the
        // character, before either release.
        const size_t keyDown = c.held.size();
        // Guards the index keyDown + 1 used below.
        ASSERT_GT(seen.size(), keyDown + 1);
        EXPECT_EQ(seen[keyDown].message, WM_KEYDOWN) << c.key;
        if (c.expected < 0) {
            EXPECT_NE(seen[keyDown + 1].message, WM_CHAR) << c.key;
        } else {
            EXPECT_EQ(seen[keyDown + 1].message, WM_CHAR) << c.key;
            EXPECT_EQ(seen[keyDown + 1].wParam, static_cast<WParam>(c.expected)) << c.key;
        }
    }
    // A negative state means the key is down.
    EXPECT_GE(sys.GetKeyState(VK_SHIFT), 0) << "every key was released";
}

TEST(Keyboard, AcceleratorsBecomeCommandsWithExactModifiers) {
    RecordingWindows w;
    WindowSystem& sys = w.System();
    WindowHandle win = w.Create();
    // A row matches just its own modifiers: Ctrl+Shift+V is not Ctrl+V, while the left Ctrl key
    // counts as Ctrl.
    const AcceleratorTable table({{FVIRTKEY | FCONTROL, 'V', 57637},
                                  {FVIRTKEY | FCONTROL, 'C', 57639},
                                  {FVIRTKEY | FCONTROL, 'X', 57638}});
    struct Case {
        std::vector<uint32_t> held;
        uint32_t key;
        int command;  // 0: not translated
    };
    const Case cases[] = {
        {{VK_CONTROL}, 'V', 57637}, {{VK_CONTROL}, 'C', 57639},          {{VK_LCONTROL}, 'X', 57638},
        {{}, 'V', 0},               {{VK_CONTROL, VK_SHIFT}, 'V', 0},   {{VK_CONTROL}, 'Z', 0},
    };
    for (const Case& c : cases) {
        // The key stays down for now, so the loop below meets its down message but not its
        // release.
        PressKey(w.Backend(), win, c.held, c.key, false);
        w.received.clear();
        int translated = 0;
        Message msg;
        while (sys.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
            // Nothing is dispatched in this loop, so a message recorded by the window procedure
            // can come from the accelerator alone.
            if (sys.TranslateAccelerator(win, table, msg)) ++translated;
        }
        // Lets the key go and empties the queue, so that the next row starts from a clean state.
        w.Backend().InjectKey(win, c.key, false);
        while (sys.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
        }
        EXPECT_EQ(translated, c.command ? 1 : 0) << c.key;
        if (c.command) {
            ASSERT_EQ(w.received.size(), 1u);
            EXPECT_EQ(w.received[0].message, WM_COMMAND);
            EXPECT_EQ(LowWord(w.received[0].wParam), c.command);
            // A high word of 1 marks a command that came from an accelerator.
            EXPECT_EQ(HighWord(w.received[0].wParam), 1);
        }
    }
}

TEST(Keyboard, AltF4AsksToCloseThroughTheSystemCommand) {
    RecordingWindows w;
    WindowHandle win = w.Create();
    w.Backend().InjectKey(win, VK_MENU, true);
    // Alt is still held, so F4 arrives as a system key, and its default handling starts the close.
    w.Backend().InjectKey(win, VK_F4, true);
    Message msg;
    while (w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE)) w.System().DispatchMessage(msg);
    EXPECT_FALSE(w.System().IsWindow(win));
    // The record outlives the window, so its messages can still be read after it is gone.
    auto messages = w.MessagesFor(win);
    EXPECT_NE(std::find(messages.begin(), messages.end(), WM_CLOSE), messages.end());
}

}  // namespace
