#pragma once
// The potential force window: the chosen item, the offered potentials as a
// list of item icons, for the selected potential what it may change, and in
// bonus mode the experience the step gives. OK asks, then the cast (effect
// 5147, up to 5 s, the window hidden) sends the request; the answer closes
// the window (back to the list) or brings it back with a new rate. The list
// window is item_choice_list.h; the session potential_force_session.h.
// Main thread only.
#include <cstdint>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/improve_cast_steps.h"
#include "windows/item/potential_force_session.h"

constexpr int32_t kPotentialForceWindowId = 8550;
constexpr int32_t kPotentialForceBarId = 8551, kPotentialForceListId = 8552, kPotentialForceIconId = 8554;

class CPotentialForceWnd : public CImproveCastWnd {
public:
    CPotentialForceWnd() : CImproveCastWnd(potential_force::kAnswer) {}
    static CPotentialForceWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    // Rebuilds from the session (the item, the offers, the bonus values);
    // closes when the chosen item is no longer owned.
    void Refresh();
    void UpdateLines();
    // Shown again after a refused request.
    void ShowAgain();

    // What a test reads.
    CIconListBox& List() { return list_; }
    const CNameItemIcon& Icon() const { return icon_; }
    const std::vector<PotentialLine>& Lines() const { return lines_; }
    const vanta::CStatic& BonusNumbers() const { return bpNum_; }
    const vanta::CStatic& BonusWarning() const { return bpWarning_; }

private:
    void FinishCast() override;
    void ShowBonus();

    CNameItemIcon icon_;
    CIconListBox list_;
    vanta::CScrollBar bar_;
    int32_t lastBar_ = 0;
    int32_t lastTop_ = 0;
    std::vector<PotentialLine> lines_;
    int32_t shownItemId_ = 0;
    vanta::CStatic material_, after_;
    vanta::CButton ok_, cancel_;
    vanta::CStatic bpTag_, bpExp_, bpNum_, bpWarning_;
};

// Opens (or activates) and refreshes; the list window hides behind it.
void OpenPotentialForceWnd();
// Closes when open: the list window comes back when open, else the session
// ends (8025).
void ClosePotentialForceWnd();
bool IsPotentialForceWndOpen();
// Either the list or the potential force window is open.
bool IsPotentialForceOpen();
// The window's refresh (status and bonus updates).
void RefreshPotentialForceWnd();
