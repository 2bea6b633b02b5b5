/*
 * Simulates a player's mouse and keyboard for tests by injecting events into a headless window
 * backend and pumping them through the client's own message loop. An action turns its target into
 * a desktop point, injects messages there, then calls Frames, which empties the queue before it
 * runs desktop frames. The pointer position and the mask of held buttons carry over from one
 * action to the next, so a press, some moves and a release form one gesture. The hand replaces
 * global state (window system, toolkit state, shell desktop, input state), so it has to exist
 * before the windows under test open. Failed checks are recorded without stopping the test.
 */
#include "app/test_hand/test_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/main_wnd_proc.h"
#include "services/shell_state.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "services/input_snapshot.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"

namespace test_hand {

namespace {

// Where the main window's client area starts on the headless screen: away
// from the screen's corner, so that a screen point taken for a window point
// (or the other way) misses.
constexpr platform::Point kClientOrigin{64, 48};

// The flag is the button's bit in the key flags that go with mouse messages; the other three are
// the message codes themselves.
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
        // Left leaves the switch for the return below, which also gives the function a result for
        // a value outside the enum.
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
    // This first rectangle is a guess that treats the frame as if it were all client area. The
    // real borders can be measured once the window exists.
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
    // Moves the frame back by however far the client area missed its place. If the borders put the
    // client origin at (72, 78) instead of (64, 48), the frame goes from (64, 48) to (56, 18).
    const int32_t left = frame.left - (origin.x - kClientOrigin.x);
    const int32_t top = frame.top - (origin.y - kClientOrigin.y);
    // The size grows by what the borders took from the client area. With SWP_NOZORDER the kTop
    // argument has no effect.
    windows.SetWindowPos(window, platform::ZOrder::kTop, left, top, frame.Width() + client.cx - inside.Width(),
                         frame.Height() + client.cy - inside.Height(), platform::SWP_NOZORDER);
    windows.ShowWindow(window, platform::SW_SHOW);
    windows.SetForegroundWindow(window);
    return window;
}

// Searches depth first, so a child that matches wins over its own descendants and over later
// siblings. The parent itself is not tested. With shownOnly a hidden child is skipped together
// with everything below it, since nothing inside it can be seen.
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
    // Two passes, because ids can repeat: a hidden control that comes earlier in the tree must not
    // win over a shown one with the same id.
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
    // The icon's rectangle is in the window's own coordinates, so it is cut to 0..width and
    // 0..height. An icon from top -6 to bottom 10 keeps 0 to 10, and the point aimed at is 5 below
    // the window's top edge.
    const vanta::Rect inside{std::max(icon.left, 0), std::max(icon.top, 0), std::min(icon.right, abs.Width()),
                             std::min(icon.bottom, abs.Height())};
    if (inside.left >= inside.right || inside.top >= inside.bottom) {
        ADD_FAILURE() << "caption icon " << type << " lies wholly outside its window: no press reaches it";
    }
    return platform::Point{abs.left + (inside.left + inside.right) / 2, abs.top + (inside.top + inside.bottom) / 2};
}

At ListRow(const vanta::CListBox& list, int32_t row) {
    // The row height the list hit-tests with: its own, where its window set
    // one, else the font's.
    const int32_t height = list.itemHeight > 0 ? list.itemHeight : list.GetItemHeight();
    // The row must fit whole. In a list 100 high with rows of 16 and top 0, row 5 ends at 96 and
    // passes, while row 6 ends at 112 and fails.
    if (row < list.top || height <= 0 || (row - list.top + 1) * height > list.Height()) {
        ADD_FAILURE() << "list row " << row << " is not shown";
    }
    // Counts from the first row in view: with top 0 and a height of 16, row 2 gives y = 32 + 8 =
    // 40.
    return At(list, platform::Point{list.Width() / 2, (row - list.top) * height + height / 2});
}

At TabOf(const vanta::CTabCtrl& tabs, int32_t index) {
    if (index < 0 || index >= tabs.GetTabCount()) ADD_FAILURE() << "the tab control has no tab " << index;
    vanta::Rect tab = tabs.TabRect(index);
    // A CTabCtrl2 overwrites the rectangle with its own answer; other tab controls keep the one
    // from TabRect.
    if (const auto* sized = dynamic_cast<const CTabCtrl2*>(&tabs)) sized->GetTabRect(index, &tab);
    return At(tabs, tab);
}

At PopupMenuRow(int32_t row) {
    const CPopupMenu* menu = GetCurrentPopupMenu();
    if (menu == nullptr) {
        ADD_FAILURE() << "no popup menu is open";
        // A bare point carries no control, so Aim has nothing further to check on it.
        return At(platform::Point{-1, -1});
    }
    if (row < 0 || row >= menu->itemCount) ADD_FAILURE() << "the popup menu has no row " << row;
    return At(*menu, menu->RowRect(row));
}

const vanta::CCtrlBase& NewestMsgBoxButton(bool ok) {
    const std::vector<CBaseMsgBox*>& boxes = GetOpenMsgBoxes();
    if (boxes.empty()) {
        ADD_FAILURE() << "no message box is open";
        return GetDesktop();
    }
    // The button is part of the box, so the reference is good only while that box exists.
    return ok ? boxes.back()->okButton : boxes.back()->cancelButton;
}

platform::Point SizeGrip(const vanta::CCtrlBase& window) {
    const vanta::Rect abs = window.GetAbsRect();
    // The grip is the window's last 16 x 16 pixels.
    const platform::Point grip{abs.right - 8, abs.bottom - 8};
    if (!(window.style & vanta::kStyleSizable)) ADD_FAILURE() << "window " << window.id << " cannot be sized";
    return grip;
}

platform::Point At::Point() const {
    if (!control_) return point_;
    // The failure does not end the call: the point is still worked out from whatever rectangle the
    // control has.
    if (!control_->IsCreated()) ADD_FAILURE() << "the hand aims at a control that is not open";
    const platform::Rect r = control_->GetAbsRect();
    if (middle_) return platform::Point{r.left + r.Width() / 2, r.top + r.Height() / 2};
    return platform::Point{r.left + point_.x, r.top + point_.y};
}

Hand::Hand(platform::Size desktop) {
    auto backend = std::make_unique<platform::HeadlessWindowBackend>();
    // The window system takes ownership of the backend on the next line. This plain pointer stays
    // for injecting input and is valid as long as windows_ is.
    backend_ = backend.get();
    windows_ = std::make_unique<platform::WindowSystem>(std::move(backend));
    platform::SetWindowSystem(windows_.get());
    mainWindow_ = CreateHandMainWindow(*windows_, desktop);
    EXPECT_TRUE(mainWindow_) << "the hand's main window";
    GetShellState().mainWindow = mainWindow_;
    // A fresh interface: the toolkit's state anew, the shell's desktop over
    // the main window's client area as the toolkit's desktop.
    CDesktop& shellDesktop = GetDesktop();
    // The desktop outlives any one hand, so it is closed before the toolkit state is replaced and
    // created again over the new client area.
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
    // Passes on whatever setting up the window queued, without running a frame, so the first
    // action starts with an empty queue.
    Deliver();
}

Hand::~Hand() {
    GetDesktop().SetCreated(false);
    vanta::GetUIState() = vanta::UIState{};
    GetShellState().mainWindow = {};
    ResetInputState();
    // The window goes while its window system is still installed. windows_ itself is destroyed
    // after this body, when the global pointer no longer refers to it.
    if (mainWindow_) windows_->DestroyWindow(mainWindow_);
    platform::SetWindowSystem(nullptr);
}

void Hand::CheckDesktop() const {
    if (!GetDesktop().IsCreated() || vanta::CCtrlBase::GetDesktop() != &GetDesktop()) {
        ADD_FAILURE() << "the hand's input goes to the shell's desktop, which is not the toolkit's desktop now "
                         "(was the toolkit's state reset after the hand was made?)";
    }
}

namespace {

// A control counts as within itself, and a null inner is within nothing.
bool IsWithin(const vanta::CCtrlBase* inner, const vanta::CCtrlBase* outer) {
    for (const vanta::CCtrlBase* c = inner; c; c = c->parent) {
        if (c == outer) return true;
    }
    return false;
}

}  // namespace

// Works out the point first and returns it whatever the checks find, so a press that fails a check
// is still sent. A bare point, or a control that is not created, skips the checks here; At::Point
// has already reported the latter.
platform::Point Hand::Aim(const At& at) const {
    const platform::Point point = at.Point();
    const vanta::CCtrlBase* control = at.Control();
    if (!checkReach_ || !control || !control->IsCreated()) return point;
    // The parents are checked too, since a control that is itself visible cannot be seen inside a
    // hidden one.
    for (const vanta::CCtrlBase* c = control; c; c = c->parent) {
        if (!c->IsVisible()) {
            ADD_FAILURE() << "the hand aims at control " << control->id << ", which is hidden";
            return point;
        }
    }
    if (!control->GetAbsRect().Contains(point)) {
        ADD_FAILURE() << "the hand aims at control " << control->id << ", which does not lie under the point"
                      << " (a control without a size has no place to press)";
        return point;
    }
    // The hit test takes screen coordinates, while the hand works in desktop points.
    const platform::Point screen = vanta::ClientToScreen(point);
    const vanta::CCtrlBase* hit = vanta::WindowFromPoint(screen.x, screen.y, 1);
    // Either direction is accepted: the hit may be a child lying over the control's middle, or a
    // parent that takes the press in its place. Anything else covers the control.
    if (!hit || !(IsWithin(hit, control) || IsWithin(control, hit))) {
        ADD_FAILURE() << "the hand aims at control " << control->id << ", but at its middle lies "
                      << (hit ? "control " + std::to_string(hit->id) + " of another window" : std::string("nothing"));
        return point;
    }
    // The press may land on a parent of the control only where the control
    // takes no press of its own (a label its window reads by place, a greyed
    // button): a control that takes presses and yet is passed over (a greyed
    // or embedded container between it and its window) never gets it.
    if (hit != control && IsWithin(control, hit) && control->IsEnabled() && control->IsFocusable()) {
        ADD_FAILURE() << "the hand aims at control " << control->id << ", but the press lands on its parent "
                      << (hit->IsWindow() ? "window " : "control ") << hit->id;
        return point;
    }
    const vanta::CCtrlBase* active = vanta::CCtrlBase::GetActiveWindow();
    // The hit can be the window itself, in which case asking for its parent window would look one
    // level too far.
    const vanta::CCtrlBase* window = hit->IsWindow() ? hit : hit->GetParentWindow();
    if (active && active->IsModal() && window != active) {
        ADD_FAILURE() << "the hand aims at control " << control->id << ", but modal window " << active->id
                      << " has the input";
    }
    return point;
}

// Shifts the point by the desktop's corner for the backend, but remembers it unshifted. Release
// uses that remembered point, and other actions compare with it to leave out a needless move.
void Hand::Inject(uint32_t message, platform::Point point, uint32_t keyFlags, int32_t wheel) {
    const platform::Rect area = GetDesktop().GetRect();
    backend_->InjectMouse(mainWindow_, message, platform::Point{point.x + area.left, point.y + area.top}, keyFlags,
                          wheel);
    pointer_ = point;
}

void Hand::Deliver() {
    platform::Message msg;
    while (windows_->PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) {
        // A menu-style command carries its id in the low word of wParam. Both forms of quit are
        // noted and dropped, and the loop goes on, so messages queued behind them still arrive.
        const bool quitCommand = msg.message == platform::WM_COMMAND && platform::LowWord(msg.wParam) == kCommandQuit;
        if (msg.message == platform::WM_QUIT || quitCommand) {
            quitAsked_ = true;
            continue;
        }
        DispatchLoopMessage(msg);
    }
}

void Hand::OneFrame() {
    if (frameRunner_) {
        frameRunner_();
    } else {
        RunDesktopFrame();
    }
    // Runs after the frame with either runner, so the test's work sees the input snapshot that
    // this frame took.
    if (frameWork_) frameWork_();
}

// The whole queue is delivered before the first frame, and the loop does not deliver again between
// frames. A count of 0 delivers without running a frame.
void Hand::Frames(int count) {
    CheckDesktop();
    Deliver();
    for (int i = 0; i < count; ++i) OneFrame();
}

void Hand::MoveTo(At at) {
    // Takes the point directly instead of through Aim, so moves are not checked for reach. The
    // held buttons go along, which makes this a drag step after a Press.
    Inject(platform::WM_MOUSEMOVE, at.Point(), buttons_);
    Frames(1);
}

void Hand::Press(At at, Button button) {
    const ButtonMessages m = MessagesOf(button);
    const platform::Point point = Aim(at);
    if (point != pointer_) Inject(platform::WM_MOUSEMOVE, point, buttons_);
    // A down message includes its own button in the flags and an up message does not, so the mask
    // changes before the injection both here and in Release.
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
    const platform::Point point = Aim(at);
    if (point != pointer_) Inject(platform::WM_MOUSEMOVE, point, buttons_);
    // The mask itself stays unchanged, so buttons already held remain held. A right click during a
    // left hold sends both flags with the down and the left flag alone with the up.
    Inject(m.down, point, buttons_ | m.flag);
    Inject(m.up, point, buttons_);
    Frames(2);
}

void Hand::DoubleClick(At at) {
    const ButtonMessages m = MessagesOf(Button::kLeft);
    const platform::Point point = Aim(at);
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
    // Found after the press, because the press runs a frame in which windows may move or come
    // forward. The target then stays fixed for the rest of the drag.
    const platform::Point end = Aim(to);
    // With no steps the loop would not run, and the release would land where the press did.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        // Multiplies before dividing, so rounding does not build up and the last step lands
        // exactly on the end. From x 100 to 110 in 4 steps gives 102, 105, 107, 110.
        MoveTo(platform::Point{start.x + (end.x - start.x) * i / steps, start.y + (end.y - start.y) * i / steps});
    }
    Release();
}

void Hand::Resize(const vanta::CCtrlBase& window, int32_t width, int32_t height) {
    const platform::Point grip = SizeGrip(window);
    const vanta::Rect abs = window.GetAbsRect();
    // Moves the grip by the change in size. A 200 x 100 window at (60, 520) has its grip at (252,
    // 612); asking for 600 x 160 drags it to (652, 672).
    Drag(grip, platform::Point{grip.x + width - abs.Width(), grip.y + height - abs.Height()});
}

void Hand::Wheel(At at, int32_t notches) {
    const platform::Point point = at.Point();
    if (point != pointer_) Inject(platform::WM_MOUSEMOVE, point, buttons_);
    // The turn is sent as one message holding all the notches, with a negative count giving a
    // negative delta.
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
    // The release is queued before any frame runs, unlike KeyDown, which leaves the key down until
    // KeyUp.
    backend_->InjectKey(mainWindow_, virtualKey, false);
    Frames(2);
}

void Hand::Type(std::u16string_view text) {
    backend_->InjectText(mainWindow_, text);
    Frames(1);
}

// Needs the hand's desktop to exist already, as the tooltip is switched on through it; without a
// desktop or a tooltip that step is skipped. The hand is held by reference and must outlive the
// reader.
TipReader::TipReader(Hand& hand)
    : hand_(hand),
      clock_(std::make_unique<platform::ManualClock>()),
      scopedClock_(std::make_unique<platform::ScopedClock>(*clock_)) {
    clock_->SetSeconds(100.0);
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->SetEnabled(1);
}

TipReader::~TipReader() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    // Switches the tooltip off whatever its setting was before the reader was made.
    if (desktop != nullptr && desktop->ToolTip() != nullptr) desktop->ToolTip()->SetEnabled(0);
}

std::u16string TipReader::TipAt(At at) {
    hand_.MoveTo(at);
    // The delay is in milliseconds and the clock in seconds; the extra 10 takes the time clearly
    // past the limit. A delay of 500 would advance the clock by 0.51 s.
    clock_->AdvanceSeconds(static_cast<double>(vanta::CToolTip::kInitialDelay + 10) / 1000.0);
    // The tooltip needs a frame after the clock has moved to notice that the delay is over; the
    // frame inside MoveTo ran before that.
    hand_.Frames(1);
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    const vanta::CToolTip* tip = desktop != nullptr ? desktop->ToolTip() : nullptr;
    return tip != nullptr && tip->IsShown() ? tip->ShownText() : std::u16string();
}

}  // namespace test_hand
