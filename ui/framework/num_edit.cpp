/*
 * Turns amounts into text and back, and runs the edits in which they are typed. CMoneyEdit keeps
 * the typed digits in its base edit and the amount in value; each Draw rebuilds the shown text
 * from them, and caret and mouse positions are converted between digit columns and that grouped
 * text. Gaining the focus sets the amount aside in savedValue, and losing it takes the typed
 * digits or brings the old amount back before telling the parent. The one-line edits send Enter
 * and Escape to their parent and, on losing the focus, call the handlers registered for their id.
 */
#include "ui/framework/num_edit.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include "services/ingame_utils.h"
#include "ui/framework/text_color_table.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {

constexpr uint64_t kNumEditCommand = 0x1000000;

// Tells the parent window a key of a number edit (message 273).
void SendKeyCommand(vanta::CCtrlBase& edit, uint32_t key) {
    if (!edit.parent) return;
    int64_t result = 0;
    // The id is widened through uint32_t so that a negative one is not sign-extended: id -1 gives
    // 0x100FFFFFF, not a value below the offset.
    const uint64_t command = static_cast<uint64_t>(static_cast<uint32_t>(edit.id)) + kNumEditCommand;
    edit.parent->OnMessage(platform::WM_COMMAND, command, key, &result);
}

// Ids whose loss of focus the parent window hears as Enter; the last ranges
// only for number edits that pass their keys on.
bool ReportsLostFocus(int32_t id, bool passesKeysOn) {
    if (id >= 3420 && id <= 3425) return true;
    if (!passesKeysOn) return false;
    return (id >= 13420 && id <= 13425) || (id >= 6320 && id <= 6323);
}

struct FocusLossHandler {
    int32_t firstId;
    int32_t lastId;
    void (*handler)(int32_t id);
};

std::vector<FocusLossHandler>& FocusLossHandlers() {
    static std::vector<FocusLossHandler> handlers;
    return handlers;
}

// Row edits of the shop, stall and golem purchase shop windows hand their row
// to the open window when they lose the focus.
void HandRowToWindows(int32_t id) {
    // Both ends of a range are inclusive and the loop goes on after a match, so overlapping ranges
    // each get the id. A handler must not add a range from here, because push_back may move the
    // elements being walked.
    for (const FocusLossHandler& h : FocusLossHandlers()) {
        if (id >= h.firstId && id <= h.lastId) h.handler(id);
    }
}

// The pointer borrows the looked-up string's buffer, so use it at once, as DrawMoneyText does by
// appending it. Any other type gives an empty word, which leaves a bare number.
const char16_t* MoneyWord(int32_t type) {
    switch (type) {
    case 1: return LookupTextF("GAME_BBS_GOLD").c_str();
    case 2: return LookupTextF("GAME_BBS_POINT").c_str();
    case 3: return LookupTextF("GAME_BBS_VYRIN").c_str();
    default: return u"";
    }
}

}  // namespace

void SetNumEditFocusLossHandler(int32_t firstId, int32_t lastId, void (*handler)(int32_t id)) {
    std::vector<FocusLossHandler>& handlers = FocusLossHandlers();
    for (FocusLossHandler& h : handlers) {
        if (h.firstId == firstId && h.lastId == lastId) {
            h.handler = handler;
            return;
        }
    }
    if (handler != nullptr) handlers.push_back({firstId, lastId, handler});
}

void FormatGroupedNumber(int64_t value, std::u16string* out) {
    out->clear();
    if (value < 0) return;
    const std::string digits = std::to_string(value);
    // Length of the leading group, 1 to 3: seven digits give 1, so the commas fall before indices
    // 1 and 4 and 1234567 becomes 1,234,567.
    const size_t first = (digits.size() - 1) % 3 + 1;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i >= first && (i - first) % 3 == 0) out->push_back(u',');
        out->push_back(static_cast<char16_t>(digits[i]));
    }
}

int64_t ParseMoneyText(const char16_t* text) {
    if (!text) return 0;
    const std::u16string& word = LookupTextF("GAME_BBS_GOLD");
    std::u16string joined;
    for (std::u16string_view rest = text; !rest.empty();) {
        // An empty currency word would match everywhere while removing nothing, and the loop would
        // never end.
        if (!word.empty() && rest.starts_with(word)) {
            rest.remove_prefix(word.size());
        } else {
            if (rest.front() != u',') joined.push_back(rest.front());
            rest.remove_prefix(1);
        }
    }
    // Leading digits, held within 64 bits.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    size_t i = 0;
    while (i < joined.size() && joined[i] == u' ') ++i;
    for (; i < joined.size() && joined[i] >= u'0' && joined[i] <= u'9'; ++i) {
        const int digit = joined[i] - u'0';
        // The limit is tested before multiplying, so the sum cannot overflow; once at kMax, each
        // further digit leaves it there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

void DrawMoneyText(CdxTexFont& font, int32_t right, int32_t y, float factor, uint32_t colour, int64_t value,
                   uint32_t textFlags, int32_t type) {
    std::u16string text;
    FormatGroupedNumber(value, &text);
    text += MoneyWord(type);
    font.DrawTextRight(static_cast<float>(right), static_cast<float>(y), factor, colour, text.c_str(), textFlags);
}

int32_t GetEditInt(const vanta::CEdit& edit) { return ParseTypedInt(edit.GetText()); }

int32_t ParseTypedInt(const char16_t* text) {
    if (!text) return 0;
    std::u16string_view rest = text;
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    const bool negative = !rest.empty() && rest.front() == u'-';
    if (!rest.empty() && (rest.front() == u'-' || rest.front() == u'+')) rest.remove_prefix(1);
    int64_t value = 0;
    // One above the largest int32_t, so that -2147483648 can still be reached; the last line pulls
    // a positive 2147483648 back to 2147483647. Clamping at each digit also keeps the 64-bit
    // product far from overflow.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; !rest.empty() && rest.front() >= u'0' && rest.front() <= u'9'; rest.remove_prefix(1)) {
        value = std::min(value * 10 + (rest.front() - u'0'), kLimit);
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

std::u16string DecimalText(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void SetCtrlTextNumber(vanta::CCtrlBase& ctrl, int32_t value) { ctrl.SetText(DecimalText(value).c_str()); }

int32_t CNumEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN || key == platform::VK_ESCAPE) SendKeyCommand(*this, key);
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

// The base class finishes first, then the range handlers run, and last the parent may get an Enter
// command; an id covered by both is reported twice.
void CNumEdit::OnKillFocus(vanta::CCtrlBase* next) {
    vanta::CEditLine::OnKillFocus(next);
    HandRowToWindows(id);
    if (ReportsLostFocus(id, true)) SendKeyCommand(*this, platform::VK_RETURN);
}

int32_t CNumRtnEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key != platform::VK_RETURN && key != platform::VK_ESCAPE) return vanta::CEditLine::OnKeyDown(key, repeat, flags);
    MoveCaretToLineStart();
    SendKeyCommand(*this, key);
    return 1;
}

int32_t CNumRtnEdit::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    if (message == platform::WM_LBUTTONDOWN) Clear();
    return 1;
}

void CNumRtnEdit::OnKillFocus(vanta::CCtrlBase* next) {
    vanta::CEditLine::OnKillFocus(next);
    HandRowToWindows(id);
    if (ReportsLostFocus(id, false)) SendKeyCommand(*this, platform::VK_RETURN);
}

// Money edit.
namespace {

constexpr uint32_t kMoneyEditStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kMoneyDigits = 12;
constexpr int32_t kAmountInset = 4;
constexpr uint32_t kSelectionColour = 0x800000FF;
constexpr uint32_t kEnterMessage = 13;

int32_t TextWidth(CdxTexFont* font, const std::u16string& text) {
    return font != nullptr && !text.empty() ? font->GetTextExtent(text.c_str()).cx : 0;
}

bool ShiftHeld() { return platform::GetWindowSystem().GetKeyState(platform::VK_SHIFT) < 0; }

}  // namespace

// The multi-line style is forced on, which is why Digits joins lines. The state is reset here, so
// a maximum must be set after Create or it is lost; -1 means there is none. moneyFlags is left as
// it was.
bool CMoneyEdit::Create(uint32_t newStyle, int32_t mode, const vanta::Rect& newRect, vanta::CCtrlBase* newParent,
                        int32_t ctrlId, int32_t) {
    if (!CEdit::Create(newStyle | vanta::kEditMultiLine, mode, newRect, newParent, ctrlId)) return false;
    textFormat = 8;
    value = 0;
    savedValue = -1;
    maximum = -1;
    RecalcVisibleLines();
    return true;
}

bool CMoneyEdit::CreateDefault(const vanta::Rect& newRect, vanta::CCtrlBase* newParent, int32_t ctrlId) {
    if (!Create(kMoneyEditStyle, vanta::kInputDigits, newRect, newParent, ctrlId, 0)) return false;
    SetLimitText(kMoneyDigits);
    return true;
}

std::u16string CMoneyEdit::Digits() const {
    std::u16string joined;
    for (int32_t i = 0; i < GetLineCount(); ++i) joined += Line(i);
    return joined;
}

// Replaces the text through the base class, past the leading-zero and maximum checks of
// InsertText. SetValue and SetDigits can therefore exceed maximum, and the caret ends up at the
// start.
void CMoneyEdit::ReplaceDigits(const std::u16string& digits) {
    CEdit::Clear();
    CEdit::InsertText(digits.c_str());
    caretColumn = 0;
    caretLine = 0;
    ClearSelection();
    InvalidateText();
}

void CMoneyEdit::SetValue(int64_t newValue) {
    if (newValue < 0) return;
    value = newValue;
    ReplaceDigits(DecimalText(newValue));
    BuildVisibleText(0);
}

// value follows when TakeTypedValue next runs, for instance in Draw; null or empty text leaves
// value as it is.
void CMoneyEdit::SetDigits(const char16_t* digits) { ReplaceDigits(digits != nullptr ? digits : u""); }

void CMoneyEdit::TakeTypedValue() {
    const std::u16string typed = Digits();
    // Keeping value when nothing is typed lets the -1 set by OnSetFocus survive until OnKillFocus
    // looks for it.
    if (!typed.empty()) value = ParseMoneyText(typed.c_str());
}

void CMoneyEdit::BuildVisibleText(int32_t) {
    TakeTypedValue();
    visibleText_.clear();
    if (value >= 0 && (!(moneyFlags & kZeroIsEmpty) || value > 0)) {
        FormatGroupedNumber(value, &visibleText_);
        // Counts digits without commas, which ShownPosition and SetCaretFromPoint need; it is 0
        // when no amount is shown, as for -1 or for zero under kZeroIsEmpty.
        digitCount = static_cast<int32_t>(DecimalText(value).size());
    } else {
        digitCount = 0;
    }
    if (moneyFlags & kShowGold) visibleText_ += LookupTextF("GAME_BBS_GOLD");
    visibleDirty = false;
}

void CMoneyEdit::InsertText(const char16_t* text) {
    if (text == nullptr) return;
    const std::u16string typed = Digits();
    const bool caretAtStart = caretColumn == 0 && caretLine == 0;
    // No leading zeros: a zero goes neither before digits nor after a leading zero.
    if (text[0] == u'0' && !typed.empty() && (caretAtStart || typed[0] == u'0')) return;
    if (maximum >= 0) {
        std::u16string inserted = typed;
        // The result is tried on a copy first. With maximum 500, 123 passes, but a further 4 would
        // make 1234, so the edit takes 500 instead. The position is capped because insert throws
        // when it lies past the end.
        inserted.insert(std::min(static_cast<size_t>(caretColumn), inserted.size()), text);
        if (ParseMoneyText(inserted.c_str()) > maximum) {
            SetValue(maximum);
            return;
        }
    }
    CEdit::InsertText(text);
}

void CMoneyEdit::RecalcVisibleLines() {
    CEdit::RecalcVisibleLines();
    rowLimit = false;  // the digits are one amount, never wrapped rows
}

void CMoneyEdit::OnSetFocus(vanta::CCtrlBase* previous) {
    CEdit::OnSetFocus(previous);
    savedValue = value;
    // -1 marks that nothing has been typed yet; if it is still there in OnKillFocus, savedValue
    // comes back, so entering and leaving the edit keeps the amount.
    value = -1;
    CEdit::Clear();
    if ((moneyFlags & kZeroIsEmpty) && savedValue > 0) CEdit::InsertText(DecimalText(savedValue).c_str());
    if ((moneyFlags & kShowGold) && visibleText_.empty()) visibleText_ = LookupTextF("GAME_BBS_GOLD");
    InvalidateText();
}

void CMoneyEdit::OnKillFocus(vanta::CCtrlBase* next) {
    CEdit::OnKillFocus(next);
    TakeTypedValue();
    if (value == -1) SetValue(savedValue);
    if (parent != nullptr) {
        int64_t result = 0;
        parent->OnMessage(static_cast<uint32_t>(id), static_cast<uint32_t>(value & 0xFFFFFFFF), 0, &result);
    }
}

void CMoneyEdit::MarkHandled() const {
    if (vanta::CCtrlDesktop* desktop = GetDesktop()) desktop->handled = 1;
}

int32_t CMoneyEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Draw shows the caret from 0.5 to 1.0 of the blink, so a key press makes it visible at once.
    caretBlink = 0.5f;
    switch (key) {
        case platform::VK_LEFT:
            MoveCaretLeft();
            break;
        case platform::VK_RIGHT:
            MoveCaretRight();
            break;
        case platform::VK_DELETE:
            if (HasSelection()) {
                DeleteSelection();
            } else {
                DeleteForward();
            }
            break;
        case platform::VK_RETURN: {
            vanta::CCtrlBase* window = WindowOf();
            if (parent != nullptr) {
                int64_t result = 0;
                // The parent gets the Enter message first; the value report follows when the focus
                // moves below.
                parent->OnMessage(kEnterMessage, 0, 0, &result);
            }
            if (window != nullptr && window->IsWindow()) {
                static_cast<vanta::CCtrlWindow*>(window)->SetCurrentCtrl(nullptr, 0);
                window->SetFocus();  // the edit loses the focus and reports its value
            }
            break;
        }
        default:
            return CEdit::OnKeyDown(key, repeat, flags);
    }
    MarkHandled();
    return 1;
}

// Drawing, caret and hit testing share this edge; a different one in any of them would put the
// caret off the digits.
int32_t CMoneyEdit::AmountRight() const { return GetTextRect().right - kAmountInset; }

// Adds the commas standing before a digit column. With 1,234,567 the first group is 1 long, column
// 4 maps to 5 and column 5 to 7; at the end of a group the caret stays before the comma.
int32_t CMoneyEdit::ShownPosition(int32_t column) const {
    if (digitCount <= 0) return column;
    const int32_t first = (digitCount - 1) % 3 + 1;
    return column > first ? column + (column - first - 1) / 3 + 1 : column;
}

int32_t CMoneyEdit::XOfShownPosition(int32_t position) const {
    const auto p = static_cast<size_t>(std::clamp<int32_t>(position, 0, static_cast<int32_t>(visibleText_.size())));
    // The text is right-aligned, so x is found by measuring what follows p, currency word
    // included. The clamp keeps substr from throwing.
    return AmountRight() - TextWidth(font, visibleText_.substr(p));
}

void CMoneyEdit::SetCaretFromPoint(int32_t x, int32_t) {
    int32_t best = 0, bestDistance = INT32_MAX;
    for (int32_t c = 0; c <= digitCount; ++c) {
        const int32_t distance = std::abs(XOfShownPosition(ShownPosition(c)) - x);
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    caretLine = 0;
    // Just after OnSetFocus clears the digits, the old amount is still shown, so digitCount can
    // exceed what is typed.
    caretColumn = std::min(best, static_cast<int32_t>(Digits().size()));
}

int32_t CMoneyEdit::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    const vanta::Rect abs = GetAbsRect();
    const int32_t absX = abs.left + x, absY = abs.top + y;
    if (message == platform::WM_LBUTTONDOWN) {
        SetCaretFromPoint(absX, absY);
        // The capture marks a drag in progress: Update follows the cursor until the button is
        // released.
        vanta::SetCtrlCapture(this, nullptr, vanta::kCaptureControl);
        dragPoint_ = vanta::Point{absX, absY};
        // A plain press collapses the selection to the caret; with Shift the anchor stays, and a
        // drag extends from it.
        if (!ShiftHeld()) anchor = selectionEnd = Caret();
    } else if (message == platform::WM_LBUTTONDBLCLK) {
        anchor = vanta::TextPos{0, 0};
        selectionEnd = vanta::TextPos{static_cast<int32_t>(Digits().size()), 0};
    } else if (message == platform::WM_LBUTTONUP) {
        if (vanta::GetCaptureCtrl() == this) vanta::ReleaseCtrlCapture();
    }
    return 1;
}

int32_t CMoneyEdit::Update() {
    if (vanta::GetCaptureCtrl() == this) {
        const vanta::Point mouse = vanta::GetCursorClientPos();
        // A move of less than 2 pixels on both axes is ignored, so a slightly shaky click selects
        // nothing. After a step the distance counts from the new point.
        if (std::abs(mouse.x - dragPoint_.x) >= 2 || std::abs(mouse.y - dragPoint_.y) >= 2) {
            dragPoint_ = mouse;
            SetCaretFromPoint(mouse.x, mouse.y);
            selectionEnd = Caret();
        }
    }
    return 1;
}

uint32_t CMoneyEdit::AmountColour() const {
    return (moneyFlags & kColourBySize) ? GetAmountColor(value < 0 ? 0 : value) : textColour;
}

void CMoneyEdit::DrawSelection() {
    if (!HasSelection() || font == nullptr) return;
    const int32_t a = XOfShownPosition(ShownPosition(std::min(anchor.column, selectionEnd.column)));
    const int32_t b = XOfShownPosition(ShownPosition(std::max(anchor.column, selectionEnd.column)));
    const vanta::Rect text = GetTextRect();
    const int32_t top = text.top + (text.Height() - font->Size()) / 2;
    vanta::FillRect(vanta::Rect{a, top, b, top + font->Size()}, 1.0f, kSelectionColour);
}

void CMoneyEdit::Draw() {
    Layout();
    // Also reads the typed digits into value, so it must run before the colour and the text are
    // chosen.
    BuildVisibleText(0);
    const vanta::Rect abs = GetAbsRect();
    if (moneyFlags & (kFrameSet2 | kFrameSet1)) {
        vanta::CCtrlBase* window = WindowOf();
        const uint32_t colour = window != nullptr ? window->frameColour : 0xFFFFFFFF;
        const int32_t set = (moneyFlags & kFrameSet2) ? 2 : 1;
        if (const vanta::FrameImageSet* frames = vanta::GetFrameImageSet(set)) {
            vanta::DrawFrameImages(this, abs.left, abs.top, abs.right, abs.bottom, *frames, colour, false, 0);
        }
    }
    if (font == nullptr) return;
    const uint32_t colour = AmountColour();
    const auto flags = static_cast<uint32_t>(TextFlagsForColor(colour)) | textFormat;
    const vanta::Rect text = GetTextRect();
    const int32_t y = text.top + (text.Height() - font->Size()) / 2;
    const bool focused = GetFocus() == this;
    if (!focused && !(moneyFlags & kZeroIsEmpty) && ParseMoneyText(visibleText_.c_str()) == 0) {
        // An unfocused zero names its currency; gold wins over points and points over coins, and
        // with none of the flags a bare 0 is drawn.
        const int32_t type = (moneyFlags & kShowGold)         ? 1
                             : (moneyFlags & kZeroNamesPoints) ? 2
                             : (moneyFlags & kZeroNamesCoins)  ? 3
                                                               : 0;
        DrawMoneyText(*font, AmountRight(), y, 1.0f, colour, 0, flags, type);
    } else {
        font->DrawTextRight(static_cast<float>(AmountRight()), static_cast<float>(y), 1.0f, colour,
                            visibleText_.c_str(), flags);
    }
    DrawSelection();
    vanta::CCtrlBase* window = WindowOf();
    const bool current = window != nullptr && window->IsWindow() &&
                         static_cast<vanta::CCtrlWindow*>(window)->GetCurrentCtrl() == this;
    if (!focused || !current || !IsEnabled()) return;
    caretBlink += GetFrameDeltaTime();
    // One blink cycle runs from 0 to 1, hidden in the first half and shown in the second.
    if (caretBlink > 1.0f) caretBlink = 0;
    if (caretBlink < 0.5f) return;
    const int32_t x = XOfShownPosition(ShownPosition(caretColumn)) - TextWidth(font, u"|") / 2;
    font->DrawText(static_cast<float>(x), static_cast<float>(y), 1.0f, colour, u"|", flags);
}
