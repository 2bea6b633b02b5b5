#pragma once
// The mannequin manager ("UI_MANNEQUINMNG_WND", opened by the server's 7233):
// the player's five mannequin slots side by side, each with a live preview
// of its figure (window slots 2..6) dressed from the store. A closed slot is
// masked and its button opens (buys) it with item 16023000, or offers the
// cash shop; an open slot's figure can be placed in the field, and its
// setting button asks the server for the dress-up window (7235). Main
// thread only.
#include <array>
#include <cstdint>

#include "ui/framework/msg_box.h"
#include "ui/framework/pic_box9.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/appearance/window_preview.h"

inline constexpr int32_t kMannequinMngCommand = 17100;
inline constexpr int32_t kMannequinMngZoomFirst = 17101;   // 17101 + 2i in, 17102 + 2i out
inline constexpr int32_t kMannequinMngPlaceFirst = 17111;  // + slot
inline constexpr int32_t kMannequinMngSettingFirst = 17116;
inline constexpr int32_t kMannequinMngSlotAnswer = 17121;
inline constexpr int32_t kMannequinMngShopAnswer = 17122;
inline constexpr int32_t kMannequinSlotOpenItem = 16023000;
inline constexpr int32_t kMannequinMngFirstPreviewSlot = 2;

class CMannequinMngWindow : public CCtrlDialog {
public:
    static constexpr int32_t kSlots = 5;
    static CMannequinMngWindow& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t command) override;

    // Previews dressed from the store, masks and buttons by the slots' state.
    void Refresh();

    const vanta::CButton& PlaceButton(int32_t slot) const { return place_[static_cast<size_t>(slot)]; }
    const vanta::CButton& SettingButton(int32_t slot) const { return setting_[static_cast<size_t>(slot)]; }
    const CMask& Mask(int32_t slot) const { return masks_[static_cast<size_t>(slot)]; }
    const vanta::CStatic& Title() const { return title_; }
    CClientBaseChara* PreviewChara(int32_t slot) const { return previews_[static_cast<size_t>(slot)].Chara(); }
    CCamera& PreviewCamera(int32_t slot) { return previews_[static_cast<size_t>(slot)].Camera(); }
    const vanta::Rect& PreviewBox(int32_t slot) const { return previews_[static_cast<size_t>(slot)].Box(); }

private:
    void PressPlace(int32_t slot);
    void DressPreview(int32_t slot);

    std::array<WindowPreview, kSlots> previews_;
    std::array<vanta::CButton, kSlots> zoomIn_, zoomOut_, place_, setting_;
    std::array<CMask, kSlots> masks_;
    vanta::CStatic title_;
    CMsgBoxAnswerRelay relay_;
    int32_t pendingSlot_ = -1;
    int32_t pendingSerial_ = 0;
};

void OpenMannequinMngWindow();
void CloseMannequinMngWindow();
bool IsMannequinMngWindowOpen();
// The store changed: the open window shows it.
void RefreshMannequinMngWindow();
void RegisterMannequinMngWindow();
