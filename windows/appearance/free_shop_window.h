#pragma once
// The look shop window ("UI_FREESHOP_WND"): four tabs (hair, equipment,
// furniture, partner) listing the catalogue, the hair selectors, the
// equipment groups and name search, the try-on place icons, prices and
// holdings, and a live preview of the own character (window slot 9) dressed
// in what the player points at. The server opens it (1529 kind 4, then the
// deferred event 58); the player closes it, which tells the server (an
// empty 1573). The rules are free_shop::Model's. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/appearance/free_shop_model.h"
#include "windows/appearance/window_preview.h"

inline constexpr int32_t kFreeShopCommand = 18500;
inline constexpr int32_t kFreeShopZoomIn = 18501;
inline constexpr int32_t kFreeShopZoomOut = 18502;
inline constexpr int32_t kFreeShopReset = 18503;
inline constexpr int32_t kFreeShopMotion = 18504;
inline constexpr int32_t kFreeShopComment = 18505;
inline constexpr int32_t kFreeShopSelectFirst = 18506;  // 18506..18511: left, right of selectors 0..2
inline constexpr int32_t kFreeShopGroup = 18512;
inline constexpr int32_t kFreeShopApply = 18513;
inline constexpr int32_t kFreeShopSearch = 18519;
inline constexpr int32_t kFreeShopList = 18520;
inline constexpr int32_t kFreeShopUp = 18521;
inline constexpr int32_t kFreeShopDown = 18522;
inline constexpr int32_t kFreeShopCount = 18523;
inline constexpr int32_t kFreeShopApply2 = 18524;
inline constexpr int32_t kFreeShopReset2 = 18525;
inline constexpr int32_t kFreeShopAllBuy = 18526;
inline constexpr int32_t kFreeShopAllBuyAnswer = 18527;
inline constexpr int32_t kFreeShopPreviewSlot = 9;
inline constexpr int32_t kFreeShopMotions = 17;

// The place icons: a drag or a double click takes the item off.
class CFreeshopIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t place = 0;
    bool dem = false;
};

// The list: a right click shows the row's item information; the wheel
// scrolls only over the list.
class CFreeshopList : public vanta::CListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};

// The search and count edits: Enter hands the text to the window.
class CFreeshopEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CFreeShopWindow : public CCtrlDialog {
public:
    static CFreeShopWindow& Instance();
    free_shop::Model& Model() { return model_; }
    const free_shop::Model& Model() const { return model_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;

    // The tab's controls, lists and try-on set rebuilt.
    void LayoutTab();
    void UpdatePrices();
    void RefreshPreview();
    void TakeOffPlace(int32_t place);
    void ShowListItemInfo(int32_t row, int32_t x, int32_t y);
    void ShowGroupPopup();
    // The list row chosen (as a click on it would).
    void SelectRow(int32_t row);
    // The search edit's text taken (Enter).
    void SearchByName(const std::u16string& text);
    void TakeCount(const std::u16string& text);
    int32_t MotionIndex() const { return motionIndex_; }
    static int32_t GetMotionId(int32_t index);
    CCamera& Camera() { return preview_.Camera(); }
    const vanta::Rect& PreviewBox() const { return preview_.Box(); }

    vanta::CTabCtrl tabs;
    vanta::CButton motionButton, zoomIn, zoomOut, apply, apply2, allBuy, reset, reset2, groupButton, up, down;
    vanta::CPicBox comment, numPic;
    vanta::CStatic tagAllBuy, stcAllBuy, category, group, tagSearch, cantEquip;
    CFreeshopEdit search, countEdit;
    CFreeshopList list;
    vanta::CScrollBar bar;
    std::array<vanta::CStatic, 3> selectTags, selectTexts;
    std::array<vanta::CButton, 3> selectLeft, selectRight;
    vanta::CStatic tagPrice, tagGold, tagItemNum, tagPrice2, price, gold, itemNum, price2;
    std::array<CFreeshopIcon, free_shop::kPlaces> placeIcons;
    std::array<CFreeshopIcon, free_shop::kDemPlaces> demIcons;

private:
    void RefreshWorld();
    void FillList();
    // The equipment rows again, coloured by the try-on set's joint symbol,
    // with the selection, top row and scroll place kept.
    void RecolourEquipRows();
    void ShowPlaceIcons();
    void ShowIconSet(bool on);
    void UpdateHairSelectors();
    void ApplyLookToPreview();
    void ApplyDemLookToPreview();
    void PreviewFurniture();
    void PreviewPartner();
    // The preview character for the selected row's item (its id in *item),
    // shown again after a blank row hid it; null when there is nothing to
    // dress: no character, or no item (the character blanked).
    CClientBaseChara* PreviewCharaForSelection(int32_t* item);
    void PlayMotion();
    void Buy(const free_shop::BuyDecision& decision);
    void AskAllBuy();

    free_shop::Model model_;
    CMsgBoxAnswerRelay relay_;
    WindowPreview preview_;
    vanta::Rect listRect_{}, barRect_{}, priceRect_{}, goldRect_{}, priceExRect_{}, goldExRect_{};
    vanta::Rect searchTagRect_{}, searchRect_{}, lineRects_[2]{};
    int32_t addy_ = 0, addy2_ = 0;
    int32_t motionIndex_ = 0;
    int32_t lastSeenRow_ = 0;
    int32_t lastBarPos_ = 0;
    bool demMode_ = false;
    bool partnerShown_ = false;  // the partner row's figure is on the preview
};

void OpenFreeShopWindow();
void CloseFreeShopWindow();
bool IsFreeShopWindowOpen();
// The purchase answer (1531) refreshes the prices.
void RefreshFreeShopPrices();
void RegisterFreeShopWindow();
