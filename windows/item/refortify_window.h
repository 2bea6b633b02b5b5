#pragma once
// The re-fortify window (`CReFortifyWnd`): the chosen item, the status kinds
// the server offers as a list of icons with a pick button beside each
// visible row, and per kind the item's values and the change the picks so
// far would bring (the server previews it after each pick). Once all picks
// are made OK asks, then the cast (effect 5147, up to 5 s, the window
// hidden) sends the request; the answer closes both windows. The list window
// is item_choice_list.h, the session and the rules refortify_session.h.
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/improve_cast_steps.h"
#include "windows/item/refortify_session.h"

constexpr int32_t kReFortifyWindowId = 9000;
constexpr int32_t kReFortifyBarId = 9001, kReFortifyListId = 9002;
constexpr int32_t kReFortifyOkId = 9003, kReFortifyResetId = 9004, kReFortifyCancelId = 9005;
constexpr int32_t kReFortifyAnswer = 9006, kReFortifyIconId = 9007;
constexpr int32_t kReFortifyFirstPickId = 9020, kReFortifyPickButtons = 6;

class CReFortifyWnd : public CImproveCastWnd {
public:
    CReFortifyWnd() : CImproveCastWnd(kReFortifyAnswer) {}
    static CReFortifyWnd& Instance();

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;

    // Rebuilds from the session (the item, the options, the values) and
    // clears the picks; closes when the chosen item is no longer owned.
    void Refresh();
    // Pick count 0, no changes, OK disabled (also the Reset button).
    void ResetPicks();
    void UpdateLines();
    // 8045: the changes the picks so far would bring, in the change list's
    // order (missing ones are 0).
    void SetChanges(const int16_t* values, int32_t count);
    // Pick button k takes the option of the list's row top + k; false when
    // nothing was picked (no such row, all picks made, the send failed).
    bool Pick(int32_t button);

    // What a test reads.
    CIconListBox& List() { return list_; }
    vanta::CScrollBar& Bar() { return bar_; }
    const CNameItemIcon& Icon() const { return icon_; }
    const std::vector<ReFortifyLine>& Lines() const { return lines_; }
    const refortify::Picks& Picks() const { return picks_; }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CButton& PickButton(int32_t k) const { return pickButtons_[static_cast<size_t>(k)]; }
    const vanta::CStatic& PickCountText() const { return picked_; }
    const vanta::CStatic& PickLimitText() const { return pickLimit_; }

private:
    void AddLine(int32_t change, const std::u16string& name, int32_t value);
    void EnableOk(bool enabled);
    void FinishCast() override;

    CNameItemIcon icon_;
    CIconListBox list_;
    vanta::CScrollBar bar_;
    int32_t lastBar_ = 0;
    int32_t lastTop_ = 0;
    std::array<vanta::CButton, kReFortifyPickButtons> pickButtons_;
    std::vector<ReFortifyLine> lines_;
    vanta::CStatic material_, after_, picked_, pickLimit_;
    vanta::CButton ok_, reset_, cancel_;
    std::array<int32_t, refortify::kStatusCount> values_{};
    std::array<int16_t, refortify::kStatusCount> changes_{};
    refortify::Picks picks_;
};

// Opens (or activates) and refreshes; the list window hides behind it.
void OpenReFortifyWnd();
// Closes when open: the list window comes back when open, else 5063 ends
// the session.
void CloseReFortifyWnd();
bool IsReFortifyWndOpen();
// Either the list or the re-fortify window is open.
bool IsReFortifyOpen();
