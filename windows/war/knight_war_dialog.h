#pragma once
// What the knight war windows share: a dialog that keeps its place under a
// settings section, reports a left-button press as handled (a click does not
// fall through to the field), and draws pictures at their own size, framed
// fields, digit numbers and the war clock's minutes at points relative to its
// client area. Main thread only.
#include <cstdint>
#include <string>

#include "engine3d/image_draw.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CKnightWarDialog : public CCtrlDialog {
public:
    static constexpr uint32_t kValueColour = 0xFF86411F;
    static constexpr uint32_t kTagColour = 0xFFC0C0C0;
    static constexpr int32_t kGlyphSet = 4;

    explicit CKnightWarDialog(const char* section) : place_(section) {}
    ~CKnightWarDialog() override;

    WindowPlacement& Place() { return place_; }
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnClose() override;

protected:
    // For the windows' destructors: closes an open window without keeping
    // its place (the settings may be gone at exit).
    void DestroyAtExit();
    void DrawImageAt(const ImageRecord& image, int32_t x, int32_t y) const;
    // The image stretched from (left, top) to (right, bottom).
    void DrawImageInto(const ImageRecord& image, int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    void DrawFrameAround(const vanta::CStatic& field);
    void DrawDigits(int32_t x, int32_t y, int64_t value, int32_t digits, int32_t glyphSet = kGlyphSet) const;
    // The minutes of the seconds left (1 below a minute) as three digits at
    // (x, y), framed, and the minute text at (textX, y).
    void DrawClockMinutes(int32_t x, int32_t textX, int32_t y, int32_t seconds);
    // The window's place is not kept once the settings may be gone.
    bool keepPlace_ = true;

private:
    WindowPlacement place_;
};

// A label of the knight war windows (font slot 1, no margins).
void MakeKnightWarLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, uint32_t colour,
                        uint32_t align, const std::u16string& text = {});
std::u16string KnightWarLabelText(const vanta::CStatic& s);
// Creates a knight war window on the desktop at its kept place (read again
// each time); false when it could not be created.
bool CreateKnightWarDialog(CKnightWarDialog& window, const LayoutBox& base, const std::u16string& title,
                           uint32_t style, int32_t id);
