#pragma once
// The ring's flying castle on its field: the castle equipment window (two
// part slots; parts are equipped by dropping them on it and taken off by
// dragging them out or double-clicking), and the castle view windows: a
// one-button trigger at the top right while the camera is in castle mode,
// and the operation window that turns the camera to six fixed views or plays
// one of three camera flights. Main thread only.
#include <array>
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// The castle part position of an item kind: 2 for kind 38, 3 for kind 39,
// -1 for others.
int32_t GetFCastlePartPosition(int32_t kind);
// An owned castle part equipped (8250), a part taken off (8252); false and a
// client-log line when refused here.
bool FCastleEquipItem(uint32_t serial);
bool FCastleUnequipItem(int32_t itemId);

class CFCastleEquipIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
};

class CFCastleEquipWnd : public CCtrlDialog {
public:
    static constexpr int32_t kSlots = 2;
    static CFCastleEquipWnd& Instance();
    void Refresh();
    CFCastleEquipIcon& Slot(int32_t i) { return icons_[static_cast<size_t>(i)]; }
    int32_t OnCreate() override;
    void OnClose() override;

private:
    std::array<CFCastleEquipIcon, kSlots> icons_;
};

class CFCastleViewTriggerWnd : public CCtrlDialog {
public:
    static constexpr int32_t kButtonId = 8906;
    static CFCastleViewTriggerWnd& Instance();
    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t OnCommand(int32_t id) override;

private:
    vanta::CButton button_;
    int32_t right_ = 0, bottom_ = 0;
};

class CFCastleViewOperationWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCloseId = 8911;
    static constexpr int32_t kFirstPresetId = 8912;  // north, west, east, south, top, under
    static constexpr int32_t kModeId = 8918;
    static constexpr int32_t kNextFlightId = 8919;
    static constexpr int32_t kPreviousFlightId = 8920;
    static CFCastleViewOperationWnd& Instance();
    // Enables the controls of the view mode (0 fixed views, 1 flights).
    void UpdateMode();
    vanta::CButton& Button(int32_t id) { return buttons_[static_cast<size_t>(id - kCloseId)]; }
    vanta::CStatic& Label() { return label_; }
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;

private:
    std::array<vanta::CButton, 10> buttons_;
    vanta::CStatic label_;
};

void OpenFCastleEquipWnd();
void CloseFCastleEquipWnd();
bool IsFCastleEquipWndOpen();
void MoveFCastleEquipWnd(int32_t x, int32_t y);
void RefreshFCastleEquipWnd();
// On every map change: the trigger in castle camera modes (12 and 14), both
// view windows closed otherwise.
void UpdateFCastleViewWnds();
void OpenFCastleViewTriggerWnd();
void OpenFCastleViewOperationWnd();
void CloseFCastleViewOperationWnd();
void CloseFCastleViewWnds();
bool IsFCastleViewTriggerOpen();
bool IsFCastleViewOperationOpen();
// Fixed view n (0..5): target (0, 0, 0), zoom 0.5, the view's yaw and pitch.
void SetFCastleViewPreset(int32_t n);
void RegisterFCastleEquipViewWindows();
