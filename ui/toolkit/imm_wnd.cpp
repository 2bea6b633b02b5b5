#include "ui/toolkit/imm_wnd.h"

#include <optional>

#include "platform/window/window_system.h"


namespace vanta {

namespace {
bool g_imeAllowed = false;
uint32_t g_imeWindow = 0;
}  // namespace

namespace {
CCtrlEdit* g_targetEdit = nullptr;
bool g_statusHidden = false;
}  // namespace

CCtrlEdit* IMMTargetEdit() { return g_targetEdit; }
void SetIMMTargetEdit(CCtrlEdit* edit) { g_targetEdit = edit; }

void CCtrlEdit::TakeChar(char16_t character) {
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
    for (char16_t c : *text) TakeChar(c);
}

void CCtrlEdit::Copy() { platform::GetWindowSystem().SetClipboardText(text_); }

void CCtrlEdit::Cut() {
    if (platform::GetWindowSystem().SetClipboardText(text_)) text_.clear();
}

int32_t CIMMWnd::WindowProc(uint32_t, uint32_t message, uint64_t, int64_t, int64_t* result) {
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
    g_targetEdit = edit;
    edit->TakeChar(character);
}

void CIMMWnd::HideStatusWindow(uint32_t) { g_statusHidden = true; }
bool CIMMWnd::IsStatusWindowHidden() { return g_statusHidden; }

void CIMMWnd::SetImeAllowed(int32_t allowed) { g_imeAllowed = allowed != 0; }
void CIMMWnd::Attach(uint32_t window) { g_imeWindow = window; }
void CIMMWnd::Detach() { g_imeWindow = 0; }
bool CIMMWnd::IsAttached() { return g_imeWindow != 0; }

}  // namespace vanta
