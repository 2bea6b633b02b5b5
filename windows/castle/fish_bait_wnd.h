#pragma once
// The fishing bait window: while the player holds a fishing rod it shows
// the bait the server has equipped for fishing, one icon with its count. A
// bait dropped from the inventory asks the server to equip it; a double
// click on the icon, or dragging it out, takes it off. What the icon shows
// comes only from the server's answers. Main thread only.
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_dialog.h"

// The bait's icon: taking the bait off by a double click or by dropping it
// elsewhere; an inventory drop on it is the window's.
class CBaitEquipIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
};

class CBaitEquipWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 9500;
    static constexpr int32_t kIconId = 9501;
    // The answers' types: 0 shows the bait of the serial, 1 empties the icon.
    static constexpr int32_t kShowBait = 0;
    static constexpr int32_t kNoBait = 1;

    static CBaitEquipWnd& Instance();

    // The server's answer: type 0 shows the owned item of the serial (with
    // its count), type 1 empties the icon; anything else changes nothing.
    void SetBait(uint32_t serial, int32_t type);
    // An owned item's count changed (0: removed).
    void OnItemChanged(uint32_t serial, int32_t count);
    // An inventory item dropped on the window or its icon: a bait is sent to
    // be equipped, anything else refused with a log line.
    void DropItem(uint32_t serial);
    // Takes the bait off (asks for serial 0).
    void TakeOff();

    CBaitEquipIcon& Icon() { return icon_; }
    uint32_t BaitSerial() const { return icon_.master != nullptr ? static_cast<uint32_t>(icon_.serial) : 0u; }
    int32_t BaitCount() const { return icon_.master != nullptr ? icon_.badgeValue : 0; }

    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    CBaitEquipIcon icon_;
};

// Opens (or activates) the window at its remembered place and asks for the
// bait of the serial (0: the one equipped now).
void OpenBaitEquipWnd(uint32_t serial);
void CloseBaitEquipWnd();
bool IsBaitEquipWndOpen();
// Back to the layout's place: moved there when open, else the next opening
// goes there instead of to the place in the settings.
void ResetBaitEquipWndPos();
// The window's place read from the settings at the next opening again.
void ForgetBaitEquipWndPos();
void RegisterBaitEquipWindow();
