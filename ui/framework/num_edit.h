#pragma once
// Number entry: amounts of money written with thousands separators, and
// one-line edits for small counts that tell their window about Enter, Escape
// and the loss of focus.
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_edit.h"

// The window family that owns the number edits of ids firstId..lastId hears
// their loss of focus (as Enter) through handler; the family registers it at
// start-up (a second registration of the range replaces the first).
void SetNumEditFocusLossHandler(int32_t firstId, int32_t lastId, void (*handler)(int32_t id));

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
// The value in decimal digits (a leading "-" when negative).
std::u16string DecimalText(int64_t value);
// The decimal value at the start of a typed text (blanks, then an optional
// sign, then digits), held within 32 bits; 0 when there is none.
int32_t ParseTypedInt(const char16_t* text);
// The decimal value at the start of the edit's text; 0 when there is none.
int32_t GetEditInt(const vanta::CEdit& edit);
void SetCtrlTextNumber(vanta::CCtrlBase& ctrl, int32_t value);

// An amount of money: typed as digits, shown right-aligned with thousands
// separators (and a currency word), kept within a maximum. The window hears
// the value when the edit loses the focus (message = control id, value, 0).
class CMoneyEdit : public vanta::CEdit {
public:
    static constexpr uint8_t kShowGold = 0x01;
    static constexpr uint8_t kFrameSet2 = 0x02;
    static constexpr uint8_t kFrameSet1 = 0x04;
    static constexpr uint8_t kColourBySize = 0x08;
    static constexpr uint8_t kZeroNamesPoints = 0x10;
    static constexpr uint8_t kZeroNamesCoins = 0x20;
    static constexpr uint8_t kZeroIsEmpty = 0x40;

    bool Create(uint32_t style, int32_t mode, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t ctrlId,
                int32_t reserved);
    // Visible, tab stop, digits only, at most 12 digits.
    bool CreateDefault(const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t ctrlId);
    // Ignored for a negative value.
    void SetValue(int64_t newValue);
    void SetDigits(const char16_t* digits);

    void Draw() override;
    int32_t Update() override;
    void OnSetFocus(vanta::CCtrlBase* previous) override;
    void OnKillFocus(vanta::CCtrlBase* next) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void RecalcVisibleLines() override;
    void InsertText(const char16_t* text) override;
    void SetCaretFromPoint(int32_t x, int32_t y) override;
    void UpdateSelectionRects() override {}
    void DrawSelection() override;
    void BuildVisibleText(int32_t count) override;

    // The typed digits as one text.
    std::u16string Digits() const;
    // The colour the amount is drawn in.
    uint32_t AmountColour() const;
    // The position in the shown text of the caret after digit column c.
    int32_t ShownPosition(int32_t column) const;

    int64_t value = 0;
    int64_t maximum = -1;
    int64_t savedValue = -1;
    uint8_t moneyFlags = 0;
    int32_t digitCount = 0;

private:
    void ReplaceDigits(const std::u16string& digits);
    // Reads the typed digits into the value; nothing typed keeps the value.
    void TakeTypedValue();
    int32_t AmountRight() const;
    // The x where the shown text's position p sits, the text ending at AmountRight.
    int32_t XOfShownPosition(int32_t position) const;
    void MarkHandled() const;

    vanta::Point dragPoint_{};
};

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
