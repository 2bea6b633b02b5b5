/*
 * Checks number and money edits together with the functions that turn amounts into text and back.
 * A window records each message it receives before handling it, and the tests compare that record
 * with what a key, a press or a loss of focus should report. Plain number edits report through
 * command messages or through handlers registered for ranges of ids, while the money edit sends
 * its value in a message numbered by its own id. Focus changes also happen when a control is
 * created, so several tests clear the record before the step they measure. The money word comes
 * from the shared text table, which the fixture fills and clears.
 */
#include "ui/framework/num_edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/ingame_utils.h"
#include "ui/framework/text_color_table.h"
#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace {

struct Message {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    // The defaulted comparison checks all three fields and lets whole vectors of messages be
    // compared at once.
    friend bool operator==(const Message&, const Message&) = default;
};

class RecordingWindow : public vanta::CCtrlWindow {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override {
        // The message is noted before the base class handles it, so messages that the handling
        // itself causes come after it in the record.
        received.push_back(Message{message, wParam, lParam});
        return vanta::CCtrlWindow::OnMessage(message, wParam, lParam, result);
    }
    std::vector<Message> received;
};

class NumEditTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_EQ(window_.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow,
                                 vanta::Rect{0, 0, 300, 200}, &desktop, 1),
                  1);
        // The word shown behind an amount is read from the text table, so the table must be loaded
        // before any text with "Gold" is built or parsed.
        const std::string csv = "GAME_BBS_GOLD,\"Gold\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
    }
    void TearDown() override {
        window_.Destroy();
        GetTextTable().Clear();
        DesktopTest::TearDown();
    }
    // The command messages (273) the window received.
    std::vector<Message> Commands() const {
        std::vector<Message> commands;
        for (const Message& m : window_.received) {
            if (m.message == platform::WM_COMMAND) commands.push_back(m);
        }
        return commands;
    }
    RecordingWindow window_;
};

TEST(MoneyTextTest, GroupedNumbersAndTheirParsing) {
    const std::pair<int64_t, std::u16string> cases[] = {
        {0, u"0"},           {999, u"999"},
        {1000, u"1,000"},    {1234567, u"1,234,567"},
        {-5, u""},           {INT64_MAX, u"9,223,372,036,854,775,807"},
    };
    for (const auto& [value, text] : cases) {
        // The old content must be replaced even when nothing is written: -5 has to leave an empty
        // string, not "junk".
        std::u16string out = u"junk";
        FormatGroupedNumber(value, &out);
        EXPECT_EQ(out, text) << value;
        // A negative amount has no text to read back, so the way back is checked from 0 upwards.
        if (value >= 0) {
            EXPECT_EQ(ParseMoneyText(out.c_str()), value);
        }
    }
    EXPECT_EQ(ParseMoneyText(u""), 0);
    EXPECT_EQ(ParseMoneyText(nullptr), 0);
    // An amount too large for 64 bits is held at the largest value instead of wrapping round.
    EXPECT_EQ(ParseMoneyText(u"99,999,999,999,999,999,999"), INT64_MAX);
}

TEST(TypedIntTest, LeadingDecimalHeldWithin32Bits) {
    // Leading spaces and one sign are skipped, and reading stops at the first character that is
    // not a digit: "  -7x" gives -7. Values beyond 32 bits are held at the nearest end of the
    // range.
    const std::pair<std::u16string, int32_t> cases[] = {
        {u"12", 12},
        {u"  -7x", -7},
        {u"+3", 3},
        {u"2147483647", INT32_MAX},
        {u"99999999999999999999", INT32_MAX},
        {u"-2147483648", INT32_MIN},
        {u"-99999999999999999999", INT32_MIN},
        {u"abc", 0},
        {u"", 0},
        {u"\u0131\u0132", 0},  // not digits, though their low bytes are
        {u"\uFF11\uFF12", 0},  // full-width digits are not read
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ParseTypedInt(cases[i].first.c_str()), cases[i].second) << i;
    EXPECT_EQ(ParseTypedInt(nullptr), 0);
}

TEST_F(NumEditTest, MoneyWordIsDroppedWhenParsing) {
    EXPECT_EQ(ParseMoneyText(u"1,500,000Gold"), 1500000);
    // The word is taken out wherever it stands, and the separators are then ignored: "1,5Gold00"
    // becomes "1,500" and reads as 1500.
    EXPECT_EQ(ParseMoneyText(u"1,5Gold00"), 1500);
}

TEST_F(NumEditTest, ReturnEditReportsKeysAndFocusLossWithoutPassingThemOn) {
    CNumRtnEdit edit;
    ASSERT_EQ(edit.Create(vanta::kStyleVisible, 3, vanta::Rect{10, 10, 100, 30}, &window_, 3421), 1);
    edit.SetText(u"12");
    edit.MoveCaretToLineEnd();
    edit.OnKeyDown(platform::VK_RETURN, 1, 0);
    EXPECT_EQ(edit.Caret().column, 0);
    edit.OnKeyDown(platform::VK_ESCAPE, 1, 0);
    edit.OnKillFocus(nullptr);
    // The command carries the edit's id plus 0x1000000; 3421 is 0xD5D. The last value is the key,
    // 13 for Enter and 27 for Escape, and losing the focus reports 13 just as Enter does.
    const std::vector<Message> expected = {{273, 0x1000D5D, 13}, {273, 0x1000D5D, 27}, {273, 0x1000D5D, 13}};
    EXPECT_EQ(Commands(), expected);
    EXPECT_EQ(window_.received.size(), 3u);  // no OK command from the edit line

    edit.OnMouse(platform::WM_LBUTTONDOWN, 5, 5, 0, 0);
    // The text "12" no longer counts by now; the edit reads as empty, which gives 0.
    EXPECT_EQ(GetEditInt(edit), 0);
    edit.Destroy();
}

TEST_F(NumEditTest, FocusLossIsReportedOnlyForTheListedIds) {
    struct Case {
        int32_t id;
        bool numEdit;  // else the return edit
        bool reported;
    };
    // Which ids report depends on the class of the edit as well: 6323 and 13420 report from a
    // number edit but not from a return edit. 3426 and 6319 are ids that do not report.
    const Case cases[] = {{3420, true, true},   {3425, false, true},  {13420, true, true},  {13420, false, false},
                          {6323, true, true},   {6323, false, false}, {3426, true, false},  {6319, true, false}};
    for (const Case& c : cases) {
        window_.received.clear();
        CNumEdit num;
        CNumRtnEdit rtn;
        // The cast gives both branches the same base type, so one reference can stand for either
        // edit.
        vanta::CEditLine& edit = c.numEdit ? static_cast<vanta::CEditLine&>(num) : rtn;
        ASSERT_EQ(edit.Create(vanta::kStyleVisible, 3, vanta::Rect{10, 10, 100, 30}, &window_, c.id), 1);
        edit.OnKillFocus(nullptr);
        const uint64_t command = static_cast<uint64_t>(c.id) + 0x1000000;
        const std::vector<Message> expected =
            c.reported ? std::vector<Message>{{273, command, 13}} : std::vector<Message>{};
        EXPECT_EQ(Commands(), expected) << c.id;
        edit.Destroy();
    }
}

// The handlers below capture nothing, so they write to this static list, which lives on after the
// test.
std::vector<int32_t>& HandedRowEdits() {
    static std::vector<int32_t> ids;
    return ids;
}

TEST_F(NumEditTest, RowEditsHandTheirLossOfFocusToTheRegisteredFamilies) {
    HandedRowEdits().clear();
    // Each handler marks the id in its own way, unchanged, negated or times ten, so the result
    // also shows which family was called.
    SetNumEditFocusLossHandler(354, 372, [](int32_t id) { HandedRowEdits().push_back(id); });
    SetNumEditFocusLossHandler(1606, 1615, [](int32_t id) { HandedRowEdits().push_back(-id); });
    SetNumEditFocusLossHandler(788, 808, [](int32_t id) { HandedRowEdits().push_back(id * 10); });
    // Creating or destroying an edit moves the focus too, so every edit is
    // made first and only the explicit losses count.
    const std::pair<int32_t, bool> ids[] = {{356, true},  {372, false}, {1606, false}, {1615, true},
                                            {790, true},  {808, false}, {809, true},   {3420, true}, {373, true}};
    std::vector<std::unique_ptr<vanta::CEditLine>> edits;
    for (const auto& [id, numEdit] : ids) {
        edits.push_back(numEdit ? std::unique_ptr<vanta::CEditLine>(new CNumEdit)
                                : std::unique_ptr<vanta::CEditLine>(new CNumRtnEdit));
        ASSERT_EQ(edits.back()->Create(vanta::kStyleVisible, 3, vanta::Rect{10, 10, 100, 30}, &window_, id), 1);
    }
    window_.received.clear();
    HandedRowEdits().clear();
    for (auto& edit : edits) edit->OnKillFocus(nullptr);
    EXPECT_EQ(HandedRowEdits(), (std::vector<int32_t>{356, 372, -1606, -1615, 7900, 8080}))
        << "809 and 373 lie outside the ranges";
    // The one command comes from 3420, an id that reports to the window; ids handed to a family do
    // not send a command as well.
    EXPECT_EQ(Commands().size(), 1u);
    for (auto& edit : edits) edit->Destroy();
    // The handlers stay registered after the test, so empty ones replace them to stop later focus
    // losses from adding to the list.
    SetNumEditFocusLossHandler(354, 372, [](int32_t) {});
    SetNumEditFocusLossHandler(1606, 1615, [](int32_t) {});
    SetNumEditFocusLossHandler(788, 808, [](int32_t) {});
}

TEST_F(NumEditTest, NumberEditPassesEnterOnToTheEditLine) {
    CNumEdit edit;
    ASSERT_EQ(edit.Create(vanta::kStyleVisible, 3, vanta::Rect{10, 10, 100, 30}, &window_, 500), 1);
    edit.OnKeyDown(platform::VK_RETURN, 1, 0);
    ASSERT_EQ(window_.received.size(), 2u);
    // Enter is reported first and then handled by the edit line, whose own OK message follows. The
    // return edit stops after the first message.
    EXPECT_EQ(window_.received[0], (Message{273, 0x1000000 + 500, 13}));
    EXPECT_EQ(window_.received[1], (Message{0, 1, 0}));  // the edit line's OK command
    edit.Destroy();
}

TEST_F(NumEditTest, EditIntegersAndNumberTexts) {
    CNumEdit edit;
    ASSERT_EQ(edit.Create(vanta::kStyleVisible, 0, vanta::Rect{10, 10, 100, 30}, &window_, 501), 1);
    const std::pair<const char16_t*, int32_t> cases[] = {
        {u"42abc", 42}, {u"-17", -17}, {u"abc", 0}, {u"99999999999", INT32_MAX}, {u"", 0}};
    for (const auto& [text, value] : cases) {
        edit.SetText(text);
        EXPECT_EQ(GetEditInt(edit), value);
    }
    SetCtrlTextNumber(edit, -305);
    // The number is written plainly, with its sign and without separators, unlike an amount of
    // money.
    EXPECT_EQ(std::u16string(edit.GetText()), u"-305");
    edit.Destroy();
}

// Adds a money edit with the id 355 to the window. Setup ends with the focus on the window and an
// empty record, so a test sees just the reports it causes itself.
class MoneyEditTest : public NumEditTest {
protected:
    void SetUp() override {
        NumEditTest::SetUp();
        CreateHeadlessFontSlots();
        ASSERT_TRUE(edit_.CreateDefault(vanta::Rect{10, 10, 160, 30}, &window_, 355));
        Leave();  // a new control takes the focus; start without it
        window_.received.clear();
    }
    // The focus goes to the window itself.
    void Leave() {
        window_.SetCurrentCtrl(nullptr, 0);
        window_.SetFocus();
    }
    void TearDown() override {
        edit_.Destroy();
        NumEditTest::TearDown();
    }
    void Type(const char16_t* text) { edit_.InputChar(text); }
    std::u16string Shown() {
        // The visible text is made only on request, so it is built here before it is read. Tests
        // that need the shown layout for the caret also call this.
        edit_.BuildVisibleText(0);
        return edit_.VisibleText();
    }
    // The value messages (message = the edit's id) the window heard.
    std::vector<Message> Reported() const {
        std::vector<Message> reported;
        for (const Message& m : window_.received) {
            if (m.message == 355) reported.push_back(m);
        }
        return reported;
    }
    CMoneyEdit edit_;
};

TEST_F(MoneyEditTest, AmountIsGroupedWithItsWordAndColouredBySize) {
    edit_.moneyFlags = CMoneyEdit::kShowGold | CMoneyEdit::kColourBySize;
    edit_.SetValue(1500000);
    EXPECT_EQ(Shown(), u"1,500,000Gold");
    // Counts the digits alone, without the two separators and the word.
    EXPECT_EQ(edit_.digitCount, 7);
    EXPECT_EQ(edit_.AmountColour(), GetAmountColor(1500000));
    edit_.moneyFlags |= CMoneyEdit::kFrameSet2;
    vanta::GetUiCommandList().Begin();
    edit_.Draw();  // the amount is drawn as one right-aligned run of glyphs
    vanta::GetUiCommandList().End();
    size_t quads = 0;
    for (const auto& command : vanta::GetUiCommandList().Recorded()) quads += command.quads.size();
    // The text has 13 characters and each needs at least one quad. The frame adds its own, so the
    // number is a lower limit.
    EXPECT_GE(quads, std::u16string(u"1,500,000Gold").size());
    edit_.SetValue(-3);  // refused
    EXPECT_EQ(edit_.value, 1500000);
    // This replaces all the flags, so the money word is switched off as well and nothing is left
    // to show for 0.
    edit_.moneyFlags = CMoneyEdit::kZeroIsEmpty;
    edit_.SetValue(0);
    EXPECT_EQ(Shown(), u"");
}

TEST_F(MoneyEditTest, FocusEmptiesTheFieldAndLeavingWithoutTypingRestoresIt) {
    edit_.SetValue(300);
    edit_.SetFocus();
    // -1 marks a field with nothing typed yet and keeps it apart from a typed 0. The old amount is
    // kept aside for the case that nothing is typed.
    EXPECT_EQ(edit_.value, -1);
    EXPECT_EQ(edit_.Digits(), u"");
    EXPECT_EQ(Shown(), u"");  // drawing while focused keeps it empty
    Leave();
    EXPECT_EQ(edit_.value, 300);
    EXPECT_EQ(Shown(), u"300");
    // Leaving reports the restored 300 even though nothing changed. Setting the value and taking
    // the focus reported nothing.
    EXPECT_EQ(Reported(), (std::vector<Message>{{355, 300, 0}}));

    edit_.SetFocus();
    Type(u"7");
    Type(u"5");
    edit_.OnKeyDown(platform::VK_RETURN, 1, 0);  // Enter: the window hears 13, the edit leaves the focus
    EXPECT_NE(vanta::CCtrlBase::GetFocus(), &edit_);
    // Enter makes the edit lose the focus, yet 75 is reported once and not a second time for the
    // loss.
    EXPECT_EQ(Reported(), (std::vector<Message>{{355, 300, 0}, {355, 75, 0}}));
    bool heardEnter = false;
    // Enter arrives as a message numbered 13 with no parameters, not as a command message like
    // that of the plain number edits.
    for (const Message& m : window_.received) heardEnter |= m == Message{13, 0, 0};
    EXPECT_TRUE(heardEnter);
}

TEST_F(MoneyEditTest, TypingBeyondTheMaximumSetsTheMaximum) {
    edit_.maximum = 5000;
    edit_.SetValue(600);
    edit_.MoveCaretToLineEnd();
    // Typing at the end would give 6009, which is above 5000, so the whole amount becomes the
    // maximum instead of the key being refused.
    Type(u"9");
    EXPECT_EQ(edit_.value, 5000);
    EXPECT_EQ(Shown(), u"5,000");
    // Setting a value puts the caret back to column 0, so the next digit goes in front of 600.
    edit_.SetValue(600);
    Type(u"4");  // at column 0: 4600 stays within the maximum
    EXPECT_EQ(Shown(), u"4,600");
    Type(u"x");  // digits only
    EXPECT_EQ(edit_.Digits(), u"4600");
}

TEST_F(MoneyEditTest, NoLeadingZeros) {
    edit_.SetFocus();
    Type(u"0");
    EXPECT_EQ(edit_.Digits(), u"0");
    // A single 0 is a valid amount, but nothing may follow it that would make "00".
    Type(u"0");
    EXPECT_EQ(edit_.Digits(), u"0");
    edit_.SetDigits(u"25");  // caret at column 0
    // Typed in front of 25 this would give "025", so the key is dropped and the digits stay.
    Type(u"0");
    EXPECT_EQ(edit_.Digits(), u"25");
}

TEST_F(MoneyEditTest, PressPlacesTheCaretByTheRightAlignedDigits) {
    edit_.SetValue(1234567);
    Shown();
    const vanta::Rect abs = edit_.GetAbsRect();
    // The amount ends 4 before the right edge of the text area. Subtracting the edit's own left
    // edge turns the screen position into one inside the edit, which the mouse calls take.
    const int32_t right = edit_.GetTextRect().right - 4 - abs.left;  // the amount ends here
    // A press 20 beyond the last digit is held at the end, column 7.
    edit_.OnMouse(platform::WM_LBUTTONDOWN, right + 20, 5, 0, 0);
    EXPECT_EQ(edit_.Caret().column, 7);
    // The button is released before the next press, so that the press does not count as part of a
    // drag.
    edit_.OnMouse(platform::WM_LBUTTONUP, right + 20, 5, 0, 0);
    edit_.OnMouse(platform::WM_LBUTTONDOWN, 0, 5, 0, 0);
    EXPECT_EQ(edit_.Caret().column, 0);
    edit_.OnMouse(platform::WM_LBUTTONUP, 0, 5, 0, 0);
    edit_.OnMouse(platform::WM_LBUTTONDBLCLK, 0, 5, 0, 0);  // selects everything
    EXPECT_TRUE(edit_.HasSelection());
    edit_.SetFocus();
    // Taking the focus has just emptied the field, so the amount has to be set again after it.
    edit_.SetValue(1234567);
    edit_.MoveCaretToLineEnd();
    // Left moves the caret from column 7 to 6, and Delete then removes the last digit, 7.
    edit_.OnKeyDown(platform::VK_LEFT, 1, 0);
    edit_.OnKeyDown(platform::VK_DELETE, 1, 0);  // the digit after the caret
    EXPECT_EQ(edit_.Digits(), u"123456");
}

TEST_F(MoneyEditTest, CaretCrossesTheSeparatorsBeforeIt) {
    edit_.SetValue(1234567);  // 1,234,567
    Shown();
    // A column counts digits, while a position counts shown characters, separators included. At
    // column 1 the caret stays before the first comma, position 1; at column 2 it has passed
    // "1,2", position 3. Column 7 lies behind two commas, 7 + 2 = 9.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 3}, {4, 5}, {5, 7}, {7, 9}};
    for (const auto& [column, position] : cases) EXPECT_EQ(edit_.ShownPosition(column), position) << column;
    edit_.SetValue(12345);  // 12,345
    Shown();
    // With five digits the comma comes after two of them, so column 2 still stands before it and
    // column 3 is 3 + 1 = 4.
    EXPECT_EQ(edit_.ShownPosition(2), 2);
    EXPECT_EQ(edit_.ShownPosition(3), 4);
}

}  // namespace
