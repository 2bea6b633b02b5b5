#pragma once
// The toolkit's input-method handler. It sees the main window's character,
// input-method and clipboard messages before the default handling and feeds
// the control that has keyboard focus (its target): typed characters, results
// and pastes as message 880, composition clauses as 881, cut and copy as 768
// and 769; candidate lists go to the candidate window as messages 3 and 4.
// The shell's chat edits (CCtrlEdit) are served while no control is targeted.
#include <cstdint>
#include <string>

namespace vanta {

class CCtrlEdit;
class CCtrlBase;

class CIMMWnd {
public:
    // enable 0 leaves the current mode (remembering the open status in mode 1);
    // otherwise applies mode 0..4: 0 closed, 1 the input method on, 2..4 off.
    static void SetInputMode(int32_t enable, int32_t mode, int32_t hideSystemCandidates, int32_t keepConversion);
    static int32_t GetInputMode();
    // The conversion and sentence modes asked of the attached window's input
    // method (the platform's IME_CMODE_ and IME_SMODE_ values).
    static void SetConversionMode(uint32_t conversion, uint32_t sentence);
    static CCtrlBase* SetTargetCtrl(CCtrlBase* target);
    static CCtrlBase* GetTargetCtrl();
    static void SetTargetMultiLine(int32_t multiLine);
    static CCtrlBase* SetCandidateWindow(CCtrlBase* window);
    // The mode filter: true when the character may not reach the target.
    static bool IsCharRejected(char16_t character);
    static int32_t IsComposing();
    // The input method offers candidates for the composition (in its own
    // list or in the candidate window).
    static bool HasCandidates();
    // The conversion mode recorded when the window's input context was set;
    // 0 again once a composition ends.
    static uint32_t GetRecordedConversion();
    // The desktop's last drawing step: the composition of the target edit
    // (when it is one, shown and composing) at its caret.
    static void DrawTargetComposition();
    // Sends the composition to the target as one message 881 per clause.
    static void SendCompositionToCtrl();
    // Set by every composition start, end and change; reading clears it.
    static int32_t TakeActivity();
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
    CCtrlEdit() = default;
    // Bound to a real edit control, a typed character gives that control the
    // focus (the input handler then types into it) and the text is the control's.
    explicit CCtrlEdit(CCtrlBase* control) : control_(control) {}
    CCtrlBase* Control() const { return control_; }
    const std::u16string& GetText() const;
    void TakeChar(char16_t character);
    // Clipboard commands sent to the edit with the focus.
    void Paste();
    void Copy();
    void Cut();

private:
    CCtrlBase* control_ = nullptr;
    mutable std::u16string text_;
};

// The input handler's current target edit (the edit that has the focus), or null.
CCtrlEdit* IMMTargetEdit();
void SetIMMTargetEdit(CCtrlEdit* edit);

}  // namespace vanta
