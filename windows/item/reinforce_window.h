#pragma once
// The reinforcement window: three icon lists (base items, boost materials,
// supports), the four chosen slots, what the step adds and what a failure
// costs, the bonus experience, and OK that asks (without a support), casts
// for 1.5 s and sends the request. The answer opens the small result window;
// the reinforcement window comes back when that closes. Every close ends the
// session (5063). Main thread only.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ui/framework/client_list_box.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/reinforce_session.h"

constexpr int32_t kReinforceWindowId = 12600;
constexpr int32_t kReinforceBarFirst = 12601, kReinforceListFirst = 12604, kReinforceSlotFirst = 12607;
constexpr int32_t kReinforceNoSupportAnswer = 12611, kReinforceCastAnswer = 12612;
constexpr int32_t kReinforceCastEffect = 5147, kReinforceCastAction = 587;
constexpr float kReinforceCastSeconds = 1.5f;

class CReinforceWnd : public CCtrlDialog {
public:
    // A list of the window: the support list shows the second support
    // highlighted; a double click clears the list's slot.
    class CReinforceListBox : public CIconListBox {
    public:
        int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
        void DrawItem(int32_t index, int32_t x, int32_t y) override;
        std::set<int32_t> extraHighlight;
        int32_t listNumber = 0;
    };
    // A chosen slot's icon: a double click clears the slot.
    class CReinforceItemIcon : public CItemIcon {
    public:
        void Use() override;
        int32_t slotNumber = 0;
    };

    static CReinforceWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t) override { return 0; }
    void OnOK() override;
    void OnCancel() override;

    void RefreshLists();
    void SelectSlot(int32_t list);
    void RestoreSelection(int32_t serial, int32_t materialId, int32_t rateUpId, int32_t notResetId);
    void ClearSlot(int32_t slot);
    void MarkSupportConflicts();
    void UpdateTexts();
    void StartCast();
    static void RefreshTexts();
    // Shown again (a refusal with a new rate, the result window closed).
    void ShowAgain();

    // What a test reads.
    const CReinforceListBox& List(int32_t k) const { return lists_[static_cast<size_t>(k)]; }
    CReinforceListBox& List(int32_t k) { return lists_[static_cast<size_t>(k)]; }
    const CReinforceItemIcon& SlotIcon(int32_t k) const { return slots_[static_cast<size_t>(k)]; }
    const vanta::CStatic& SlotText(int32_t k) const { return slotTexts_[static_cast<size_t>(k)]; }
    int32_t SlotRow(int32_t k) const { return slotRows_[static_cast<size_t>(k)]; }
    const vanta::CButton& OkButton() const { return ok_; }
    const std::vector<StatusRiseLine>& Lines() const { return lines_; }
    int32_t FailKind() const { return failKind_; }
    const vanta::CStatic& Caption(int32_t k) const { return captions_[static_cast<size_t>(k)]; }
    const vanta::CStatic& FailComment() const { return failComment_; }
    const vanta::CStatic& BonusNumbers() const { return bpNum_; }
    const vanta::CStatic& BonusWarning() const { return bpWarning_; }
    bool BonusMode() const { return bonusMode_; }
    int32_t CastEffect() const { return castEffect_; }
    // The reinforcement levels the window shows (before and after the step).
    int32_t ShownLevel() const { return shownLevel_; }
    int32_t ShownTarget() const { return shownTarget_; }
    bool NoSupportBoxOpen() const;

private:
    // The list rows' item ids (list 1 and 2 rows hold ids, list 0 serials).
    std::vector<int32_t> SupportIds() const;
    int32_t BaseLevel() const;
    int32_t TargetLevel() const;
    const ItemRecord* BaseItem() const;
    void ShowSlot(int32_t slot);
    void HideSlotsFrom(int32_t slot);
    void PlaceBottom(int32_t addy);
    void ScrollToRow(int32_t list, int32_t row);

    std::array<CReinforceListBox, 3> lists_;
    std::array<vanta::CScrollBar, 3> bars_;
    std::array<int32_t, 3> lastBar_{};
    std::array<CReinforceItemIcon, 4> slots_;
    std::array<vanta::CStatic, 4> slotTexts_;
    std::array<int32_t, 4> slotRows_{-1, -1, -1, -1};
    ReinforceSupportSlots supports_;
    int32_t failKind_ = 0;
    int32_t shownLevel_ = 0, shownTarget_ = 0;
    int32_t castEffect_ = -1;
    std::vector<StatusRiseLine> lines_;
    std::array<vanta::CStatic, 7> captions_;
    vanta::CButton ok_, cancel_;
    vanta::CStatic bpTag_, bpExp_, bpNum_, bpWarning_, success_, fail_, failComment_;
    CMsgBoxAnswerRelay relay_;
    vanta::Rect base_{}, warningBox_{}, paramBox_{}, lineBox_{};
    vanta::Rect okBox_{}, cancelBox_{};
    int32_t addy_ = 0, paramAddx_ = 0, paramAddy_ = 0;
    std::array<vanta::Rect, 10> frames_{};
    std::array<vanta::Rect, 2> bonusFrames_{};
    bool bonusMode_ = false;
};

class CReinforceResultWnd : public CCtrlDialog {
public:
    static CReinforceResultWnd& Instance();
    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;
    int32_t OnCommand(int32_t) override { return 0; }
    void SetResult(int32_t serial, int32_t itemId, int32_t fusedItemId, int32_t result);

    const CItemIcon& Icon() const { return icon_; }
    const vanta::CStatic& NameText() const { return name_; }
    const vanta::CStatic& ResultText() const { return resultText_; }
    int32_t Result() const { return result_; }

private:
    CItemIcon icon_;
    vanta::CStatic name_, resultText_;
    vanta::CButton ok_;
    int32_t result_ = 0;
};

void OpenReinforceWnd(vanta::CCtrlBase* parent);
// Closes the window when open; otherwise tells the server the session ended.
void ToggleReinforceWnd();
void CloseReinforceWnd();
bool IsReinforceWndOpen();
void OpenReinforceResultWnd();
void CloseReinforceResultWnd();
bool IsReinforceResultWndOpen();
