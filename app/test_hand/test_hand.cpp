#include "app/test_hand/test_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/main_wnd_proc.h"
#include "app/shell_state.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "services/input_snapshot.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"

namespace test_hand {

namespace {

// Where the main window's client area starts on the headless screen: away
// from the screen's corner, so that a screen point taken for a window point
// (or the other way) misses.
constexpr platform::Point kClientOrigin{64, 48};

struct ButtonMessages {
    uint32_t flag;
    uint32_t down;
    uint32_t up;
    uint32_t doubleClick;
};

ButtonMessages MessagesOf(Button button) {
    switch (button) {
        case Button::kRight:
            return {platform::MK_RBUTTON, platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP, platform::WM_RBUTTONDBLCLK};
        case Button::kMiddle:
            return {platform::MK_MBUTTON, platform::WM_MBUTTONDOWN, platform::WM_MBUTTONUP, platform::WM_MBUTTONDBLCLK};
        case Button::kLeft:
            break;
    }
    return {platform::MK_LBUTTON, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, platform::WM_LBUTTONDBLCLK};
}

// The main window's class as the client registers it: double clicks on.
platform::WindowHandle CreateHandMainWindow(platform::WindowSystem& windows, platform::Size client) {
    platform::WindowClass windowClass;
    windowClass.name = kClassName;
    windowClass.style = platform::CS_DBLCLKS;
    windowClass.proc = MainWndProc;
    windows.RegisterClass(windowClass);
    const platform::Rect first{kClientOrigin.x, kClientOrigin.y, kClientOrigin.x + client.cx,
                               kClientOrigin.y + client.cy};
    const platform::WindowHandle window = windows.CreateWindowEx(0, kClassName, kCaption, kMainWindowStyle, first);
    if (!window) return window;
    // Grow the frame so that the client area has the size asked for and
    // starts at kClientOrigin.
    platform::Rect frame;
    platform::Rect inside;
    windows.GetWindowRect(window, frame);
    windows.GetClientRect(window, inside);
    platform::Point origin{0, 0};
    windows.ClientToScreen(window, origin);
    const int32_t left = frame.left - (origin.x - kClientOrigin.x);
    const int32_t top = frame.top - (origin.y - kClientOrigin.y);
    windows.SetWindowPos(window, platform::ZOrder::kTop, left, top, frame.Width() + client.cx - inside.Width(),
                         frame.Height() + client.cy - inside.Height(), platform::SWP_NOZORDER);
    windows.ShowWindow(window, platform::SW_SHOW);
    windows.SetForegroundWindow(window);
    return window;
}

const vanta::CCtrlBase* FindControlById(const vanta::CCtrlBase& parent, int32_t id, bool shownOnly) {
    for (const vanta::CCtrlBase* child = parent.firstChild; child; child = child->nextSibling) {
        if (child->id == id && (!shownOnly || child->IsVisible())) return child;
        if (shownOnly && !child->IsVisible()) continue;
        if (const vanta::CCtrlBase* deeper = FindControlById(*child, id, shownOnly)) return deeper;
    }
    return nullptr;
}

}  // namespace

const vanta::CCtrlBase& ControlById(const vanta::CCtrlBase& window, int32_t id) {
    if (const vanta::CCtrlBase* shown = FindControlById(window, id, true)) return *shown;
    if (const vanta::CCtrlBase* any = FindControlById(window, id, false)) return *any;
    ADD_FAILURE() << "no control " << id << " below the window";
    return window;
}

platform::Point CaptionIcon(const vanta::CCtrlBase& window, int32_t type) {
    vanta::Rect icon{};
    if (!window.GetBtnIconRect(type, &icon)) ADD_FAILURE() << "the window has no caption icon of type " << type;
    // Only the part of the icon over the window's rectangle takes a press:
    // the desktop finds windows by that rectangle, and the icons stand out
    // above it into the caption.
    const vanta::Rect abs = window.GetAbsRect();
    const vanta::Rect inside{std::max(icon.left, 0), std::max(icon.top, 0), std::min(icon.right, abs.Width()),
                             std::min(icon.bottom, abs.Height())};
    if (inside.left >= inside.right || inside.top >= inside.bottom) {
        ADD_FAILURE() << "caption icon " << type << " lies wholly outside its window: no press reaches it";
    }
    return platform::Point{abs.left + (inside.left + inside.right) / 2, abs.top + (inside.top + inside.bottom) / 2};
}

At ListRow(const vanta::CListBox& list, int32_t row) {
    const int32_t height = list.GetItemHeight();
    if (row < list.top || height <= 0 || (row - list.top + 1) * height > list.Height()) {
        ADD_FAILURE() << "list row " << row << " is not shown";
    }
    return At(list, platform::Point{list.Width() / 2, (row - list.top) * height + height / 2});
}

const vanta::CCtrlBase& NewestMsgBoxButton(bool ok) {
    const std::vector<CBaseMsgBox*>& boxes = GetOpenMsgBoxes();
    if (boxes.empty()) {
        ADD_FAILURE() << "no message box is open";
        return GetDesktop();
    }
    return ok ? boxes.back()->okButton : boxes.back()->cancelButton;
}

platform::Point At::Point() const {
    if (!control_) return point_;
    if (!control_->IsCreated()) ADD_FAILURE() << "the hand aims at a control that is not open";
    const platform::Rect r = control_->GetAbsRect();
    if (middle_) return platform::Point{r.left + r.Width() / 2, r.top + r.Height() / 2};
    return platform::Point{r.left + point_.x, r.top + point_.y};
}

Hand::Hand(platform::Size desktop) {
    auto backend = std::make_unique<platform::HeadlessWindowBackend>();
    backend_ = backend.get();
    windows_ = std::make_unique<platform::WindowSystem>(std::move(backend));
    platform::SetWindowSystem(windows_.get());
    mainWindow_ = CreateHandMainWindow(*windows_, desktop);
    EXPECT_TRUE(mainWindow_) << "the hand's main window";
    GetShellState().mainWindow = mainWindow_;
    // A fresh interface: the toolkit's state anew, the shell's desktop over
    // the main window's client area as the toolkit's desktop.
    CDesktop& shellDesktop = GetDesktop();
    shellDesktop.SetCreated(false);
    vanta::GetUIState() = vanta::UIState{};
    vanta::SetMainWindow(mainWindow_.id);
    platform::Rect client;
    windows_->GetClientRect(mainWindow_, client);
    shellDesktop.SetRect(client);
    shellDesktop.SetCreated(true);
    EXPECT_TRUE(shellDesktop.IsCreated()) << "the shell's desktop";
    shellDesktop.TakeFocus();
    ResetInputState();
    Deliver();
}

Hand::~Hand() {
    GetDesktop().SetCreated(false);
    vanta::GetUIState() = vanta::UIState{};
    GetShellState().mainWindow = {};
    ResetInputState();
    if (mainWindow_) windows_->DestroyWindow(mainWindow_);
    platform::SetWindowSystem(nullptr);
}

void Hand::CheckDesktop() const {
    if (!GetDesktop().IsCreated() || vanta::CCtrlBase::GetDesktop() != &GetDesktop()) {
        ADD_FAILURE() << "the hand's input goes to the shell's desktop, which is not the toolkit's desktop now "
                         "(was the toolkit's state reset after the hand was made?)";
    }
}

void Hand::Inject(uint32_t message, platform::Point point, uint32_t keyFlags, int32_t wheel) {
    const platform::Rect area = GetDesktop().GetRect();
    backend_->InjectMouse(mainWindow_, message, platform::Point{point.x + area.left, point.y + area.top}, keyFlags,
                          wheel);
    pointer_ = point;
}

void Hand::Deliver() {
    platform::Message msg;
    while (windows_->PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) {
        if (msg.message == platform::WM_QUIT) break;
        DispatchLoopMessage(msg);
    }
}

void Hand::OneFrame() {
    RunDesktopFrame();
    if (frameWork_) frameWork_();
}

void Hand::Frames(int count) {
    CheckDesktop();
    Deliver();
    for (int i = 0; i < count; ++i) OneFrame();
}

void Hand::MoveTo(At at) {
    Inject(platform::WM_MOUSEMOVE, at.Point(), buttons_);
    Frames(1);
}

void Hand::Press(At at, Button button) {
    const ButtonMessages m = MessagesOf(button);
    const platform::Point point = at.Point();
    if (point != pointer_) Inject(platform::WM_MOUSEMOVE, point, buttons_);
    buttons_ |= m.flag;
    Inject(m.down, point, buttons_);
    Frames(1);
}

void Hand::Release(Button button) {
    const ButtonMessages m = MessagesOf(button);
    buttons_ &= ~m.flag;
    Inject(m.up, pointer_, buttons_);
    Frames(1);
}

void Hand::ReleaseAt(At at, Button button) {
    MoveTo(at);
    Release(button);
}

void Hand::Click(At at, Button button) {
    const ButtonMessages m = MessagesOf(button);
    const platform::Point point = at.Point();
    if (point != pointer_) Inject(platform::WM_MOUSEMOVE, point, buttons_);
    Inject(m.down, point, buttons_ | m.flag);
    Inject(m.up, point, buttons_);
    Frames(2);
}

void Hand::DoubleClick(At at) {
    const ButtonMessages m = MessagesOf(Button::kLeft);
    const platform::Point point = at.Point();
    if (point != pointer_) Inject(platform::WM_MOUSEMOVE, point, buttons_);
    // What a display sends for two quick clicks on a window whose class
    // takes double clicks.
    Inject(m.down, point, buttons_ | m.flag);
    Inject(m.up, point, buttons_);
    Inject(m.doubleClick, point, buttons_ | m.flag);
    Inject(m.up, point, buttons_);
    Frames(2);
}

void Hand::Drag(At from, At to, int steps) {
    Press(from);
    const platform::Point start = pointer_;
    const platform::Point end = to.Point();
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        MoveTo(platform::Point{start.x + (end.x - start.x) * i / steps, start.y + (end.y - start.y) * i / steps});
    }
    Release();
}

void Hand::Wheel(At at, int32_t notches) {
    const platform::Point point = at.Point();
    if (point != pointer_) Inject(platform::WM_MOUSEMOVE, point, buttons_);
    Inject(platform::WM_MOUSEWHEEL, point, buttons_, notches * platform::WHEEL_DELTA);
    Frames(1);
}

void Hand::KeyDown(uint32_t virtualKey) {
    backend_->InjectKey(mainWindow_, virtualKey, true);
    Frames(1);
}

void Hand::KeyUp(uint32_t virtualKey) {
    backend_->InjectKey(mainWindow_, virtualKey, false);
    Frames(1);
}

void Hand::Key(uint32_t virtualKey) {
    backend_->InjectKey(mainWindow_, virtualKey, true);
    backend_->InjectKey(mainWindow_, virtualKey, false);
    Frames(2);
}

void Hand::Type(std::u16string_view text) {
    backend_->InjectText(mainWindow_, text);
    Frames(1);
}

}  // namespace test_hand
