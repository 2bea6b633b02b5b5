#pragma once
// Two twin windows that take items out of a store into the bag of the current
// bag tab: the golem warehouse (the items a golem keeps for its owner, with a
// comment the owner edits) and the farm's harvest box (the crops harvested on
// the player's farm). Each has a manager of the same shape: the store's
// entries, what was taken into each bag, the bags' load figures and the busy
// flag of a take request in flight; a take goes to the server and moves the
// entry locally at once. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/golem/golem_shop_manager.h"

struct WarehouseEntry {
    std::u16string name;
    uint32_t itemId = 0;
    uint32_t serial = 0;  // the harvest box's entries carry their item id
    int8_t storeKind = 0;
    bool masterStackable = false;
    int32_t count = 0;
    int32_t capacity = 0;  // the master's per-unit capacity value
    int32_t flags = 0;     // bit 0: the tooltip shows the master's name
    uint32_t linkedItemId = 0;
};
using WarehouseList = std::vector<WarehouseEntry>;


class CGolemStoreManager {
public:
    static constexpr int32_t kMaxTake = 9999;
    virtual ~CGolemStoreManager() = default;

    void Reset();
    void ReadLoadLimits();
    void ComputeLoad();
    // A double click (mode 0: the whole stack) or a drop (mode 1: a stack
    // asks the quantity dialog how many).
    void TakeItem(uint32_t serial, int32_t mode);
    void TakeCount(int32_t count, uint32_t serial);
    // False when nothing was sent (a count over 9999, no such entry, a failed send).
    bool SendTake(uint32_t serial, int32_t count);
    // An error answer: the busy flag clears; the listed codes log their text and close the window.
    void ShowError(int32_t code);
    bool BagUsable() const;

    WarehouseList& CurrentTaken() { return taken[static_cast<size_t>(currentTab & 3)]; }
    const WarehouseEntry* FindEntry(const WarehouseList& list, uint32_t serial) const;

    std::array<WarehouseList, 4> taken;
    WarehouseList store;
    GolemShopLoads loads;  // in tenths: the four bags, then their sum
    int32_t currentTab = 0;
    bool busy = false;

protected:
    virtual int32_t QuantityMode() const = 0;
    virtual bool ChecksBagOnTake() const = 0;
    virtual const char* BagErrorKey() const = 0;
    virtual int32_t SendTakeRequest(uint32_t serial, int32_t count) = 0;
    virtual const char* ErrorKey(int32_t code) const = 0;
    virtual void CloseWindow() = 0;
    virtual void RefreshWindow() = 0;
    virtual void ResetMore() {}
};

class CGolemWHouseManager : public CGolemStoreManager {
public:
    static CGolemWHouseManager& Instance();
    // 6131: resets, creates the window hidden and reads the load limits.
    void OpenWindow();
    // 6134, only while the window exists: an entry of the record with an item master.
    void AddItem(const ItemRecord& record);
    const ItemRecord* FindItem(uint32_t serial) const;

    std::vector<ItemRecord> records;
    std::u16string comment;

protected:
    int32_t QuantityMode() const override { return 8; }
    bool ChecksBagOnTake() const override { return false; }
    const char* BagErrorKey() const override { return "GAME_SMSG_WAREHOUSE_ERR7"; }
    int32_t SendTakeRequest(uint32_t serial, int32_t count) override;
    const char* ErrorKey(int32_t code) const override;
    void CloseWindow() override;
    void RefreshWindow() override;
    void ResetMore() override;
};

class CHarvestBoxManager : public CGolemStoreManager {
public:
    static constexpr int32_t kMaxHarvest = 50;
    static CHarvestBoxManager& Instance();
    // 8511: resets, opens the window and reads the load limits.
    void OpenWindow();
    void AddHarvest(const uint32_t* itemIds, int32_t n, const uint8_t* counts);

protected:
    int32_t QuantityMode() const override { return 25; }
    bool ChecksBagOnTake() const override { return true; }
    const char* BagErrorKey() const override { return "GAME_SMSG_HARVESTBOX_ERR3"; }
    int32_t SendTakeRequest(uint32_t serial, int32_t count) override;
    const char* ErrorKey(int32_t code) const override;
    void CloseWindow() override;
    void RefreshWindow() override;
};

// The icon of both windows: it remembers the control it was last released over.
class CGolemStoreCtrl : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t releasedOver = -1;
};

// The warehouse's comment edit: its text goes to the manager when it loses the focus.
class CGolemWHComment : public vanta::CEditLine {
public:
    void OnKillFocus(vanta::CCtrlBase* next) override;
};

class CGolemStoreWnd : public CCtrlDialog {
public:
    static constexpr int32_t kStoreIconId = 625;
    static constexpr int32_t kTakenIconId = 626;
    static constexpr int32_t kStoreIcons = 35;
    static constexpr int32_t kTakenIcons = 10;

    virtual CGolemStoreManager& Manager() const = 0;
    void Refresh();
    CGolemStoreCtrl& StoreIcon(int32_t i) { return store_[static_cast<size_t>(i)]; }
    CGolemStoreCtrl& TakenIcon(int32_t i) { return taken_[static_cast<size_t>(i)]; }
    vanta::CScrollBar& StoreBar() { return storeBar_; }
    vanta::CScrollBar& TakenBar() { return takenBar_; }
    // The load rows and the fill count as drawn.
    std::array<std::u16string, 3> LoadLines() const;
    std::array<uint32_t, 3> LoadColours() const;
    std::u16string FillCount() const;

    int32_t OnCreate() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    // The desktop's wheel message is let go: Update takes the frame's wheel.
    int32_t OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) override { return 1; }
    // A wheel turn at a point of the desktop.
    int32_t Wheel(int32_t delta, int32_t x, int32_t y);
    int32_t Update() override;
    void DrawAlt() override;

protected:
    virtual bool IsWarehouse() const = 0;
    vanta::CButton ok_;

private:
    std::array<CGolemStoreCtrl, kStoreIcons> store_;
    std::array<CGolemStoreCtrl, kTakenIcons> taken_;
    std::array<vanta::CButton, 1> tabs_;
    vanta::CScrollBar storeBar_, takenBar_;
    int32_t lastStore_ = 0, lastTaken_ = 0;
};

class CGolemWHouseWnd : public CGolemStoreWnd {
public:
    static constexpr int32_t kCommentEdit = 705;
    static CGolemWHouseWnd& Instance();
    CGolemStoreManager& Manager() const override { return CGolemWHouseManager::Instance(); }
    CGolemWHComment& CommentEdit() { return comment_; }
    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnOK() override;
    void OnClose() override;

protected:
    bool IsWarehouse() const override { return true; }

private:
    CGolemWHComment comment_;
};

class CHarvestBoxWnd : public CGolemStoreWnd {
public:
    static CHarvestBoxWnd& Instance();
    CGolemStoreManager& Manager() const override { return CHarvestBoxManager::Instance(); }
    void OnClose() override;

protected:
    bool IsWarehouse() const override { return false; }
};

// Openers and closers (the close-all routines call both closers; 6846 closes the box).
bool CreateGolemWarehouseWindow();
void ShowGolemWarehouse();
void CloseGolemWarehouse();
bool IsGolemWarehouseOpen();
bool CreateHarvestBoxWindow();
void CloseHarvestBox();
bool IsHarvestBoxOpen();
// The quantity dialog's modes 8 and 25, the windows in the close-all lists.
void RegisterGolemWarehouseWindows();
void ResetGolemWarehousePlaces();
