#pragma once
// The toolkit's input-method handler and the edit control, as the shell uses them.
#include <cstdint>
#include <string>

namespace vanta {

class CCtrlEdit;

class CIMMWnd {
public:
    static void SetImeAllowed(int32_t allowed);
    static void Attach(uint32_t window);
    static void Detach();
    static bool IsAttached();
    // The handler's own share of the window procedure: non-zero when it took
    // the message and wrote *result.
    static int32_t WindowProc(uint32_t window, uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result);
    // Gives the edit the focus and the character.
    static void FocusOnChar(CCtrlEdit* edit, char16_t character, int64_t lParam);
    // Hides the input-method status window before a screen mode change.
    static void HideStatusWindow(uint32_t window);
    static bool IsStatusWindowHidden();
};

// An edit control as the input routing sees it: it takes focus and characters.
class CCtrlEdit {
public:
    const std::u16string& GetText() const { return text_; }
    void TakeChar(char16_t character);
    // Clipboard commands sent to the edit with the focus.
    void Paste();
    void Copy();
    void Cut();

private:
    std::u16string text_;
};

// The input handler's current target edit (the edit that has the focus), or null.
CCtrlEdit* IMMTargetEdit();
void SetIMMTargetEdit(CCtrlEdit* edit);

}  // namespace vanta
