#pragma once
// The armor fusion windows: the plain fusion (`CArmorFusionWnd`: one item
// takes the look of another, with a preview, a warning when the result's
// requirements change and confirmations before the request) and the DEM part
// fusion (`CDemArmorFusionWnd`: a DEM part fused onto an item, no preview).
// Both list the bag's items in two columns of five icons with scroll bars:
// the left column what gives (the look or the part), the right what can take
// the chosen one. The server opens them; the answer closes them, and every
// close ends the fusion. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/armor_fusion_rules.h"

constexpr int32_t kArmorFusionWindowId = 3200;
constexpr int32_t kArmorFusionLookFirst = 3205, kArmorFusionAbilityFirst = 3211;
constexpr int32_t kArmorFusionRows = 5;
constexpr int32_t kArmorFusionHelpId = 3220;
constexpr int32_t kArmorFusionTroubleAnswer = 3221, kArmorFusionReinforceAnswer = 3222;
constexpr int32_t kArmorFusionPartnerAnswer = 3223;
// The window message a column icon sends its window on a left press (the
// icon's control id in wParam).
constexpr uint32_t kArmorFusionIconPressed = 513;

// A column icon: no dragging; a left press tells the window first.
class CArmorFusionIcon : public CItemIcon {
public:
    CArmorFusionIcon();
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t count = 1;
};
using CDemArmorFusionIcon = CArmorFusionIcon;

// What both fusion windows share: the two columns, their scroll bars, the
// chosen icons with their names, the step label, OK and Cancel.
class ArmorFusionWndBase : public CCtrlDialog {
public:
    bool IsOpen() const { return IsCreated(); }
    int32_t LeftSerial() const { return leftSerial_; }
    int32_t RightSerial() const { return rightSerial_; }
    bool Pending() const { return pending_; }
    const CArmorFusionIcon& LeftIcon(int32_t k) const { return left_[static_cast<size_t>(k)]; }
    const CArmorFusionIcon& RightIcon(int32_t k) const { return right_[static_cast<size_t>(k)]; }
    const CItemIcon& ChosenIcon(int32_t k) const { return chosen_[static_cast<size_t>(k)]; }
    const vanta::CStatic& NameLabel(int32_t k) const { return names_[static_cast<size_t>(k)]; }
    const vanta::CStatic& StepLabel() const { return step_; }
    const vanta::CButton& OkButton() const { return ok_; }
    const vanta::CButton& CancelButton() const { return cancel_; }
    // A column icon pressed (its control id): the choice of that row.
    void Choose(int32_t iconId);
    void ScrollLeft(int32_t position);
    void Refresh();
    // Back to nothing pending, labels empty, Cancel enabled, scroll at 0.
    void ResetState();

    int32_t Update() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnClose() override;
    void DrawAlt() override;

protected:
    // The lists the columns show and the rules of the two kinds.
    virtual const std::vector<ItemRecord>& LeftList() const = 0;
    virtual const std::vector<ItemRecord>& RightList() const = 0;
    virtual bool LeftShown(const ItemRecord& r) const = 0;
    virtual bool RightShown(const ItemRecord& r) const = 0;
    virtual int32_t LeftRange() const = 0;
    virtual int32_t RightRange() const = 0;
    virtual void RebuildRightList() = 0;
    virtual void ShowChoice() = 0;
    virtual const char* StepKey(bool abilityChosen) const = 0;
    // The columns, scroll bars, OK, Cancel and the common labels.
    void CreateCommon(const vanta::Rect& okRect, const vanta::Rect& cancelRect, const char* leftKey, const char* rightKey);
    void CreateChosen(int32_t count, const vanta::Rect* iconRects, const vanta::Rect* labelRects);
    // A chosen icon and its name from the owned item of the serial.
    bool ShowOwned(int32_t k, int32_t serial);
    void ClearChosen(int32_t k);
    void FillColumn(std::array<CArmorFusionIcon, kArmorFusionRows>& icons, const std::vector<ItemRecord>& list,
                    int32_t position, bool left);
    void Send();
    virtual void SendRequest() = 0;

    std::array<CArmorFusionIcon, kArmorFusionRows> left_, right_;
    std::array<CItemIcon, 3> chosen_;
    std::array<vanta::CStatic, 3> names_;
    std::array<vanta::CStatic, 4> texts_;
    CMsgBoxAnswerRelay relay_;
    vanta::CStatic step_;
    vanta::CScrollBar leftBar_, rightBar_;
    vanta::CButton ok_, cancel_;
    int32_t leftSerial_ = 0, rightSerial_ = 0;
    bool pending_ = false;
    int32_t lastLeft_ = 0, lastRight_ = 0;
};

class CArmorFusionWnd : public ArmorFusionWndBase {
public:
    static CArmorFusionWnd& Instance();
    const vanta::CStatic& ChangeWarning() const { return warning_; }
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    void OnOK() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // The confirmations from a step on (1 trouble, 2 reinforce, 3 partner
    // item, 4 the request).
    void Confirm(int32_t step);

protected:
    const std::vector<ItemRecord>& LeftList() const override;
    const std::vector<ItemRecord>& RightList() const override;
    bool LeftShown(const ItemRecord& r) const override { return ArmorFusionLookShown(r); }
    bool RightShown(const ItemRecord& r) const override { return ArmorFusionAbilityShown(r); }
    int32_t LeftRange() const override;
    int32_t RightRange() const override;
    void RebuildRightList() override;
    void ShowChoice() override;
    const char* StepKey(bool abilityChosen) const override;
    void SendRequest() override;

private:
    vanta::CStatic warning_;
    vanta::CButton help_;
};

class CDemArmorFusionWnd : public ArmorFusionWndBase {
public:
    static CDemArmorFusionWnd& Instance();
    int32_t OnCreate() override;
    void OnOK() override;

protected:
    const std::vector<ItemRecord>& LeftList() const override;
    const std::vector<ItemRecord>& RightList() const override;
    bool LeftShown(const ItemRecord& r) const override { return DemFusionPartShown(r); }
    bool RightShown(const ItemRecord& r) const override { return DemFusionAbilityShown(r); }
    int32_t LeftRange() const override;
    int32_t RightRange() const override;
    void RebuildRightList() override;
    void ShowChoice() override;
    const char* StepKey(bool abilityChosen) const override;
    void SendRequest() override;
};

// The server's openers (5080, 5086): the lists from the bags, the window
// opened (or, when open, reset and refreshed with the choices kept).
void OpenArmorFusionWnd();
void OpenDemArmorFusionWnd();
void CloseArmorFusionWnd();
void CloseDemArmorFusionWnd();
bool IsArmorFusionWndOpen();
bool IsDemArmorFusionWndOpen();
// The shared answer (5082): to the DEM window while it is open, else to the
// plain one.
void OnArmorFusionAnswer(int8_t result);
