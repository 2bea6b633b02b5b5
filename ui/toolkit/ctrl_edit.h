#pragma once
// Edit controls: a list of logical lines edited through a caret, wrapped to
// the control's width, with mouse and Shift selection, clipboard copy and cut,
// a password mode, input filters, a length limit counted in characters or in
// encoded bytes and a line limit. CEditLine is the single line that scrolls
// sideways and turns Enter into an OK command to its parent.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_list.h"

namespace vanta {

// Messages the input handler sends to its target edit.
constexpr uint32_t kEditInputText = 880;
constexpr uint32_t kEditCompositionClause = 881;
constexpr uint32_t kEditCompositionBelow = 882;
constexpr uint32_t kEditThaiCheck = 883;

// Edit style bits.
constexpr uint32_t kEditMultiLine = 0x4;
constexpr uint32_t kEditPassword = 0x20;
constexpr uint32_t kEditNoWordCheck = 0x2000;
constexpr uint32_t kEditVScroll = 0x200000;

// Input modes.
constexpr int32_t kInputClosed = 0;
constexpr int32_t kInputAny = 1;
constexpr int32_t kInputAscii = 2;
constexpr int32_t kInputDigits = 3;
constexpr int32_t kInputSignedDigits = 4;

// Units of the length limit.
constexpr int32_t kCountUtf16 = 0;
constexpr int32_t kCountAnsiBytes = 1;
constexpr int32_t kCountUtf8Bytes = 2;

struct TextPos {
    int32_t column = 0;
    int32_t line = 0;
    bool operator==(const TextPos&) const = default;
};

class CEdit : public CCtrl {
public:
    int32_t Create(uint32_t style, int32_t inputMode, const Rect& rect, CCtrlBase* parent, int32_t id);

    int32_t SetText(const char16_t* text) override;
    const char16_t* GetText() const override;
    void SetFont(CdxTexFont* f) override;
    void Draw() override;
    int32_t Update() override;
    void OnSetFocus(CCtrlBase* previous) override;
    void OnKillFocus(CCtrlBase* next) override;
    int32_t EnableWindow(int32_t enable) override;
    void OnParentLayout() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void InitDefaults() override;
    void ResetDefaults() override;

    virtual bool MoveCaretToStart();
    virtual bool MoveCaretToEnd();
    virtual bool MoveCaretLeft();
    virtual bool MoveCaretRight();
    virtual bool MoveCaretUp();
    virtual bool MoveCaretDown();
    virtual bool MoveCaretToLineStart();
    virtual bool MoveCaretToLineEnd();
    virtual void RecalcVisibleLines();
    virtual void InputChar(const char16_t* text);
    virtual bool IsAllowedInput(const char16_t* text) const;
    virtual void InsertText(const char16_t* text);
    virtual void DeleteBack();
    virtual void DeleteForward();
    virtual void SetCaretFromPoint(int32_t x, int32_t y);
    virtual bool IsThaiInsertValid(const char16_t* text) const;
    virtual void SetLimitText(int32_t n) { lengthLimit = n; }
    virtual void SetLineLimit(int32_t n) { lineLimit = n; }
    virtual void Clear();
    virtual Rect GetTextRect() const;
    virtual void EnableSelection(bool enable) { selectionEnabled = enable; }
    virtual bool IsSelectionEnabled() const { return selectionEnabled; }
    virtual void UpdateSelection();
    virtual void UpdateSelectionRects();
    virtual void CopySelection();
    virtual void DeleteSelection();
    virtual void ClearSelection();
    virtual bool HasSelection() const { return !(anchor == selectionEnd); }
    virtual void GetSelection(TextPos* start, TextPos* end) const;
    virtual void DrawSelection();
    virtual void BuildVisibleText(int32_t count);
    // True when the layout is done; false when it moved the view and must run again.
    virtual bool Reformat();

    // Runs Reformat until the layout settles (the first step of drawing).
    void Layout() {
        while (!Reformat()) {
        }
    }
    // Composition drawing starts at the caret; the input handler then sends its clauses.
    void DrawComposition();
    // Whether the input method is composing for this edit.
    int32_t IsImeComposing() const;
    int32_t GetLineCount() const { return static_cast<int32_t>(lines_.size()); }
    const std::u16string& Line(int32_t i) const { return lines_[static_cast<size_t>(i)]; }
    void InvalidateLayout() { layoutNeeded = true; }
    void InvalidateText() { textDirty = visibleDirty = layoutNeeded = true; }
    void ShowCaret() { caretBlink = 0.5f; }
    int32_t GetTextLength() const;
    int32_t GetTextLengthAnsi() const;
    int32_t GetTextLengthUtf8() const;
    // Length of the whole text in the count unit.
    int32_t CountedLength() const;
    // Rows the lines wrap into at the text rectangle's width.
    int32_t CountRows() const;
    TextPos Caret() const { return TextPos{caretColumn, caretLine}; }
    const std::u16string& VisibleText() const { return visibleText_; }
    const std::vector<std::pair<int32_t, int32_t>>& SelectionSpans() const { return spans_; }
    CScrollBar* GetScrollBar() { return scrollBar_.get(); }
    // The bar's range becomes the rows of the text, its position the rows above the top line.
    void SyncScrollBar();
    void ScrollLines(int32_t delta);
    void ScrollToLine(int32_t line);

    int32_t inputMode = kInputAny;
    uint32_t* TextFlags() override { return &textFormat; }
    uint32_t textFormat = 8;
    float caretBlink = 0;
    bool rowLimit = true;
    int32_t countUnit = kCountUtf16;
    char16_t passwordChar = u'*';
    int32_t caretLine = 0;
    int32_t caretColumn = 0;
    bool textDirty = false;
    bool visibleDirty = false;
    bool layoutNeeded = false;
    int32_t topLine = 0;
    int32_t visibleRows = 0;
    int32_t lengthLimit = 0;
    int32_t lineLimit = -1;
    int32_t caretX = 0;
    int32_t caretY = 0;
    int32_t textLeft = 0;
    int32_t textTop = 0;
    bool selectionEnabled = true;
    bool shiftSelecting = false;
    TextPos anchor;
    TextPos selectionEnd;
    int32_t pressX = 0;
    int32_t pressY = 0;
    int32_t compositionX = 0;
    int32_t compositionY = 0;
    int32_t lastScrollPosition = -1;
    int32_t savedImeMode = 0;
    bool restoreImeMode = false;

protected:
    // One composition clause drawn inline (wrapping) or one row below the caret.
    void DrawClause(int32_t attribute, const char16_t* text, int32_t length, bool below);
    // Width of one character as drawn (the password character in password mode).
    int32_t CharWidth(const char16_t* p, int32_t length) const;
    int32_t LineHeight() const;
    // Rows one line wraps into at the given width.
    int32_t RowsOf(const std::u16string& line, int32_t width) const;
    // Length in the count unit of units [p, p + n).
    int32_t CountedLength(const char16_t* p, int32_t n) const;
    // Units of the character before the column of the line.
    int32_t PrevCharLength(const std::u16string& line, int32_t column) const;
    void SyncCaretIntoText();
    bool IsPassword() const { return (style & kEditPassword) != 0; }

    std::vector<std::u16string> lines_;
    mutable std::u16string text_;
    std::u16string visibleText_;
    std::vector<std::pair<int32_t, int32_t>> spans_;
    int32_t visibleCount_ = 0;
    // Width of the text as last drawn; centred and right-aligned texts place
    // the caret and the selection by it.
    int32_t drawnWidth_ = 0;
    int32_t AlignShift() const;
    std::unique_ptr<CScrollBar> scrollBar_;
};

class CEditLine : public CEdit {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void RecalcVisibleLines() override;
    void InputChar(const char16_t* text) override;
    void SetCaretFromPoint(int32_t x, int32_t y) override;
    void Clear() override;
    Rect GetTextRect() const override;
    void UpdateSelectionRects() override;
    void BuildVisibleText(int32_t count) override;
    bool Reformat() override;
    void InitDefaults() override;

    int32_t horizontalScroll = 0;
};

}  // namespace vanta
