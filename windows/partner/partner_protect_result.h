#pragma once
// The partner-protect stage result (CPartnerProtectResultWnd,
// "UI_PARTNERPROTECT_RESULT_WND"): cleared or failed, the two result
// numbers, and four rows of what the player got (the rank or the failure,
// points, items) over a scroll bar. OK tells the server it was seen (9075).
// Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "game/partner_protect_rooms.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

inline constexpr int32_t kPPResultId = 13050;
inline constexpr int32_t kPPResultRows = 4;

class CPartnerProtectResultWnd : public CCtrlDialog {
public:
    static CPartnerProtectResultWnd& Instance();
    int32_t OnCreate() override;
    void OnOK() override;
    int32_t Update() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void Draw() override;

    void Refresh();
    void RefreshRewardRows();

    vanta::CPicBox picture;
    vanta::CButton okButton;
    std::array<vanta::CStatic, kPPResultRows> rewards;
    vanta::CStatic firstLabel, secondLabel, firstNumber, secondNumber;
    vanta::CScrollBar bar;

private:
    int32_t lastBar_ = 0;
    int32_t wheel_ = 0;
};

// The text of one reward row, or empty for a row that hides.
std::u16string PartnerProtectRewardText(const PPResultEntry& entry);

void OpenPartnerProtectResult();
void ClosePartnerProtectResult();
bool IsPartnerProtectResultOpen();
