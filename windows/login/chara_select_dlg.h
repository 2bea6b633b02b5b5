#pragma once
// The selection scene's dialog: eleven information lines with their label
// pictures, the enter, back, create and delete buttons and the two arrows
// that step through the slots.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kCharaSelectDlgId = 69;
constexpr int32_t kCharaSelectLines = 11;

// Control ids of the buttons.
constexpr int32_t kCharaSelectCreateId = 86;
constexpr int32_t kCharaSelectDeleteId = 87;
constexpr int32_t kCharaSelectNextId = 88;
constexpr int32_t kCharaSelectPrevId = 89;

// What each information line shows.
enum CharaInfoLine : int32_t {
    kInfoName, kInfoRace, kInfoSex, kInfoJob, kInfoFace, kInfoHairColor, kInfoLevels, kInfoPairJob,
    kInfoPairJobLevel, kInfoMap, kInfoPanelValue,
};

// Text colours of the panel.
constexpr uint32_t kInfoRaceColour = 0xFF86411F;
constexpr uint32_t kInfoWarningColour = 0xFFFF0033;
constexpr uint32_t kInfoGreyColour = 0xFF808080;

class CCharaSelectDlg : public CCtrlDialog {
public:
    // Creates the dialog on the desktop (caption, owner SIRK/15) and places it
    // at the lower left corner.
    bool Open();
    int32_t OnCreate() override;
    void Draw() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void OnCancel() override;

    // Fills the eleven lines from the selected slot.
    void RefreshInfo();
    // x = 20, 352 pixels above the desktop's bottom, size kept.
    void PlaceAtLowerLeft();

    int32_t selectedSlot = 0;

    vanta::CStatic& Line(int32_t i) { return lines_[i]; }
    vanta::CButton& Button(int32_t id);

private:
    void ShowEmptySlot(int32_t slot);
    void SetLine(int32_t line, const std::u16string& text, uint32_t colour = 0);
    void MakeCurrentIf(int32_t whenCurrent, int32_t next);

    std::array<vanta::CStatic, kCharaSelectLines> lines_;
    std::array<vanta::CPicBox, kCharaSelectLines> labels_;
    std::array<uint32_t, kCharaSelectLines> defaultColours_{};
    vanta::CButton ok_, cancel_, create_, delete_, next_, prev_;
};
