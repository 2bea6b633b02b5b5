#include "app/test_hand/test_hand.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/main_wnd_proc.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "ui/toolkit/ctrl_window.h"

namespace test_hand_tests {

// A control that keeps every mouse message it is given, at its own points.
class MouseRecorder : public vanta::CCtrl {
public:
    struct Seen {
        uint32_t message;
        platform::Point local;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) override {
        seen.push_back({message, {x, y}});
        return 1;
    }
    int32_t OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) override {
        wheel += delta;
        wheelAt = {x, y};
        return 1;
    }
    std::vector<uint32_t> Messages() const {
        std::vector<uint32_t> out;
        for (const Seen& s : seen) out.push_back(s.message);
        return out;
    }
    std::vector<Seen> seen;
    int32_t wheel = 0;
    platform::Point wheelAt{-1, -1};
};

// Drags the way the interface's icons do: a press takes the capture, the
// release drops on the control under the point.
class DragSource : public vanta::CCtrl {
public:
    int32_t OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) override {
        if (message == platform::WM_LBUTTONDOWN) vanta::SetCtrlCapture(this, nullptr, vanta::kCaptureIcon);
        return 1;
    }
    int32_t OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t) override {
        if (message != platform::WM_LBUTTONUP) return 1;
        vanta::ReleaseCtrlCapture();
        const vanta::Rect abs = GetAbsRect();
        const vanta::Point screen = vanta::ClientToScreen(vanta::Point{abs.left + x, abs.top + y});
        droppedOn = vanta::WindowFromPoint(screen.x, screen.y, 1);
        ++drops;
        return 1;
    }
    vanta::CCtrlBase* droppedOn = nullptr;
    int drops = 0;
};

std::u16string EditText(const vanta::CEdit& edit) {
    const char16_t* text = edit.GetText();
    return text ? text : u"";
}

// Two windows on the hand's desktop, the front one over the back one's
// right part, each with a recording pad.
class TestHandTest : public ::testing::Test {
protected:
    TestHandTest() {
        OpenWindow(back_, 1, vanta::Rect{200, 150, 600, 450});
        OpenWindow(front_, 2, vanta::Rect{400, 200, 700, 500});
        EXPECT_EQ(backPad_.Create(0, vanta::kKindStatic, u"", vanta::kStyleVisible, vanta::Rect{20, 30, 380, 270},
                                  &back_, 11),
                  1);
        EXPECT_EQ(frontPad_.Create(0, vanta::kKindStatic, u"", vanta::kStyleVisible, vanta::Rect{10, 20, 250, 250},
                                   &front_, 21),
                  1);
    }
    ~TestHandTest() override {
        front_.Destroy();
        back_.Destroy();
    }
    static void OpenWindow(vanta::CCtrlWindow& window, int32_t id, vanta::Rect rect) {
        EXPECT_EQ(window.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow, rect,
                                vanta::CCtrlBase::GetDesktop(), id),
                  1);
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    test_hand::Hand hand_;
    vanta::CCtrlWindow back_;
    vanta::CCtrlWindow front_;
    MouseRecorder backPad_;
    MouseRecorder frontPad_;
};

TEST_F(TestHandTest, AClickLandsOnTheWindowUnderThePointAtTheControlsOwnPoint) {
    // The back pad spans desktop x 220..580, the front window starts at 400:
    // (450, 300) is on both, the front one on top.
    hand_.Click(platform::Point{450, 300});
    EXPECT_TRUE(backPad_.seen.empty()) << "the window behind saw the click";
    const std::vector<MouseRecorder::Seen> frontSeen = {{platform::WM_LBUTTONDOWN, {40, 80}},
                                                        {platform::WM_LBUTTONUP, {40, 80}}};
    EXPECT_EQ(frontPad_.seen, frontSeen) << "the front pad's own point, not the desktop's";
    platform::Point snapshot;
    EXPECT_EQ(GetMousePos(&snapshot), 1) << "inside the desktop";
    EXPECT_EQ(snapshot, (platform::Point{450, 300})) << "the snapshot's pointer is a desktop point";

    // Aimed at a control: its middle, wherever its window lies.
    frontPad_.seen.clear();
    hand_.Click(frontPad_);
    ASSERT_EQ(frontPad_.seen.size(), 2u);
    EXPECT_EQ(frontPad_.seen[0].local, (platform::Point{120, 115}));
    EXPECT_EQ(hand_.Pointer(), (platform::Point{530, 335}));
    // At a point, or a rectangle's middle, of the control's own.
    hand_.Click(test_hand::At(frontPad_, platform::Point{5, 6}));
    hand_.Click(test_hand::At(frontPad_, platform::Rect{100, 40, 120, 60}));
    ASSERT_EQ(frontPad_.seen.size(), 6u);
    EXPECT_EQ(frontPad_.seen[2].local, (platform::Point{5, 6}));
    EXPECT_EQ(frontPad_.seen[4].local, (platform::Point{110, 50}));

    // A press on the back window brings it forward: the shared place is its now.
    hand_.Click(platform::Point{300, 300});
    ASSERT_EQ(backPad_.seen.size(), 2u);
    EXPECT_EQ(backPad_.seen[0].local, (platform::Point{80, 120}));
    frontPad_.seen.clear();
    hand_.Click(platform::Point{450, 300});
    EXPECT_TRUE(frontPad_.seen.empty()) << "the window now behind saw the click";
    ASSERT_EQ(backPad_.seen.size(), 4u);
    EXPECT_EQ(backPad_.seen[2].local, (platform::Point{230, 120}));
}

TEST_F(TestHandTest, ButtonsArriveAsADisplaySendsThem) {
    struct Case {
        const char* what;
        std::function<void(test_hand::Hand&, const vanta::CCtrlBase&)> act;
        std::vector<uint32_t> messages;
        int32_t doubleClickFlag;
    };
    const std::vector<Case> cases = {
        {"click", [](test_hand::Hand& h, const vanta::CCtrlBase& c) { h.Click(c); },
         {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP}, 0},
        {"right click", [](test_hand::Hand& h, const vanta::CCtrlBase& c) { h.RightClick(c); },
         {platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP}, 0},
        {"double click: one double-click message after the first click",
         [](test_hand::Hand& h, const vanta::CCtrlBase& c) { h.DoubleClick(c); },
         {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP, platform::WM_LBUTTONDBLCLK, platform::WM_LBUTTONUP}, 1},
        {"held press, frames, release",
         [](test_hand::Hand& h, const vanta::CCtrlBase& c) {
             h.Press(c);
             h.Frames(3);
             h.Release();
         },
         {platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP}, 0},
    };
    for (const Case& c : cases) {
        frontPad_.seen.clear();
        GetRawInput().leftDoubleClick = 0;
        c.act(hand_, frontPad_);
        EXPECT_EQ(frontPad_.Messages(), c.messages) << c.what;
        EXPECT_EQ(GetRawInput().leftDoubleClick, c.doubleClickFlag) << c.what;
    }
}

TEST_F(TestHandTest, TheSnapshotSeesAnInstantClickForOneFrameAndAHeldOneUntilItsRelease) {
    // pressed, held, released of the left button as each frame saw it
    using FrameButton = std::array<int32_t, 3>;
    std::vector<FrameButton> frames;
    hand_.SetFrameWork([&frames] {
        frames.push_back({IsKeyPressed(platform::VK_LBUTTON), IsKeyDown(platform::VK_LBUTTON),
                          IsKeyReleased(platform::VK_LBUTTON)});
    });
    hand_.Click(frontPad_);
    EXPECT_EQ(frames, (std::vector<FrameButton>{{1, 1, 0}, {0, 0, 1}})) << "pressed, then released";

    frames.clear();
    hand_.Press(frontPad_);
    hand_.Frames(2);
    hand_.Release();
    EXPECT_EQ(frames, (std::vector<FrameButton>{{1, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}}));

    hand_.SetFrameWork(nullptr);
    hand_.Click(frontPad_);  // the wheel goes to the control with the focus
    hand_.Wheel(frontPad_, -2);
    EXPECT_EQ(GetMouseWheelDelta(), -2 * platform::WHEEL_DELTA);
    EXPECT_EQ(frontPad_.wheel, -2 * platform::WHEEL_DELTA);
    // The wheel's point reaches the control in the desktop frame, where its
    // window's rectangle lies, however far the main window stands from the
    // screen's corner.
    EXPECT_EQ(frontPad_.wheelAt, test_hand::At(frontPad_).Point());
    platform::Point framePointer;
    ASSERT_EQ(GetMousePos(&framePointer), 1);
    EXPECT_EQ(framePointer, frontPad_.wheelAt) << "the frame's pointer and the message's agree";
}

TEST_F(TestHandTest, ADragDropsOnTheTargetControlOrPoint) {
    DragSource source;
    ASSERT_EQ(source.Create(0, vanta::kKindStatic, u"", vanta::kStyleVisible, vanta::Rect{250, 20, 290, 60}, &front_, 22),
              1);
    hand_.Drag(source, frontPad_);
    EXPECT_EQ(source.drops, 1);
    EXPECT_EQ(source.droppedOn, &frontPad_);
    EXPECT_EQ(vanta::GetCaptureCtrl(), nullptr) << "the capture ended with the drop";

    hand_.Drag(source, platform::Point{300, 300});
    EXPECT_EQ(source.drops, 2);
    EXPECT_EQ(source.droppedOn, &backPad_) << "a point on the back window, clear of the front one";
    source.Destroy();
}

TEST_F(TestHandTest, KeysAndTextGoToTheFocusedEdit) {
    vanta::CEdit first;
    vanta::CEdit second;
    ASSERT_EQ(first.Create(vanta::kStyleVisible, vanta::kInputAny, vanta::Rect{10, 255, 140, 275}, &front_, 31), 1);
    ASSERT_EQ(second.Create(vanta::kStyleVisible, vanta::kInputAny, vanta::Rect{150, 255, 290, 275}, &front_, 32), 1);
    first.SetLimitText(16);
    second.SetLimitText(16);
    hand_.Click(second);
    hand_.Type(u"Rowan");
    hand_.Key(platform::VK_BACK);
    hand_.Key('S');
    EXPECT_EQ(EditText(second), u"Rowas");
    EXPECT_EQ(EditText(first), u"");

    // Shift held across frames types the capital.
    hand_.Click(first);
    hand_.KeyDown(platform::VK_SHIFT);
    hand_.Key('A');
    hand_.KeyUp(platform::VK_SHIFT);
    hand_.Key('B');
    EXPECT_EQ(EditText(first), u"Ab");
    first.Destroy();
    second.Destroy();
}

// A window that keeps the caption icons clicked on it.
class IconWindow : public vanta::CCtrlWindow {
public:
    int32_t OnButtonIcon(int32_t type) override {
        icons.push_back(type);
        return 1;
    }
    std::vector<int32_t> icons;
};

TEST_F(TestHandTest, ACaptionIconAndAControlFoundByIdAreClickedWhereTheyAre) {
    IconWindow window;
    ASSERT_EQ(window.Create(0, vanta::kKindWindow, u"w",
                            vanta::kStyleVisible | vanta::kStyleWindow | vanta::kStyleCaption | vanta::kStyleCloseIcon,
                            vanta::Rect{60, 520, 360, 720}, vanta::CCtrlBase::GetDesktop(), 3),
              1);
    hand_.Click(test_hand::CaptionIcon(window, vanta::kIconTypeClose));
    EXPECT_EQ(window.icons, std::vector<int32_t>{vanta::kIconTypeClose});

    frontPad_.seen.clear();
    hand_.Click(test_hand::ControlById(front_, 21));
    EXPECT_EQ(frontPad_.seen.size(), 2u) << "the front pad has id 21";

    // A tab of a tab strip.
    vanta::CTabCtrl tabs;
    ASSERT_EQ(tabs.Create(vanta::kStyleVisible, vanta::Rect{10, 20, 160, 37}, &window, 5), 1);
    tabs.SetTabCount(3);
    tabs.tabWidth = 40;
    tabs.tabHeight = 17;
    hand_.Click(test_hand::TabOf(tabs, 2));
    EXPECT_EQ(tabs.GetCurSel(), 2);

    // A row of a list whose window set the row height itself (no font).
    vanta::CListBox list;
    ASSERT_EQ(list.Create(vanta::kStyleVisible, vanta::Rect{10, 50, 160, 150}, &window, 6), 1);
    for (const char16_t* row : {u"a", u"b", u"c"}) list.AddString(row, 0xFF000000);
    list.itemHeight = 16;
    hand_.Click(test_hand::ListRow(list, 2));
    EXPECT_EQ(list.GetCurSel(), 2) << "the row the list hit-tests at the point";
    window.Destroy();
}

// A window that halves every width the player drags it to.
class HalvingWindow : public vanta::CCtrlWindow {
public:
    void OnSizing(int32_t* width, int32_t*) override { *width /= 2; }
};

TEST_F(TestHandTest, AResizeDragsTheGripAndTheWindowsRulesDecide) {
    HalvingWindow window;
    ASSERT_EQ(window.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow | vanta::kStyleSizable,
                            vanta::Rect{60, 520, 260, 620}, vanta::CCtrlBase::GetDesktop(), 3),
              1);
    hand_.Resize(window, 600, 160);
    EXPECT_EQ(window.Width(), 300);
    EXPECT_EQ(window.Height(), 160);
    EXPECT_EQ(window.GetAbsRect().left, 60) << "the place stays";
    window.Destroy();
    EXPECT_NONFATAL_FAILURE(test_hand::SizeGrip(front_), "cannot be sized");
}

TEST_F(TestHandTest, APressThatCannotReachItsControlFailsTheTestWhenChecked) {
    // Unchecked, a press on a covered control goes to what covers it: the
    // front window lies over the back pad's middle.
    hand_.Click(backPad_);
    EXPECT_TRUE(backPad_.seen.empty());
    hand_.CheckReach(true);
    // The back pad's middle (400, 300) lies under the front window.
    EXPECT_NONFATAL_FAILURE(hand_.Click(backPad_), "of another window");
    EXPECT_TRUE(backPad_.seen.empty());
    frontPad_.ShowWindow(0);
    EXPECT_NONFATAL_FAILURE(hand_.Click(frontPad_), "hidden");
    frontPad_.ShowWindow(1);
    // A control without a size (its layout missing) has no place to press.
    MouseRecorder empty;
    ASSERT_EQ(empty.Create(0, vanta::kKindStatic, u"", vanta::kStyleVisible, vanta::Rect{40, 40, 40, 40}, &front_, 22),
              1);
    EXPECT_NONFATAL_FAILURE(hand_.Click(empty), "does not lie under the point");
    empty.Destroy();
    // A control on a label, which takes no press and so hides what it holds:
    // the press lands on the window.
    vanta::CStatic label;
    MouseRecorder inner;
    ASSERT_EQ(label.Create(vanta::kStyleVisible, u"", vanta::Rect{20, 260, 120, 290}, &front_, 23), 1);
    ASSERT_EQ(inner.Create(0, vanta::kKindStatic, u"", vanta::kStyleVisible, vanta::Rect{10, 5, 60, 25}, &label, 24), 1);
    EXPECT_NONFATAL_FAILURE(hand_.Click(inner), "lands on its parent window 2");
    EXPECT_TRUE(inner.seen.empty());
    inner.Destroy();
    label.Destroy();
    // A greyed control may be pressed: the test shows that it does nothing.
    frontPad_.EnableWindow(0);
    frontPad_.seen.clear();
    hand_.Click(frontPad_);
    EXPECT_TRUE(frontPad_.seen.empty());
    frontPad_.EnableWindow(1);
    // A modal window takes every press.
    vanta::CCtrlWindow modal;
    vanta::WindowCreateParams params;
    params.modal = 1;
    ASSERT_EQ(modal.Create(0, vanta::kKindWindow, u"m", vanta::kStyleVisible | vanta::kStyleWindow,
                           vanta::Rect{20, 20, 120, 120}, vanta::CCtrlBase::GetDesktop(), 4, &params),
              1);
    modal.Activate();
    frontPad_.seen.clear();
    EXPECT_NONFATAL_FAILURE(hand_.Click(frontPad_), "modal window 4");
    EXPECT_TRUE(frontPad_.seen.empty()) << "the desktop kept the press from it";
    modal.Destroy();
}

TEST_F(TestHandTest, TheClientsQuitIsKeptForTheTest) {
    EXPECT_FALSE(hand_.TakeQuit());
    PostExitCommand();
    hand_.Frames();
    EXPECT_TRUE(hand_.TakeQuit()) << "the quit command reached the loop";
    EXPECT_FALSE(hand_.TakeQuit()) << "taken once";
    EXPECT_TRUE(GetDesktop().IsCreated()) << "and did not shut the client down";
}

}  // namespace test_hand_tests
