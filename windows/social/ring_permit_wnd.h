#pragma once
// The ring member rights window (CRingPermitWin): the ring leader toggles
// rights 2, 4, 8 and 16 of one member and OK sends them (game message 6870).
// Only one member may hold right 2: while somebody holds it, it can only be
// taken from its holder. Main thread only.
#include <array>
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CRingPermitWin : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 925;
    static constexpr int32_t kFirstToggleId = 927;
    static constexpr int32_t kBits[4] = {2, 4, 8, 16};

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override;
    void Start(int32_t characterId);
    void UpdateToggles();

    int32_t MemberId() const { return memberId_; }
    int32_t Rights() const { return rights_; }
    bool RightTwoAllowed() const { return rightTwoAllowed_; }

    std::array<vanta::CButton, 4> toggles;
    vanta::CButton okButton;
    std::array<vanta::CPicBox, 4> pictures;
    vanta::CStatic nameStatic;

private:
    int32_t memberId_ = 0;
    int32_t rights_ = 0;
    bool rightTwoAllowed_ = true;
};

// Opens the window for a member; while open it is only activated.
void OpenRingPermitWin(int32_t characterId);
void CloseRingPermitWin();
CRingPermitWin* GetRingPermitWin();
