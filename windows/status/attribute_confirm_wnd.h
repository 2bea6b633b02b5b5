#pragma once
// The element attribute summary (layout "UI_ATTRIBUTE_WND"): a small panel
// held to the bottom-right corner of the screen for the whole game, showing
// the strongest element of the own weapon row and of the armour row, with a
// button that opens the element window and one that folds the panel to a
// single button (the "AttriWinType" setting). One global window, main thread.
#include <array>
#include <cstdint>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kAttributeConfirmWndId = 9400;
constexpr int32_t kAttributeDetailButtonId = 7500;
constexpr int32_t kAttributeChangeButtonId = 9401;

class CAttributeConfirmWnd : public CCtrlDialog {
public:
    static CAttributeConfirmWnd& Instance();
    ~CAttributeConfirmWnd() override;

    void Draw() override;
    int32_t Update() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnCreate() override;

    // Recomputes the strongest elements and lays the buttons out for the form.
    void RefreshElements();
    static bool Expanded();

    const std::array<int32_t, 2>& Strongest() const { return strongest_; }
    vanta::CButton& DetailButton() { return detailButton_; }
    vanta::CButton& ChangeButton() { return changeButton_; }
    // Where the panel belongs on a desktop rectangle in the current form.
    vanta::Rect AnchoredRect(const vanta::Rect& desktop) const;

private:
    ImageRecord backImage_{};
    std::array<ImageRecord, 7> elementImages_{};
    std::array<ImageRecord, 2> markImages_{};
    vanta::CButton detailButton_;
    vanta::CButton changeButton_;
    LayoutBox baseBox_{};
    LayoutBox minBox_{};
    std::array<int32_t, 2> strongest_{};
    vanta::Rect changeRect_{};
};

void OpenAttributeConfirmWnd();
void CloseAttributeConfirmWnd();
bool IsAttributeConfirmWndOpen();
void RegisterAttributeConfirmWnd();
