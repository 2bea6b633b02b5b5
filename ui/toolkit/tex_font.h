#pragma once
// The toolkit's texture fonts and its input-method handler, as the shell uses them.
#include <cstdint>
#include <string>

namespace vanta {

class CTexFont {
public:
    // Uploads the glyphs drawn since the last update; run once per frame.
    void UpdateGlyphTexture();
};

// Texture font of slot 0..3, or null before the font table exists.
CTexFont* GetTexFont(int slot);

// Builds the texture font table from four faces, point sizes and bitmap flags.
bool CreateFontTable(const std::u16string faces[4], const int32_t sizes[4], const bool bitmap[4]);
void DestroyFontTable();
// Whether the face is installed on the system.
bool FontExists(const std::u16string& face);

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
