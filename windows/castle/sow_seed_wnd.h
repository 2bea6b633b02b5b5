#pragma once
// The sow seed window: a seed dropped from the inventory onto it (or its
// icon) is shown, OK plants it in the window's empty bed of the own ring's
// castle farm (and closes the window), Cancel empties the icon again. The
// bait window of the fishing spots shares its icon's rules. Main thread only.
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// The owned item of a dropped serial with its item record, or null.
const ItemRecord* FarmDroppedItem(uint32_t serial, const ItemMasterRecord** master);

// The seed's icon: a drop on it sets the seed; a double click or dragging
// it out empties it.
class CSowSeedIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
};

class CSowSeedWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 9500;
    static constexpr int32_t kIconId = 9501;
    static constexpr int32_t kOkId = 9502;
    static constexpr int32_t kCancelId = 9503;

    static CSowSeedWnd& Instance();
    // Shows the owned seed of the serial and enables the buttons; anything
    // else is refused with "GAME_FCFARM_SOWSEEDWND_SET_ERROR".
    void SetSeed(uint32_t serial);
    // Empties the icon and disables the buttons.
    void ClearSeed();
    int32_t BedId() const { return bedId_; }
    void SetBed(int32_t bedId) { bedId_ = bedId; }
    CSowSeedIcon& Icon() { return icon_; }
    vanta::CButton& OkButton() { return ok_; }
    vanta::CButton& CancelButton() { return cancel_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

private:
    CSowSeedIcon icon_;
    vanta::CButton ok_, cancel_;
    int32_t bedId_ = -1;
};

void OpenSowSeedWnd(int32_t bedId);
void CloseSowSeedWnd();
bool IsSowSeedWndOpen();
void RegisterSowSeedWindow();
