#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/messages.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/toolkit_fixture.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"

namespace vanta {
namespace {

// A control that logs what reaches it.
class LoggingCtrl : public CCtrl {
public:
    explicit LoggingCtrl(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) override {
        log_->push_back(name_ + ":mouse " + std::to_string(message) + " " + std::to_string(x) + "," + std::to_string(y));
        return 1;
    }
    int32_t OnKeyDown(uint32_t key, uint32_t, uint32_t) override {
        log_->push_back(name_ + ":key " + std::to_string(key));
        return 1;
    }
    void OnClose() override {
        log_->push_back(name_ + ":close");
        CCtrl::OnClose();
    }
    CCtrlBase* Detach() override {
        log_->push_back(name_ + ":detach");
        return CCtrl::Detach();
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

class CtrlTreeTest : public DesktopTest {
protected:
    LoggingCtrl& AddCtrl(CCtrlBase& parent, const std::string& name, int32_t id, Rect rect,
                         uint32_t style = kStyleVisible | kStyleTabStop) {
        ctrls.push_back(std::make_unique<LoggingCtrl>(&log, name));
        EXPECT_EQ(ctrls.back()->Create(0, kKindButton, u"c", style, rect, &parent, id), 1);
        return *ctrls.back();
    }
    std::vector<int32_t> ZIds() const {
        std::vector<int32_t> ids;
        for (CCtrlBase* w : GetUIState().zOrder) ids.push_back(w->id);
        return ids;
    }
    int32_t Click(int32_t x, int32_t y, uint32_t message = platform::WM_LBUTTONDOWN) {
        return desktop.OnMessage(message, 0, PointParam(x, y), nullptr);
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<LoggingCtrl>> ctrls;
};

TEST_F(CtrlTreeTest, AlignmentAgainstTheParentSize) {
    CCtrlWindow& w = AddWindow(1, Rect{10, 10, 310, 210});
    struct Case {
        uint32_t align;
        Rect rect;
        Rect expected;
    } cases[] = {
        {kAlignRight, {-5, 0, 95, 20}, {195, 0, 295, 20}},
        {kAlignCentreX | kAlignRight, {0, 0, 100, 20}, {100, 0, 200, 20}},
        {kAlignCentreY | kAlignBottom, {0, 0, 100, 21}, {0, 90, 100, 111}},
        {kAlignBottom, {0, -1, 100, 9}, {0, 189, 100, 199}},
    };
    for (const Case& c : cases) {
        LoggingCtrl& ctrl = AddCtrl(w, "a", 5, c.rect);
        ctrl.SetAlign(c.align);
        EXPECT_EQ(ctrl.GetAlignedRect(), c.expected) << c.align;
        Rect abs = c.expected;
        abs.Offset(10, 10);
        EXPECT_EQ(ctrl.GetAbsRect(), abs) << c.align;
    }
}

TEST_F(CtrlTreeTest, ZOrderClassesModalTopmostOrdinaryDesktop) {
    AddWindow(1, Rect{0, 0, 50, 50});
    AddWindow(2, Rect{0, 0, 50, 50}, kStyleVisible | kStyleWindow, 0, 1);  // modal
    EXPECT_EQ(ZIds(), (std::vector<int32_t>{2, 1, 0}));
    AddWindow(3, Rect{0, 0, 50, 50}, kStyleVisible | kStyleWindow, kExStyleTopmost);
    EXPECT_EQ(ZIds(), (std::vector<int32_t>{2, 3, 1, 0}));
    CCtrlWindow& ordinary = AddWindow(4, Rect{0, 0, 50, 50});
    EXPECT_EQ(ZIds(), (std::vector<int32_t>{2, 3, 4, 1, 0}));
    SetWindowZOrder(FindWindowById(3), 1, 1);  // no longer topmost, just in front of the desktop
    EXPECT_EQ(ZIds(), (std::vector<int32_t>{2, 4, 1, 3, 0}));
    EXPECT_FALSE(FindWindowById(3)->exStyle & kExStyleTopmost);
    SetWindowZOrder(&ordinary, 1, -1);
    EXPECT_TRUE(ordinary.exStyle & kExStyleTopmost);
    EXPECT_EQ(ZIds(), (std::vector<int32_t>{2, 4, 1, 3, 0}));
    SetWindowZOrder(&desktop, 1, 0);
    EXPECT_EQ(ZIds().back(), 0);
}

TEST_F(CtrlTreeTest, HitTestingOverlappingWindowsAndChildren) {
    CCtrlWindow& back = AddWindow(1, Rect{0, 0, 300, 300}, kStyleVisible | kStyleWindow | kStyleCaption | kStyleSizable);
    LoggingCtrl& b1 = AddCtrl(back, "b1", 11, Rect{10, 10, 110, 60});
    CCtrlWindow& front = AddWindow(2, Rect{200, 200, 400, 400});
    LoggingCtrl& f1 = AddCtrl(front, "f1", 21, Rect{0, 0, 50, 50});
    LoggingCtrl& inner = AddCtrl(f1, "inner", 22, Rect{10, 10, 20, 20});
    LoggingCtrl& hidden = AddCtrl(front, "hidden", 23, Rect{100, 100, 150, 150}, 0);
    front.Activate();
    struct Case {
        int32_t x, y;
        CCtrlBase* expected;
    } cases[] = {
        {20, 20, &b1},           // child of the back window
        {250, 250, &front},      // front window's own client area over the back window
        {205, 205, &f1},         // the front child
        {215, 215, &inner},      // the deepest child
        {310, 310, &front},      // a hidden child is skipped
        {249, 210, &f1},         // f1 covers 200..249
        {250, 210, &front},      // right edges lie outside
        {799, 599, &desktop},    // only the desktop
        {-1, 5, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.x, c.y, 1), c.expected) << c.x << "," << c.y;
    (void)hidden;
    // Hit codes: caption strip, grip and client.
    EXPECT_EQ(back.HitTest(50, 5), kHitCaption);
    EXPECT_EQ(back.HitTest(50, 40), kHitClient);
    EXPECT_EQ(back.HitTest(290, 290), kHitGrip);
    EXPECT_EQ(back.HitTest(300, 10), kHitNowhere);
}

TEST_F(CtrlTreeTest, PassThroughWindowLetsClientClicksFallThrough) {
    AddWindow(1, Rect{0, 0, 300, 300});
    CCtrlWindow& glass = AddWindow(2, Rect{0, 0, 300, 300}, kStyleVisible | kStyleWindow | kStyleCaption | kStyleCloseIcon);
    glass.passThrough = 1;
    glass.RecalcLayout(0);
    EXPECT_EQ(WindowFromPoint(100, 100, 1)->id, 1);
    Rect close;
    ASSERT_TRUE(glass.GetBtnIconRect(kIconTypeClose, &close));
    EXPECT_EQ(close, (Rect{272, -13, 296, 11}));
    EXPECT_EQ(WindowFromPoint(280, 5, 1), &glass);  // its close icon still answers
}

// A window of the upper draw layer is drawn over the ordinary ones, so it
// takes the point there even when an ordinary window came later in the
// order.
TEST_F(CtrlTreeTest, TheUpperDrawLayerTakesThePointItIsDrawnOver) {
    CCtrlWindow& upper = AddWindow(1, Rect{0, 0, 300, 300});
    upper.layer = 1;
    CCtrlWindow& ordinary = AddWindow(2, Rect{200, 200, 400, 400});
    ordinary.Activate();
    EXPECT_EQ(WindowFromPoint(250, 250, 1), &upper);
    EXPECT_EQ(WindowFromPoint(350, 350, 1), &ordinary);
    upper.ShowWindow(0);
    EXPECT_EQ(WindowFromPoint(250, 250, 1), &ordinary);
}

TEST_F(CtrlTreeTest, ClickActivatesBringsToFrontAndFocuses) {
    CCtrlWindow& a = AddWindow(1, Rect{0, 0, 200, 200});
    LoggingCtrl& a1 = AddCtrl(a, "a1", 11, Rect{10, 10, 60, 60});
    CCtrlWindow& b = AddWindow(2, Rect{100, 100, 300, 300});
    AddCtrl(b, "b1", 21, Rect{0, 0, 50, 50});
    b.Activate();
    EXPECT_EQ(ZIds().front(), 2);
    log.clear();
    EXPECT_EQ(Click(20, 20), 1);
    EXPECT_EQ(CCtrlBase::GetActiveWindow(), &a);
    EXPECT_EQ(ZIds().front(), 1);
    EXPECT_EQ(CCtrlBase::GetFocus(), &a1);
    EXPECT_EQ(a.GetCurrentCtrl(), &a1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1:mouse 513 10,10"}));
    EXPECT_TRUE(a.active);
    EXPECT_FALSE(b.active);
}

TEST_F(CtrlTreeTest, ModalWindowGatesClicksAndActivation) {
    CCtrlWindow& other = AddWindow(1, Rect{0, 0, 200, 200});
    AddCtrl(other, "o1", 11, Rect{0, 0, 50, 50});
    CCtrlWindow& box = AddWindow(2, Rect{300, 300, 500, 400}, kStyleVisible | kStyleWindow, 0, 1);
    LoggingCtrl& ok = AddCtrl(box, "ok", 1, Rect{10, 10, 60, 40});
    LoggingCtrl& deep = AddCtrl(ok, "deep", 3, Rect{0, 0, 5, 5});
    box.Activate();
    ASSERT_EQ(CCtrlBase::GetActiveWindow(), &box);
    log.clear();
    EXPECT_EQ(Click(10, 10), 0);  // dropped
    other.Activate();
    EXPECT_EQ(CCtrlBase::GetActiveWindow(), &box);
    EXPECT_EQ(Click(320, 320), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"ok:mouse 513 10,10"}));
    EXPECT_EQ(IsInputAllowed(&ok), 1);
    EXPECT_EQ(IsInputAllowed(&deep), 0);  // only direct children of the modal window
    EXPECT_EQ(IsInputAllowed(&other), 0);
}

TEST_F(CtrlTreeTest, CaptionDragMovesAndSnapsThenReleasesCapture) {
    SetSnapEnabledCallback([] { return true; });
    CCtrlWindow& w = AddWindow(1, Rect{100, 100, 300, 200}, kStyleVisible | kStyleWindow | kStyleCaption);
    w.Activate();
    // Press in the caption zone (local y 10), drag so that the window's left would be 11.
    EXPECT_EQ(Click(150, 110), 1);
    EXPECT_EQ(GetUIState().captureMode, kCaptureMove);
    EXPECT_EQ(GetCaptureCtrl(), &w);
    EXPECT_EQ(SetCtrlCapture(&w, nullptr, kCaptureControl), 0);  // one capture at a time
    desktop.OnMessage(platform::WM_MOUSEMOVE, 0, PointParam(61, 110), nullptr);
    EXPECT_EQ(w.rect.left, 2);  // proposed 11 snaps to the desktop's 2-pixel margin
    EXPECT_EQ(w.rect.top, 100);
    desktop.OnMessage(platform::WM_MOUSEMOVE, 0, PointParam(62, 110), nullptr);
    EXPECT_EQ(w.rect.left, 12);  // 10 pixels away: no snap
    desktop.OnMessage(platform::WM_LBUTTONUP, 0, PointParam(62, 110), nullptr);
    EXPECT_FALSE(IsCtrlCaptureActive());
}

TEST_F(CtrlTreeTest, GripResizeStopsAtTheMinimum) {
    CCtrlWindow& w = AddWindow(1, Rect{100, 100, 400, 300}, kStyleVisible | kStyleWindow | kStyleSizable);
    w.Activate();
    EXPECT_EQ(Click(395, 295), 1);
    ASSERT_EQ(GetUIState().captureMode, kCaptureResize);
    desktop.OnMessage(platform::WM_MOUSEMOVE, 0, PointParam(405, 310), nullptr);
    EXPECT_EQ(w.rect, (Rect{100, 100, 410, 315}));
    desktop.OnMessage(platform::WM_MOUSEMOVE, 0, PointParam(120, 110), nullptr);
    EXPECT_EQ(w.rect, (Rect{100, 100, 200, 140}));
    desktop.OnMessage(platform::WM_LBUTTONUP, 0, PointParam(120, 110), nullptr);
    EXPECT_FALSE(IsCtrlCaptureActive());
}

TEST_F(CtrlTreeTest, CloseIconDestroysOnReleaseOverTheSameIcon) {
    CCtrlWindow& w = AddWindow(1, Rect{100, 100, 300, 200}, kStyleVisible | kStyleWindow | kStyleCaption | kStyleCloseIcon);
    w.Activate();
    Rect icon;
    ASSERT_TRUE(w.GetBtnIconRect(kIconTypeClose, &icon));
    const int32_t x = 100 + icon.left + 2, y = 100 + icon.bottom - 2;
    EXPECT_EQ(Click(x, y), 1);
    EXPECT_EQ(GetUIState().captureMode, kCaptureIcon);
    EXPECT_EQ(w.BtnIcon(0)->state, 1);
    desktop.OnMessage(platform::WM_LBUTTONUP, 0, PointParam(x + 100, y), nullptr);  // released elsewhere
    EXPECT_TRUE(w.IsCreated());
    EXPECT_EQ(w.BtnIcon(0)->state, 0);
    EXPECT_EQ(Click(x, y), 1);
    desktop.OnMessage(platform::WM_LBUTTONUP, 0, PointParam(x, y), nullptr);
    EXPECT_FALSE(w.IsCreated());
    EXPECT_EQ(CCtrlBase::GetActiveWindow(), &desktop);
    EXPECT_EQ(ZIds(), (std::vector<int32_t>{0}));
}

TEST_F(CtrlTreeTest, TabCyclesThroughVisibleEnabledTabStops) {
    CCtrlWindow& w = AddWindow(1, Rect{0, 0, 300, 300});
    LoggingCtrl& first = AddCtrl(w, "first", 11, Rect{0, 0, 10, 10});
    AddCtrl(w, "hidden", 12, Rect{0, 0, 10, 10}, kStyleTabStop);
    LoggingCtrl& disabled = AddCtrl(w, "disabled", 13, Rect{0, 0, 10, 10});
    disabled.EnableWindow(0);
    LoggingCtrl& last = AddCtrl(w, "last", 14, Rect{0, 0, 10, 10});
    last.SetFocus();
    auto key = [&](uint32_t vk) { return desktop.OnMessage(platform::WM_KEYDOWN, vk, 0, nullptr); };
    EXPECT_EQ(key(platform::VK_TAB), 1);
    EXPECT_EQ(CCtrlBase::GetFocus(), &first);
    EXPECT_EQ(key(platform::VK_TAB), 1);
    EXPECT_EQ(CCtrlBase::GetFocus(), &last);
    log.clear();
    EXPECT_EQ(key('A'), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"last:key 65"}));
}

TEST_F(CtrlTreeTest, DestroyTakesChildrenLastFirstCloseBeforeDetach) {
    CCtrlWindow& w = AddWindow(1, Rect{0, 0, 300, 300});
    AddCtrl(w, "c1", 11, Rect{});
    AddCtrl(w, "c2", 12, Rect{});
    AddCtrl(w, "c3", 13, Rect{});
    log.clear();
    EXPECT_EQ(w.EnableWindow(0), 1);
    for (auto& c : ctrls) EXPECT_FALSE(c->IsEnabled());
    w.Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"c3:close", "c3:detach", "c2:close", "c2:detach", "c1:close",
                                             "c1:detach"}));
    EXPECT_EQ(w.firstChild, nullptr);
}

TEST_F(CtrlTreeTest, VisibilityRulesAndAutoFocusSuspension) {
    CCtrlWindow& w = AddWindow(1, Rect{0, 0, 300, 300});
    LoggingCtrl& c = AddCtrl(w, "c", 11, Rect{});
    c.forceHidden = 1;
    c.ShowWindow(0);
    c.ShowWindow(1);
    EXPECT_FALSE(c.IsVisible());
    c.forceHidden = 0;
    c.SetPinned(1);
    c.ShowWindow(0);
    EXPECT_TRUE(c.IsVisible());
    SuspendAutoFocus();
    LoggingCtrl& quiet = AddCtrl(w, "quiet", 12, Rect{});
    ResumeAutoFocus();
    EXPECT_NE(CCtrlBase::GetFocus(), &quiet);
    // Hiding the active window hands activation to the front-most visible window.
    CCtrlWindow& second = AddWindow(2, Rect{0, 0, 10, 10});
    second.Activate();
    second.ShowWindow(0);
    EXPECT_EQ(CCtrlBase::GetActiveWindow(), &w);
}

TEST_F(CtrlTreeTest, UpdateWalkStopsAtAControlAnsweringZero) {
    struct Counting : CCtrl {
        int32_t answer = 1;
        int calls = 0;
        int32_t Update() override {
            ++calls;
            return answer;
        }
    };
    CCtrlWindow& w = AddWindow(1, Rect{0, 0, 300, 300});
    Counting a, b, bChild, c;
    a.Create(0, kKindStatic, nullptr, kStyleVisible, Rect{}, &w, 1);
    b.Create(0, kKindStatic, nullptr, kStyleVisible, Rect{}, &w, 2);
    bChild.Create(0, kKindStatic, nullptr, kStyleVisible, Rect{}, &b, 3);
    c.Create(0, kKindStatic, nullptr, kStyleVisible, Rect{}, &w, 4);
    b.answer = 0;
    desktop.UpdateAll();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(bChild.calls, 0);
    EXPECT_EQ(c.calls, 0);
    c.Destroy();
    bChild.Destroy();
    b.Destroy();
    a.Destroy();
}

}  // namespace
}  // namespace vanta

#include "core/ui/ui_sprite.h"

namespace {

// Every image id the toolkit asks the sprite table for is there: the frame,
// caption and grip images, the frame set table, the scroll bars and the four
// states of each caption icon of both frames.
TEST(ToolkitSpriteIds, EveryLookupResolves) {
    std::vector<int32_t> ids;
    for (int32_t id = 0; id <= 75; ++id) ids.push_back(id);
    for (int32_t id = 97; id < 113; ++id) ids.push_back(id);
    for (int32_t first : {2487, 2483, 169, 145, 177, 153, 181, 157, 185, 129, 173, 149, 137, 165, 133}) {
        for (int32_t state = 0; state < 4; ++state) ids.push_back(first + state);
    }
    for (int32_t id : ids) {
        UiSprite sprite{};
        EXPECT_EQ(LookupUiSprite(id, sprite), 1) << id;
    }
}

}  // namespace
