// The desktop as the toolkit's root window: input routing to its own parts
// and to the windows on it, the screenshot-mode button, the game's view of
// the interface's input, and what it draws.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "services/ingame_utils.h"
#include "app/main_wnd_proc.h"
#include "app/test_hand/test_hand.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "engine3d/texture.h"
#include "engine3d/texture_file.h"
#include "core/text/text_table.h"
#include "platform/os/clock.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/framework/main_win.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/request_boxes.h"
#include "ui/framework/shortcut_menu_wnd.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

// The caption icons are laid out from the right edge, so the tests point at them relative to
// kWidth: kWidth - 10 is 790, inside the quit icon's 782 to 796, and kWidth - 26 is 774, on the
// minimise icon beside it.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

// Packs a point the way mouse messages carry it, x in the low 16 bits and y in the next 16: (790,
// 8) gives 0x00080316. Each coordinate is masked first, so a negative x cannot spill into y, and
// the sum is still unsigned when it is widened, so a negative y does not fill the upper half.
int64_t PointParam(int32_t x, int32_t y) {
    return static_cast<int64_t>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
}

// A window on the desktop whose client area counts the clicks it takes.
class ClickWindow : public vanta::CCtrlWindow {
public:
    // Answers 1 to every message, so the window takes whatever mouse input reaches it, but counts
    // left presses alone. A full Click therefore adds one, and a right or middle press adds
    // nothing.
    int32_t OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) override {
        if (message == platform::WM_LBUTTONDOWN) ++clicks;
        return 1;
    }
    int32_t clicks = 0;
};

// Pictures with sizes but no texture: the lamp strip is 96 x 20, the rest 24 x 24.
int32_t SizedPicture(int32_t id, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{};
    out->width = id == 217 ? 96 : 24;
    out->height = id == 217 ? 20 : 24;
    out->source = platform::Rect{0, 0, out->width, out->height};
    // Every id succeeds, so no part is left without a size. The screenshot button gets the 24 x 24
    // that its tests assert.
    return 1;
}

// Puts the shared desktop over an 800 x 600 main window of a headless backend. GetDesktop() hands
// out the same object to the other tests too, so whatever a test changes on it, or in the globals,
// has to be undone by the destructor or by the test itself.
class DesktopWindowTest : public ::testing::Test {
protected:
    // The old image provider is read in the initialiser list, before the body replaces it. Reading
    // it later would save SizedPicture and the destructor could not restore the real one.
    DesktopWindowTest()
        : windows_(std::make_unique<platform::HeadlessWindowBackend>()), scopedWindows_(windows_),
          previousProvider_(GetImageProvider()) {
        vanta::SetImageProvider(SizedPicture);
        platform::WindowClass wc;
        wc.name = u"DESKTOPWINDOW";
        windows_.RegisterClass(wc);
        ShellState& shell = GetShellState();
        shell.mainWindow = windows_.CreateWindowEx(0, u"DESKTOPWINDOW", u"t", 0, {0, 0, kWidth, kHeight});
        // The window is made known twice: the shell state holds its handle, and the toolkit holds
        // its id.
        vanta::SetMainWindow(shell.mainWindow.id);
        platform::Rect client;
        windows_.GetClientRect(shell.mainWindow, client);
        desktop_.SetRect(client);
        // Hooks the desktop into the toolkit as its root. From here on the UI state points at it
        // and WindowFromPoint can find it.
        desktop_.SetCreated(true);
    }
    ~DesktopWindowTest() override {
        // The child window goes before its parent desktop is taken down. A test may therefore
        // leave window_ open, and one that never opened it skips this step.
        if (window_.IsCreated()) window_.Destroy();
        desktop_.SetCreated(false);
        vanta::SetMainWindow(0);
        vanta::SetImageProvider(previousProvider_);
        GetShellState().mainWindow = {};
        // Presses on the desktop set these globals, and a leftover value would change the outcome
        // of the next test.
        ScreenshotMode = 0;
        UiInputConsumed = 0;
        WindowMoving = 0;
    }

    // Hands the message straight to the desktop, past the window system's queue. The return value
    // tells whether the interface took it: 1 for taken, 0 for left to the game or the main window.
    // The message result itself is dropped.
    int32_t Send(uint32_t message, int32_t x, int32_t y, uint64_t wParam = 0) {
        int64_t result = 0;
        return desktop_.OnMessage(message, wParam, PointParam(x, y), &result);
    }
    void Click(int32_t x, int32_t y) {
        // The button flag goes with the press and is absent from the release, since by then the
        // button is no longer down.
        Send(platform::WM_LBUTTONDOWN, x, y, platform::MK_LBUTTON);
        Send(platform::WM_LBUTTONUP, x, y);
    }
    // Takes one message off the queue and returns its number. With an empty queue it returns 0 and
    // leaves *wParam as it was, so look at the return value before trusting wParam.
    uint32_t NextPosted(uint64_t* wParam) {
        platform::Message msg;
        if (!windows_.PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) return 0;
        *wParam = msg.wParam;
        return msg.message;
    }
    // Must return void because ASSERT_TRUE leaves by a plain return. A failed assertion ends this
    // helper but not the calling test. The rect is left, top, right, bottom, so the window covers
    // 100 to 300 across and 100 to 250 down.
    void OpenWindow(uint32_t style = vanta::kStyleVisible) {
        ASSERT_TRUE(window_.Create(0, vanta::kKindWindow, u"w", style, vanta::Rect{100, 100, 300, 250}, &desktop_, 7));
    }

    // The order of these members matters: scopedWindows_ is built on windows_, so it must come
    // after it and is destroyed before it.
    platform::WindowSystem windows_;
    platform::ScopedWindowSystem scopedWindows_;
    vanta::ImageProvider previousProvider_;
    CDesktop& desktop_ = GetDesktop();
    ClickWindow window_;
};

TEST_F(DesktopWindowTest, TheDesktopIsTheToolkitsRootWindowOverTheClientArea) {
    EXPECT_TRUE(desktop_.IsCreated());
    EXPECT_EQ(vanta::GetUIState().desktop, &desktop_);
    EXPECT_EQ(desktop_.kind, vanta::kKindDesktop);
    EXPECT_EQ(desktop_.GetRect(), (platform::Rect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(vanta::WindowFromPoint(400, 300, 1), &desktop_);
    // Tooltip regions for the three shown icons and the lamps; none for help.
    vanta::CToolTip* tip = desktop_.ToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip->FindTool(&desktop_, 0), nullptr);
    EXPECT_NE(tip->FindTool(&desktop_, 1), nullptr);
    EXPECT_NE(tip->FindTool(&desktop_, 2), nullptr);
    EXPECT_EQ(tip->FindTool(&desktop_, 3), nullptr);
    EXPECT_NE(tip->FindTool(&desktop_, desktop_parts::kLampTipKey), nullptr);

    desktop_.SetRect(platform::Rect{0, 0, 1024, 768});  // a new back buffer size lays the icons out again
    // The icon keeps its distance to the right edge: 1024 - 18 = 1006 and 1024 - 4 = 1020, as 782
    // and 796 do at a width of 800.
    EXPECT_EQ(desktop_parts::GetIcons(nullptr)[0].rect, (platform::Rect{1006, 3, 1020, 17}));
    // The fixture's destructor calls this again, so a second SetCreated(false) has to be harmless.
    desktop_.SetCreated(false);
    EXPECT_EQ(vanta::GetUIState().desktop, nullptr);
    EXPECT_EQ(vanta::WindowFromPoint(400, 300, 1), nullptr);
}

TEST_F(DesktopWindowTest, ACaptionIconActsWhenPressedAndReleasedOnItself) {
    uint64_t wParam = 0;
    Send(platform::WM_LBUTTONDOWN, kWidth - 10, 8, platform::MK_LBUTTON);  // the quit icon
    EXPECT_EQ(desktop_.PressedIconType(), desktop_parts::kIconQuit);
    // While the icon is held, the press counts as a window move and as consumed input, and the
    // control capture keeps the mouse from the game. The release ends the move and the capture,
    // and only then is the command looked for in the queue.
    EXPECT_EQ(WindowMoving, 1);
    EXPECT_EQ(UiInputConsumed, 1);
    EXPECT_TRUE(vanta::IsCtrlCaptureActive());
    EXPECT_FALSE(IsMouseFreeForGame());
    Send(platform::WM_LBUTTONUP, kWidth - 10, 8);
    EXPECT_FALSE(vanta::IsCtrlCaptureActive());
    EXPECT_EQ(WindowMoving, 0);
    EXPECT_EQ(NextPosted(&wParam), platform::WM_COMMAND);  // nobody logged in: quit at once
    EXPECT_EQ(wParam, 105u);

    // Released on the minimise icon instead: nothing happens.
    Send(platform::WM_LBUTTONDOWN, kWidth - 10, 8, platform::MK_LBUTTON);
    Send(platform::WM_LBUTTONUP, kWidth - 26, 8);
    EXPECT_EQ(NextPosted(&wParam), 0u);
    EXPECT_EQ(desktop_.PressedIconType(), 0);

    Click(kWidth - 26, 8);
    EXPECT_EQ(NextPosted(&wParam), platform::WM_SYSCOMMAND);
    EXPECT_EQ(wParam, platform::SC_MINIMIZE);

    // The quit icon does not take the press while the cursor is hidden.
    GameStateFlags |= 0x4;
    Send(platform::WM_LBUTTONDOWN, kWidth - 10, 8, platform::MK_LBUTTON);
    EXPECT_FALSE(vanta::IsCtrlCaptureActive());
    Send(platform::WM_LBUTTONUP, kWidth - 10, 8);
    // The fixture does not reset GameStateFlags, so the hidden-cursor bit must be cleared here or
    // it would reach later tests.
    GameStateFlags = 0;
    EXPECT_EQ(NextPosted(&wParam), 0u);
}

TEST_F(DesktopWindowTest, PointingAtACaptionIconShowsItsTipFromTheTextTable) {
    // Time moves only when the test advances it, so the tip's delay does not depend on how fast
    // the test runs.
    platform::ManualClock clock;
    platform::ScopedClock scopedClock(clock);
    clock.SetSeconds(100.0);
    const std::string csv = "GAME_DESKTOP_TIP_0,\"Quit the game\"\r\nGAME_DESKTOP_TIP_1,\"Minimise\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
    vanta::CToolTip* tip = desktop_.ToolTip();
    desktop_.SetToolTipsEnabled(true);
    windows_.SetCursorPos(vanta::ClientToScreen(platform::Point{kWidth - 10, 8}));
    // The first update notices the icon under the cursor and starts the wait, so nothing shows
    // yet. The tip appears on an update after 0.31 seconds have passed. Both updates are needed
    // for each newly pointed-at icon.
    desktop_.UpdateAll();
    EXPECT_FALSE(tip->IsShown());
    clock.AdvanceSeconds(0.31);
    desktop_.UpdateAll();
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->ShownText(), u"Quit the game");
    windows_.SetCursorPos(vanta::ClientToScreen(platform::Point{kWidth - 26, 8}));
    desktop_.UpdateAll();
    clock.AdvanceSeconds(0.31);
    desktop_.UpdateAll();
    EXPECT_EQ(tip->ShownText(), u"Minimise");
    desktop_.SetToolTipsEnabled(false);  // the ToolTip setting: nothing shows on pointing
    // The cursor first leaves the icons for one update, so that coming back to the quit icon
    // counts as pointing at it anew. Otherwise the missing tip would prove less about the setting.
    windows_.SetCursorPos(vanta::ClientToScreen(platform::Point{400, 300}));
    desktop_.UpdateAll();
    windows_.SetCursorPos(vanta::ClientToScreen(platform::Point{kWidth - 10, 8}));
    desktop_.UpdateAll();
    clock.AdvanceSeconds(0.31);
    desktop_.UpdateAll();
    EXPECT_FALSE(tip->IsShown());
    // The tip setting and the text table outlive the fixture, so both are put back here.
    desktop_.SetToolTipsEnabled(true);
    GetTextTable().Clear();
}

TEST_F(DesktopWindowTest, ClicksReachTheWindowUnderThePointAndMarkTheInputTaken) {
    OpenWindow();
    Click(150, 150);
    EXPECT_EQ(window_.clicks, 1);
    EXPECT_EQ(UiInputConsumed, 1);
    EXPECT_FALSE(IsMouseFreeForGame());
    // The flag stays set after the window's click, so it is cleared by hand. Otherwise the check
    // after the bare-desktop press could not tell an old mark from a new one.
    UiInputConsumed = 0;
    // The bare desktop takes nothing: the click is the game's.
    EXPECT_EQ(Send(platform::WM_LBUTTONDOWN, 500, 400, platform::MK_LBUTTON), 0);
    EXPECT_EQ(UiInputConsumed, 0);
    EXPECT_TRUE(IsMouseFreeForGame());
    EXPECT_EQ(Send(platform::WM_CHAR, 0, 0, 'a'), 0);  // characters are not the desktop's
}

TEST_F(DesktopWindowTest, TheScreenshotButtonHidesAndShowsTheWindowsButTheDesktop) {
    OpenWindow();
    // Without the layout document the button sits just right of the desktop's edge.
    const platform::Rect button = desktop_.ScreenshotButtonRect();
    // The width comes from SizedPicture. The check stops the test early if the button has no
    // picture, since an empty rect could not be hit.
    ASSERT_EQ(button.Width(), 24);
    const platform::Point on{button.left + 2, button.top + 2};
    auto press = [&] {
        // HitTestOwnParts wants screen coordinates and answers 2 for this button and 0 for a point
        // on none of the desktop's parts. OnOwnMouse takes client coordinates plus that part code.
        // The press goes to it directly because the button lies beyond the desktop's edge here.
        ASSERT_EQ(desktop_.HitTestOwnParts(vanta::ClientToScreen(on)), 2);
        desktop_.OnOwnMouse(platform::WM_LBUTTONDOWN, on.x, on.y, 2);
    };
    press();
    EXPECT_EQ(ScreenshotMode, 1);
    EXPECT_FALSE(window_.IsVisible());
    EXPECT_TRUE(desktop_.IsVisible());
    EXPECT_FALSE(desktop_.AreWindowsShown());
    EXPECT_EQ(desktop_.HitTestOwnParts(vanta::ClientToScreen(platform::Point{400, 300})), 0);
    // The button must still be hit while the windows are hidden, or there would be no way back out
    // of screenshot mode.
    press();
    EXPECT_EQ(ScreenshotMode, 0);
    EXPECT_TRUE(window_.IsVisible());
}

// The player's clicks on the screenshot-mode button, placed by the desktop's
// layout: the first hides the windows, the second shows them again and has
// the bag list its items afresh.
TEST(DesktopScreenshotButton, ASecondClickShowsTheWindowsAndRefreshesTheBag) {
    // This test runs without the fixture, so it saves and restores the provider, the layout
    // document and ScreenshotMode itself.
    const vanta::ImageProvider previousProvider = GetImageProvider();
    vanta::SetImageProvider(SizedPicture);
    constexpr std::string_view kLayout =
        "<Config><WindowParam><UI_DESKTOP><SSMODEBTN><CODE KEY=\"py\">2</CODE>"
        "<CODE KEY=\"newuitype\">130</CODE></SSMODEBTN></UI_DESKTOP></WindowParam></Config>";
    ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(kLayout.data()), kLayout.size()));
    int32_t refreshes = 0;
    RegisterWindowAction("RefreshItemWindow", [&refreshes] { ++refreshes; });
    {
        test_hand::Hand hand;
        ClickWindow window;
        ASSERT_TRUE(window.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible, vanta::Rect{100, 100, 300, 250},
                                  &GetDesktop(), 7));
        const platform::Rect button = GetDesktop().ScreenshotButtonRect();
        // The layout's newuitype of 130 is taken off the desktop's width of 1024, giving a left
        // edge of 894, and py gives the top of 2. The picture's 24 x 24 then makes the right edge
        // 918 and the bottom 26.
        ASSERT_EQ(button, (platform::Rect{1024 - 130, 2, 1024 - 130 + 24, 26}));
        const test_hand::At on(platform::Point{button.left + 4, button.top + 4});

        hand.Click(on);
        EXPECT_EQ(ScreenshotMode, 1);
        EXPECT_FALSE(window.IsVisible());
        // Hiding the windows must not refresh the bag; the action runs once, on the click that
        // brings them back.
        EXPECT_EQ(refreshes, 0);

        hand.Click(on);
        EXPECT_EQ(ScreenshotMode, 0);
        EXPECT_TRUE(window.IsVisible());
        EXPECT_EQ(refreshes, 1);
        window.Destroy();
    }
    // The action holds a reference to the local counter, so it has to be removed before this
    // function returns.
    RegisterWindowAction("RefreshItemWindow", nullptr);
    WindowParamDoc::Instance().Clear();
    vanta::SetImageProvider(previousProvider);
    ScreenshotMode = 0;
}

// The shortcut keys (F1 to F12) stay the player's while a window such as the
// inventory has the focus; only an edit box (or a capture) takes them.
TEST_F(DesktopWindowTest, TheShortcutKeysAreFreeUnlessAnEditBoxTakesTheKeys) {
    OpenWindow();
    window_.SetFocus();
    EXPECT_FALSE(IsKeyboardFreeForGame()) << "the window keeps the walking keys";
    EXPECT_TRUE(IsKeyboardFree()) << "but not the shortcut keys";
    vanta::CEdit edit;
    ASSERT_EQ(edit.Create(vanta::kStyleVisible, 0, platform::Rect{4, 24, 100, 40}, &window_, 77), 1);
    edit.SetFocus();
    EXPECT_FALSE(IsKeyboardFree()) << "an edit box takes every key";
    // The focus returns to the desktop first, so that the capture below is the sole reason for the
    // keys being taken.
    desktop_.TakeFocus();
    EXPECT_TRUE(IsKeyboardFree());
    ASSERT_EQ(vanta::SetCtrlCapture(&window_, nullptr, vanta::kCaptureControl), 1);
    EXPECT_FALSE(IsKeyboardFree()) << "a button held down keeps them";
    vanta::ReleaseCtrlCapture();
    edit.Destroy();
}

TEST_F(DesktopWindowTest, TheKeyboardIsTheGamesWhileTheDesktopHasTheFocus) {
    EXPECT_TRUE(IsKeyboardFreeForGame());
    EXPECT_EQ(Send(platform::WM_SYSKEYDOWN, 0, 0, platform::VK_F4), 0);  // on to the main window
    OpenWindow();
    window_.SetFocus();
    EXPECT_FALSE(desktop_.HasFocus());
    EXPECT_FALSE(IsKeyboardFreeForGame());
    // The same key gives 1 here and 0 once the desktop has the focus again, so the focus decides
    // who gets it and not the key.
    EXPECT_EQ(Send(platform::WM_KEYDOWN, 0, 0, 'A'), 1);  // the window with the focus takes it
    desktop_.TakeFocus();
    EXPECT_TRUE(desktop_.HasFocus());
    EXPECT_TRUE(IsKeyboardFreeForGame());
    EXPECT_EQ(Send(platform::WM_KEYDOWN, 0, 0, 'A'), 0);
    // The desktop still has the focus here: a capture alone is enough to keep the keyboard from
    // the game.
    ASSERT_EQ(vanta::SetCtrlCapture(&window_, nullptr, vanta::kCaptureControl), 1);
    EXPECT_FALSE(IsKeyboardFreeForGame());
    vanta::ReleaseCtrlCapture();
}

TEST_F(DesktopWindowTest, APlainFadeAndTheOverlayFillTheDesktop) {
    desktop_.StartFade(2, 1.0f, 0, 0);
    // AdvanceFade sets the alpha from the time so far and adds the step afterwards. This call
    // still shows 0, and the call with 0.0 then shows 0.5, which as a byte is 127 (127.5 cut off).
    desktop_.AdvanceFade(0.5f);
    desktop_.AdvanceFade(0.0f);
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    list.Begin();
    desktop_.DrawFade();  // its own recording closes before ours
    list.End();
    bool found = false;
    for (const vanta::DrawCommand2D& command : list.Recorded()) {
        for (const vanta::DrawQuad2D& q : command.quads) {
            if (q.width == kWidth && q.height == kHeight && q.colour == desktop_.GetFadeColour()) found = true;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(desktop_.GetFadeColour() >> 24, 127u);
    // Ten seconds run far past the fade's one second, and the fade ends on the call after that.
    // Without both calls the shared desktop would carry a running fade into the next test.
    desktop_.AdvanceFade(10.0f);
    desktop_.AdvanceFade(0.0f);

    desktop_.SetOverlayColour(0x80102030, 0.0f);
    list.Begin();
    desktop_.DrawOverlayColour(0.0f);
    list.End();
    ASSERT_FALSE(list.Recorded().empty());
    EXPECT_EQ(list.Recorded().back().quads.back().colour, 0x80102030u);
    desktop_.SetOverlayColour(0, 0.0f);
}

TEST_F(DesktopWindowTest, ADraggedPictureFollowsTheCursorInItsDragColour) {
    OpenWindow();
    const dxTexture picture;
    vanta::DragData drag;
    drag.picture = &picture;
    drag.source = platform::Rect{32, 0, 64, 32};
    drag.offsetX = -16;
    drag.offsetY = -16;
    drag.layers[1] = &picture;
    ASSERT_EQ(vanta::SetCtrlCapture(&window_, &drag, vanta::kCaptureControl), 1);
    windows_.SetCursorPos(vanta::ClientToScreen(platform::Point{200, 150}));
    auto drawnQuads = [&] {
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        desktop_.DrawOverlay();
        list.End();
        std::vector<vanta::DrawQuad2D> quads;
        for (const vanta::DrawCommand2D& c : list.Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                // The picture is drawn at the cursor plus the drag offset: 200 - 16 = 184 and 150
                // - 16 = 134. Its width of 32 and srcX of 32 come from the source rect, which
                // together pick the drag's quads out of everything else recorded.
                if (q.x == 184 && q.y == 134 && q.width == 32 && q.srcX == 32) quads.push_back(q);
            }
        }
        return quads;
    };
    std::vector<vanta::DrawQuad2D> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 2u);  // the picture and its one layer
    EXPECT_EQ(quads[0].colour, 0xffffffffu);
    desktop_.SetDragBlocked(true);
    EXPECT_EQ(drawnQuads().front().colour, 0xf0333333u);
    desktop_.SetDragColour(0x80ffffff, true);
    // With both settings on, the alpha 0x80 comes from the drag colour and the dark 0x33 channels
    // from the blocked state.
    EXPECT_EQ(drawnQuads().front().colour, 0x80333333u);
    desktop_.SetDragBlocked(false);
    desktop_.SetDragColour(0x80ffffff, false);
    vanta::ReleaseCtrlCapture();
    EXPECT_TRUE(drawnQuads().empty());
}

TEST_F(DesktopWindowTest, TheSizeGripShowsTheSizingCursorOnlyWhilePointedAt) {
    desktop_parts::InstallToolkitHooks();
    // Set again after the hooks are installed, so that SizedPicture is sure to be the provider in
    // force.
    vanta::SetImageProvider(SizedPicture);
    OpenWindow(vanta::kStyleVisible | vanta::kStyleSizable | vanta::kStyleCloseIcon);
    auto* backend = static_cast<platform::HeadlessWindowBackend*>(&windows_.Backend());
    auto frame = [&](platform::Point client) {
        windows_.SetCursorPos(vanta::ClientToScreen(client));
        // The two calls must enclose the update: a grip pointed at during UpdateAll decides the
        // cursor, which is read after the frame has ended.
        desktop_parts::BeginGripHoverFrame();
        desktop_.UpdateAll();
        desktop_parts::EndGripHoverFrame();
        return backend->CursorShape();
    };
    EXPECT_EQ(frame({295, 245}), platform::SystemCursor::kSizeNwse);  // the window's bottom-right 16 x 16
    // A second frame on the grip, one pixel further, must keep the sizing cursor and not drop back
    // to the arrow in between.
    EXPECT_EQ(frame({296, 246}), platform::SystemCursor::kSizeNwse);
    EXPECT_EQ(frame({200, 200}), platform::SystemCursor::kArrow);
    // The fixture restores the image provider but not these callbacks, so the test removes them.
    vanta::SetGripHoverCallback(nullptr);
    vanta::SetHelpCallback(nullptr);
    vanta::SetSnapEnabledCallback(nullptr);
}

TEST_F(DesktopWindowTest, APressOutsideThePopupMenuAndItsTargetCancelsIt) {
    OpenWindow();
    const PopupMenuItem items[] = {{u"Talk", 0, 101}, {nullptr, 0, 0}};
    ASSERT_TRUE(ShowPopupMenuWithTarget(400, 400, items, &window_, &window_, 31, 2));
    // A copy, not a reference, as the menu it belongs to is closed later in the test.
    const vanta::Rect menu = GetCurrentPopupMenu()->rect;
    Click(menu.left + 1, menu.top + 1);  // the menu's margin: nothing chosen, still open
    EXPECT_TRUE(IsPopupMenuOpen());
    Click(150, 150);  // the menu's target takes the press and the menu stays
    EXPECT_EQ(window_.clicks, 1);
    EXPECT_TRUE(IsPopupMenuOpen());
    // The middle button cancels as well, and so does a press that no window takes.
    Send(platform::WM_MBUTTONDOWN, 600, 50, platform::MK_MBUTTON);  // the bare desktop
    EXPECT_FALSE(IsPopupMenuOpen());

    ASSERT_TRUE(ShowPopupMenu(400, 400, items, &window_, 31, 2));  // no target: the window cancels it
    Click(150, 150);
    EXPECT_FALSE(IsPopupMenuOpen());
    // One press from the targeted menu above and one from this menu make two: cancelling a menu
    // does not swallow the click.
    EXPECT_EQ(window_.clicks, 2);  // and still takes its press
    ClosePopupMenus();
}

TEST_F(DesktopWindowTest, APressOutsideTheShortcutPopupAndItsButtonCancelsIt) {
    OpenWindow();
    vanta::CButton listButton;
    ASSERT_TRUE(listButton.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 40, 30}, &window_, 5));
    const auto open = [&] {
        return ShowShortcutPopupMenu(400, 300, {ShortcutPopupEntry{u"Items", 82, 1, 0}}, &window_, 0, 77,
                                     &listButton);
    };
    ASSERT_TRUE(open());
    for (vanta::CCtrlBase* w : vanta::GetUIState().zOrder) {
        if (auto* popup = dynamic_cast<CShortcutPopupMenu*>(w)) {
            // A popup that is still growing would not be cancelled, and the last checks would
            // fail. Three steps of 0.1 seconds bring it to full size.
            for (int i = 0; i < 3; ++i) popup->Animate(0.1f);  // done growing: it can be cancelled
        }
    }
    // The button's 10 to 40 by 10 to 30 lies within a window at (100, 100), so (120, 120) falls on
    // it. ClickWindow does not count right presses, which is why the total below is 1.
    Send(platform::WM_RBUTTONDOWN, 120, 120, platform::MK_RBUTTON);  // its list button keeps it
    EXPECT_TRUE(IsShortcutPopupMenuOpen());
    UiInputConsumed = 0;
    Send(platform::WM_MOUSEMOVE, 700, 500);  // only presses count
    EXPECT_TRUE(IsShortcutPopupMenuOpen());
    Send(platform::WM_LBUTTONDOWN, 250, 200, platform::MK_LBUTTON);  // the window under it, not the button
    EXPECT_FALSE(IsShortcutPopupMenuOpen());
    EXPECT_EQ(UiInputConsumed, 1);
    EXPECT_EQ(window_.clicks, 1);  // the press still reaches the window
    CloseShortcutPopupMenu();
    listButton.Destroy();
}

TEST_F(DesktopWindowTest, AResizedDesktopKeepsTheMiniMainWindowAtItsEdges) {
    // A reference into the live client settings: assigning to it switches the window type the
    // desktop sees, so the old value is saved and written back at the end.
    int32_t& type = GetClientSettings().block.MainWinType;
    const int32_t savedType = type;
    type = 4;  // mini
    OpenMainWin();
    ASSERT_TRUE(IsMainWinOpen());
    CMainWin& main = CMainWin::Instance();
    main.LayoutNormal();  // as if something else had laid it out
    ASSERT_TRUE(main.nameText.IsVisible());
    // Resizing the desktop with type 4 set lays the main window out in its mini form again, which
    // hides the name text. With type 0 below, the same call leaves the layout alone.
    desktop_.SetRect(platform::Rect{0, 0, 1024, 768});
    EXPECT_FALSE(main.nameText.IsVisible());  // the mini form again
    type = 0;
    main.LayoutNormal();
    desktop_.SetRect(platform::Rect{0, 0, kWidth, kHeight});
    EXPECT_TRUE(main.nameText.IsVisible());  // a normal window is left as it is
    CloseMainWin();
    type = savedType;
}

TEST_F(DesktopWindowTest, ResetsCloseRequestBoxesButKeepPlainAndBlockListBoxes) {
    CBaseMsgBox* notice = ShowMsgBox(nullptr, u"left the game", true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    CBaseMsgBox* friendBox = ShowFriendMsgBox(1, 3, nullptr, u"remove?", false, kMsgBoxOkCancel, 0);
    CBaseMsgBox* block = ShowBlockListMsgBox(u"Ada", nullptr, u"block?", false, kMsgBoxOkCancel, 0);
    ASSERT_TRUE(notice && friendBox && block);
    // Friend boxes are found by kind and number, block-list boxes by kind and name. Both lookups
    // come before the closing, while the friend box still exists.
    EXPECT_EQ(desktop_.FindMsgBox(kFriendMsgBoxKind, 3), friendBox);
    EXPECT_EQ(desktop_.FindMsgBoxByName(kBlockListMsgBoxKind, u"Ada"), block);
    CloseDesktopMsgBoxes();
    // The comparison covers the order as well: the two boxes left stay in the order they were
    // opened.
    EXPECT_EQ(GetOpenMsgBoxes(), (std::vector<CBaseMsgBox*>{notice, block}));
    CloseAllMsgBoxes();
}

TEST_F(DesktopWindowTest, DesktopCommandThousandOpensTheSystemWindowThroughItsFamily) {
    int32_t opened = 0;
    RegisterWindowAction("OpenSystemWnd", [&opened] { ++opened; });
    TaskNode* task = CreateDesktopTask(nullptr);
    ASSERT_NE(task, nullptr);
    Task_SendMessage(task, 0, platform::WM_COMMAND, kDesktopCmdSystemWindow, 0);
    // Carries the same number in wParam, so a handler that looked at the number without the
    // message would open the window twice.
    Task_SendMessage(task, 0, platform::WM_KEYDOWN, kDesktopCmdSystemWindow, 0);  // only commands
    EXPECT_EQ(opened, 1);
    // Drops the reference to the local counter and sets up the next line: the command must do
    // nothing when no action is registered.
    RegisterWindowAction("OpenSystemWnd", nullptr);
    Task_SendMessage(task, 0, platform::WM_COMMAND, kDesktopCmdSystemWindow, 0);  // no family: nothing
    Task_Destroy(task);
}

TEST_F(DesktopWindowTest, ATextColourOutsideTheStandardOnesTurnsTheHalfShadowOn) {
    OpenWindow();
    vanta::CStatic label;
    EXPECT_EQ(ApplyTextFlagsForColor(&label), 0);  // not created
    ASSERT_TRUE(label.Create(vanta::kStyleVisible, u"x", vanta::Rect{0, 0, 50, 20}, &window_, 3));
    // For each colour: the text flags before the call, the value returned, and the flags expected
    // afterwards. Only bit 8 may change, so 0x20 becomes 0x28, and 0x2c becomes 0x24 with its bits
    // 4 and 0x20 kept.
    struct Case {
        uint32_t colour, flagsBefore;
        int32_t answer;
        uint32_t flagsAfter;
    };
    const Case cases[] = {
        {0xff123456, 0x20, 8, 0x28},          // not a standard colour: flag 8 on, centring kept
        {0xff86411f, 0x28, 0, 0x20},          // a standard one: flag 8 off
        {0xffff0000, 0x2c, 0, 0x24},          // pure red counts as standard here
        {0xffffffff, 0x00, 8, 0x08},
    };
    for (const Case& c : cases) {
        label.textColour = c.colour;
        label.textFormat = c.flagsBefore;
        EXPECT_EQ(ApplyTextFlagsForColor(&label), c.answer) << std::hex << c.colour;
        EXPECT_EQ(label.textFormat, c.flagsAfter) << std::hex << c.colour;
    }
    vanta::CButton button;  // a control without text flags only answers
    ASSERT_TRUE(button.Create(vanta::kStyleVisible, vanta::Rect{0, 30, 50, 50}, &window_, 4));
    button.textColour = 0xff123456;
    EXPECT_EQ(ApplyTextFlagsForColor(&button), 8);
    // The controls are locals inside window_, which the fixture destroys later, so they are taken
    // down first.
    button.Destroy();
    label.Destroy();
}

}  // namespace
