#pragma once
// The element window ("ElementWin", layout "UI_ELEMENT"): the own
// character's seven attack values (weapon row) and seven defence values
// (armour row), one column per element, the largest of each row
// highlighted. The values arrive from the server and are kept while the
// window is closed; each update also refreshes the equipment window's
// element panel. The caption's help button toggles the element help page.
// One global window; main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kElementWinId = 5330;

class CElementWin : public CCtrlDialog {
public:
    static CElementWin& Instance();
    ~CElementWin() override;

    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    // Row 0 weapon, 1 armour: takes the values given (places past them keep
    // theirs), writes the texts and refreshes the equipment window's panel.
    void SetElementValues(int32_t row, const uint16_t* values, int32_t count);
    const std::array<int32_t, 7>& Row(int32_t row) const { return rows_[row == 1 ? 1 : 0]; }
    void RefreshValues();
    // The values back to zero (a new own player).
    void ResetValues() { rows_ = {}; }

    const vanta::CStatic& Value(int32_t row, int32_t column) const {
        return values_[static_cast<size_t>(row == 1 ? 1 : 0)][static_cast<size_t>(column)];
    }

    // The remembered place and its settings section.
    static constexpr const char* kPlaceSection = "ElementWin";
    WindowPlacement place{kPlaceSection};

private:
    std::array<std::array<int32_t, 7>, 2> rows_{};
    std::array<std::array<vanta::CStatic, 7>, 2> values_;
    std::array<vanta::CStatic, 2> labels_;
    std::array<vanta::CPicBox, 7> marks_;
    std::u16string helpTip_;
};

void OpenElementWin();
void ToggleElementWin();
void CloseElementWin();
bool IsElementWinOpen();
void SetElementWinPos(int32_t x, int32_t y);

void RegisterElementWin();
