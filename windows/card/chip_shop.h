#pragma once
// The DEM chip shop ("UI_DEMCHIPSHOP"): chips on offer for two currencies at
// once. The server sends the chip types (1590), then per type the exhibits
// (1593 begin, 1594 each, 1595 end); the player fills a basket of ten slots,
// sees both totals against both holdings and buys the whole basket with one
// request (1596). One global object is both the shop's data (its handlers
// fill it while the window is closed) and its window. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

struct ChipShopExhibit {
    int64_t price1 = 0;
    int64_t price2 = 0;
    int32_t itemId = 0;
    std::u16string name;
    std::u16string description;
};

struct ChipShopBasketSlot {
    int32_t typeIndex = -1;
    int32_t exhibitIndex = -1;  // -1: the slot is to be dropped
    int32_t itemId = 0;         // 0: empty
    int32_t count = 0;
    int64_t price1 = 0;
    int64_t price2 = 0;
};

// Clamps an amount to what the shop shows and groups its digits.
std::u16string ChipShopAmountText(int64_t amount);

class CDemChipShopMng {
public:
    static constexpr int32_t kSlots = 10;
    static constexpr int32_t kTypeIds = 33;
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kStackLimit = 99;
    static constexpr int32_t kOwnedLimit = 99;
    static CDemChipShopMng& Instance();
    virtual ~CDemChipShopMng() = default;

    // False (the list left empty, an error told) for no names.
    bool SetTypeNames(std::vector<std::u16string> names);
    void SetTypeIds(const uint32_t* ids, int32_t count);
    void SelectTypeById(int32_t id);
    void BeginList();
    void AddExhibit(int64_t price1, int64_t price2, int32_t itemId, std::u16string description);
    void EndList();
    void SetHolding1(int64_t amount);
    void SetHolding2(int64_t amount);

    void AddToBasket(int32_t typeIndex, int32_t exhibitIndex, int32_t n);
    void RemoveFromBasket(int32_t typeIndex, int32_t exhibitIndex, int32_t itemId, int32_t n);
    // A number typed into a row's quantity edit (Enter).
    void SetBasketCount(int32_t row, const std::u16string& typed);
    int32_t CountInBasket(int32_t typeIndex, int32_t exhibitIndex) const;
    int32_t CountUsedSlots() const;
    void ResetBasket();
    // Sends the basket when it is affordable; true when sent (the window closes).
    bool Buy();
    void PreviousType();
    void NextType();

    const std::vector<std::u16string>& TypeNames() const { return typeNames_; }
    const std::vector<ChipShopExhibit>& Exhibits() const { return exhibits_; }
    const std::array<ChipShopBasketSlot, kSlots>& Basket() const { return basket_; }
    int32_t CurrentType() const { return currentType_; }
    int32_t TypeId(int32_t slot) const { return typeIds_[static_cast<size_t>(slot)]; }
    int64_t Holding1() const { return holding1_; }
    int64_t Holding2() const { return holding2_; }
    int64_t Total1() const { return total1_; }
    int64_t Total2() const { return total2_; }
    int64_t Balance1() const { return balance1_; }
    int64_t Balance2() const { return balance2_; }
    bool BuyEnabled() const { return buyEnabled_; }

protected:
    CDemChipShopMng();
    // The window's part (nothing while it is closed).
    virtual void RefreshRows() {}
    virtual void RefreshBasketIcons() {}
    virtual void ResetListScroll() {}
    virtual void ShowAmounts() {}
    virtual void ShowTypeName() {}
    virtual void CloseAfterBuy() {}
    int32_t ListPosition() const { return listPosition_; }
    void SetListPosition(int32_t p) { listPosition_ = p; }
    void ClearExhibits() { exhibits_.clear(); }
    void ClearTypeNames() { typeNames_.clear(); }

private:
    int32_t FindFreeSlot() const;
    int32_t FindBasketSlot(int32_t typeIndex, int32_t exhibitIndex) const;
    // Slots with an exhibit move to the front; true when a slot changed.
    bool CompactBasket();
    void UpdateTotals();
    // After a basket change: the icons, the totals and the amounts shown
    // again; buying is allowed when no flag came up since the last change.
    void ShowBasketChange();
    void RequestType(int32_t slot);

    std::vector<std::u16string> typeNames_;
    std::vector<ChipShopExhibit> exhibits_;
    std::array<ChipShopBasketSlot, kSlots> basket_{};
    int64_t holding1_ = 0, total1_ = 0, balance1_ = 0;
    int64_t holding2_ = 0, total2_ = 0, balance2_ = 0;
    int32_t currentType_ = 0;
    std::array<int32_t, kTypeIds> typeIds_{};
    uint16_t flags_ = 0;
    bool buyEnabled_ = true;
    int32_t listPosition_ = 0;
};

// An exhibit row's icon: it keeps the exhibit it shows.
class CDemChipIcon_Exhibit : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t exhibitIndex = -1;
};

// A basket icon: the slot's type index, exhibit index and item id.
class CDemChipIcon_Basket : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t typeIndex = -1;
    int32_t exhibitIndex = -1;
    int32_t slotItemId = 0;
};

class CDemChipShopWnd : public CCtrlDialog, public CDemChipShopMng {
public:
    static constexpr int32_t kWindowId = 6300, kPrevious = 6302, kNext = 6303, kTypeMenu = 6304;
    static constexpr int32_t kBuy = 6305, kClose = 6306, kListBar = 6307, kExhibitIcon = 6308, kBasketIcon = 6309;
    static constexpr int32_t kFirstUp = 6310, kFirstDown = 6315, kFirstEdit = 6320;
    static CDemChipShopWnd& Instance();

    std::u16string RowName(int32_t k) const;
    std::u16string RowPrice(int32_t k, int32_t which) const;
    bool RowShown(int32_t k) const;
    std::u16string AmountText(int32_t which) const;  // holding1, total1, balance1, holding2, total2, balance2
    uint32_t AmountColour(int32_t which) const;
    std::u16string TypeLabel() const;
    CDemChipIcon_Basket& BasketIcon(int32_t i) { return basketIcons_[static_cast<size_t>(i)]; }
    CDemChipIcon_Exhibit& ExhibitIcon(int32_t k) { return rows_[static_cast<size_t>(k)].icon; }
    CNumEdit& QuantityEdit(int32_t k) { return rows_[static_cast<size_t>(k)].edit; }
    vanta::CButton& BuyButton() { return buy_; }
    vanta::CScrollBar& ListBar() { return bar_; }
    void ToggleTypeMenu();
    bool TypeMenuOpen() const { return typeMenuOpen_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnClose() override;

protected:
    void RefreshRows() override;
    void RefreshBasketIcons() override;
    void ResetListScroll() override;
    void ShowAmounts() override;
    void ShowTypeName() override;
    void CloseAfterBuy() override;

private:
    struct Row {
        CDemChipIcon_Exhibit icon;
        vanta::CStatic name, description, price1, price2;
        CNumEdit edit;
        vanta::CButton up, down;
        bool shown = false;
    };
    void CloseTypeMenu();

    std::array<Row, kRows> rows_{};
    vanta::CStatic typeLabel_;
    vanta::CButton previous_, next_, menu_, buy_, close_;
    std::array<vanta::CStatic, 6> amounts_{};
    vanta::CScrollBar bar_;
    std::array<CDemChipIcon_Basket, kSlots> basketIcons_{};
    std::unique_ptr<CTextureFile> background_;
    std::vector<PopupMenuItem> menuItems_;
    bool typeMenuOpen_ = false;
    bool quantityEntered_ = false;  // a quantity's Enter, which the edit follows with OK
};

void OpenChipShop();
void CloseChipShop();
bool IsChipShopOpen();
