// What a display backend reports (text, input-method states, focus, moves,
// close requests) and the window system's capture and cursor image rules.
#include <gtest/gtest.h>

#include "platform/window/tests/window_test_support.h"

namespace {

using namespace platform;
using window_test::RecordingWindows;

// Empties the queue and returns what came out, dispatching each message on the way so that the
// window procedure and the default handling take effect. It does not call TranslateMessage, so the
// characters seen in these tests come from injected text, not from keys.
std::vector<Message> Drain(WindowSystem& system) {
    std::vector<Message> out;
    Message msg;
    while (system.PeekMessage(msg, {}, 0, 0, PM_REMOVE)) {
        out.push_back(msg);
        system.DispatchMessage(msg);
    }
    return out;
}

TEST(NativeInput, TypedTextArrivesAsUtf16UnitsAndAsSystemCharactersWhileAltIsHeld) {
    RecordingWindows w;
    const WindowHandle win = w.Create();
    w.Backend().InjectText(win, u"a\u00e9\U0001F600");
    std::vector<Message> got = Drain(w.System());
    // Three characters make four messages, because the last one lies outside the basic plane and
    // is sent as the surrogate pair 0xD83D, 0xDE00.
    ASSERT_EQ(got.size(), 4u);
    const char16_t expected[] = {u'a', 0x00E9, 0xD83D, 0xDE00};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, WM_CHAR);
        EXPECT_EQ(got[i].wParam, expected[i]) << i;
    }

    // Alt is not let go before the text comes, which turns its character into WM_SYSCHAR.
    w.Backend().InjectKey(win, VK_MENU, true);
    w.Backend().InjectText(win, u"x");
    got = Drain(w.System());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(got[1].message, WM_SYSCHAR);
}

// The composition a window procedure reads is the one its message carried,
// even when the input method moved on before the queue was read.
TEST(NativeInput, EachCompositionMessageCarriesItsOwnState) {
    RecordingWindows w;
    const WindowHandle win = w.Create();
    std::vector<std::u16string> seen;
    std::vector<std::u16string> results;
    w.hook = [&](WindowHandle h, uint32_t m, WParam, LParam lp, LResult&) {
        if (m != WM_IME_COMPOSITION) return false;
        // Read while the message is being handled, which is when the state it carried is the
        // current one.
        const ImeComposition c = w.System().ImmGetComposition(h);
        seen.push_back(c.text);
        if (lp & GCS_RESULTSTR) results.push_back(c.result);
        return true;
    };
    ImeComposition first;
    first.text = u"\u304b";
    first.attributes = {ATTR_INPUT};
    first.clauses = {0, 1};
    ImeComposition second = first;
    // The copy's text, attributes and clauses are all replaced together: two units need two
    // attributes and a last clause boundary of 2.
    second.text = u"\u304b\u306a";
    second.attributes = {ATTR_INPUT, ATTR_INPUT};
    second.clauses = {0, 2};
    ImeComposition done;
    done.result = u"\u4eee\u540d";
    // All three are queued before the first is read. If the window system kept just the latest
    // state, each message would show the final one.
    w.Backend().InjectComposition(win, GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE, first);
    w.Backend().InjectComposition(win, GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE, second);
    w.Backend().InjectComposition(win, GCS_RESULTSTR, done);

    EXPECT_TRUE(w.System().ImmGetComposition(win).text.empty()) << "nothing is taken over before it is read";
    Drain(w.System());
    // The third entry is empty because the message with the result carries no composing text any
    // more.
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"\u304b", u"\u304b\u306a", u""}));
    EXPECT_EQ(results, (std::vector<std::u16string>{u"\u4eee\u540d"}));
}

TEST(NativeInput, CandidateListIsTakenOverWithItsNotification) {
    RecordingWindows w;
    const WindowHandle win = w.Create();
    ImeCandidateList list;
    list.candidates = {u"\u6f22", u"\u611f", u"\u7ba1"};
    list.selection = 1;
    list.pageSize = 9;
    w.System().PostImeCandidates(win, IMN_OPENCANDIDATE, list);
    const std::vector<Message> got = Drain(w.System());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_IME_NOTIFY);
    EXPECT_EQ(got[0].wParam, IMN_OPENCANDIDATE);
    // The lParam is a set of bits, one for each candidate list; 1 stands for the first.
    EXPECT_EQ(got[0].lParam, 1);
    // Reading the list after the queue is drained shows that it stays available once its
    // notification was handled.
    EXPECT_EQ(w.System().ImmGetCandidateList(win).candidates, list.candidates);
    EXPECT_EQ(w.System().ImmGetCandidateList(win).selection, 1u);
}

TEST(NativeInput, FocusChangesPostActivationInTheOrderOfTheWindowProcedure) {
    RecordingWindows w;
    const WindowHandle win = w.Create();
    w.System().NativeActivate(win, true);
    w.System().NativeActivate(win, true);  // no change: nothing posted
    // The foreground window changes at once, before any of the posted messages has been read.
    EXPECT_EQ(w.System().GetForegroundWindow(), win);
    w.System().NativeActivate(win, false);
    EXPECT_FALSE(w.System().GetForegroundWindow());
    std::vector<std::pair<uint32_t, WParam>> got;
    for (const Message& m : Drain(w.System())) got.emplace_back(m.message, m.wParam);
    // Gaining focus goes from the application to the window to the keyboard focus. Losing it
    // starts with the window, then the application, and the focus goes last.
    const std::vector<std::pair<uint32_t, WParam>> expected = {
        {WM_ACTIVATEAPP, 1}, {WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0},
        {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, 0}, {WM_KILLFOCUS, 0}};
    EXPECT_EQ(got, expected);
}

TEST(NativeInput, MoveFromOutsideKeepsTheSizeAndReportsTheNewClientOrigin) {
    RecordingWindows w;
    const WindowHandle win = w.Create(u"vyr", {100, 50, 900, 650});
    // The point starts at 0, 0 in client coordinates, so the call turns it into the client area's
    // origin on the screen.
    Point client;
    ASSERT_TRUE(w.System().ClientToScreen(win, client));
    w.received.clear();
    // The backend reports the client origin, not the corner of the frame. The shift of 40, 30 is
    // then applied to the whole window: 100, 50, 900, 650 becomes 140, 80, 940, 680.
    w.System().NativeMoved(win, Point{client.x + 40, client.y + 30});
    Rect rect;
    ASSERT_TRUE(w.System().GetWindowRect(win, rect));
    EXPECT_EQ(rect, (Rect{140, 80, 940, 680}));
    // WM_MOVE is there without the queue being read, so it went straight to the window procedure.
    ASSERT_EQ(w.received.size(), 1u);
    EXPECT_EQ(w.received[0].message, WM_MOVE);
    EXPECT_EQ(w.received[0].lParam, MakeLParam(client.x + 40, client.y + 30));
}

TEST(NativeInput, MinimiseAndCloseFromOutsideGoThroughTheWindowProcedure) {
    RecordingWindows w;
    const WindowHandle win = w.Create();
    w.System().ShowWindow(win, SW_SHOW);
    w.received.clear();
    // The size message is also expected at once, with no draining in between.
    w.System().NativeMinimize(win, true);
    EXPECT_TRUE(w.System().IsIconic(win));
    ASSERT_FALSE(w.received.empty());
    EXPECT_EQ(w.received[0].message, WM_SIZE);
    EXPECT_EQ(w.received[0].wParam, SIZE_MINIMIZED);
    w.System().NativeMinimize(win, false);
    EXPECT_FALSE(w.System().IsIconic(win));

    // The window manager's close asks through the system command, like the
    // close key; the default handling destroys the window.
    w.System().EnableCloseMenuItem(win, false);
    w.System().NativeClose(win);
    Drain(w.System());
    EXPECT_FALSE(w.System().IsWindow(win));
}

TEST(Capture, FollowsTheWindowAndEndsWithIt) {
    RecordingWindows w;
    const WindowHandle a = w.Create();
    const WindowHandle b = w.Create();
    // SetCapture returns the previous holder: none at first, then a when b takes over.
    EXPECT_FALSE(w.System().SetCapture(a));
    EXPECT_EQ(w.Backend().MouseCapture(), a);
    EXPECT_EQ(w.System().SetCapture(b), a);
    EXPECT_EQ(w.Backend().MouseCapture(), b);
    // Destroying the holder ends the capture, in the window system and in the backend alike; it
    // does not go back to a.
    ASSERT_TRUE(w.System().DestroyWindow(b));
    EXPECT_FALSE(w.System().GetCapture());
    EXPECT_FALSE(w.Backend().MouseCapture());
    EXPECT_FALSE(w.System().SetCapture(WindowHandle{999}));
    EXPECT_FALSE(w.System().GetCapture()) << "an unknown window takes no capture";
}

TEST(Cursor, ColourImagesMustBeWholeWithTheHotSpotInside) {
    struct Case {
        const char* name;
        int32_t width, height;
        Point hot;
        size_t pixels;
        bool usable;
    };
    // The pixel count must be width times height, and the hot spot must lie from 0 to size - 1 on
    // both axes: 15, 7 fits a 16 by 8 image, while x = 16 is outside a width of 16. A width of 257
    // is refused even with all its pixels.
    const Case cases[] = {
        {"32x32", 32, 32, {0, 0}, 32 * 32, true},
        {"hot spot at the last pixel", 16, 8, {15, 7}, 128, true},
        {"hot spot outside", 16, 16, {16, 0}, 256, false},
        {"negative hot spot", 16, 16, {0, -1}, 256, false},
        {"pixels missing", 16, 16, {0, 0}, 255, false},
        {"empty", 0, 0, {0, 0}, 0, false},
        {"too large", 257, 1, {0, 0}, 257, false},
    };
    for (const Case& c : cases) {
        // A new window system for each row, since an image accepted earlier would still be shown
        // and hide a refusal.
        RecordingWindows w;
        CursorImage image{c.width, c.height, c.hot, std::vector<uint32_t>(c.pixels, 0xFF00FF00u)};
        EXPECT_EQ(w.System().SetCursorImage(image), c.usable) << c.name;
        EXPECT_EQ(w.Backend().CursorImageShown().has_value(), c.usable) << c.name;
    }
}

TEST(Cursor, DefaultHandlingShowsTheArrowOverTheClientArea) {
    RecordingWindows w;
    const WindowHandle win = w.Create();
    // Starts from the opposite state, with the system cursor hidden and an image set, so that the
    // default handling has something to change.
    w.System().ShowSystemCursor(false);
    w.System().SetCursorImage(CursorImage{1, 1, {}, {0xFFFFFFFFu}});
    // The low word is the hit-test code and the high word the mouse message that caused it. The
    // result 1 says the message was handled.
    EXPECT_EQ(w.System().SendMessage(win, WM_SETCURSOR, win.id, MakeLParam(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_TRUE(w.Backend().SystemCursorVisible());
    EXPECT_EQ(w.Backend().CursorShape(), SystemCursor::kArrow);
}

}  // namespace
