/*
 * Types into edit controls and compares text, caret, selection and scrolling with worked values.
 * Input goes through Type, which hands a whole string to the edit as one message, while caret
 * moves, mouse events and clipboard messages are called on the edit directly. Positions are column
 * first, then line, with columns counted in UTF-16 units. Where a test writes caret or selection
 * fields itself, it runs Layout before reading values that depend on the layout. The later tests
 * use their own edits for the single-line, password and scrolling variants.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui/toolkit/ui_command_list.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace vanta {
namespace {

// Body font: the headless face at 14 pixels (ASCII 7 wide, others 14); the
// multi-line edit's text rectangle is 192 x 50, three rows.
class EditTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateHeadlessFontSlots();
        ASSERT_EQ(window.Create(0, kKindWindow, u"w", kStyleVisible | kStyleWindow, Rect{0, 0, 400, 300}, &desktop, 1), 1);
        ASSERT_EQ(edit.Create(kStyleVisible | kEditMultiLine | kEditNoWordCheck, kInputAny, Rect{10, 10, 210, 60},
                              &window, 5),
                  1);
        // Needed before typing: with a limit of 0 the edit takes no text at all.
        edit.SetLimitText(100);
    }
    void TearDown() override {
        // Runs while the edit member is still alive, since fixture members are destroyed after
        // TearDown.
        window.Destroy();
        DesktopTest::TearDown();
    }
    // The string travels as a pointer in wParam, so it must live until the call returns; a
    // temporary's c_str() does, up to the end of the full expression. One call is one input, which
    // matters for filters that refuse an input as a whole.
    void Type(const char16_t* text) { edit.OnMessage(kEditInputText, reinterpret_cast<uint64_t>(text), 0, nullptr); }

    CommandWindow window;
    CEdit edit;
};

// The steps build on one another: each starts from the text and caret the one before left, so a
// first failure can bring later ones with it. A lone carriage return splits the line, while two in
// one input are dropped. The surrogate pair moves the caret from column 5 to 7 because it takes
// two UTF-16 units, yet one arrow or backspace covers both.
TEST_F(EditTest, EditingTable) {
    struct Step {
        const char* what;
        std::function<void(CEdit&)> act;
        std::u16string text;
        TextPos caret;
    };
    const std::vector<Step> steps = {
        {"type", [this](CEdit&) { Type(u"abc"); }, u"abc", {3, 0}},
        {"carriage returns inside pasted text are dropped", [this](CEdit&) { Type(u"\r\r"); }, u"abc", {3, 0}},
        {"enter splits", [this](CEdit&) { Type(u"\r"); }, u"abc\n", {0, 1}},
        {"type", [this](CEdit&) { Type(u"de"); }, u"abc\nde", {2, 1}},
        {"left over the break", [](CEdit& e) { e.MoveCaretToLineStart(); e.MoveCaretLeft(); }, u"abc\nde", {3, 0}},
        {"delete joins the next line", [](CEdit& e) { e.DeleteForward(); }, u"abcde", {3, 0}},
        {"enter mid-line", [this](CEdit&) { Type(u"\r"); }, u"abc\nde", {0, 1}},
        {"backspace joins the previous line", [this](CEdit&) { Type(u"\b"); }, u"abcde", {3, 0}},
        {"control characters are skipped", [this](CEdit&) { Type(u"x\ty"); }, u"abcxyde", {5, 0}},
        {"a surrogate pair is one character", [this](CEdit&) { Type(u"\U00020B9F"); }, u"abcxy\U00020B9Fde", {7, 0}},
        {"left steps over the pair", [](CEdit& e) { e.MoveCaretLeft(); }, u"abcxy\U00020B9Fde", {5, 0}},
        {"right steps over the pair", [](CEdit& e) { e.MoveCaretRight(); }, u"abcxy\U00020B9Fde", {7, 0}},
        {"backspace removes the pair", [this](CEdit&) { Type(u"\b"); }, u"abcxyde", {5, 0}},
        {"set text replaces", [](CEdit& e) { e.SetText(u"one\ntwo"); }, u"one\ntwo", {3, 1}},
    };
    for (const Step& step : steps) {
        step.act(edit);
        EXPECT_EQ(std::u16string(edit.GetText()), step.text) << step.what;
        EXPECT_EQ(edit.Caret(), step.caret) << step.what;
    }
}

// A limit and a filter fail differently: the limit keeps the part that fits, the filter refuses
// the whole input. In the byte case, a and b take 1 byte each and a kana 3, so the first kana
// makes 5 and the second would make 8, over the limit of 7.
TEST_F(EditTest, LimitsFiltersAndRows) {
    struct Case {
        int32_t inputMode;
        int32_t countUnit;
        int32_t limit;
        const char16_t* typed;
        std::u16string expected;
    } cases[] = {
        {kInputAny, kCountUtf16, 5, u"abcdefg", u"abcde"},
        {kInputAny, kCountUtf8Bytes, 7, u"ab\u3042\u3044", u"ab\u3042"},  // the second kana would pass 7 bytes
        {kInputAny, kCountUtf16, 0, u"a", u""},                            // no limit set: nothing fits
        {kInputDigits, kCountUtf16, 10, u"12a", u""},                      // the whole input is refused
        {kInputDigits, kCountUtf16, 10, u"12", u"12"},
        {kInputSignedDigits, kCountUtf16, 10, u"-3", u"-3"},
        {kInputAscii, kCountUtf16, 10, u"a\u3042", u""},
    };
    for (const Case& c : cases) {
        // Emptied first, so that text from the previous case does not count towards the new limit.
        edit.Clear();
        edit.inputMode = c.inputMode;
        edit.countUnit = c.countUnit;
        edit.SetLimitText(c.limit);
        Type(c.typed);
        EXPECT_EQ(std::u16string(edit.GetText()), c.expected) << c.inputMode << " " << c.limit;
    }
    // A line may not wrap past the visible rows: 3 rows of 27 narrow characters.
    edit.Clear();
    edit.inputMode = kInputAny;
    edit.countUnit = kCountUtf16;
    // High enough that the rows and not the limit stop the input: 192 / 7 gives 27 characters a
    // row, and 3 x 27 = 81.
    edit.SetLimitText(1000);
    Type(std::u16string(100, u'a').c_str());
    EXPECT_EQ(edit.GetTextLength(), 81);
    EXPECT_EQ(edit.CountRows(), 3);
    // A line limit stops new lines.
    edit.Clear();
    edit.SetLineLimit(2);
    Type(u"a\nb\nc");  // pasted text: the second break would make a third row
    // The refused break is dropped on its own; the c after it still goes in, on the second line.
    EXPECT_EQ(std::u16string(edit.GetText()), u"a\nbc");
}

TEST_F(EditTest, SelectionCopyCutAndPaste) {
    edit.SetText(u"hello\nworld");
    edit.OnMouse(platform::WM_LBUTTONDBLCLK, 5, 5, 0, 0);  // selects everything
    ASSERT_TRUE(edit.HasSelection());
    edit.OnMessage(platform::WM_COPY, 0, 0, nullptr);
    EXPECT_EQ(platform::GetWindowSystem().GetClipboardText(), u"hello\nworld");
    EXPECT_EQ(std::u16string(edit.GetText()), u"hello\nworld");

    // Shift held while the caret moves: the selection follows the caret.
    edit.ClearSelection();
    // The caret fields are written directly, so the selection is cleared again and the layout
    // rebuilt before the caret moves by rows.
    edit.caretLine = 0;
    edit.caretColumn = 2;
    edit.ClearSelection();
    edit.InvalidateLayout();
    edit.Layout();
    edit.shiftSelecting = true;
    edit.MoveCaretDown();
    edit.MoveCaretLeft();
    edit.MoveCaretLeft();
    edit.Layout();
    TextPos start, end;
    edit.GetSelection(&start, &end);
    EXPECT_EQ(start, (TextPos{2, 0}));
    EXPECT_EQ(end, (TextPos{0, 1}));
    EXPECT_EQ(edit.SelectionSpans().size(), 2u);
    // Spans are in pixels: columns 2 to 5 at 7 pixels each give 14 to 35. The second line is
    // touched at its start, so it still has a span, but an empty one.
    EXPECT_EQ(edit.SelectionSpans()[0], (std::pair<int32_t, int32_t>{14, 35}));
    EXPECT_EQ(edit.SelectionSpans()[1], (std::pair<int32_t, int32_t>{0, 0}));
    // Three steps right put the end at {3, 1}. The cut takes "llo", the break and "wor", which
    // joins "he" and "ld" with the caret between them.
    edit.MoveCaretRight();
    edit.MoveCaretRight();
    edit.MoveCaretRight();
    edit.Layout();
    edit.OnMessage(platform::WM_CUT, 0, 0, nullptr);
    EXPECT_EQ(platform::GetWindowSystem().GetClipboardText(), u"llo\nwor");
    EXPECT_EQ(std::u16string(edit.GetText()), u"held");
    EXPECT_EQ(edit.Caret(), (TextPos{2, 0}));

    // An arrow without Shift drops the selection.
    edit.shiftSelecting = false;
    edit.anchor = TextPos{0, 0};
    edit.selectionEnd = edit.Caret();
    edit.MoveCaretRight();
    edit.Layout();
    EXPECT_FALSE(edit.HasSelection());

    // Pasted text replaces a selection as one input.
    edit.anchor = TextPos{0, 0};
    // Covers "he" of "held", so the input goes in front of "ld".
    edit.selectionEnd = TextPos{2, 0};
    Type(u"XY\nZ");
    EXPECT_EQ(std::u16string(edit.GetText()), u"XY\nZld");
}

TEST_F(EditTest, EnterInASingleLineEditIsAnOkCommand) {
    CEditLine line;
    ASSERT_EQ(line.Create(kStyleVisible | kEditNoWordCheck, kInputAny, Rect{10, 100, 110, 120}, &window, 6), 1);
    // CEditLine comes with this limit; nothing here sets it, unlike for a plain CEdit.
    EXPECT_EQ(line.lengthLimit, 64);
    line.OnMessage(kEditInputText, reinterpret_cast<uint64_t>(u"\r"), 0, nullptr);
    EXPECT_EQ(std::u16string(line.GetText()), u"");
    EXPECT_EQ(line.OnKeyDown(platform::VK_RETURN, 1, 0), 1);
    // The key press sends the command, not the "\r" input above, which adds no text and no
    // command.
    EXPECT_EQ(window.commands, (std::vector<int32_t>{1}));
    // A line wider than its 92 pixels scrolls to keep the caret in view.
    line.OnMessage(kEditInputText, reinterpret_cast<uint64_t>(u"abcdefghijklmnopqrstuvwxyz"), 0, nullptr);
    line.Layout();
    // 26 characters of 7 pixels need 182, far more than 92.
    EXPECT_GT(line.horizontalScroll, 0);
    EXPECT_LE(line.caretX, 92);
    line.BuildVisibleText(100);
    EXPECT_EQ(line.VisibleText().back(), u'z');
    // Multi-line edits without the multi-line style insert no line break.
    edit.multiLine = 0;
    Type(u"a\rb");
    EXPECT_EQ(std::u16string(edit.GetText()), u"ab");
    line.Destroy();
}

TEST_F(EditTest, SystemKeysTheEditDoesNotUseGoOnToTheMainWindow) {
    // The desktop passes keys to the focused control, so without this the edit would not see them.
    edit.SetFocus();
    ASSERT_EQ(CCtrlBase::GetFocus(), &edit);
    // A 0 means nobody used the key, which leaves it to the main window. The same key without Alt
    // returns 1.
    EXPECT_EQ(desktop.OnMessage(platform::WM_SYSKEYDOWN, platform::VK_F4, 0, nullptr), 0);  // Alt+F4 closes the client
    EXPECT_EQ(desktop.OnMessage(platform::WM_KEYDOWN, platform::VK_F4, 0, nullptr), 1);
    Type(u"ab");
    EXPECT_EQ(desktop.OnMessage(platform::WM_SYSKEYDOWN, platform::VK_LEFT, 0, nullptr), 1);  // used by the edit
    EXPECT_EQ(edit.Caret(), (TextPos{1, 0}));
}

TEST_F(EditTest, PasswordEditDrawsStarsAndNeverSelects) {
    CEdit secret;
    ASSERT_EQ(secret.Create(kStyleVisible | kEditPassword | kEditNoWordCheck, kInputAscii, Rect{10, 100, 210, 120},
                            &window, 7),
              1);
    secret.SetLimitText(16);
    secret.OnMessage(kEditInputText, reinterpret_cast<uint64_t>(u"pass"), 0, nullptr);
    // A double click selects everything in a plain edit; here neither it nor Shift with an arrow
    // may select.
    secret.OnMouse(platform::WM_LBUTTONDBLCLK, 5, 5, 0, 0);
    EXPECT_FALSE(secret.HasSelection());
    secret.shiftSelecting = true;
    secret.MoveCaretLeft();
    secret.Layout();
    EXPECT_FALSE(secret.HasSelection());
    // Draw records its quads between Begin and End, and the list is read back afterwards.
    vanta::GetUiCommandList().Begin();
    secret.Draw();
    vanta::GetUiCommandList().End();
    std::vector<float> xs;
    for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            if (q.colour == secret.textColour) xs.push_back(q.x);  // the glyphs, not their shadows
        }
    }
    // Four stars side by side from the text rectangle's left; the caret bar is not shown
    // because the edit does not hold the focus while its window is inactive.
    ASSERT_EQ(xs.size(), 4u);
    // The edit's left edge 10 plus a margin of 4; the fourth star is three 7-pixel steps further
    // on.
    EXPECT_EQ(xs[0], 14);
    EXPECT_EQ(xs[3], 14 + 3 * 7);
    secret.Destroy();
}

}  // namespace
}  // namespace vanta

namespace vanta {
namespace {

TEST_F(EditTest, DraggingTheScrollBarMovesTheCaretToTheShownLine) {
    CEdit scrolled;
    ASSERT_EQ(scrolled.Create(kStyleVisible | kEditMultiLine | kEditNoWordCheck | kEditVScroll, kInputAny,
                              Rect{10, 100, 210, 150}, &window, 8),
              1);
    ASSERT_NE(scrolled.GetScrollBar(), nullptr);
    scrolled.rowLimit = true;
    scrolled.SetLimitText(1000);
    scrolled.SetText(u"l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9");
    // Passes the line count and the visible rows to the bar as max 10 and page 3.
    scrolled.SyncScrollBar();
    CScrollBar& bar = *scrolled.GetScrollBar();
    bar.rect = Rect{210, 100, 226, 150};
    // The bar's rectangle was replaced by hand, so its track and thumb have to be worked out
    // again.
    bar.LayoutParts();
    EXPECT_EQ(bar.max, 10);
    EXPECT_EQ(bar.page, 3);
    scrolled.Update();
    bar.SetPos(5);
    // SetPos sends no message, so the edit picks up the new position in Update, where it moves
    // both the top line and the caret.
    scrolled.Update();
    EXPECT_EQ(scrolled.topLine, 5);
    EXPECT_EQ(scrolled.Caret().line, 5);
    scrolled.OnKeyDown(0x21, 1, 0);  // Page Up: half the visible rows
    // Half of 3 rows rounds down to 1, so 5 becomes 4, and the bar follows without another Update.
    EXPECT_EQ(scrolled.topLine, 4);
    EXPECT_EQ(bar.position, 4);
    scrolled.Destroy();
}

}  // namespace
}  // namespace vanta
