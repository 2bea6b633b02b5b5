#pragma once
// A player's hand for tests: the mouse and the keyboard, delivered the way the
// running client receives them. Input goes in as the headless window backend's
// events, the message loop hands it to the main window's procedure, that to the
// shell's desktop, and the desktop to the window under the point; each frame
// takes the input snapshot and runs every window's update, as the desktop task
// does.
//
// Use: make the hand before the windows open, in place of a desktop of the
// test's own. It starts the interface afresh (a new toolkit state, the main
// window, the shell's desktop over its client area, 1024 x 768 unless told)
// and closes that desktop again when it goes. Open the windows, then aim at a
// control or at a desktop point:
//
//     test_hand::Hand hand;
//     OpenMyWindow();
//     hand.Click(MyWindow().OkButton());   // at the middle of the control
//     hand.Click(test_hand::ControlById(MyWindow(), kMyOkId));
//     hand.Drag(slotA, slotB);              // press, move over frames, drop
//     hand.Click(edit); hand.Type(u"Rowan"); hand.Key(platform::VK_RETURN);
//
// With CheckReach on, a press aimed at a control fails the test when it
// cannot reach the control (the control hidden, covered by another window,
// or outside the modal window that has the input): the test meant to press
// it. Points are desktop points: the coordinates of CCtrlBase::GetAbsRect. An
// instant action (Click, Key) delivers its press and release together and
// then runs two frames, so the frame after the press sees the release; a held
// one (Press ... Frames ... Release) runs a frame at each step. SetFrameWork
// adds the test's own work (network polls, deferred events) to every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/clock.h"
#include "platform/window/geometry.h"
#include "platform/window/messages.h"

namespace platform {
class HeadlessWindowBackend;
class WindowSystem;
}  // namespace platform
namespace vanta {
class CCtrlBase;
class CListBox;
class CTabCtrl;
}  // namespace vanta

namespace test_hand {

// Where the hand goes, taken when the hand moves (a window may have moved
// since): the middle of a control (converts from a control), a point or the
// middle of a rectangle in a control's own coordinates (a row, a cell), or a
// desktop point.
class At {
public:
    At(const vanta::CCtrlBase& control) : control_(&control), middle_(true) {}  // NOLINT: aimed at by name
    At(const vanta::CCtrlBase& control, platform::Point local) : control_(&control), point_(local) {}
    At(const vanta::CCtrlBase& control, const platform::Rect& local)
        : control_(&control), point_{(local.left + local.right) / 2, (local.top + local.bottom) / 2} {}
    At(platform::Point point) : point_(point) {}  // NOLINT
    At(int32_t x, int32_t y) : point_{x, y} {}
    platform::Point Point() const;
    // The control aimed at, or null for a point.
    const vanta::CCtrlBase* Control() const { return control_; }

private:
    const vanta::CCtrlBase* control_ = nullptr;
    bool middle_ = false;
    platform::Point point_;
};

enum class Button { kLeft, kRight, kMiddle };

// The control of that id below a window (at any depth; a shown one before a
// hidden one), to aim at a button by the id its window's OnCommand takes.
// Fails the test and answers the window itself when there is none.
const vanta::CCtrlBase& ControlById(const vanta::CCtrlBase& window, int32_t id);
// The middle of one of a window's caption icons (vanta::kIconTypeClose, or a
// type of the window's own), as a desktop point: of the part that takes a
// press, over the window's rectangle. Fails the test when the window has no
// such icon or none of it takes a press.
platform::Point CaptionIcon(const vanta::CCtrlBase& window, int32_t type);
// The middle of a list box's row (an index into its items; the row must be
// scrolled into view).
At ListRow(const vanta::CListBox& list, int32_t row);
// The middle of a tab of a tab control (of its own width where the tabs
// differ in width).
At TabOf(const vanta::CTabCtrl& tabs, int32_t index);
// The middle of a row of the open popup menu (a left press there chooses
// it, a right press cancels the menu); fails the test when none is open.
At PopupMenuRow(int32_t row);
// The OK (or Cancel) button of the newest open message box; fails the test
// and answers the desktop when no box is open.
const vanta::CCtrlBase& NewestMsgBoxButton(bool ok = true);
// The middle of a sizable window's grip (its bottom right corner), as a
// desktop point: a press there takes hold of the window's size. Fails the
// test when the window cannot be sized.
platform::Point SizeGrip(const vanta::CCtrlBase& window);

class Hand {
public:
    explicit Hand(platform::Size desktop = {1024, 768});
    ~Hand();
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    // The pointer. Each runs a frame unless said otherwise.
    void MoveTo(At at);
    void Press(At at, Button button = Button::kLeft);      // held: goes down and stays
    void Release(Button button = Button::kLeft);           // where the pointer is
    void ReleaseAt(At at, Button button = Button::kLeft);  // moves there held, then lets go
    void Click(At at, Button button = Button::kLeft);      // instant; two frames
    void RightClick(At at) { Click(at, Button::kRight); }
    void DoubleClick(At at);                               // down, up, double click, up; two frames
    // Press on from, move there over steps frames, release on to.
    void Drag(At from, At to, int steps = 4);
    // Drags the window's grip so that the window would be width x height; the
    // window's own sizing rules have the last word.
    void Resize(const vanta::CCtrlBase& window, int32_t width, int32_t height);
    // Wheel notches (positive away from the player) with the pointer at at.
    void Wheel(At at, int32_t notches);

    // The keyboard, to the control with the focus (or the main window).
    void KeyDown(uint32_t virtualKey);                     // held: one frame
    void KeyUp(uint32_t virtualKey);
    void Key(uint32_t virtualKey);                         // instant; two frames
    // Text typed without keys (an input tool, a paste): one character message
    // per UTF-16 unit, then a frame.
    void Type(std::u16string_view text);

    // Delivers what is queued, then runs count frames.
    void Frames(int count = 1);
    void SetFrameWork(std::function<void()> work) { frameWork_ = std::move(work); }
    // A test that runs the client's task tree gives its frame here: the tree's
    // desktop task then takes the input snapshot and updates the windows, in
    // place of the hand's own desktop frame (none restores that).
    void SetFrameRunner(std::function<void()> frame) { frameRunner_ = std::move(frame); }

    // Whether the client asked to end (its quit command or the loop's quit
    // message) since the last call. The hand keeps those from the main
    // window: a test's client does not shut down.
    bool TakeQuit() {
        const bool asked = quitAsked_;
        quitAsked_ = false;
        return asked;
    }

    // Presses aimed at a control must reach it (see above); off at first,
    // for tests that press where a modal box or another window takes it.
    void CheckReach(bool on) { checkReach_ = on; }

    // Where the pointer is, on the desktop.
    platform::Point Pointer() const { return pointer_; }
    platform::WindowHandle MainWindow() const { return mainWindow_; }
    platform::HeadlessWindowBackend& Backend() { return *backend_; }

private:
    void Inject(uint32_t message, platform::Point point, uint32_t keyFlags, int32_t wheel = 0);
    // Where a press aimed at a control goes, checked with CheckReach on
    // before it goes.
    platform::Point Aim(const At& at) const;
    void Deliver();
    void OneFrame();
    void CheckDesktop() const;

    platform::HeadlessWindowBackend* backend_ = nullptr;
    std::unique_ptr<platform::WindowSystem> windows_;
    platform::WindowHandle mainWindow_;
    platform::Point pointer_{-1, -1};
    uint32_t buttons_ = 0;  // MK_ flags of the buttons held
    std::function<void()> frameWork_;
    std::function<void()> frameRunner_;
    bool quitAsked_ = false;
    bool checkReach_ = false;
};

// The desktop tooltip as the player reads it: while it lives the tooltips
// are on and the clock is the test's own, so a pointer resting on a place
// waits out the tooltip's delay at once.
class TipReader {
public:
    explicit TipReader(Hand& hand);
    ~TipReader();
    TipReader(const TipReader&) = delete;
    TipReader& operator=(const TipReader&) = delete;

    // Moves the pointer to at and rests it there past the delay: the text
    // the tooltip shows then, empty when it shows none.
    std::u16string TipAt(At at);

private:
    Hand& hand_;
    std::unique_ptr<platform::ManualClock> clock_;
    std::unique_ptr<platform::ScopedClock> scopedClock_;
};

}  // namespace test_hand
