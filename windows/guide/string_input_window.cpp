/*
 * Shows an event's input window and sends the answer. OpenStringWin creates a heap window and
 * stores it in a single static pointer; SetInputType picks the text or the amount field and the
 * rule that OnOK checks by. OnOK and OnCancel send the answer first and then call CloseStringWin,
 * which clears the pointer, keeps the position and destroys the window, so code that runs after it
 * must not touch the window.
 */
#include "windows/guide/string_input_window.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr uint32_t kStringWindowStyle = 0x10C00000;
constexpr uint32_t kEditStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr uint32_t kDigitsOnlyStyle = 0x2000;
constexpr uint32_t kEditBackground = 0xFF000000;
constexpr uint32_t kStringWinEscapeKey = 27;
constexpr int32_t kDefaultWidth = 284;
constexpr int32_t kDefaultHeight = 50;
constexpr int32_t kMoneyFieldDigits = 12;
constexpr uint8_t kMoneyFieldFlags = 0x42;

// Returned by reference so that callers can set it too. Null means that no window is open.
CEventStringWin*& CurrentStringWin() {
    static CEventStringWin* window = nullptr;
    return window;
}

// The place of the window for this run only; centred until first closed.
WindowPlacement& CachedPlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly(true);
    return place;
}

// Derives three image numbers from the first: 857 gives 857, 859 and 858 in the order of the
// arguments.
void SetImages(vanta::CButton& b, int32_t normal, int32_t focus) {
    b.SetImages(normal, normal + 2, normal + 1);
    b.SetFocusAndDisabledImages(focus, -1);
}

}  // namespace

int32_t CStringInputEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == kStringWinEscapeKey && parent != nullptr) {
        int64_t result = 0;
        // The cancel may close the window that holds this field, so nothing of the field is used
        // after the call.
        parent->OnMessage(0, kIdCancel, 0, &result);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

int32_t CStrMoneyEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (key == platform::VK_RETURN && parent != nullptr) {
        int64_t result = 0;
        parent->OnMessage(0, kIdOk, 0, &result);
        return 1;
    }
    return CMoneyEdit::OnKeyDown(key, repeat, flags);
}

CEventStringWin::~CEventStringWin() {
    // A replaced window may be deleted after its successor has been stored, so the pointer is
    // cleared only if it still names this window.
    if (CurrentStringWin() == this) CurrentStringWin() = nullptr;
}

int32_t CEventStringWin::OnCreate() {
    // Both fields share one rectangle and one control id; SetInputType decides which of them is
    // shown and enabled.
    edit.Create(kEditStyle, vanta::kInputAny, Rect{6, 22, 147, 44}, this, kStringInputEditId);
    edit.backMode = kEditBackground;
    moneyEdit.Create(kEditStyle, vanta::kInputDigits, Rect{6, 22, 147, 44}, this, kStringInputEditId, 0);
    moneyEdit.SetLimitText(kMoneyFieldDigits);
    moneyEdit.backMode = kEditBackground;
    moneyEdit.moneyFlags = kMoneyFieldFlags;
    moneyEdit.ShowWindow(0);
    moneyEdit.EnableWindow(0);
    okButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{156, 25, 212, 41}, this, kIdOk);
    SetImages(okButton, 857, 860);
    cancelButton.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{220, 25, 276, 41}, this, kIdCancel);
    SetImages(cancelButton, 862, 865);
    // Must follow the creation of both fields, because it configures both. Type 0 holds until a
    // caller chooses another.
    SetInputType(0);
    // While the quit window is open the field does not take the focus; Update gives it once that
    // window has gone.
    focusGiven_ = !IsQuitWinOpen();
    if (focusGiven_) edit.SetFocus();
    return CCtrlDialog::OnCreate();
}

void CEventStringWin::SetInputType(int32_t type) {
    rule_ = StringInputRuleOf(type);
    int32_t mode = vanta::kInputAny;
    if (rule_.field != StringField::Text || rule_.digitsOnly) mode = vanta::kInputDigits;
    edit.inputMode = mode;
    edit.style = rule_.digitsOnly ? (edit.style | kDigitsOnlyStyle) : (edit.style & ~kDigitsOnlyStyle);
    edit.SetLimitText(rule_.limit);
    // A change of type discards what was typed, here in the line and below in the amount.
    edit.SetText(u"");
    const bool money = rule_.field == StringField::Money;
    // Showing and enabling change together, so the hidden field on the same spot takes no input.
    edit.ShowWindow(money ? 0 : 1);
    edit.EnableWindow(money ? 0 : 1);
    moneyEdit.ShowWindow(money ? 1 : 0);
    moneyEdit.EnableWindow(money ? 1 : 0);
    moneyEdit.SetValue(0);
    if (money) moneyEdit.SetFocus();
    if (rule_.field != StringField::Text) SetCaptionFont(vanta::GetTexFont(1));
}

vanta::CCtrlBase& CEventStringWin::ActiveField() {
    if (rule_.field == StringField::Money) return moneyEdit;
    return edit;
}

std::u16string CEventStringWin::Answer() const {
    if (rule_.field == StringField::Money) return moneyEdit.Digits();
    const char16_t* raw = edit.GetText();
    // A null from the field counts as empty text, since a string must not be built from a null
    // pointer.
    return raw != nullptr ? raw : u"";
}

int32_t CEventStringWin::Update() {
    if (!focusGiven_ && !IsQuitWinOpen()) {
        focusGiven_ = true;
        ActiveField().SetFocus();
    }
    return CCtrlDialog::Update();
}

void CEventStringWin::OnOK() {
    const std::u16string text = Answer();
    // Any result but Send keeps the window open and sends nothing: banned text is wiped, an empty
    // answer gets the focus back, and text that is too long stays so that the player can shorten
    // it.
    switch (CheckStringInput(text, rule_)) {
        case StringInputCheck::Banned:
            edit.SetText(u"");
            return;
        case StringInputCheck::Empty:
            ActiveField().SetFocus();
            return;
        case StringInputCheck::TooLong:
            ShowMsgBox(nullptr, LookupTextF("%s", "GAME_CONTENT_TOO_LONG").c_str(), true, kMsgBoxOk, 0, 0, 0,
                       nullptr, 0);
            return;
        case StringInputCheck::Send:
            break;
    }
    SendStringInput(text.c_str());
    CloseStringWin();
}

void CEventStringWin::OnCancel() {
    // The empty text is itself an answer. CloseStringWin alone sends none.
    SendStringInput(u"");
    CloseStringWin();
}

void OpenStringWin(const std::u16string& title) {
    // Also keeps the old window's position, which the replacement then takes over.
    CloseStringWin();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    LayoutBox base = GetLayoutBox(kStringInputWindowId, u"BASE");
    if (base.cx <= 0 || base.cy <= 0) base = LayoutBox{0, 0, kDefaultWidth, kDefaultHeight};
    auto* window = new CEventStringWin();
    // Stored before Create, so GetStringWin already finds the window while it is being created.
    CurrentStringWin() = window;
    const std::u16string shown = title.substr(0, 31);
    if (window->Create(shown.c_str(), kStringWindowStyle, Rect{0, 0, base.cx, base.cy}, desktop,
                       kStringInputCommand) == 0) {
        // Cleared before the discard, so the pointer never names a deleted window.
        CurrentStringWin() = nullptr;
        CCtrWinPtr::Discard(window);
        return;
    }
    WindowPlacement& place = CachedPlace();
    if (place.Centred()) {
        window->CenterWindow();
    } else {
        const Rect r = place.OpenRect(0, 0, window->Width(), window->Height());
        window->SetWindowPos(0, r.left, r.top, 0, 0, vanta::kMoveOnly);
    }
}

void CloseStringWin() {
    CEventStringWin* window = CurrentStringWin();
    if (window == nullptr) return;
    // Cleared before Destroy, so a call that comes back here meanwhile returns at once.
    CurrentStringWin() = nullptr;
    CachedPlace().Keep(window->rect.left, window->rect.top);
    window->Destroy();
}

bool IsStringWinOpen() { return CurrentStringWin() != nullptr; }
CEventStringWin* GetStringWin() { return CurrentStringWin(); }
