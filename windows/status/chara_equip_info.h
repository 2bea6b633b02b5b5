#pragma once
// Another character's equipment ("CharaEquipInfoWin", layout
// "UI_CHARAEQUIPINFO_WND"): the answer to the field menu's equipment request
// fills the window's record (the name and the two item lists, serials moved
// past the own inventory's), and its end opens the read-only window: the
// fourteen places as item icons that cannot be dragged or used, a right
// click opening the item's information; a DEM player's window is wider and
// shows the six part places beside the others. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/status/equip_places.h"

constexpr int32_t kCharaEquipInfoWndId = 10225;

// One read-only place icon.
class CEquipInfoIcon : public CItemIcon {
public:
    void Use() override {}
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void Show(const EquipIconView& shown, const ItemRecord* record);

    EquipIconView view;
    EquipIconSkins skins;
    int32_t place = 0;  // 6..19, or 10..15 on a part icon
    bool partIcon = false;
};

class CCharaEquipInfoWnd : public CCtrlDialog {
public:
    // Items a list keeps; further items of one answer are left out.
    static constexpr size_t kListMax = 32;
    static constexpr const char* kLayout = "CharaEquipInfoWin";

    static CCharaEquipInfoWnd& Instance();
    ~CCharaEquipInfoWnd() override;
    // The record back to empty and the window closed (tests, logout).
    void Reset();

    // ---- the answer's record ----
    // A new request goes out: the record of the last answer goes.
    void ClearRecord();
    // The server took the request: a new answer starts (dem: the shown
    // player is of the DEM race).
    void Accept(bool dem = false);
    bool Accepted() const { return accepted_; }
    bool IsDem() const { return dem_; }
    void SetName(const std::u16string& name) { name_ = name; }
    const std::u16string& Name() const { return name_; }
    // False when the list is full (the item is left out).
    bool AddItem(int32_t list, const ItemRecord& item);
    const std::vector<ItemRecord>& Items(int32_t list) const { return lists_[list == 1 ? 1 : 0]; }
    // The inspected record of a serial, or null.
    const ItemRecord* FindItem(uint32_t serial) const;
    // The answer is complete at the tick: requests are refused for a second.
    void SetReady(uint32_t tick) {
        ready_ = true;
        readyTick_ = tick;
    }
    bool Ready() const { return ready_; }
    uint32_t ReadyTick() const { return readyTick_; }
    // The partner of the shown character changed: the places are laid again.
    void RefreshPartner();

    // ---- the window ----
    void Open();
    void Close();
    bool IsOpen() const { return IsCreated(); }
    void Refresh();
    const CEquipInfoIcon& Icon(int32_t index) const { return places_[static_cast<size_t>(index)]; }
    const CEquipInfoIcon& Part(int32_t index) const { return parts_[static_cast<size_t>(index)]; }

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    void DrawAlt() override { Draw(); }

    int32_t px = -1;
    int32_t py = -1;
    bool positionRead = false;

private:
    bool accepted_ = false;
    bool dem_ = false;
    bool ready_ = false;
    uint32_t readyTick_ = 0;
    std::u16string name_;
    std::vector<ItemRecord> lists_[2];
    void FillParts();

    std::array<CEquipInfoIcon, kEquipIconCount> places_;
    std::array<CEquipInfoIcon, kDemPartIconCount> parts_;
    ImageRecord divider_{};
    std::u16string title_;
};

void OpenCharaEquipInfoWnd();
void CloseCharaEquipInfoWnd();
void ResetCharaEquipInfoWndPos();
// Registers the window's close entry and routines.
void RegisterCharaEquipInfoWnd();
