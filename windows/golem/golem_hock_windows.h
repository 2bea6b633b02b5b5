#pragma once
// The golem purchase shop's two windows over `CGolemHockMng`: the owner's
// set-up (the bag's item kinds in a grid on the left, the registered rows on
// the right, each with its price edit, its wanted count edit and up/down
// buttons; the purchase limit, category, catalogue box and comment) and a
// customer's window of another player's golem (the own items the golem buys
// by bag tab, the offer below them, the golem's purchase rows on the right).
// `CGolemHockIcon` is the item icon of both. Settings "GolemHockSet" and
// "GolemHock". Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/golem/golem_hock_manager.h"

constexpr int32_t kGolemHockRows = 10;
constexpr int32_t kGolemHockGridIcons = 10;
// Icon ids: the bag grid, the set-up's rows or the customer's offer grid, the
// customer's purchase rows.
constexpr int32_t kGolemHockBagIconId = 751;
constexpr int32_t kGolemHockSecondIconId = 752;
constexpr int32_t kGolemHockRowIconId = 753;
// The quantity dialog's modes of the purchase shop.
constexpr int32_t kGolemHockQuantityIn = 12;
constexpr int32_t kGolemHockQuantityOut = 13;

class CGolemHockIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
};

using GolemHockIcons = std::array<CGolemHockIcon, kGolemHockGridIcons>;

class CGolemHockSetWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCategoryButton = 722;
    static constexpr int32_t kCatalogueBox = 723;
    static constexpr int32_t kCatalogueLabel = 726;
    static constexpr int32_t kOkButton = 754;
    static constexpr int32_t kUpFirst = 768;
    static constexpr int32_t kDownFirst = 778;
    static constexpr int32_t kPriceEditFirst = 788;
    static constexpr int32_t kCountEditFirst = 798;
    static constexpr int32_t kLimitEdit = 808;
    static constexpr int32_t kCommentEdit = 809;

    static CGolemHockSetWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void Refresh();
    // The kill-focus of a count, price or limit edit (788..808).
    void CommitEdit(int32_t id);
    // A money edit's entered value (788..797 a row's price, 808 the limit).
    bool OnMoneyEdit(int32_t id);
    void EndEditing();
    void SetCategory(int32_t category);
    void SetCatalogue(bool on);
    void SetComment(const std::u16string& text);
    std::u16string CommentText() const;
    void ScrollRows(int32_t left, int32_t right);

    int32_t VisibleRows() const { return visibleRows_; }
    CGolemHockIcon& GridIcon(int32_t i) { return grid_[static_cast<size_t>(i)]; }
    CGolemHockIcon& RowIcon(int32_t i) { return rows_[static_cast<size_t>(i)].icon; }
    const vanta::CStatic& RowName(int32_t i) const { return rows_[static_cast<size_t>(i)].name; }
    CMoneyEdit& PriceEdit(int32_t i) { return rows_[static_cast<size_t>(i)].price; }
    CNumEdit& CountEdit(int32_t i) { return rows_[static_cast<size_t>(i)].count; }
    CMoneyEdit& LimitEdit() { return limit_; }
    vanta::CButton& OkButton() { return ok_; }
    vanta::CButton& CatalogueBox() { return catalogue_; }
    const vanta::CStatic& CatalogueLabel() const { return catalogueLabel_; }
    const vanta::CStatic& CategoryLabel() const { return categoryLabel_; }
    vanta::CEditLine& CommentEdit() { return comment_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    // The desktop's wheel message is let go: Update takes the frame's wheel.
    int32_t OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) override { return 1; }
    // A wheel turn at a point of the desktop.
    int32_t Wheel(int32_t delta, int32_t x, int32_t y);
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    struct Row {
        CGolemHockIcon icon;
        vanta::CButton up, down;
        vanta::CStatic name;
        CMoneyEdit price;
        CNumEdit count;
    };
    void LayoutControls();
    void FillPriceEdits();
    void FillRows();
    void UpdateOkButton();
    bool RowShown(int32_t r) const;

    GolemHockIcons grid_;
    std::array<Row, kGolemHockRows> rows_;
    std::array<vanta::CButton, 1> tabs_;
    vanta::CButton ok_, cancel_, category_, catalogue_;
    vanta::CStatic itemLabel_, categoryLabel_, catalogueLabel_;
    CMoneyEdit limit_;
    vanta::CEditLine comment_;
    vanta::CScrollBar left_, right_;
    int32_t visibleRows_ = 0;
    int32_t lastLeft_ = 0, lastRight_ = 0;
    bool mapKind2_ = false;
};

class CGolemHockWnd : public CCtrlDialog {
public:
    static constexpr int32_t kPartnerAnswer = 755;
    // Refresh flags: the bag grid, the offer grid, the purchase rows.
    static constexpr int32_t kBagGrid = 1, kOfferGrid = 2, kPurchaseRows = 4, kAll = 7;

    static CGolemHockWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void Refresh(int32_t flags, bool keepRanges);
    void ConfirmPartner(uint32_t serial, int32_t itemId);
    // A bag icon's double click or drop (partner items are asked about first).
    void TakeFromBag(uint32_t serial, bool dropped);

    int32_t VisibleRows() const { return visibleRows_; }
    CGolemHockIcon& BagIcon(int32_t i) { return bag_[static_cast<size_t>(i)]; }
    CGolemHockIcon& OfferIcon(int32_t i) { return offer_[static_cast<size_t>(i)]; }
    CGolemHockIcon& RowIcon(int32_t i) { return rows_[static_cast<size_t>(i)]; }
    const vanta::CStatic& RowName(int32_t i) const { return names_[static_cast<size_t>(i)]; }
    bool CannotSell(int32_t i) const { return cannotSell_[static_cast<size_t>(i)]; }
    void SetCannotSell(int32_t i, bool mark) { cannotSell_[static_cast<size_t>(i)] = mark; }
    vanta::CButton& SellButton() { return sell_; }
    bool PartnerPending() const { return pendingBox_ != nullptr; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    // The desktop's wheel message is let go: Update takes the frame's wheel.
    int32_t OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) override { return 1; }
    // A wheel turn at a point of the desktop.
    int32_t Wheel(int32_t delta, int32_t x, int32_t y);
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    void LayoutControls();
    void MoveSellable(uint32_t serial);

    GolemHockIcons bag_, offer_, rows_;
    std::array<vanta::CStatic, kGolemHockRows> names_;
    std::array<bool, kGolemHockRows> cannotSell_{};
    std::array<vanta::CButton, 1> tabs_;
    vanta::CButton sell_, cancel_;
    vanta::CScrollBar bagBar_, offerBar_, rowBar_;
    CMsgBoxAnswerRelay relay_;
    int32_t visibleRows_ = 0;
    int32_t lastBag_ = 0, lastOffer_ = 0, lastRows_ = 0;
    int8_t confirmMode_ = -1;
    int32_t waitingSerial_ = -1;
    uint8_t stage_ = 0;
    CMsgBox* pendingBox_ = nullptr;
};

// Openers and closers; CloseGolemHockWindows closes the set-up, then the
// customer's window (the close-all routines call it).
void OpenGolemHockSetup();
void OpenGolemHock();
void CloseGolemHockSetup();
void CloseGolemHock();
bool IsGolemHockSetupOpen();
bool IsGolemHockOpen();
void CloseGolemHockWindows();
// The open window of the pair redraws from the manager (flags for the
// customer's window, as CGolemHockWnd::Refresh takes them).
void RefreshGolemHockWindows(int32_t flags);
// The quantity dialog's modes 12 and 13, the count edits' focus loss and the
// windows in the close-all lists.
void RegisterGolemHockWindows();
void ResetGolemHockWindowPlaces();

namespace golem_hock_layout {
// Shows a list in a run of icons (CGolemHockMng::FillIcons): from entry
// firstRow x perRow on, entries without an item record passed over; flags bit
// 1 shows every badge as 1, bit 0 sets the skins and the customer window's
// cannot-sell marks.
void FillIcons(int32_t n, int32_t firstRow, int32_t perRow, CGolemHockIcon* icons, const GolemHockList& list,
               int32_t flags);
// The colour of a customer's purchase row's name.
uint32_t RowNameColour(const ItemRecord* entry, bool cannotSell, const GolemHockList& offer);
// "GAME_GOLEMHOCK_SELL_LIST_NUM" with a count, and the bare "%d".
std::u16string WantedText(int32_t count);
std::u16string WantedNumber(int32_t count);
// The customer's window's place back to unread.
void ForgetCustomerPlace();
}  // namespace golem_hock_layout
