/*
 * Drives a WindowSystem on the headless backend and checks geometry, message order and window
 * state. RecordingWindows logs what the window procedure receives, so most tests clear that log
 * just before the step they examine. Many expected numbers come from the frame of kClientStyle,
 * which adds 3 pixels left, right and below and 26 above the client area.
 */
#include <gtest/gtest.h>

#include "platform/window/tests/window_test_support.h"
#include "platform/window/window_frame.h"

namespace {

using namespace platform;
using window_test::RecordingWindows;

constexpr uint32_t kClientStyle = 0x00CA0000;  // caption, system menu, minimise box

// Starts from a 1024x768 client area each time. A thick frame adds one more pixel on every side
// (-3 becomes -4), a menu adds 20 above (-26 becomes -46), and the popup style adds nothing even
// with a system menu.
TEST(WindowFrame, AdjustWindowRectGrowsByTheFrameOfTheStyle) {
    struct Case {
        uint32_t style;
        bool menu;
        uint32_t exStyle;
        Rect expected;
    };
    const Case cases[] = {
        {kClientStyle, false, 0, {-3, -26, 1027, 771}},
        {WS_POPUP | WS_VISIBLE | WS_SYSMENU, false, 0, {0, 0, 1024, 768}},
        {kClientStyle | WS_THICKFRAME, false, 0, {-4, -27, 1028, 772}},
        {kClientStyle, true, 0, {-3, -46, 1027, 771}},
        {WS_BORDER, false, WS_EX_CLIENTEDGE, {-3, -3, 1027, 771}},
    };
    for (const Case& c : cases) {
        Rect rect{0, 0, 1024, 768};
        AdjustWindowRectEx(rect, c.style, c.menu, c.exStyle);
        EXPECT_EQ(rect, c.expected) << std::hex << c.style;
    }
}

TEST(Window, RectanglesAndCoordinatesFollowTheFrame) {
    RecordingWindows w;
    Rect rect{0, 0, 1024, 768};
    AdjustWindowRectEx(rect, kClientStyle, false, 0);
    // The frame reaches from (-3, -26), so after the shift the window starts at (445, 130) and its
    // client area at (448, 156).
    rect.Offset(448, 156);
    WindowHandle win = w.Create(u"vyr", rect);
    ASSERT_TRUE(win);

    Rect windowRect, clientRect;
    ASSERT_TRUE(w.System().GetWindowRect(win, windowRect));
    ASSERT_TRUE(w.System().GetClientRect(win, clientRect));
    EXPECT_EQ(windowRect, rect);
    EXPECT_EQ(clientRect, (Rect{0, 0, 1024, 768}));

    Point p{10, 20};
    ASSERT_TRUE(w.System().ClientToScreen(win, p));
    EXPECT_EQ(p, (Point{448 + 10, 156 + 20}));
    ASSERT_TRUE(w.System().ScreenToClient(win, p));
    EXPECT_EQ(p, (Point{10, 20}));

    // A child's rectangle is relative to the parent's client area: 448 + 5 = 453 and 156 + 6 = 162
    // for the top left corner.
    WindowHandle child = w.Create(u"child", {5, 6, 105, 56}, win, WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(w.System().GetWindowRect(child, windowRect));
    EXPECT_EQ(windowRect, (Rect{453, 162, 553, 212}));
    EXPECT_EQ(w.System().GetParent(child), win);
}

TEST(Window, MinimiseAndRestoreSendSizesAndMoveTheFront) {
    RecordingWindows w;
    WindowSystem& sys = w.System();
    WindowHandle win = w.Create();
    // ShowWindow returns whether the window was visible before the call, hence false here and true
    // for the minimise below.
    EXPECT_FALSE(sys.ShowWindow(win, SW_SHOWNORMAL));
    EXPECT_EQ(sys.GetForegroundWindow(), win);
    EXPECT_TRUE(sys.IsWindowVisible(win));

    w.received.clear();
    EXPECT_TRUE(sys.ShowWindow(win, SW_MINIMIZE));
    EXPECT_TRUE(sys.IsIconic(win));
    // No other window exists to take over the front, so it is left empty.
    EXPECT_EQ(sys.GetForegroundWindow(), WindowHandle{});
    Rect client;
    sys.GetClientRect(win, client);
    EXPECT_EQ(client.Width(), 0) << "a minimised window has no client area";
    Rect outer;
    sys.GetWindowRect(win, outer);
    EXPECT_EQ(outer.left, kMinimizedPosition);
    // The order counts: the size message comes before the activation change, both here and on
    // restore.
    ASSERT_EQ(w.received.size(), 2u);
    EXPECT_EQ(w.received[0].message, WM_SIZE);
    EXPECT_EQ(w.received[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(w.received[1].message, WM_ACTIVATE);
    EXPECT_EQ(LowWord(w.received[1].wParam), WA_INACTIVE);
    EXPECT_EQ(HighWord(w.received[1].wParam), 1) << "deactivated while minimised";

    w.received.clear();
    sys.ShowWindow(win, SW_RESTORE);
    EXPECT_FALSE(sys.IsIconic(win));
    EXPECT_EQ(sys.GetForegroundWindow(), win);
    ASSERT_EQ(w.received.size(), 2u);
    EXPECT_EQ(w.received[0].message, WM_SIZE);
    EXPECT_EQ(w.received[0].wParam, SIZE_RESTORED);
    // The default window is 800x600 outside: 800 - 6 = 794 and 600 - 29 = 571 remain for the
    // client area.
    EXPECT_EQ(w.received[0].lParam, MakeLParam(794, 571));
    EXPECT_EQ(w.received[1].message, WM_ACTIVATE);
    EXPECT_EQ(LowWord(w.received[1].wParam), WA_ACTIVE);
    EXPECT_EQ(w.Backend().FrontHistory().back(), win);
}

TEST(Window, SetWindowPosReportsOnlyWhatChanged) {
    RecordingWindows w;
    WindowSystem& sys = w.System();
    WindowHandle win = w.Create(u"vyr", {0, 0, 400, 300});
    w.received.clear();
    // Position, size and topmost state are what they already were and activation is off, so
    // nothing is left to report.
    sys.SetWindowPos(win, ZOrder::kNoTopMost, 0, 0, 400, 300, SWP_NOACTIVATE);
    EXPECT_TRUE(w.received.empty());

    // SWP_NOSIZE makes the two zero sizes meaningless. The client origin is 10 + 3 = 13 and 20 +
    // 26 = 46.
    sys.SetWindowPos(win, ZOrder::kTopMost, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(w.MessagesFor(win), (std::vector<uint32_t>{WM_MOVE}));
    EXPECT_EQ(w.received[0].lParam, MakeLParam(13, 46)) << "WM_MOVE carries the client origin";
    EXPECT_TRUE(sys.IsTopMost(win));

    w.received.clear();
    // SWP_NOMOVE keeps the corner at (10, 20), and SWP_NOZORDER keeps the window topmost although
    // kTop is passed. Without SWP_NOACTIVATE, showing the window also activates it. The client
    // size is 500 - 6 = 494 by 400 - 29 = 371.
    sys.SetWindowPos(win, ZOrder::kTop, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    EXPECT_EQ(w.MessagesFor(win), (std::vector<uint32_t>{WM_SIZE, WM_ACTIVATE}));
    EXPECT_EQ(w.received[0].lParam, MakeLParam(494, 371));
    EXPECT_TRUE(sys.IsTopMost(win));
    Rect rect;
    sys.GetWindowRect(win, rect);
    EXPECT_EQ(rect, (Rect{10, 20, 510, 420}));
}

TEST(Window, DestroySendsDestroyToTheWindowThenItsChildren) {
    RecordingWindows w;
    WindowSystem& sys = w.System();
    WindowHandle parent = w.Create();
    WindowHandle child = w.Create(u"child", {0, 0, 10, 10}, parent, WS_CHILD);
    WindowHandle grandchild = w.Create(u"grandchild", {0, 0, 5, 5}, child, WS_CHILD);
    // The timer is there to show that destroying a window also removes its timers: KillTimer finds
    // nothing afterwards.
    sys.SetTimer(child, 4, 100);
    w.received.clear();

    ASSERT_TRUE(sys.DestroyWindow(parent));
    ASSERT_EQ(w.received.size(), 3u);
    EXPECT_EQ(w.received[0].window, parent);
    EXPECT_EQ(w.received[1].window, child);
    EXPECT_EQ(w.received[2].window, grandchild);
    for (const auto& r : w.received) EXPECT_EQ(r.message, WM_DESTROY);
    for (WindowHandle h : {parent, child, grandchild}) EXPECT_FALSE(sys.IsWindow(h));
    EXPECT_FALSE(sys.KillTimer(child, 4));
    EXPECT_FALSE(sys.DestroyWindow(parent));
    EXPECT_NE(w.Create(), parent) << "handles are not reused";
}

TEST(Window, CreationFailsForUnknownClassBadParentOrRefusedCreate) {
    RecordingWindows w;
    WindowSystem& sys = w.System();
    EXPECT_FALSE(sys.CreateWindowEx(0, u"Nope", u"x", 0, {}));
    EXPECT_FALSE(w.Create(u"x", {}, WindowHandle{12345}, WS_CHILD));
    // The result is set for every message but counts only when the hook returns true, which it
    // does for WM_CREATE alone. An answer of -1 refuses the creation, and the half-made window
    // still gets WM_DESTROY.
    w.hook = [](WindowHandle, uint32_t m, WParam, LParam, LResult& result) {
        result = -1;
        return m == WM_CREATE;
    };
    w.received.clear();
    EXPECT_FALSE(w.Create());
    ASSERT_EQ(w.received.size(), 2u);
    EXPECT_EQ(w.received[1].message, WM_DESTROY);
    // The RecordingWindows constructor has already registered this name.
    EXPECT_FALSE(w.System().RegisterClass({u"VYR", 0, nullptr})) << "a class name is registered once";
}

TEST(Window, CloseItemGreyedRefusesTheTitleBarButtonOnly) {
    RecordingWindows w;
    WindowHandle win = w.Create();
    ASSERT_TRUE(w.System().EnableCloseMenuItem(win, false));
    EXPECT_TRUE(w.System().IsCloseMenuItemGrayed(win));
    ASSERT_NE(w.Backend().Native(win), nullptr);
    EXPECT_TRUE(w.Backend().Native(win)->closeGrayed);
    EXPECT_FALSE(w.Backend().ClickCloseButton(win));
    Message msg;
    // An empty window handle and a 0 to 0 range match any message, so this shows that the refused
    // click posted nothing.
    EXPECT_FALSE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));

    w.System().EnableCloseMenuItem(win, true);
    EXPECT_TRUE(w.Backend().ClickCloseButton(win));
}

TEST(Window, RegionStyleCaptionAndScreenAreKept) {
    // The work area is 40 pixels shorter than the screen, so the maximise check below can tell the
    // two apart.
    RecordingWindows w({}, HeadlessScreen{{0, 0, 1280, 720}, {0, 0, 1280, 680}});
    WindowSystem& sys = w.System();
    EXPECT_EQ(sys.ScreenRect(), (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(sys.WorkArea(), (Rect{0, 0, 1280, 680}));

    WindowHandle win = w.Create();
    ASSERT_TRUE(sys.SetWindowRegion(win, Rect{3, 26, 803, 626}));
    EXPECT_EQ(sys.GetWindowRegion(win), (Rect{3, 26, 803, 626}));
    EXPECT_EQ(w.Backend().Native(win)->region, (Rect{3, 26, 803, 626}));
    sys.SetWindowRegion(win, std::nullopt);
    EXPECT_FALSE(sys.GetWindowRegion(win).has_value());

    // With the frame gone the client area takes the whole 800x600 window. The window was never
    // shown, yet it is visible after the style change.
    sys.SetWindowStyle(win, 0x90080000);
    Rect client;
    sys.GetClientRect(win, client);
    EXPECT_EQ(client, (Rect{0, 0, 800, 600})) << "a popup has no frame";
    EXPECT_TRUE(sys.IsWindowVisible(win));

    sys.SetWindowText(win, u"renamed");
    EXPECT_EQ(sys.GetWindowText(win), u"renamed");
    EXPECT_EQ(sys.GetClassName(win), u"VYR");

    sys.ShowWindow(win, SW_SHOWMAXIMIZED);
    Rect outer;
    sys.GetWindowRect(win, outer);
    EXPECT_EQ(outer, (Rect{0, 0, 1280, 680}));
    sys.ShowWindow(win, SW_RESTORE);
    sys.GetWindowRect(win, outer);
    // Restoring brings back the rectangle from before maximising, which the style change had left
    // alone.
    EXPECT_EQ(outer, (Rect{100, 50, 900, 650}));
}

// Both events are injected in client coordinates of a window whose client origin is (103, 126).
// The wheel message reports the screen point (113, 146), the button message keeps (30, 40), and
// the cursor ends at the later point, (133, 166).
TEST(Window, WheelCarriesAScreenPointAndMovesTheCursor) {
    RecordingWindows w;
    WindowHandle win = w.Create(u"vyr", {100, 100, 500, 400});
    w.Backend().InjectMouse(win, WM_MOUSEWHEEL, {10, 20}, MK_LBUTTON, -WHEEL_DELTA);
    w.Backend().InjectMouse(win, WM_LBUTTONDOWN, {30, 40}, MK_LBUTTON);
    Message msg;
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    // The wheel distance is negative here, so the high word has to be read as signed.
    EXPECT_EQ(SignedHighWord(msg.wParam), -WHEEL_DELTA);
    EXPECT_EQ(LowWord(msg.wParam), MK_LBUTTON);
    EXPECT_EQ(SignedLowWord(msg.lParam), 113);
    EXPECT_EQ(SignedHighWord(msg.lParam), 146);
    ASSERT_TRUE(w.System().PeekMessage(msg, {}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.lParam, MakeLParam(30, 40));
    EXPECT_EQ(w.System().GetCursorPos(), (Point{133, 166}));
}

}  // namespace
