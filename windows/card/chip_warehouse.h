#pragma once
// The DEM chip warehouse: chips (items of kind 12) kept by the server apart
// from the bags. The manager owns the four bag lists, the stored list, the
// one pending move and the filter; the window ("UI_CHIPWAREHOUSE",
// "ChipWarehouseWin") shows a bag grid and the stored grid side by side and
// moves chips between them by drag and drop, double click or the quantity
// dialog. Every move is one request and one answer. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

// Stored chips are named by this plus their 16-bit chip id.
constexpr int32_t kChipEntryOffset = 700000000;
constexpr int32_t kChipItemKind = 12;

struct ChipWarehouseEntry {
    std::u16string name;
    int32_t itemId = -1;
    int32_t serial = -1;
    uint8_t bag = 255;
    int32_t count = -1;
    int32_t stackable = 0;
    uint32_t state = 0;
    uint8_t placeholder = 1;
    int32_t kind = -1;  // the filter kind 0..7, -1 for none
    int32_t itemKind = 0;
    void Init() { *this = ChipWarehouseEntry{}; }
};
using ChipWarehouseList = std::vector<ChipWarehouseEntry>;

// The filter kind of a chip type: 10..15 → 0..5, 20..23 → 6, 30 → 7, else -1.
int32_t ChipWarehouseKindOfType(int32_t chipType);

struct ChipWarehouseMove {
    static constexpr int32_t kPut = 2, kTake = 3;
    int32_t serial = 0;
    int32_t count = 0;
    int32_t tab = 0;
    int32_t direction = 0;
    int32_t newStack = 0;
    ChipWarehouseEntry entry;
};

class CChipWarehouseManager {
public:
    static constexpr int32_t kCapacity = 300;
    static constexpr int32_t kStackLimit = 99;
    static constexpr int32_t kFilterFlags = 9;
    static constexpr int32_t kTabs = 4;
    static CChipWarehouseManager& Instance();
    virtual ~CChipWarehouseManager() = default;

    void Reset();
    // Filter flags k from bits k of the settings word "ChipWarehouseFilter".
    void LoadFilter();
    void SaveFilter() const;

    // 7820: the window created hidden, the capacity, the bag lists.
    void OpenHidden(int32_t capacity);
    void BuildBagLists();
    // The current tab's list again from the owned items; the icons follow.
    void RefreshBag();
    // A stored chip (7821 and the put answer); nothing while the window is closed.
    void AddChip(int32_t chipId, int32_t count);
    // The answer of a put or a take (chip id -1 for a take).
    void OnMoveResult(int32_t result, int32_t chipId, int32_t count);

    // A put (2) or a take (3) of count chips of the serial's entry.
    void RequestMove(int32_t count, int32_t serial, int32_t direction);
    // Checks and sends a put; count may be lowered. False when refused.
    bool RequestPut(int32_t serial, int32_t& count);
    bool RequestTake(int32_t serial, int32_t count, int32_t tab);

    // The player's icon actions (ignored while busy; the window checks it is active).
    void UseBagEntry(int32_t serial);
    void UseStoredEntry(int32_t serial);
    void DropBagEntryOnStore(int32_t serial);
    void DropStoredEntryOnBag(int32_t serial);

    void SortByName();
    void SortByItemId();
    void SetFilter(int32_t kind, bool on);
    bool Filter(int32_t kind) const { return filter_[static_cast<size_t>(kind)] != 0; }
    bool IsHidden(const ChipWarehouseEntry& e) const;
    int32_t CountHidden() const;

    const ItemRecord* FindItemRecord(int32_t serial) const;
    // The warehouse list first, then the four bag lists; placeholders are skipped.
    const ChipWarehouseEntry* FindEntry(int32_t serial) const;
    static int32_t NeedsNewStack(const ChipWarehouseEntry& entry, const ChipWarehouseList& list);

    const ChipWarehouseList& Bag(int32_t tab) const { return bags_[static_cast<size_t>(tab & 3)]; }
    const ChipWarehouseList& CurrentBag() const { return Bag(tab_); }
    const ChipWarehouseList& Stored() const { return stored_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Tab() const { return tab_; }
    void SetTab(int32_t tab) { tab_ = tab & 3; }
    bool Busy() const { return busy_ != 0; }
    const ChipWarehouseMove& Pending() const { return pending_; }
    int32_t OverflowCount() const { return overflowCount_; }
    bool SortToggle() const { return sortToggle_ != 0; }

private:
    ChipWarehouseEntry* FindStack(ChipWarehouseList& list, int32_t itemId);
    ChipWarehouseEntry* FindBagEntry(int32_t serial);
    ChipWarehouseEntry* FindStored(int32_t serial);
    void FillBagList(int32_t tab, bool dropLocked);
    void ApplyPendingMove();
    void SetPendingMove(const ChipWarehouseEntry& entry, int32_t count, int32_t direction,
                        const ChipWarehouseList& destination);
    bool BagMoveAllowed(int32_t serial) const;
    void ClearLast();

    int32_t lastBagPos_ = 0, lastStorePos_ = 0;
    int32_t capacity_ = kCapacity;
    int32_t tab_ = 0;
    int32_t busy_ = 0;
    uint8_t sortToggle_ = 1;
    std::array<uint8_t, kFilterFlags> filter_{};
    std::array<ChipWarehouseList, kTabs> bags_{};
    ChipWarehouseList stored_;
    std::vector<ItemRecord> records_;
    ChipWarehouseMove pending_;
    uint8_t overflow_ = 0;
    int32_t overflowCount_ = -1;
    std::u16string lastName_;
    int32_t lastCount_ = 0;
};

// The icon of both grids: a drop tells the window which control it went to.
class CChipWarehouseIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnHover();
};

class CChipWarehouseWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 7400, kClose = 7401, kSortName = 7402, kSortId = 7403;
    static constexpr int32_t kFirstFilter = 7405, kBagIcon = 7415, kStoreIcon = 7416;
    static constexpr int32_t kBagBar = 7417, kStoreBar = 7418, kChipBlock = 7419;
    static constexpr int32_t kIcons = 35;
    static CChipWarehouseWnd& Instance();

    void RefreshIcons();
    void UpdateScrollRanges();
    void ShowChipInfo(int32_t itemId);
    // The hover at a desktop point: the grid icon under it describes its chip.
    void UpdateHover(int32_t x, int32_t y);
    void SetDropTarget(int32_t id) { dropTarget_ = id; }

    CChipWarehouseIcon& BagIcon(int32_t i) { return bag_[static_cast<size_t>(i)]; }
    CChipWarehouseIcon& StoreIcon(int32_t i) { return store_[static_cast<size_t>(i)]; }
    vanta::CButton& FilterButton(int32_t k) { return filters_[static_cast<size_t>(k)]; }
    vanta::CScrollBar& StoreBar() { return storeBar_; }
    vanta::CScrollBar& BagBar() { return bagBar_; }
    std::u16string CountText() const;
    const std::u16string& ChipName() const { return chipName_; }
    const std::u16string& ChipEffect() const { return chipEffect_; }
    const vanta::CStatic& ChipNameLabel() const { return statics_[12]; }
    const vanta::CStatic& ChipEffectLabel() const { return statics_[14]; }
    int32_t HiddenCount() const { return hidden_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;

private:
    void FillIcons(std::array<CChipWarehouseIcon, kIcons>& icons, const std::vector<const ChipWarehouseEntry*>& shown);
    void Label(vanta::CStatic& s, const char16_t* part, const std::u16string& text, int32_t font, uint32_t colour,
               uint32_t format);

    std::array<CChipWarehouseIcon, kIcons> bag_{};
    std::array<CChipWarehouseIcon, kIcons> store_{};
    std::array<vanta::CStatic, 15> statics_{};
    vanta::CButton close_, sortName_, sortId_;
    std::array<vanta::CButton, 8> filters_{};
    vanta::CScrollBar bagBar_, storeBar_;
    std::array<vanta::CButton, 1> tabs_{};
    CItemIcon chipBlock_;
    std::u16string chipName_, chipEffect_;
    int32_t hidden_ = 0;
    int32_t lastShown_ = 0;
    int32_t dropTarget_ = 0;
    int32_t lastBag_ = 0, lastStore_ = 0;
};

class CChipWarehouseWarningWnd : public CCtrlDialog {
public:
    static CChipWarehouseWarningWnd& Instance();
    void SetMessage(int32_t overflowCount);
    const std::u16string& Message() const { return text_; }
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;

private:
    vanta::CStatic message_;
    vanta::CButton ok_;
    std::u16string text_;
};

void OpenChipWarehouse();
void CloseChipWarehouse();
void ShowChipWarehouse();
bool IsChipWarehouseOpen();
void OpenChipWarehouseWarning(int32_t overflowCount);
void CloseChipWarehouseWarning();
bool IsChipWarehouseWarningOpen();
// The quantity dialog's kinds 21 (put) and 22 (take), the close-all entry and
// the item manager's refresh.
void RegisterChipWarehouseWindows();
