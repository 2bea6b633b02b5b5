// The wheel and the keys reach the focused control; what a control does not
// take goes up to the window that holds it, and no further. Controls that use
// them (buttons' Enter, lists, edits) keep them. The wheel and the keys come
// from the player's hand through the main window and the shell's desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/messages.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace vanta {
namespace {

// A window that takes the wheel and the keys and logs them.
class InputLoggingWindow : public CCtrlWindow {
public:
    explicit InputLoggingWindow(std::vector<std::string>* log) : log_(log) {}
    int32_t OnMouseWheel(uint32_t, int32_t delta, int32_t, int32_t) override {
        log_->push_back(std::to_string(id) + ":wheel " + std::to_string(delta));
        return 1;
    }
    int32_t OnKeyDown(uint32_t key, uint32_t, uint32_t) override {
        log_->push_back(std::to_string(id) + ":down " + std::to_string(key));
        return 1;
    }
    int32_t OnKeyUp(uint32_t key, uint32_t, uint32_t) override {
        log_->push_back(std::to_string(id) + ":up " + std::to_string(key));
        return 1;
    }

private:
    std::vector<std::string>* log_;
};

class InputPassUpTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        DesktopTest::CreateHeadlessFontSlots();
        Make(outer, 1, Rect{0, 0, 500, 400}, &desktop);
        ASSERT_EQ(button.Create(kStyleVisible, Rect{10, 10, 60, 30}, &outer, 11), 1);
        ASSERT_EQ(panel.Create(0, kKindButton, u"", kStyleVisible, Rect{10, 40, 200, 200}, &outer, 12), 1);
        ASSERT_EQ(inPanel.Create(0, kKindButton, u"", kStyleVisible | kStyleTabStop, Rect{0, 0, 20, 20}, &panel, 13),
                  1);
        ASSERT_EQ(list.Create(kStyleVisible, Rect{250, 10, 350, 90}, &outer, 14), 1);
        for (char16_t c : std::u16string(u"abcdefgh")) list.AddString(std::u16string(1, c).c_str(), 0xFFFFFFFF);
        ASSERT_EQ(edit.Create(kStyleVisible, 0, Rect{250, 100, 350, 120}, &outer, 15), 1);
        Make(inner, 2, Rect{300, 200, 450, 350}, &outer);
        ASSERT_EQ(innerButton.Create(kStyleVisible, Rect{5, 5, 40, 25}, &inner, 21), 1);
    }
    void TearDown() override {
        inner.Destroy();
        outer.Destroy();
        IconTest::TearDown();
    }
    void Make(CCtrlWindow& w, int32_t id, Rect rect, CCtrlBase* parent) {
        ASSERT_EQ(w.Create(0, kKindWindow, u"w", kStyleVisible | kStyleWindow, rect, parent, id), 1);
    }
    // One notch of the wheel over the outer window, by the player's hand.
    void Wheel(int32_t notches) { hand_->Wheel(test_hand::At(outer, platform::Point{20, 20}), notches); }
    void KeyDown(uint32_t vk) { hand_->KeyDown(vk); }
    void Key(uint32_t vk) { hand_->Key(vk); }

    std::vector<std::string> log;
    InputLoggingWindow outer{&log};
    CCtrlWindow inner;  // keeps the wheel, takes no key
    CButton button, innerButton;
    CCtrl panel, inPanel;
    CListBox list;
    CEditLine edit;
};

TEST_F(InputPassUpTest, WhatAControlDoesNotTakeGoesUpToItsWindowOnly) {
    struct Case {
        const char* name;
        CCtrlBase* focus;
        std::vector<std::string> expected;  // after a wheel notch down and the Down arrow
    };
    const std::vector<Case> cases = {
        {"a button", &button, {"1:wheel -120", "1:down 40", "1:up 40"}},
        {"a control in a plain container", &inPanel, {"1:wheel -120", "1:down 40", "1:up 40"}},
        {"a button of a window inside the window", &innerButton, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        c.focus->SetFocus();
        ASSERT_EQ(CCtrlBase::GetFocus(), c.focus) << c.name;
        desktop.handled = 0;
        Wheel(-1);
        EXPECT_EQ(desktop.handled, 1) << c.name << ": a window took the wheel, away from the field";
        Key(platform::VK_DOWN);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(InputPassUpTest, ControlsThatUseTheWheelOrAKeyKeepIt) {
    // The button's Enter presses it.
    button.SetFocus();
    Key(platform::VK_RETURN);
    EXPECT_TRUE(log.empty());
    // The list scrolls with the wheel and steps its selection with the keys.
    list.SetFocus();
    ASSERT_EQ(CCtrlBase::GetFocus(), &list);
    Wheel(-1);
    KeyDown(platform::VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 1);
    // The edit scrolls its lines and moves its caret.
    edit.SetFocus();
    ASSERT_EQ(CCtrlBase::GetFocus(), &edit);
    Wheel(-1);
    KeyDown(platform::VK_LEFT);
    EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace
}  // namespace vanta
