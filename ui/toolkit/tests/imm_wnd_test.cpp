#include <gtest/gtest.h>

#include <optional>

#include "platform/window/headless_window_backend.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/cand_list.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace vanta {
namespace {

// A main window on the headless window system whose procedure hands every
// message to the input handler first, as the shell's procedure does.
class ImeTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateHeadlessFontSlots();
        platform::WindowClass cls;
        cls.name = u"VYRIME";
        cls.proc = [this](platform::WindowHandle w, uint32_t m, platform::WParam wp, platform::LParam lp) {
            int64_t result = 0;
            if (CIMMWnd::WindowProc(w.id, m, wp, lp, &result)) return static_cast<platform::LResult>(result);
            return system_.DefWindowProc(w, m, wp, lp);
        };
        system_.RegisterClass(cls);
        main_ = system_.CreateWindowEx(0, u"VYRIME", u"vyr", 0x00CA0000, platform::Rect{0, 0, 800, 600});
        CIMMWnd::Attach(main_.id);
        ASSERT_EQ(window.Create(0, kKindWindow, u"w", kStyleVisible | kStyleWindow, Rect{0, 0, 400, 300}, &desktop, 1), 1);
        ASSERT_EQ(candidates.Create(u"", kStyleWindow, Rect{80, 200, 240, 440}, &desktop, 11), 1);
        CIMMWnd::SetCandidateWindow(&candidates);
    }
    void TearDown() override {
        CIMMWnd::SetCandidateWindow(nullptr);
        CIMMWnd::SetTargetCtrl(nullptr);
        CIMMWnd::Detach();
        candidates.Destroy();
        window.Destroy();
        DesktopTest::TearDown();
    }
    void Pump() {
        platform::Message msg;
        while (system_.PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) system_.DispatchMessage(msg);
    }
    CEdit& AddEdit(int32_t mode) {
        edits_.push_back(std::make_unique<CEdit>());
        EXPECT_EQ(edits_.back()->Create(kStyleVisible | kEditNoWordCheck, mode, Rect{10, 10 + 30 * static_cast<int32_t>(edits_.size()), 200, 30 + 30 * static_cast<int32_t>(edits_.size())}, &window, 5), 1);
        edits_.back()->SetLimitText(50);
        return *edits_.back();
    }

    platform::HeadlessWindowBackend* backend_ = new platform::HeadlessWindowBackend();
    platform::WindowSystem system_{std::unique_ptr<platform::WindowBackend>(backend_)};
    platform::ScopedWindowSystem scopedSystem_{system_};
    platform::WindowHandle main_;
    CCtrlWindow window;
    CCandList candidates;
    std::vector<std::unique_ptr<CEdit>> edits_;
};

TEST_F(ImeTest, DigitsOnlyEditNeverGetsLettersAndLeavingRestoresTheMode) {
    CEdit& any = AddEdit(kInputAny);
    CEdit& digits = AddEdit(kInputDigits);
    any.SetFocus();
    EXPECT_EQ(CIMMWnd::GetTargetCtrl(), &any);
    EXPECT_EQ(CIMMWnd::GetInputMode(), 1);
    digits.SetFocus();
    EXPECT_EQ(CIMMWnd::GetTargetCtrl(), &digits);
    backend_->InjectText(main_, u"a1b2");
    Pump();
    EXPECT_EQ(std::u16string(digits.GetText()), u"12");
    // An input-method result goes through the same filter.
    platform::ImeComposition done;
    done.result = u"\u4e003";
    backend_->InjectComposition(main_, platform::GCS_RESULTSTR, done);
    Pump();
    EXPECT_EQ(std::u16string(digits.GetText()), u"123");
    any.SetFocus();  // leaving the digits edit brings the input method back on
    EXPECT_EQ(CIMMWnd::GetInputMode(), 1);
    EXPECT_EQ(std::u16string(any.GetText()), u"");
    backend_->InjectText(main_, u"x\ty");  // Tab and other control characters are dropped
    Pump();
    EXPECT_EQ(std::u16string(any.GetText()), u"xy");
}

// A line typed into an edit keeps the keyboard while another window opens
// (a window the server opens, with a list or button that would take the
// focus): the Enter that ends the line goes to the edit, not to the
// newcomer. Without typing, and for a modal window, the newcomer takes it.
TEST_F(ImeTest, AWindowOpeningWhileTheUserTypesLeavesTheKeysWithTheEdit) {
    CEdit& line = AddEdit(kInputAny);
    line.SetFocus();
    backend_->InjectText(main_, u"/ui");
    Pump();
    ASSERT_EQ(CCtrlBase::GetFocus(), &line);

    CommandWindow opened;
    ASSERT_EQ(opened.Create(0, kKindWindow, u"o", kStyleVisible | kStyleWindow, Rect{420, 0, 700, 200}, &desktop, 2),
              1);
    CButton button;
    ASSERT_EQ(button.Create(kStyleVisible | kStyleTabStop, Rect{10, 10, 60, 30}, &opened, 7), 1);
    opened.Activate();
    EXPECT_EQ(CCtrlBase::GetFocus(), &line) << "the edit keeps the keys";
    EXPECT_EQ(CIMMWnd::GetTargetCtrl(), &line);
    int64_t result = 0;
    desktop.OnMessage(platform::WM_KEYDOWN, platform::VK_RETURN, 0, &result);
    desktop.OnMessage(platform::WM_KEYUP, platform::VK_RETURN, 0, &result);
    EXPECT_TRUE(opened.commands.empty()) << "Enter did not press the newcomer's button";

    // A click on the newcomer still gives it the focus.
    button.SetFocus();
    EXPECT_EQ(CCtrlBase::GetFocus(), &button);
    line.SetFocus();
    // A modal window takes the focus.
    CCtrlWindow modal;
    WindowCreateParams params;
    params.modal = 1;
    ASSERT_EQ(modal.Create(0, kKindWindow, u"m", kStyleVisible | kStyleWindow, Rect{100, 100, 300, 200}, &desktop, 3,
                           &params),
              1);
    modal.Activate();
    EXPECT_NE(CCtrlBase::GetFocus(), &line);
    modal.Destroy();
    button.Destroy();
    opened.Destroy();
}

TEST_F(ImeTest, PasteGoesThroughTheFilterAsOneInput) {
    CEdit& digits = AddEdit(kInputDigits);
    digits.SetFocus();
    system_.SetClipboardText(u"12a");
    system_.SendMessage(main_, platform::WM_PASTE, 0, 0);
    EXPECT_EQ(std::u16string(digits.GetText()), u"");
    system_.SetClipboardText(u"34");
    system_.SendMessage(main_, platform::WM_PASTE, 0, 0);
    EXPECT_EQ(std::u16string(digits.GetText()), u"34");
}

// What is being typed is drawn by the desktop's last step for the target
// edit only while it composes; the input method's own windows are placed at
// the edit's caret; setting the input context records the conversion mode.
TEST_F(ImeTest, TheCompositionIsDrawnLastAtTheCaretAndTheContextMessagesAreHandled) {
    CEdit& edit = AddEdit(kInputAny);
    edit.SetFocus();
    platform::ImeComposition typing;
    typing.text = u"\u304b\u306a";
    backend_->InjectComposition(main_, platform::GCS_COMPSTR, typing);
    Pump();
    CIMMWnd::DrawTargetComposition();
    EXPECT_EQ(edit.compositionX, 0);  // no composition started: nothing drawn

    system_.SendMessage(main_, platform::WM_IME_STARTCOMPOSITION, 0, 0);
    const std::optional<platform::Rect> placed = backend_->ImeWindowRect(main_);
    ASSERT_TRUE(placed.has_value());
    const Rect text = edit.GetTextRect();
    EXPECT_EQ(placed->left, text.left + edit.caretX);
    EXPECT_EQ(placed->top, text.top + edit.caretY);
    backend_->InjectComposition(main_, platform::GCS_COMPSTR, typing);
    Pump();
    CIMMWnd::DrawTargetComposition();
    EXPECT_EQ(edit.compositionX, 2 * 14);  // the two characters drawn from the caret
    edit.ShowWindow(0);
    edit.compositionX = 0;
    CIMMWnd::DrawTargetComposition();
    EXPECT_EQ(edit.compositionX, 0);  // a hidden edit draws nothing
    edit.ShowWindow(1);
    system_.SendMessage(main_, platform::WM_IME_ENDCOMPOSITION, 0, 0);

    // Setting the context records the input method's conversion mode.
    system_.ImmSetConversionStatus(main_, platform::IME_CMODE_NATIVE, 0);
    int64_t result = -1;
    EXPECT_EQ(CIMMWnd::WindowProc(main_.id, platform::WM_IME_SETCONTEXT, 1, 0xC000000F, &result), 1);
    EXPECT_EQ(CIMMWnd::GetRecordedConversion(), platform::IME_CMODE_NATIVE);
    system_.SendMessage(main_, platform::WM_IME_STARTCOMPOSITION, 0, 0);
    system_.SendMessage(main_, platform::WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_EQ(CIMMWnd::GetRecordedConversion(), 0u);  // cleared at the composition's end
}

TEST_F(ImeTest, CompositionClausesAndCandidatesReachTheEditAndTheList) {
    CEdit& edit = AddEdit(kInputAny);
    edit.SetFocus();
    system_.SendMessage(main_, platform::WM_IME_STARTCOMPOSITION, 0, 0);
    EXPECT_EQ(edit.IsImeComposing(), 1);
    platform::ImeComposition typing;
    typing.text = u"\u304b\u306a\u6f22";
    typing.attributes = {platform::ATTR_INPUT, platform::ATTR_INPUT, platform::ATTR_TARGET_CONVERTED};
    typing.clauses = {0, 2, 3};
    backend_->InjectComposition(main_, platform::GCS_COMPSTR | platform::GCS_COMPATTR | platform::GCS_COMPCLAUSE,
                                typing);
    Pump();
    EXPECT_EQ(std::u16string(edit.GetText()), u"");  // composing text is not inserted
    edit.DrawComposition();
    EXPECT_EQ(edit.compositionX, 3 * 14);  // two clauses drawn from the caret

    platform::ImeCandidateList list;
    for (int i = 0; i < 20; ++i) list.candidates.push_back(std::u16string(1, static_cast<char16_t>(0x4E00 + i)));
    list.selection = 11;
    list.pageSize = 9;
    system_.PostImeCandidates(main_, 5, list);  // IMN_OPENCANDIDATE
    Pump();
    EXPECT_TRUE(candidates.IsVisible());
    EXPECT_EQ(candidates.CounterText(), u"[12/20]");
    EXPECT_EQ(candidates.PageStart(), 9);
    system_.PostImeCandidates(main_, 4, platform::ImeCandidateList{});  // IMN_CLOSECANDIDATE
    Pump();
    EXPECT_FALSE(candidates.IsVisible());
    system_.SendMessage(main_, platform::WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_EQ(edit.IsImeComposing(), 0);
    EXPECT_EQ(CIMMWnd::TakeActivity(), 1);
    EXPECT_EQ(CIMMWnd::TakeActivity(), 0);
}

// The candidate window is where its list is drawn (first at its home place),
// follows a move of the window, and keeps its width while the list changes.
TEST_F(ImeTest, TheCandidateWindowStandsWhereItsListIsDrawn) {
    CEdit& edit = AddEdit(kInputAny);
    edit.SetFocus();
    system_.SendMessage(main_, platform::WM_IME_STARTCOMPOSITION, 0, 0);
    platform::ImeCandidateList list;
    for (int i = 0; i < 3; ++i) list.candidates.push_back(std::u16string(1, static_cast<char16_t>(0x4E00 + i)));
    system_.PostImeCandidates(main_, 5, list);  // IMN_OPENCANDIDATE
    Pump();
    ASSERT_TRUE(candidates.IsVisible());
    const int32_t w = candidates.contentWidth;
    EXPECT_EQ(candidates.background, (Rect{24, 152, 24 + w + 40, 152 + 164}));
    EXPECT_EQ(candidates.GetAbsRect(), candidates.background);
    EXPECT_EQ(WindowFromPoint(30, 160, 0), &candidates) << "a press on the list is the window's";

    candidates.SetWindowPos(0, 300, 100, 0, 0, kMoveOnly);
    EXPECT_EQ(candidates.origin, (Point{300, 100}));
    EXPECT_EQ(candidates.GetAbsRect(), (Rect{300, 100, 300 + w + 40, 100 + 164}));
    EXPECT_EQ(candidates.counterPos.y, 100 + 142);

    list.candidates.push_back(std::u16string(12, u'\u6f22'));  // wider than the first layout
    list.selection = 3;
    system_.PostImeCandidates(main_, 3, list);  // IMN_CHANGECANDIDATE
    Pump();
    EXPECT_EQ(candidates.contentWidth, w);
    EXPECT_EQ(candidates.GetAbsRect(), (Rect{300, 100, 300 + w + 40, 100 + 164}));
    system_.SendMessage(main_, platform::WM_IME_ENDCOMPOSITION, 0, 0);
}

// A character typed with no edit focused gives the chat line the focus and
// goes into it; the input method then keeps the status it has, while a click
// on the edit brings back the status the player left it with.
TEST_F(ImeTest, FocusFromATypedCharacterKeepsTheInputMethodAsItIs) {
    CEdit& line = AddEdit(kInputAny);
    CButton button;
    ASSERT_EQ(button.Create(kStyleVisible | kStyleTabStop, Rect{300, 10, 350, 30}, &window, 7), 1);
    const auto leaveWithTheInputMethodOn = [&] {
        line.SetFocus();
        system_.ImmSetOpenStatus(main_, true);  // the player turns the input method on here
        button.SetFocus();                      // leaving the edit keeps its open status
        system_.ImmSetOpenStatus(main_, false);
    };
    leaveWithTheInputMethodOn();
    line.SetFocus();  // a click on the edit
    EXPECT_TRUE(system_.ImmGetOpenStatus(main_));

    leaveWithTheInputMethodOn();
    CCtrlEdit chatLine(&line);
    CIMMWnd::FocusOnChar(&chatLine, u'a', 0);
    EXPECT_EQ(CCtrlBase::GetFocus(), &line);
    EXPECT_FALSE(system_.ImmGetOpenStatus(main_)) << "the typing is not turned into a composition";
    backend_->InjectText(main_, u"a");
    Pump();
    EXPECT_EQ(std::u16string(line.GetText()), u"a");
    button.Destroy();
}

}  // namespace
}  // namespace vanta
