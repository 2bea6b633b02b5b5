/*
 * Edits UTF-16 text held as one string per line, in a wrapping box or, with CEditLine, in one line
 * that scrolls sideways. Changes go into lines_ and the caret and mark the layout stale; Draw then
 * has it laid out, which moves the scroll position until the caret shows and records caret pixels,
 * visible count and selection spans. The wrapping loops all step with CdxTexFont::NextChar and
 * break rows by one rule, so row counts, mouse hits and selection agree, and a change to that rule
 * must reach each of them. Focus decides whether the shared CIMMWnd feeds this edit.
 */
#include "ui/toolkit/ctrl_edit.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/fs/code_page.h"
#include "core/text/banned_word_list.h"
#include "core/text/thai_cluster.h"
#include "core/thread/frame_timer.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/cand_list.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tex_font.h"

namespace vanta {

namespace {

constexpr uint32_t kSelectionColour = 0x800000FF;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Thai characters that a backwards step passes over to reach their base.
bool IsThaiCombining(char16_t c) {
    return c == 0x0E00 || c == 0x0E31 || (c >= 0x0E33 && c <= 0x0E3E) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x0E5C && c <= 0x0E7F);
}

// Counts without converting: one ASCII letter, one character below 0x800 and one above it give 1 +
// 2 + 3 = 6. A surrogate pair counts 4 for its two units, and a surrogate without its partner
// falls to the last branch and counts 3.
int32_t Utf8Bytes(const char16_t* p, int32_t n) {
    int32_t bytes = 0;
    for (int32_t i = 0; i < n; ++i) {
        char16_t c = p[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(p[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

bool Before(const TextPos& a, const TextPos& b) { return a.line != b.line ? a.line < b.line : a.column < b.column; }

bool IsShiftDown() { return platform::GetWindowSystem().GetKeyState(platform::VK_SHIFT) < 0; }
bool IsControlDown() { return platform::GetWindowSystem().GetKeyState(platform::VK_CONTROL) < 0; }

}  // namespace

int32_t CEdit::Create(uint32_t newStyle, int32_t mode, const Rect& newRect, CCtrlBase* newParent, int32_t newId) {
    if (!CCtrl::Create(0, kKindEdit, nullptr, newStyle, newRect, newParent, newId)) return 0;
    textFormat = 8;
    multiLine = (newStyle & kEditMultiLine) ? 1 : 0;
    inputMode = mode;
    if (newStyle & kEditVScroll) {
        scrollBar_ = std::make_unique<CScrollBar>();
        // The bar is created under the edit's parent, as a sibling, while this edit owns the
        // object. If that fails the pointer is reset, so a non-null scrollBar_ means a bar that
        // was really created.
        if (!scrollBar_->Create(kStyleVisible, Rect{}, newParent, 1)) {
            scrollBar_.reset();
            return 0;
        }
    }
    // Comes after the bar is made, because it also hands the bar its page size.
    RecalcVisibleLines();
    return 1;
}

void CEdit::InitDefaults() {
    caretBlink = 0;
    rowLimit = true;
    countUnit = kCountUtf16;
    passwordChar = u'*';
    textDirty = visibleDirty = layoutNeeded = false;
    caretLine = caretColumn = 0;
    topLine = 0;
    visibleRows = 0;
    // A limit of 0 lets no text in at all, since InsertText compares the present length with >=.
    // The limit must be set before text is; CEditLine supplies its own. A lineLimit of -1, by
    // contrast, means no limit.
    lengthLimit = 0;
    lineLimit = -1;
    caretX = caretY = textLeft = textTop = 0;
    selectionEnabled = true;
    shiftSelecting = false;
    pressX = pressY = 0;
    anchor = selectionEnd = TextPos{};
    spans_.clear();
}

void CEdit::ResetDefaults() {
    Clear();
    scrollBar_.reset();
    // CIMMWnd is shared by all edits and holds a plain pointer to its target, so it must let go of
    // this one before the edit is reused or goes away.
    if (CIMMWnd::GetTargetCtrl() == this || GetFocus() == this) {
        CIMMWnd::SetTargetCtrl(nullptr);
        CIMMWnd::SetInputMode(0, 1, 0, 0);
    }
}

// While the edit has the focus the input handler feeds it, in the edit's input mode.
void CEdit::OnSetFocus(CCtrlBase* previous) {
    CCtrl::OnSetFocus(previous);
    // A disabled edit may hold the focus without being fed; EnableWindow attaches it if it is
    // enabled while it still has the focus, and detaches it in the opposite case.
    if (!IsEnabled()) return;
    // Only the restricted modes remember the state found on entry, which OnKillFocus puts back.
    // The range test relies on these mode constants being numbered in a row.
    if (inputMode >= kInputAscii && inputMode <= kInputSignedDigits) {
        savedImeMode = CIMMWnd::GetInputMode();
        restoreImeMode = true;
    }
    CIMMWnd::SetInputMode(1, inputMode, 1, 0);
    CIMMWnd::SetTargetMultiLine(multiLine);
    CIMMWnd::SetTargetCtrl(this);
}

int32_t CEdit::EnableWindow(int32_t enable) {
    if (GetFocus() == this) {
        if (enable) {
            CIMMWnd::SetInputMode(1, inputMode, 1, 1);
            CIMMWnd::SetTargetMultiLine(multiLine);
            CIMMWnd::SetTargetCtrl(this);
        } else if (CIMMWnd::GetTargetCtrl() == this) {
            CIMMWnd::SetTargetCtrl(nullptr);
            CIMMWnd::SetInputMode(0, 1, 0, 0);
        }
    }
    return CCtrl::EnableWindow(enable);
}

int32_t CEdit::IsImeComposing() const { return CIMMWnd::GetTargetCtrl() == this ? CIMMWnd::IsComposing() : 0; }

void CEdit::DrawComposition() {
    // The composition starts at the caret. DrawClause then moves this position on, so that each
    // clause begins where the one before it ended.
    compositionX = caretX;
    compositionY = caretY;
    if (CIMMWnd::GetTargetCtrl() == this) CIMMWnd::SendCompositionToCtrl();
}

void CEdit::Clear() {
    lines_.clear();
    text_.clear();
    visibleText_.clear();
    textDirty = visibleDirty = false;
    topLine = 0;
    caretLine = caretColumn = 0;
    caretX = caretY = 0;
    visibleCount_ = 0;
    // Must follow the caret reset, because it copies the caret into both ends of the selection.
    ClearSelection();
}

// The new text takes the same path as typed text, so the word check, the length and line limits
// and the control character filter apply. The result is 1 even when part or all of the text was
// refused; a null text just empties the edit.
int32_t CEdit::SetText(const char16_t* text) {
    Clear();
    InsertText(text);
    return 1;
}

// Joins the lines with newlines into a cached string. The pointer belongs to text_, so it holds
// only until the next rebuild or Clear; copy the text to keep it longer.
const char16_t* CEdit::GetText() const {
    if (textDirty || text_.empty()) {
        text_.clear();
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i) text_ += u'\n';
            text_ += lines_[i];
        }
    }
    return text_.c_str();
}

void CEdit::SetFont(CdxTexFont* f) {
    CCtrl::SetFont(f);
    RecalcVisibleLines();
}

// Never below 1, because RecalcVisibleLines divides by it.
int32_t CEdit::LineHeight() const { return font ? std::max(font->Size(), 1) : 1; }

int32_t CEdit::CharWidth(const char16_t* p, int32_t length) const {
    if (!font) return 0;
    // A password measures each character as the mask, so that caret, wrapping and mouse hits match
    // the row of masks that Draw puts out.
    if (IsPassword()) return font->GlyphOrFallback(&passwordChar, 1).width;
    return font->GlyphOrFallback(p, length).width;
}

Rect CEdit::GetTextRect() const {
    Rect r = GetAbsRect();
    r.left += 4;
    r.right -= 4;
    // An edit lower than its font still gets a text area one line high.
    r.bottom = std::max(r.bottom, r.top + LineHeight());
    return r;
}

void CEdit::RecalcVisibleLines() {
    Rect r = GetTextRect();
    // Only whole rows count: a height of 50 with a line height of 12 gives 4. The minimum of 1
    // keeps a tiny edit usable.
    visibleRows = std::max(r.Height() / LineHeight(), 1);
    textLeft = r.left;
    textTop = r.top;
    if (scrollBar_) {
        scrollBar_->page = visibleRows;
        scrollBar_->ClampPos();
        scrollBar_->UpdateThumb();
    }
}

// The bar counts wrapped rows while topLine counts stored lines. If the two lines above topLine
// wrap to 3 and 2 rows, the position is 5. The range is set first so that the position is judged
// against the current text.
void CEdit::SyncScrollBar() {
    if (!scrollBar_) return;
    const int32_t width = GetTextRect().Width();
    int32_t above = 0;
    for (int32_t l = 0; l < topLine && l < GetLineCount(); ++l) above += RowsOf(lines_[static_cast<size_t>(l)], width);
    scrollBar_->SetRange(0, CountRows());
    scrollBar_->SetPos(above);
}

void CEdit::OnParentLayout() {
    CCtrl::OnParentLayout();
    RecalcVisibleLines();
}

// Rows that one stored line fills: at width 100, five glyphs of 40 fall as 2, 2 and 1 and give 3.
// An empty line still takes one row.
int32_t CEdit::RowsOf(const std::u16string& line, int32_t width) const {
    int32_t rows = 1, x = 0;
    for (const char16_t* p = line.c_str(); *p;) {
        int32_t length = 0;
        const char16_t* next = CdxTexFont::NextChar(p, &length);
        int32_t w = CharWidth(p, length);
        // The x > 0 test lets a glyph wider than the whole row stay on a row of its own; without
        // it, an empty row would be counted first.
        if (x + w > width && x > 0) {
            ++rows;
            x = 0;
        }
        x += w;
        p = next;
    }
    return rows;
}

int32_t CEdit::CountRows() const {
    const int32_t width = GetTextRect().Width();
    int32_t rows = 0;
    for (const auto& line : lines_) rows += RowsOf(line, width);
    return rows;
}

int32_t CEdit::GetTextLength() const {
    int32_t length = 0;
    for (const auto& line : lines_) length += static_cast<int32_t>(line.size());
    // The newlines between lines count too, as in GetText: "ab" and "c" give 2 + 1 + 1 = 4. The
    // lower bound keeps an edit with no lines at 0.
    return length + std::max(static_cast<int32_t>(lines_.size()) - 1, 0);
}

// The system code page is UTF-8 here, so both byte counts agree.
int32_t CEdit::GetTextLengthAnsi() const { return GetTextLengthUtf8(); }

int32_t CEdit::GetTextLengthUtf8() const {
    int32_t length = 0;
    for (const auto& line : lines_) length += Utf8Bytes(line.c_str(), static_cast<int32_t>(line.size()));
    return length + std::max(static_cast<int32_t>(lines_.size()) - 1, 0);
}

int32_t CEdit::CountedLength() const {
    return countUnit == kCountUtf16 ? GetTextLength() : GetTextLengthUtf8();
}

int32_t CEdit::CountedLength(const char16_t* p, int32_t n) const {
    return countUnit == kCountUtf16 ? n : Utf8Bytes(p, n);
}

// One forbidden character rejects the whole text, and null is refused, which InputChar relies on
// before it builds a string from the pointer. The place of the minus sign is not checked: "1-2"
// passes in the signed mode.
bool CEdit::IsAllowedInput(const char16_t* text) const {
    if (!text) return false;
    for (const char16_t* p = text; *p; ++p) {
        char16_t c = *p;
        // Backspace, line feed and carriage return pass in every mode, because they are editing
        // commands here and not content.
        if (c == 8 || c == 10 || c == 13) continue;
        bool ok = true;
        switch (inputMode) {
            case kInputAscii: ok = c < 0x80; break;
            case kInputDigits: ok = c >= u'0' && c <= u'9'; break;
            case kInputSignedDigits: ok = (c >= u'0' && c <= u'9') || c == u'-'; break;
            default: break;
        }
        if (!ok) return false;
    }
    return true;
}

void CEdit::InputChar(const char16_t* text) {
    if (!IsAllowedInput(text)) return;
    std::u16string input(text);
    if (HasSelection()) {
        // This leaves the caret at the start of the removed range, so the typed text takes its
        // place.
        DeleteSelection();
        if (input == u"\b") return;
    } else if (input == u"\b") {
        DeleteBack();
        ClearSelection();
        return;
    } else if (input == u"\r") {
        input = u"\n";
    }
    InsertText(input.c_str());
    ClearSelection();
}

// Inserts one character at a time and keeps what fits: with a limit of 5 and "abc" present, "xyz"
// adds only "xy". The word check looks at the inserted text alone, not at what it forms with its
// neighbours.
void CEdit::InsertText(const char16_t* text) {
    if (!text || !*text) return;
    if (!(style & kEditNoWordCheck) && ContainsBannedWord(text, true)) return;
    if (CountedLength() >= lengthLimit) return;
    if (lineLimit > 0 && CountRows() > lineLimit) return;
    const int32_t width = GetTextRect().Width();
    for (const char16_t* p = text; *p;) {
        int32_t length = 0;
        const char16_t* next = CdxTexFont::NextChar(p, &length);
        const bool newline = *p == u'\n';
        if (*p < 0x20 && !newline) {
            p = next;
            continue;
        }
        const int32_t counted = newline ? 1 : CountedLength(p, length);
        if (CountedLength() + counted > lengthLimit) break;
        if (lines_.empty() && caretLine == 0 && caretColumn == 0) lines_.emplace_back();
        std::u16string& line = lines_[static_cast<size_t>(caretLine)];
        if (newline) {
            // A newline that is not allowed is skipped and the rest goes on, so "a\nb" becomes
            // "ab" in a single-line edit. The limits on ordinary characters end the whole
            // insertion instead.
            if (!multiLine || (lineLimit > 0 && CountRows() >= lineLimit)) {
                p = next;
                continue;
            }
            // The tail is copied and the line cut before the insert, because inserting into lines_
            // can move its strings and leave the reference line invalid.
            std::u16string tail = line.substr(static_cast<size_t>(caretColumn));
            line.erase(static_cast<size_t>(caretColumn));
            lines_.insert(lines_.begin() + caretLine + 1, tail);
            ++caretLine;
            caretColumn = 0;
        } else {
            // The change is tried on a copy, since a character in the middle can rewrap everything
            // after it. If the text has 5 rows at a limit of 5 and this line would grow from 2
            // rows to 3, then 5 - 2 + 3 = 6 and the insertion stops with the line unchanged.
            std::u16string changed = line;
            changed.insert(static_cast<size_t>(caretColumn), p, static_cast<size_t>(length));
            const int32_t before = RowsOf(line, width), after = RowsOf(changed, width);
            if (rowLimit && after > visibleRows) break;
            if (lineLimit > 0 && CountRows() - before + after > lineLimit) break;
            line = std::move(changed);
            caretColumn += length;
        }
        InvalidateText();
        p = next;
    }
}

// Length in UTF-16 units of what one backwards step covers. A surrogate pair gives 2, so it is
// never split. Under code page 874 (Thai) the step runs back over combining characters to their
// base: a base with two marks behind it gives 3.
int32_t CEdit::PrevCharLength(const std::u16string& line, int32_t column) const {
    if (column <= 0) return 0;
    int32_t start = column - 1;
    if (start > 0 && IsLowSurrogate(line[static_cast<size_t>(start)]) &&
        IsHighSurrogate(line[static_cast<size_t>(start - 1)])) {
        --start;
    } else if (GetClientCodePage() == 874) {
        while (start > 0 && IsThaiCombining(line[static_cast<size_t>(start)])) --start;
    }
    return column - start;
}

void CEdit::DeleteBack() {
    if (caretLine == 0 && caretColumn == 0) return;
    if (lines_.empty()) return;
    if (caretColumn > 0) {
        std::u16string& line = lines_[static_cast<size_t>(caretLine)];
        int32_t length = PrevCharLength(line, caretColumn);
        line.erase(static_cast<size_t>(caretColumn - length), static_cast<size_t>(length));
        caretColumn -= length;
    } else {
        std::u16string& previous = lines_[static_cast<size_t>(caretLine - 1)];
        // Read before the append, so that the caret marks the seam: joining "ab" and "cd" leaves
        // it at column 2.
        caretColumn = static_cast<int32_t>(previous.size());
        previous += lines_[static_cast<size_t>(caretLine)];
        lines_.erase(lines_.begin() + caretLine);
        --caretLine;
        if (topLine > 0) --topLine;
        SyncScrollBar();
        // Recording the bar's new position keeps Update from taking this change for a scroll by
        // the user, which would move the caret to the top line.
        if (scrollBar_) lastScrollPosition = scrollBar_->position;
    }
    InvalidateText();
}

void CEdit::DeleteForward() {
    if (lines_.empty()) return;
    std::u16string& line = lines_[static_cast<size_t>(caretLine)];
    // At the end of a line the newline is what gets deleted, so the next line is pulled up. The
    // caret stays where it is in both branches.
    if (caretColumn >= static_cast<int32_t>(line.size())) {
        if (caretLine + 1 >= GetLineCount()) return;
        line += lines_[static_cast<size_t>(caretLine + 1)];
        lines_.erase(lines_.begin() + caretLine + 1);
    } else {
        int32_t length = 0;
        CdxTexFont::NextChar(line.c_str() + caretColumn, &length);
        line.erase(static_cast<size_t>(caretColumn), static_cast<size_t>(length));
    }
    InvalidateText();
}

bool CEdit::IsThaiInsertValid(const char16_t* text) const {
    if (GetClientCodePage() != 874 || !text) return true;
    int32_t offset = caretColumn;
    for (int32_t i = 0; i < caretLine; ++i) offset += static_cast<int32_t>(lines_[static_cast<size_t>(i)].size()) + 1;
    std::u16string whole = GetText();
    whole.insert(std::min(static_cast<size_t>(offset), whole.size()), text);
    return IsValidThaiText(whole.c_str());
}

// Caret moves

void CEdit::SyncCaretIntoText() {
    // Handled apart because without lines the upper bound of the clamp below would be -1.
    if (lines_.empty()) {
        caretLine = caretColumn = 0;
        return;
    }
    caretLine = std::clamp(caretLine, 0, GetLineCount() - 1);
    caretColumn = std::clamp(caretColumn, 0, static_cast<int32_t>(lines_[static_cast<size_t>(caretLine)].size()));
}

bool CEdit::MoveCaretToStart() {
    if (caretLine == 0 && caretColumn == 0) return false;
    caretLine = caretColumn = 0;
    InvalidateLayout();
    return true;
}

bool CEdit::MoveCaretToEnd() {
    if (lines_.empty()) return false;
    TextPos old = Caret();
    caretLine = GetLineCount() - 1;
    caretColumn = static_cast<int32_t>(lines_.back().size());
    InvalidateLayout();
    // Like the other caret moves, returns whether the caret really changed place.
    return !(old == Caret());
}

bool CEdit::MoveCaretLeft() {
    if (lines_.empty()) return false;
    if (caretColumn > 0) {
        // Uses the same step as DeleteBack, so the caret passes over exactly what a backspace
        // would remove.
        caretColumn -= PrevCharLength(lines_[static_cast<size_t>(caretLine)], caretColumn);
    } else if (caretLine > 0) {
        --caretLine;
        caretColumn = static_cast<int32_t>(lines_[static_cast<size_t>(caretLine)].size());
    } else {
        return false;
    }
    InvalidateLayout();
    return true;
}

bool CEdit::MoveCaretRight() {
    if (lines_.empty()) return false;
    const std::u16string& line = lines_[static_cast<size_t>(caretLine)];
    if (caretColumn < static_cast<int32_t>(line.size())) {
        int32_t length = 0;
        CdxTexFont::NextChar(line.c_str() + caretColumn, &length);
        caretColumn += length;
    } else if (caretLine + 1 < GetLineCount()) {
        ++caretLine;
        caretColumn = 0;
    } else {
        return false;
    }
    InvalidateLayout();
    return true;
}

namespace {

// The column of the line whose left edge lies nearest to x.
int32_t ColumnNearest(const std::u16string& line, int32_t x, const std::function<int32_t(const char16_t*, int32_t)>& width) {
    // A glyph's middle is the dividing point. With glyphs 10 wide, x = 14 is not past the middle
    // of the second glyph at 15 and gives column 1, while x = 16 gives column 2. An x beyond the
    // text gives the line's end.
    int32_t pos = 0, left = 0;
    for (const char16_t* p = line.c_str(); *p;) {
        int32_t length = 0;
        const char16_t* next = CdxTexFont::NextChar(p, &length);
        int32_t w = width(p, length);
        if (left + w / 2 >= x) return pos;
        left += w;
        pos += length;
        p = next;
    }
    return pos;
}

}  // namespace

// Moves by stored lines, not by wrapped rows, and aims at the caretX that the last layout left. On
// the first line it goes to the line's start, which also covers an edit without lines.
bool CEdit::MoveCaretUp() {
    if (caretLine == 0) return MoveCaretToLineStart();
    --caretLine;
    caretColumn = ColumnNearest(lines_[static_cast<size_t>(caretLine)], caretX,
                                [this](const char16_t* p, int32_t n) { return CharWidth(p, n); });
    InvalidateLayout();
    return true;
}

bool CEdit::MoveCaretDown() {
    if (caretLine + 1 >= GetLineCount()) return MoveCaretToLineEnd();
    ++caretLine;
    caretColumn = ColumnNearest(lines_[static_cast<size_t>(caretLine)], caretX,
                                [this](const char16_t* p, int32_t n) { return CharWidth(p, n); });
    InvalidateLayout();
    return true;
}

bool CEdit::MoveCaretToLineStart() {
    if (caretColumn == 0) return false;
    caretColumn = 0;
    InvalidateLayout();
    return true;
}

bool CEdit::MoveCaretToLineEnd() {
    if (lines_.empty()) return false;
    int32_t end = static_cast<int32_t>(lines_[static_cast<size_t>(caretLine)].size());
    if (caretColumn == end) return false;
    caretColumn = end;
    InvalidateLayout();
    return true;
}

// Layout

bool CEdit::Reformat() {
    // One attempt at the layout. False means that topLine was moved by one line and the attempt
    // must be repeated; only a pass that runs to the end clears layoutNeeded.
    if (!layoutNeeded) return true;
    if (caretLine < topLine) {
        --topLine;
        return false;
    }
    const Rect tr = GetTextRect();
    const int32_t width = tr.Width(), height = tr.Height(), lh = LineHeight();
    int32_t y = 0, count = 0;
    bool reached = false, full = false;
    for (int32_t l = topLine; l < GetLineCount() && !full; ++l) {
        const std::u16string& line = lines_[static_cast<size_t>(l)];
        int32_t x = 0, pos = 0;
        for (;;) {
            // Tested before the end-of-line check, so that a caret behind the last character is
            // found, and before wrapping, so that a caret at a wrap point is shown at the end of
            // the upper row.
            if (l == caretLine && pos == caretColumn) {
                caretX = x;
                caretY = y;
                reached = true;
            }
            if (pos >= static_cast<int32_t>(line.size())) break;
            int32_t length = 0;
            CdxTexFont::NextChar(line.c_str() + pos, &length);
            int32_t w = CharWidth(line.c_str() + pos, length);
            if (x + w > width && x > 0) {
                // The next row would reach from y + lh to y + 2 * lh and has to fit whole. With
                // height 50 and line height 12, the row at 36 is the last, since 36 + 24 is 60.
                if (y + 2 * lh > height) {
                    // The caret is further down, so the top line is given up and the layout
                    // retried. Stopping at the caret's own line ensures that the retries end.
                    if (!reached && topLine < caretLine) {
                        ++topLine;
                        return false;
                    }
                    full = true;
                    break;
                }
                y += lh;
                x = 0;
            }
            x += w;
            pos += length;
            count += length;
        }
        if (!full && l + 1 < GetLineCount()) {
            if (y + 2 * lh > height) {
                if (!reached && topLine < caretLine) {
                    ++topLine;
                    return false;
                }
                break;
            }
            y += lh;
            // The newline is counted because BuildVisibleText puts one into the string that this
            // count cuts.
            ++count;
        }
    }
    visibleCount_ = count;
    // The spans are counted from topLine, so they are built only when it has settled.
    UpdateSelection();
    layoutNeeded = false;
    return true;
}

// Needs the count from a finished layout. Each line takes at least one row, so visibleRows lines
// are always enough; the count then cuts off whatever wrapping has pushed below the last row.
void CEdit::BuildVisibleText(int32_t count) {
    if (!visibleDirty && !layoutNeeded) return;
    visibleText_.clear();
    for (int32_t l = topLine, rows = 0; l < GetLineCount() && rows < visibleRows; ++l, ++rows) {
        if (l > topLine) visibleText_ += u'\n';
        visibleText_ += lines_[static_cast<size_t>(l)];
    }
    if (static_cast<int32_t>(visibleText_.size()) > count) visibleText_.resize(static_cast<size_t>(count));
    visibleDirty = false;
}

// Takes a point relative to the text rectangle and walks the rows as Reformat does. The caret goes
// before the glyph under the point, not to its nearest edge: with glyphs 10 wide, px = 14 and px =
// 19 both give column 1.
void CEdit::SetCaretFromPoint(int32_t px, int32_t py) {
    if (lines_.empty()) return;
    const int32_t width = GetTextRect().Width(), lh = LineHeight();
    int32_t rowTop = 0;
    for (int32_t l = topLine; l < GetLineCount(); ++l) {
        const std::u16string& line = lines_[static_cast<size_t>(l)];
        int32_t x = 0, pos = 0;
        for (;;) {
            // True from the first row whose bottom lies below the point, so a point above the text
            // picks the top row.
            const bool onRow = rowTop + lh > py;
            if (pos >= static_cast<int32_t>(line.size())) {
                if (onRow) {
                    caretLine = l;
                    caretColumn = pos;
                    InvalidateLayout();
                    return;
                }
                break;
            }
            int32_t length = 0;
            CdxTexFont::NextChar(line.c_str() + pos, &length);
            int32_t w = CharWidth(line.c_str() + pos, length);
            if (x + w > width && x > 0) {
                if (onRow) {  // the row ends before x: the line's end
                    caretLine = l;
                    caretColumn = static_cast<int32_t>(line.size());
                    InvalidateLayout();
                    return;
                }
                rowTop += lh;
                x = 0;
            }
            if (rowTop + lh > py && x + w > px) {
                caretLine = l;
                caretColumn = pos;
                InvalidateLayout();
                return;
            }
            x += w;
            pos += length;
        }
        rowTop += lh;
    }
    // The point lies below the last row, so the caret goes to the end of the text.
    caretLine = GetLineCount() - 1;
    caretColumn = static_cast<int32_t>(lines_.back().size());
    InvalidateLayout();
}

void CEdit::ScrollLines(int32_t delta) {
    if (delta == 0 || lines_.empty()) return;
    const int32_t width = GetTextRect().Width();
    for (int32_t d = delta; d != 0; d += d > 0 ? -1 : 1) {
        int32_t target = std::clamp(topLine + d, 0, GetLineCount() - 1);
        int32_t rows = 0;
        for (int32_t l = target; l < GetLineCount(); ++l) rows += RowsOf(lines_[static_cast<size_t>(l)], width);
        if (rows >= visibleRows) {
            ScrollToLine(target);
            return;
        }
    }
}

void CEdit::ScrollToLine(int32_t line) {
    if (lines_.empty()) return;
    line = std::clamp(line, 0, GetLineCount() - 1);
    // The caret has to come along: if it stayed above, the next Reformat would walk topLine back
    // to it and undo the scroll.
    caretLine = line;
    caretColumn = std::min(caretColumn, static_cast<int32_t>(lines_[static_cast<size_t>(line)].size()));
    topLine = line;
    visibleDirty = layoutNeeded = true;
    SyncScrollBar();
}

// Selection

void CEdit::GetSelection(TextPos* start, TextPos* end) const {
    // The anchor is where the selection began, so it lies behind selectionEnd after a backwards
    // drag. Callers get the two in text order and may rely on that.
    if (Before(selectionEnd, anchor)) {
        *start = selectionEnd;
        *end = anchor;
    } else {
        *start = anchor;
        *end = selectionEnd;
    }
}

void CEdit::ClearSelection() {
    anchor = selectionEnd = Caret();
    spans_.clear();
}

void CEdit::UpdateSelection() {
    if (IsPassword() || !selectionEnabled) return;
    const UIState& ui = GetUIState();
    const bool dragging = ui.captureMode == kCaptureControl && ui.captureCtrl == this;
    // While Shift or a drag is active only the far end follows the caret. Otherwise a caret that
    // has moved drops the selection, while one still at selectionEnd keeps it; that is how the
    // double click's selection outlives the next layout.
    if (shiftSelecting || dragging) {
        selectionEnd = Caret();
    } else if (!(Caret() == selectionEnd)) {
        anchor = selectionEnd = Caret();
    }
    UpdateSelectionRects();
}

// Builds one span for each shown row, in pixels from the row's left edge. Rows without selection
// get an empty span (0, 0), because DrawSelection takes the index of a span as its row number.
void CEdit::UpdateSelectionRects() {
    spans_.clear();
    if (!HasSelection()) return;
    TextPos start, end;
    GetSelection(&start, &end);
    const int32_t width = GetTextRect().Width();
    int32_t rows = 0;
    for (int32_t l = topLine; l < GetLineCount() && l <= end.line && rows < visibleRows; ++l) {
        const std::u16string& line = lines_[static_cast<size_t>(l)];
        int32_t x = 0, pos = 0, from = -1, to = -1;
        auto closeRow = [&](bool lineEnds) {
            // The newline behind this line is selected too. Where no glyph on the row shows it, a
            // mark 5 pixels wide stands in, so an empty line inside the selection gets the span 0
            // to 5.
            const bool selectedToEnd = lineEnds && l >= start.line && l < end.line;
            if (from < 0 && selectedToEnd) {
                from = x;
                to = x + 5;
            } else if (selectedToEnd && to == from) {
                to = from + 5;
            }
            spans_.emplace_back(from < 0 ? 0 : from, from < 0 ? 0 : to);
            from = to = -1;
            ++rows;
        };
        for (;;) {
            if (pos >= static_cast<int32_t>(line.size())) break;
            int32_t length = 0;
            CdxTexFont::NextChar(line.c_str() + pos, &length);
            int32_t w = CharWidth(line.c_str() + pos, length);
            if (x + w > width && x > 0) {
                // A row that ends by wrapping has no newline of its own, so it gets no such mark.
                closeRow(false);
                x = 0;
            }
            TextPos here{pos, l};
            if (!Before(here, start) && Before(here, end)) {
                if (from < 0) from = x;
                to = x + w;
            }
            x += w;
            pos += length;
        }
        closeRow(true);
    }
}

void CEdit::DeleteSelection() {
    if (!HasSelection()) return;
    TextPos start, end;
    GetSelection(&start, &end);
    std::u16string& first = lines_[static_cast<size_t>(start.line)];
    if (start.line == end.line) {
        first.erase(static_cast<size_t>(start.column), static_cast<size_t>(end.column - start.column));
    } else {
        std::u16string rest = lines_[static_cast<size_t>(end.line)].substr(static_cast<size_t>(end.column));
        first.erase(static_cast<size_t>(start.column));
        first += rest;
        lines_.erase(lines_.begin() + start.line + 1, lines_.begin() + end.line + 1);
    }
    caretLine = start.line;
    caretColumn = start.column;
    // The top line may have been among those removed.
    topLine = std::min(topLine, caretLine);
    InvalidateText();
    SyncScrollBar();
    ClearSelection();
}

void CEdit::CopySelection() {
    // Without a selection the clipboard keeps what it holds.
    if (!HasSelection()) return;
    TextPos start, end;
    GetSelection(&start, &end);
    std::u16string copy;
    for (int32_t l = start.line; l <= end.line; ++l) {
        const std::u16string& line = lines_[static_cast<size_t>(l)];
        size_t from = l == start.line ? static_cast<size_t>(start.column) : 0;
        size_t to = l == end.line ? static_cast<size_t>(end.column) : line.size();
        if (l > start.line) copy += u'\n';
        copy += line.substr(from, to - from);
    }
    platform::GetWindowSystem().SetClipboardText(copy);
}

// Input

int32_t CEdit::OnKeyDown(uint32_t key, uint32_t, uint32_t) {
    // Draw shows the caret while this value is from 0.5 up to 1, so a key press makes it visible
    // at once instead of in mid-blink.
    caretBlink = 0.5f;
    switch (key) {
        case platform::VK_LEFT: MoveCaretLeft(); return 1;
        case platform::VK_RIGHT: MoveCaretRight(); return 1;
        case platform::VK_UP: MoveCaretUp(); return 1;
        case platform::VK_DOWN: MoveCaretDown(); return 1;
        case platform::VK_HOME:
            if (IsControlDown()) {
                MoveCaretToStart();
            } else {
                MoveCaretToLineStart();
            }
            return 1;
        case platform::VK_END:
            if (IsControlDown()) {
                MoveCaretToEnd();
            } else {
                MoveCaretToLineEnd();
            }
            return 1;
        case platform::VK_DELETE:
            if (HasSelection()) {
                DeleteSelection();
            } else {
                DeleteForward();
            }
            return 1;
        // Moves by half the visible rows, rounded down: 9 rows give 4. With one row the step is 0
        // and ScrollLines does nothing.
        case platform::VK_PRIOR: ScrollLines(-(visibleRows >> 1)); return 1;
        case platform::VK_NEXT: ScrollLines(visibleRows >> 1); return 1;
        default: return 0;
    }
}

int32_t CEdit::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    const Rect abs = GetAbsRect(), tr = GetTextRect();
    // Turns control coordinates into text coordinates: with the left margin of 4, a click at x =
    // 10 gives px = 6.
    const int32_t px = x + abs.left - tr.left, py = y + abs.top - tr.top;
    if (message == platform::WM_LBUTTONDOWN) {
        if (tr.Contains(Point{x + abs.left, y + abs.top})) {
            // The press point is kept so that Update can tell a drag from a small tremble of the
            // mouse.
            pressX = px;
            pressY = py;
            SetCaretFromPoint(px, py);
        }
        SetCtrlCapture(this, nullptr, kCaptureControl);
        // With Shift held the old anchor stays, so the click extends the selection to the new
        // caret.
        if (!shiftSelecting) anchor = selectionEnd = Caret();
        return 1;
    }
    if (message == platform::WM_LBUTTONDBLCLK) {
        if (IsPassword() || !selectionEnabled) return 1;
        // Selects everything, from the start of the text to the caret, which is first moved to the
        // end.
        anchor = TextPos{};
        MoveCaretToEnd();
        selectionEnd = Caret();
        UpdateSelectionRects();
        return 1;
    }
    if (message == platform::WM_LBUTTONUP) {
        if (GetUIState().captureCtrl == this) ReleaseCtrlCapture();
        return 1;
    }
    return 1;
}

int32_t CEdit::OnMouseWheel(uint32_t, int32_t delta, int32_t, int32_t) {
    // One wheel notch is 120, and turning away from the user is positive, so +120 scrolls one line
    // up. The cast restores the sign of a 16-bit value, and smaller movements divide to 0.
    ScrollLines(-(static_cast<int16_t>(delta) / 120));
    return 1;
}

int32_t CEdit::Update() {
    const bool shift = IsShiftDown();
    // The moment Shift goes down fixes the anchor at the caret, before a key moves it. An existing
    // selection keeps its anchor and can be extended.
    if (shift && !shiftSelecting && !HasSelection()) anchor = selectionEnd = Caret();
    shiftSelecting = shift;
    if (scrollBar_ && scrollBar_->position != lastScrollPosition) {
        // The line that holds the bar's first shown row becomes the top line.
        const int32_t width = GetTextRect().Width();
        int32_t rows = 0, line = 0;
        for (; line < GetLineCount(); ++line) {
            rows += RowsOf(lines_[static_cast<size_t>(line)], width);
            if (rows > scrollBar_->position) break;
        }
        lastScrollPosition = scrollBar_->position;
        ScrollToLine(line);
        // Read again because ScrollToLine puts the bar at the first row of the chosen line:
        // position 4 in that example becomes 3. Without this the next Update would see another
        // change.
        lastScrollPosition = scrollBar_->position;
    }
    const UIState& ui = GetUIState();
    if (ui.captureMode == kCaptureControl && ui.captureCtrl == this) {
        const Rect tr = GetTextRect();
        Point cursor = GetCursorClientPos();
        if (tr.Contains(cursor)) {
            const int32_t px = cursor.x - tr.left, py = cursor.y - tr.top;
            // The caret follows a drag only once the mouse is at least 2 pixels from the press
            // point in one direction.
            if (std::abs(px - pressX) >= 2 || std::abs(py - pressY) >= 2) SetCaretFromPoint(px, py);
        }
    }
    return 1;
}

void CEdit::OnKillFocus(CCtrlBase*) {
    // If another control has already become the target, the input handler is left alone.
    if (CIMMWnd::GetTargetCtrl() == this) {
        if (restoreImeMode) {
            // The input method comes back on when the mode before this edit was not closed.
            CIMMWnd::SetInputMode(savedImeMode, 1, 0, 0);
            restoreImeMode = false;
        } else {
            CIMMWnd::SetInputMode(0, 1, 0, 0);
        }
        CIMMWnd::SetTargetCtrl(nullptr);
    }
    ClearSelection();
}

int32_t CEdit::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    switch (message) {
        case platform::WM_CUT:
            // The copy must come first, since deleting collapses the selection.
            CopySelection();
            DeleteSelection();
            break;
        case platform::WM_COPY:
            CopySelection();
            break;
        case kEditInputText:
            InputChar(reinterpret_cast<const char16_t*>(wParam));
            return 1;
        case kEditCompositionClause:
        case kEditCompositionBelow: {
            // wParam packs two values: 0x00050002 means a length of 5 and attribute 2. Clauses
            // longer than 1023 units are not drawn but still answered as handled.
            const auto length = static_cast<int32_t>((wParam >> 16) & 0xFFFF);
            if (lParam && length <= 1023) {
                DrawClause(static_cast<int32_t>(wParam & 0xFFFF), reinterpret_cast<const char16_t*>(lParam), length,
                           message == kEditCompositionBelow);
            }
            return 1;
        }
        case kEditThaiCheck:
            // The verdict goes into the single byte that lParam points to; the return value says
            // only that the message was handled.
            if (lParam) {
                *reinterpret_cast<uint8_t*>(lParam) =
                    IsThaiInsertValid(reinterpret_cast<const char16_t*>(wParam)) ? 1 : 0;
            }
            return 1;
        default:
            break;
    }
    return CCtrl::OnMessage(message, wParam, lParam, result);
}

// Drawing

void CEdit::DrawClause(int32_t attribute, const char16_t* text, int32_t length, bool below) {
    if (!font) return;
    const Rect tr = GetTextRect();
    const int32_t lh = LineHeight();
    const uint32_t textColour = GetClauseTextColor(attribute);
    const uint32_t backColour = GetClauseBackColor(attribute);
    const bool opaque = GetClauseBackMode(attribute) == 2;
    auto drawRun = [&](const std::u16string& run, int32_t x, int32_t y) {
        if (run.empty()) return;
        const int32_t w = font->GetTextExtent(run.c_str()).cx;
        if (opaque) FillRect(Rect{x, y, x + w, y + lh}, 1.0f, backColour);
        font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, textColour, run.c_str(), 0);
    };
    // A clause drawn below stands one line and 2 pixels under the composition row. It moves
    // compositionX on for the next clause but does not wrap.
    if (below) {
        const std::u16string clause(text, static_cast<size_t>(length));
        drawRun(clause, tr.left + compositionX, tr.top + compositionY + lh + 2);
        compositionX += font->GetTextExtent(clause.c_str()).cx;
        return;
    }
    std::u16string run;
    // The first run starts wherever the previous clause ended, while runs after a wrap start at 0.
    int32_t runX = compositionX;
    for (int32_t i = 0; i < length;) {
        int32_t n = 0;
        CdxTexFont::NextChar(text + i, &n);
        // Keeps each step at one unit or more and within the given length, so the loop ends and
        // the append stays inside the clause.
        n = std::clamp(n, 1, length - i);
        const int32_t w = font->GlyphOrFallback(text + i, n).width;
        if (compositionX + w > tr.Width() && compositionX > 0) {
            // The finished run is drawn before the position moves down, as it belongs to the row
            // being left.
            drawRun(run, tr.left + runX, tr.top + compositionY);
            run.clear();
            compositionX = 0;
            compositionY += lh;
            runX = 0;
        }
        run.append(text + i, static_cast<size_t>(n));
        compositionX += w;
        i += n;
    }
    drawRun(run, tr.left + runX, tr.top + compositionY);
}

// Uses the width that the latest Draw measured. In a text area 200 wide with 80 drawn, centred
// text shifts by 60 and text with bit 0x80 by 120.
int32_t CEdit::AlignShift() const {
    const int32_t width = GetTextRect().Width();
    if (textFormat & kTextCentred) return (width - drawnWidth_) / 2;
    if (textFormat & 0x80) return width - drawnWidth_;
    return 0;
}

void CEdit::DrawSelection() {
    if (!HasSelection()) return;
    const Rect tr = GetTextRect();
    const int32_t lh = LineHeight();
    const int32_t left = tr.left + AlignShift();
    for (size_t row = 0; row < spans_.size(); ++row) {
        const auto& [from, to] = spans_[row];
        if (to <= from) continue;
        const int32_t top = tr.top + static_cast<int32_t>(row) * lh;
        FillRect(Rect{left + from, top, left + to, top + lh}, 1.0f, kSelectionColour);
    }
}

void CEdit::Draw() {
    ApplyColorOption();
    // Read before Layout, which clears the flag once the layout is complete; the bar is then
    // synchronised only when topLine may have moved.
    const bool laidOut = layoutNeeded;
    Layout();
    if (laidOut) SyncScrollBar();
    BuildVisibleText(visibleCount_);
    const Rect tr = GetTextRect();
    // backMode has three uses: 0 draws no background, 0xFF000000 draws the default frame, and any
    // other value is itself the fill colour.
    if (backMode == 0xFF000000) {
        Rect abs = GetAbsRect();
        DrawDefaultFrameAt(this, abs.left, abs.top, abs.right, abs.bottom);
    } else if (backMode != 0) {
        FillRect(Rect{tr.left - 1, tr.top - 1, tr.right + 1, tr.bottom + 1}, 1.0f, backMode);
    }
    if (!font) return;
    int32_t drawn = 0;
    if (IsPassword()) {
        const char16_t star[2] = {passwordChar, 0};
        const int32_t w = font->GlyphOrFallback(star, 1).width;
        for (int32_t i = 0; i < static_cast<int32_t>(visibleText_.size()); ++i) {
            font->DrawText(static_cast<float>(textLeft + i * w), static_cast<float>(textTop), 1.0f, textColour, star,
                           textFormat);
        }
        drawn = w * static_cast<int32_t>(visibleText_.size());
    } else if (!visibleText_.empty()) {
        font->DrawTextRect(&tr, 1.0f, textColour, visibleText_.c_str(), textFormat);
        drawn = font->GetWrappedExtent(visibleText_.c_str(), tr.Width()).cx;
    }
    // Must be set before the caret and the selection are drawn, as both ask AlignShift, which
    // reads it.
    drawnWidth_ = drawn;
    if (GetFocus() == this && IsEnabled() && caretBlink >= 0.5f && caretBlink < 1.0f) {
        const int32_t x = tr.left + caretX + AlignShift();
        // The caret is a "|" glyph centred on its position: 4 pixels wide, it starts 2 pixels to
        // the left.
        const int32_t bar = font->GetCharWidth(u"|");
        font->DrawText(static_cast<float>(x - bar / 2), static_cast<float>(tr.top + caretY), 1.0f, textColour, u"|", 0);
    }
    if (caretBlink > 1.0f) caretBlink = 0;
    DrawSelection();
    caretBlink += GetFrameDeltaTime();
}

// CEditLine

void CEditLine::InitDefaults() {
    CEdit::InitDefaults();
    // The text scrolls sideways instead of wrapping, so the test against visibleRows in InsertText
    // must not stop the input after one row's width.
    rowLimit = false;
    horizontalScroll = 0;
}

void CEditLine::Clear() {
    CEdit::Clear();
    horizontalScroll = 0;
}

Rect CEditLine::GetTextRect() const {
    Rect r = CEdit::GetTextRect();
    r.Offset(0, 3);
    return r;
}

void CEditLine::RecalcVisibleLines() {
    CEdit::RecalcVisibleLines();
    // Set after the base call, which has just worked out a row count from the height.
    visibleRows = 1;
    // Runs again on font and layout changes, so 64 replaces only a limit that is still 0 and
    // leaves a chosen one alone.
    if (lengthLimit == 0) lengthLimit = 64;
}

void CEditLine::InputChar(const char16_t* text) {
    // Dropped before the base class sees it, since that would first delete a selection. Enter
    // takes effect through OnKeyDown instead.
    if (text && std::u16string_view(text) == u"\r") return;
    CEdit::InputChar(text);
}

int32_t CEditLine::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN) {
        if (parent) {
            int64_t result = 0;
            // Message 0 with the value 1 is the OK command, so in a CCtrlDialog the Enter key runs
            // OnOK. The key counts as handled even without a parent.
            parent->OnMessage(0, 1, 0, &result);
        }
        return 1;
    }
    return CEdit::OnKeyDown(key, repeat, flags);
}

// One attempt, repeated until it returns true, as in the base class, but moving horizontalScroll.
// It jumps left to the caret at once and goes right one character at a time: at width 100 with
// glyphs of 30 and the caret at column 5, scroll 0 gives 150, scroll 1 gives 120 and scroll 2
// gives 90, which fits.
bool CEditLine::Reformat() {
    if (!layoutNeeded) return true;
    const std::u16string line = lines_.empty() ? std::u16string() : lines_[0];
    if (caretColumn < horizontalScroll) {
        horizontalScroll = caretColumn;
        return false;
    }
    int32_t x = 0;
    for (int32_t pos = horizontalScroll; pos < caretColumn;) {
        int32_t length = 0;
        CdxTexFont::NextChar(line.c_str() + pos, &length);
        x += CharWidth(line.c_str() + pos, length);
        pos += length;
    }
    if (x > GetTextRect().Width()) {
        int32_t length = 0;
        CdxTexFont::NextChar(line.c_str() + horizontalScroll, &length);
        // Advancing by at least 1 ensures that the repeated attempts come to an end.
        horizontalScroll += std::max(length, 1);
        return false;
    }
    caretX = x;
    caretY = 0;
    // Characters that fit from the scroll position on.
    int32_t width = 0, count = 0;
    for (int32_t pos = horizontalScroll; pos < static_cast<int32_t>(line.size());) {
        int32_t length = 0;
        CdxTexFont::NextChar(line.c_str() + pos, &length);
        width += CharWidth(line.c_str() + pos, length);
        // A glyph that fits only in part is left out, since the count becomes the length of the
        // drawn substring.
        if (width > GetTextRect().Width()) break;
        pos += length;
        count += length;
    }
    visibleCount_ = count;
    UpdateSelection();
    layoutNeeded = false;
    return true;
}

void CEditLine::BuildVisibleText(int32_t count) {
    if (!visibleDirty && !layoutNeeded) return;
    visibleText_.clear();
    // substr throws when its start lies beyond the end of the string, so the scroll position is
    // checked first.
    if (!lines_.empty() && horizontalScroll < static_cast<int32_t>(lines_[0].size())) {
        visibleText_ = lines_[0].substr(static_cast<size_t>(horizontalScroll), static_cast<size_t>(count));
    }
    visibleDirty = false;
}

// Starts at the first shown character and ignores the height of the click. A point right of the
// text gives the line's end.
void CEditLine::SetCaretFromPoint(int32_t px, int32_t) {
    if (lines_.empty()) return;
    const std::u16string& line = lines_[0];
    int32_t x = 0, pos = horizontalScroll;
    while (pos < static_cast<int32_t>(line.size())) {
        int32_t length = 0;
        CdxTexFont::NextChar(line.c_str() + pos, &length);
        int32_t w = CharWidth(line.c_str() + pos, length);
        if (x + w > px) break;
        x += w;
        pos += length;
    }
    caretLine = 0;
    caretColumn = pos;
    InvalidateLayout();
}

// One row needs one span, with both ends clamped to the shown part. With scroll 3 and 5 visible
// units, a selection from column 1 to 6 runs from 0 to the width of columns 3 to 5. A selection
// wholly out of view gets equal ends, which DrawSelection skips.
void CEditLine::UpdateSelectionRects() {
    spans_.clear();
    if (!HasSelection() || lines_.empty()) return;
    TextPos start, end;
    GetSelection(&start, &end);
    const std::u16string& line = lines_[0];
    auto widthTo = [&](int32_t column) {
        int32_t x = 0;
        const int32_t stop = std::clamp(column, horizontalScroll, horizontalScroll + visibleCount_);
        for (int32_t pos = horizontalScroll; pos < stop && pos < static_cast<int32_t>(line.size());) {
            int32_t length = 0;
            CdxTexFont::NextChar(line.c_str() + pos, &length);
            x += CharWidth(line.c_str() + pos, length);
            pos += length;
        }
        return x;
    };
    spans_.emplace_back(widthTo(start.column), widthTo(end.column));
}

}  // namespace vanta
