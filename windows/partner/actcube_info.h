#pragma once
// The action cube information window `CActcubeInfoWnd`: one action cube
// item's icon and name, an item tab (weight, capacity, appraisal, kinds,
// the partners it suits, the rank, trust and form it needs) and, for acting
// cubes, a skill tab (MP and SP cost, target, range), with the description
// below. It opens at the mouse on a right click on a cube item; opened from
// the partner AI window it offers to discard the cube from the partner,
// after two questions, through 8584. One global window; main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"

struct ItemMasterRecord;
struct ActcubeEntry;
struct SkillEffectRecord;

inline constexpr int32_t kActcubeInfoWndId = 10175;
inline constexpr int32_t kActcubeInfoTabsId = 10176;
inline constexpr int32_t kActcubeInfoBarId = 10177;
inline constexpr int32_t kActcubeInfoLoseId = 10178;
inline constexpr int32_t kActcubeInfoAnswerId = 10179;
inline constexpr int32_t kActcubeInfoItemRows = 7;
inline constexpr int32_t kActcubeInfoSkillRows = 2;

// The last opening (where, what, from where) and the lose answers seen.
struct ActcubeInfoRequest {
    int32_t x = 0;
    int32_t y = 0;
    const ItemMasterRecord* master = nullptr;
    int32_t serial = 0;
    uint8_t lose = 0;            // opened from the AI setting window
    int32_t partnerSerial = -1;  // that window's partner item
    uint32_t opened = 0;         // openings so far
    uint32_t editEnds = 0;       // discarded cubes the server took
};

class CActcubeInfoWnd : public CCtrlDialog {
public:
    static CActcubeInfoWnd& Instance();
    ~CActcubeInfoWnd() override;
    bool IsOpen() const { return IsCreated() != 0; }

    int32_t OnCreate() override;
    void Draw() override;
    int32_t Update() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    void SetCube(const ItemMasterRecord* master, int32_t serial);
    void FillTab();
    void ConfirmLose(int32_t cubeId);
    void ConfirmLoseAgain();

    // What the tests and the gallery read.
    const ActcubeEntry* Cube() const { return cube_; }
    std::u16string ItemLabel(int32_t row) const;
    std::u16string ItemValue(int32_t row) const;
    std::u16string SkillLabel(int32_t row) const;
    std::u16string SkillValue(int32_t row) const;
    std::u16string PairLabel(int32_t i) const;
    const vanta::CStatic& PairLabelStatic(int32_t i) const { return pairLabels_[static_cast<size_t>(i)]; }
    std::u16string PairValue(int32_t i) const;
    std::u16string NameText() const;
    std::u16string DescriptionText() const;
    bool Appraised() const { return appraised_ != 0; }
    bool SkillTabEnabled() { return tabs_.IsCreated() && tabs_.TabAt(1).enabled; }
    vanta::CTabCtrl& Tabs() { return tabs_; }
    CTextButton& LoseButton() { return lose_; }
    int32_t ConfirmStep() const { return step_; }
    bool Asking() const { return asking_; }

    uint8_t lose = 0;
    int32_t partnerSerial = -1;

private:
    void CreateControls();
    void ClearRow(vanta::CStatic& label, vanta::CStatic& value, bool shown);
    void FillItemTab();
    void FillSkillTab();
    void LayoutDescription(const vanta::Rect& area);

    CMsgBoxAnswerRelay relay_;
    CItemIcon icon_;
    CTextTipTabCtrl tabs_{"GAME_ACTCUBEINFOWND_TAB"};
    CTextButton lose_;
    std::array<vanta::CStatic, 2> pairLabels_, pairValues_;
    std::array<vanta::CStatic, kActcubeInfoItemRows> itemLabels_, itemValues_;
    std::array<vanta::CStatic, kActcubeInfoSkillRows> skillLabels_, skillValues_;
    vanta::CStatic description_;
    vanta::CScrollBar bar_;

    const ItemMasterRecord* master_ = nullptr;
    const ActcubeEntry* cube_ = nullptr;
    const SkillEffectRecord* skill_ = nullptr;
    int32_t serial_ = -1;
    uint32_t flags_ = 0;
    int32_t tab_ = 0;
    int32_t shownTab_ = 0;
    int32_t step_ = 0;
    bool asking_ = false;
    uint8_t appraised_ = 0;
    int32_t detailPx_ = 0;
    int32_t detailRight_ = 0;
    int32_t descriptionTop_ = -1;
};

// Opens the window for the item at the screen point (lose 1 and the AI
// window's partner item when the AI window asks), or refills the open one.
void OpenActcubeInfoWnd(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, uint8_t lose = 0,
                        int32_t partnerSerial = -1);
void CloseActcubeInfoWnd();
bool IsActcubeInfoWndOpen();
// Closes the window when it was opened from the AI window (the partner
// item was taken off or replaced).
void CloseActcubeInfoWndOfPartner();
const ActcubeInfoRequest& GetActcubeInfoRequest();
// The server took a discarded cube: the window closes.
void EndActcubeInfoEdit();
// The family's close routine.
void RegisterActcubeInfoWnd();
