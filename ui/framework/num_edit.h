#pragma once
// Number entry: amounts of money written with thousands separators, and
// one-line edits for small counts that tell their window about Enter, Escape
// and the loss of focus.
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_edit.h"

// The value in decimal with "," between groups of three digits; an empty text
// for a negative value.
void FormatGroupedNumber(int64_t value, std::u16string* out);
// The amount a shown text stands for: "," and the currency word are dropped,
// the rest read as a decimal integer (0 without digits).
int64_t ParseMoneyText(const char16_t* text);
// The amount with the word of its type (1 gold, 2 points, 3 premium coins),
// drawn so that it ends at right x.
void DrawMoneyText(CdxTexFont& font, int32_t right, int32_t y, float factor, uint32_t colour, int64_t value,
                   uint32_t textFlags, int32_t type);
// The decimal value at the start of the edit's text; 0 when there is none.
int32_t GetEditInt(const vanta::CEdit& edit);
void SetCtrlTextNumber(vanta::CCtrlBase& ctrl, int32_t value);

// Enter and Escape go to the window as a command (control id + 0x1000000, key)
// and then on to the edit line.
class CNumEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKillFocus(vanta::CCtrlBase* next) override;
};

// Enter and Escape put the caret at the line start and go to the window only;
// a left press empties the edit.
class CNumRtnEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void OnKillFocus(vanta::CCtrlBase* next) override;
};
