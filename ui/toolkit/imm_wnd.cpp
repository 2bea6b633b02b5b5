/*
 * Feeds window messages to whichever control or shell edit takes the typing, on top of one
 * input-method state shared by the whole process. WindowProc is the entry: the input-context
 * message comes first, then a set target control is served through RouteToTarget, and only without
 * a target do cut, copy and paste reach the shell edit in g_targetEdit. Characters, compositions
 * and candidate events each have a handler that answers through synchronous OnMessage calls.
 * Attach has to come first, since the platform's input-method calls use the window it stores,
 * while SetInputMode decides which characters pass and whether the input method may be open.
 */
#include "ui/toolkit/imm_wnd.h"

#include <optional>

#include "core/fs/code_page.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/cand_list.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_edit.h"

namespace vanta {

namespace {

constexpr uint32_t kNotifyChangeCandidate = 3;
constexpr uint32_t kNotifyCloseCandidate = 4;
constexpr uint32_t kNotifyOpenCandidate = 5;
constexpr uint32_t kNotifySetOpenStatus = 8;

// State shared by the static CIMMWnd methods and the helpers below. The target and the candidate
// window are borrowed pointers, so they have to be cleared or replaced before the control behind
// them is destroyed.
struct ImeHandler {
    CCtrlBase* target = nullptr;
    CCtrlBase* candidateWindow = nullptr;
    uint32_t window = 0;
    int32_t inputMode = 0;
    int32_t targetMultiLine = 0;
    int32_t hideSystemCandidates = 0;
    // The open status found when SetInputMode was last called with enable 0 in mode 1; the next
    // switch to mode 1 uses it to open the input method again.
    int32_t savedOpenStatus = 0;
    int32_t composing = 0;
    int32_t imeAllowed = 0;
    int32_t focusedByChar = 0;
    int32_t activity = 0;
    bool candidatesShown = false;
    uint32_t conversion = 0;
    platform::ImeComposition composition;
    CandidateList candidates;
    std::u16string thaiBuffer;
};

ImeHandler& Ime() {
    static ImeHandler handler;
    return handler;
}

platform::WindowHandle ImeWindow() { return platform::WindowHandle{Ime().window}; }

bool TargetTakesInput() {
    CCtrlBase* target = Ime().target;
    return target && target->IsVisible() && target->IsEnabled();
}

void SendToTarget(uint32_t message, uint64_t wParam, int64_t lParam) {
    if (!Ime().target) return;
    int64_t result = 0;
    Ime().target->OnMessage(message, wParam, lParam, &result);
}

// The same pointer travels in both parameters. The callers' strings live only for the duration of
// the call, so a target that keeps the text has to copy it.
void SendText(const std::u16string& text) {
    SendToTarget(kEditInputText, reinterpret_cast<uint64_t>(text.c_str()), reinterpret_cast<int64_t>(text.c_str()));
}

bool IsThaiChar(char16_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// OnChar: the mode filter, the control-character rules, then message 880.
void OnChar(char16_t c) {
    ImeHandler& ime = Ime();
    if (CIMMWnd::IsCharRejected(c)) return;
    if (GetClientCodePage() == 874) {
        if (c == 8) {
            if (!ime.thaiBuffer.empty()) ime.thaiBuffer.pop_back();
        } else if (c == 13) {
            ime.thaiBuffer.clear();
            if (!ime.targetMultiLine) return;
        } else if (c < 0x20) {
            return;
        } else if (IsThaiChar(c)) {
            const char16_t one[2] = {c, 0};
            // Starts as 1, so a target that does not answer the check accepts the character; one
            // that writes 0 stops it before it reaches the buffer or the text.
            uint8_t valid = 1;
            SendToTarget(kEditThaiCheck, reinterpret_cast<uint64_t>(one), reinterpret_cast<int64_t>(&valid));
            if (!valid) return;
            ime.thaiBuffer.push_back(c);
        }
    } else if (c == 13) {
        if (!ime.targetMultiLine) return;
    } else if (c < 0x20 && c != 8) {
        // Tab, Escape and the other control characters end here; backspace goes on as text for the
        // target to act on.
        return;
    }
    SendText(std::u16string(1, c));
}

// Parts whose bit is missing from the change flags are emptied, so old text is not taken for new.
// With only the result bit set, for example, the stored composition text becomes empty while the
// result is typed into the target.
void OnComposition(uint32_t changed) {
    ImeHandler& ime = Ime();
    platform::ImeComposition state = platform::GetWindowSystem().ImmGetComposition(ImeWindow());
    if (!(changed & platform::GCS_COMPSTR)) state.text.clear();
    if (!(changed & platform::GCS_COMPATTR)) state.attributes.clear();
    if (!(changed & platform::GCS_COMPCLAUSE)) state.clauses.clear();
    if (!(changed & platform::GCS_RESULTSTR)) state.result.clear();
    ime.composition = state;
    const bool read = (changed & (platform::GCS_COMPSTR | platform::GCS_RESULTSTR)) != 0;
    if (!read) return;
    // The result goes to the target as typed text (an empty text when only the composition changed).
    std::u16string output;
    // Results pass the same filter as typed characters: in mode 3 a result of 12a reaches the
    // target as 12.
    for (char16_t c : state.result) {
        if (!CIMMWnd::IsCharRejected(c)) output.push_back(c);
    }
    SendText(output);
}

void OnNotify(uint32_t command, int64_t lParam) {
    ImeHandler& ime = Ime();
    // Each bit of lParam names a candidate list, so the value 1 means the first list alone; events
    // naming others leave the candidate state unchanged.
    const bool listOpens = (command == kNotifyOpenCandidate || command == kNotifyChangeCandidate) && lParam == 1;
    // Whoever draws them, the input method is offering candidates now.
    if (listOpens) {
        ime.candidatesShown = !platform::GetWindowSystem().ImmGetCandidateList(ImeWindow()).candidates.empty();
    } else if (command == kNotifyCloseCandidate && lParam == 1) {
        ime.candidatesShown = false;
    }
    if (listOpens && ime.hideSystemCandidates) {
        platform::ImeCandidateList list = platform::GetWindowSystem().ImmGetCandidateList(ImeWindow());
        ime.candidates.candidates = list.candidates;
        ime.candidates.selection = static_cast<int32_t>(list.selection);
        ime.candidates.pageSize = list.pageSize > 0 ? static_cast<int32_t>(list.pageSize) : 9;
        if (ime.candidateWindow) {
            int64_t result = 0;
            ime.candidateWindow->OnMessage(kCandidatesOpen, reinterpret_cast<uint64_t>(&ime.candidates), 0, &result);
        }
    } else if (command == kNotifyCloseCandidate && lParam == 1 && ime.hideSystemCandidates) {
        ime.candidates = CandidateList{};
        if (ime.candidateWindow) {
            int64_t result = 0;
            ime.candidateWindow->OnMessage(kCandidatesClose, 0, 0, &result);
        }
    } else if (command == kNotifySetOpenStatus && !ime.imeAllowed) {
        platform::GetWindowSystem().ImmSetOpenStatus(ImeWindow(), false);
    }
}

constexpr int64_t kShowCandidateWindow = 0x1;  // ISC_SHOWUICANDIDATEWINDOW

// The input method's own windows (its candidate list, where it shows one)
// stand at the target's caret: the client draws the composition itself.
void PlaceCompositionWindow() {
    CCtrlBase* target = Ime().target;
    if (!target) return;
    Rect at = target->GetAbsRect();
    int32_t lineHeight = at.Height();
    if (const auto* edit = dynamic_cast<const CEdit*>(target)) {
        const Rect text = edit->GetTextRect();
        // The caret is relative to the text rectangle: with its corner at (100, 50) and the caret
        // at (30, 14), the point is (130, 64). For other controls the corner of the whole control
        // is used.
        at = Rect{text.left + edit->caretX, text.top + edit->caretY, text.left + edit->caretX, text.bottom};
        lineHeight = text.Height();
    }
    platform::GetWindowSystem().ImmSetCompositionWindow(ImeWindow(), platform::Point{at.left, at.top}, lineHeight);
}

// The handler's share of the window procedure while a control is its target.
bool RouteToTarget(uint32_t message, uint64_t wParam, int64_t lParam) {
    ImeHandler& ime = Ime();
    switch (message) {
        case platform::WM_INPUTLANGCHANGE:
            // Another input language: what was typed for the Thai check is
            // void; the default handling runs as well.
            ime.thaiBuffer.clear();
            return false;
        case platform::WM_CHAR:
            OnChar(static_cast<char16_t>(wParam));
            return true;
        case platform::WM_DEADCHAR:
            return true;
        // Taken here because the default handling would open the input method's own composition
        // window, while the client draws the composition itself.
        case platform::WM_IME_STARTCOMPOSITION:
            ime.activity = 1;
            ime.composing = 1;
            PlaceCompositionWindow();
            return true;
        case platform::WM_IME_ENDCOMPOSITION:
            ime.composition = platform::ImeComposition{};
            ime.conversion = 0;
            ime.activity = 1;
            ime.composing = 0;
            return true;
        // The default handling would turn the result into character messages as well, and the text
        // OnComposition has already sent would be typed twice.
        case platform::WM_IME_COMPOSITION:
            ime.activity = 1;
            OnComposition(static_cast<uint32_t>(lParam));
            return true;
        case platform::WM_IME_NOTIFY:
            OnNotify(static_cast<uint32_t>(wParam), lParam);
            return false;  // the default handling runs as well
        case platform::WM_CUT:
        case platform::WM_COPY:
            if (TargetTakesInput()) SendToTarget(message, 0, 0);
            return true;
        case platform::WM_PASTE:
            if (TargetTakesInput()) {
                if (std::optional<std::u16string> text = platform::GetWindowSystem().GetClipboardText()) SendText(*text);
            }
            return true;
        default:
            return false;
    }
}

bool g_statusHidden = false;
CCtrlEdit* g_targetEdit = nullptr;

}  // namespace

// With enable 0 the mode itself stays in force, so the character filter goes on as before; the
// open status is saved, and only from mode 1. Otherwise mode 1 permits the input method and may
// reopen it from the saved status, while any other mode forbids and closes it.
void CIMMWnd::SetInputMode(int32_t enable, int32_t mode, int32_t hideSystemCandidates, int32_t) {
    ImeHandler& ime = Ime();
    platform::WindowSystem& ws = platform::GetWindowSystem();
    if (!enable) {
        if (ime.inputMode == 1) ime.savedOpenStatus = ws.ImmGetOpenStatus(ImeWindow()) ? 1 : 0;
        ime.focusedByChar = 0;
        return;
    }
    ime.inputMode = mode;
    if (mode == 1) {
        ime.imeAllowed = 1;
        ime.hideSystemCandidates = hideSystemCandidates;
        if (!ime.focusedByChar && ime.savedOpenStatus) ws.ImmSetOpenStatus(ImeWindow(), true);
        return;
    }
    ime.imeAllowed = 0;
    ws.ImmSetOpenStatus(ImeWindow(), false);
}

int32_t CIMMWnd::GetInputMode() { return Ime().inputMode; }

void CIMMWnd::SetConversionMode(uint32_t conversion, uint32_t sentence) {
    platform::GetWindowSystem().ImmSetConversionStatus(ImeWindow(), conversion, sentence);
}

CCtrlBase* CIMMWnd::SetTargetCtrl(CCtrlBase* target) {
    CCtrlBase* previous = Ime().target;
    Ime().target = target;
    return previous;
}

CCtrlBase* CIMMWnd::GetTargetCtrl() { return Ime().target; }
void CIMMWnd::SetTargetMultiLine(int32_t multiLine) { Ime().targetMultiLine = multiLine; }

CCtrlBase* CIMMWnd::SetCandidateWindow(CCtrlBase* window) {
    CCtrlBase* previous = Ime().candidateWindow;
    Ime().candidateWindow = window;
    return previous;
}

// Typing 1-2a leaves 1-2 in mode 4 and 12 in mode 3, while mode 0 blocks everything but backspace
// and Enter. The other modes reject nothing.
bool CIMMWnd::IsCharRejected(char16_t c) {
    if (c == 8 || c == 13) return false;
    switch (Ime().inputMode) {
        case 0: return true;
        case 3: return !(c >= u'0' && c <= u'9');
        case 4: return !((c >= u'0' && c <= u'9') || c == u'-');
        default: return false;
    }
}

int32_t CIMMWnd::IsComposing() { return Ime().composing; }
bool CIMMWnd::HasCandidates() { return Ime().candidatesShown; }
uint32_t CIMMWnd::GetRecordedConversion() { return Ime().conversion; }

void CIMMWnd::DrawTargetComposition() {
    auto* edit = dynamic_cast<CEdit*>(Ime().target);
    if (edit && edit->IsVisible() && Ime().composing) edit->DrawComposition();
}

int32_t CIMMWnd::TakeActivity() {
    int32_t activity = Ime().activity;
    Ime().activity = 0;
    return activity;
}

// The clause array holds boundaries, one more than there are clauses. For the text abcde with
// boundaries 0, 2 and 5, the messages cover ab (length 2) and cde (length 3).
void CIMMWnd::SendCompositionToCtrl() {
    const platform::ImeComposition& c = Ime().composition;
    if (!Ime().target || c.text.empty()) return;
    auto send = [](const char16_t* text, size_t length, uint8_t attribute) {
        // The length sits above bit 16 and the attribute in the low byte: 2 characters with
        // attribute 1 give 0x20001. The receiver needs the length because the text carries no
        // terminator at the end of a clause.
        SendToTarget(kEditCompositionClause, static_cast<uint64_t>(length) << 16 | attribute,
                     reinterpret_cast<int64_t>(text));
    };
    if (c.clauses.size() < 2 || c.attributes.empty()) {
        send(c.text.c_str(), c.text.size(), 0);
        return;
    }
    for (size_t i = 0; i + 1 < c.clauses.size(); ++i) {
        // The end is cut to the text size and empty or out-of-range clauses are skipped, so
        // boundaries that outrun the text cannot lead to reading past it.
        const size_t start = c.clauses[i], end = std::min<size_t>(c.clauses[i + 1], c.text.size());
        if (start >= c.text.size() || end <= start) continue;
        send(c.text.c_str() + start, end - start, start < c.attributes.size() ? c.attributes[start] : 0);
    }
}

CCtrlEdit* IMMTargetEdit() { return g_targetEdit; }
void SetIMMTargetEdit(CCtrlEdit* edit) { g_targetEdit = edit; }

// For a bound edit the cached text is refreshed on each call, so a reference from an earlier call
// shows the new content too.
const std::u16string& CCtrlEdit::GetText() const {
    if (control_) {
        const char16_t* text = control_->GetText();
        text_ = text ? text : u"";
    }
    return text_;
}

void CCtrlEdit::TakeChar(char16_t character) {
    if (control_) {
        // A printable character (or Tab, or an input-method key) gives the
        // control the focus; the window procedure's input handler then types
        // the character, or the composition, into it as its target.
        // An edit that holds the focus already keeps the typing.
        if (CIMMWnd::GetTargetCtrl() != nullptr) return;
        if (control_->IsCreated() && (character == u'\t' || character >= 0x20)) {
            // The player is typing already: the input method keeps the open
            // status it has now rather than the one the edit left it with.
            Ime().focusedByChar = 1;
            // Runs after the flag is set, so that a SetInputMode call made while the focus moves
            // already sees it.
            control_->SetFocus();
        }
        return;
    }
    if (character == u'\b') {
        if (!text_.empty()) text_.pop_back();
        return;
    }
    if (character >= 0x20) text_.push_back(character);
}

// The shell's edits have no selection: copy and cut take the whole text.
void CCtrlEdit::Paste() {
    std::optional<std::u16string> text = platform::GetWindowSystem().GetClipboardText();
    if (!text) return;
    // Going through TakeChar drops line breaks in an unbound edit, so ab, a line break and cd
    // arrive as abcd.
    for (char16_t c : *text) TakeChar(c);
}

void CCtrlEdit::Copy() { platform::GetWindowSystem().SetClipboardText(GetText()); }

void CCtrlEdit::Cut() {
    // If the clipboard does not take the text, the edit keeps it.
    if (!platform::GetWindowSystem().SetClipboardText(GetText())) return;
    text_.clear();
    if (control_) control_->SetText(u"");
}

int32_t CIMMWnd::WindowProc(uint32_t window, uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_IME_SETCONTEXT) {
        // The conversion is recorded; with the client's own candidate list
        // the input method is told not to show its own.
        ImeHandler& ime = Ime();
        platform::WindowSystem& ws = platform::GetWindowSystem();
        ime.conversion = ws.ImmGetConversionStatus(ImeWindow()).conversion;
        const int64_t shown = ime.hideSystemCandidates ? (lParam & ~kShowCandidateWindow) : lParam;
        // The default handling is called here with the changed flags; returning 0 instead would
        // let it run with the original ones.
        const platform::LResult answer =
            ws.DefWindowProc(platform::WindowHandle{window}, message, static_cast<platform::WParam>(wParam),
                             static_cast<platform::LParam>(shown));
        if (result) *result = answer;
        return 1;
    }
    // A target takes precedence: a message it leaves alone goes to the default handling and not to
    // the shell edit.
    if (Ime().target) {
        if (!RouteToTarget(message, wParam, lParam)) return 0;
        if (result) *result = 0;
        return 1;
    }
    constexpr uint32_t kCut = 0x0300, kCopy = 0x0301, kPaste = 0x0302;
    if (message != kCut && message != kCopy && message != kPaste) return 0;
    if (!g_targetEdit) return 0;
    if (message == kPaste) g_targetEdit->Paste();
    if (message == kCopy) g_targetEdit->Copy();
    if (message == kCut) g_targetEdit->Cut();
    if (result) *result = 0;
    return 1;
}

void CIMMWnd::FocusOnChar(CCtrlEdit* edit, char16_t character, int64_t) {
    if (!edit) return;
    // A bound edit is the handler's target through its control's focus.
    if (!edit->Control()) g_targetEdit = edit;
    edit->TakeChar(character);
}

void CIMMWnd::HideStatusWindow(uint32_t) { g_statusHidden = true; }
bool CIMMWnd::IsStatusWindowHidden() { return g_statusHidden; }

void CIMMWnd::SetImeAllowed(int32_t allowed) { Ime().imeAllowed = allowed != 0 ? 1 : 0; }

// Starts the new window without leftover Thai input or candidates; the target, input mode and
// saved open status stay as they were.
void CIMMWnd::Attach(uint32_t window) {
    Detach();
    Ime().window = window;
    Ime().thaiBuffer.clear();
    Ime().candidatesShown = false;
}

void CIMMWnd::Detach() { Ime().window = 0; }
bool CIMMWnd::IsAttached() { return Ime().window != 0; }

}  // namespace vanta
