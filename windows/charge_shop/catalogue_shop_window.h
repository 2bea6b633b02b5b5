#pragma once
// The window both catalogue shops are built on: four catalogue rows (name,
// price, icon, quantity edit with up and down buttons, description, the
// can-equip mark and the preview button), the cart of ten icons, the
// category name with its previous and next buttons and menu, the money and
// load figures and the buy and cancel buttons. The cash shop's and the point
// shop's windows give their layout, their pictures and what differs (money,
// buy, extra buttons). Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/frame.h"
#include "windows/charge_shop/shop_catalogue.h"

class CCatalogueShopWindow;

// Button pictures: normal, pressed, hover; focus, disabled (-1: none).
struct ShopButtonImages {
    int32_t normal = -1, pressed = -1, hover = -1, focus = -1, disabled = -1;
};

// What tells the two shop windows apart: the layout, the command ids (the
// cash shop's plus an offset) and the pictures.
struct CatalogueShopStyle {
    WindowParamId paramId = -1;
    const char* section = "";       // the settings section of the place
    const char* familyName = "";    // the window registry's name
    int32_t idOffset = 0;           // 0 cash shop, 10000 point shop
    int32_t tryAsker = 3;           // where the try-on windows place themselves
    const char16_t* buyPart = u"BUYBTN";
    const char16_t* cancelPart = u"CANCELBTN";
    const char16_t* seventhFigure = u"SPPOINT";  // SPPOINT or BANK
    int32_t numImage = 2057;
    ShopButtonImages up, down, tryEquip, tryOther, menu, left, right, buy, cancel;
    int32_t canEquip = 2063, cannotEquip = 2064;
    int32_t scrollImages = 1985;
    int32_t cartSkin = 1984;
    int32_t rowSkin = 1082;
    int32_t nameFrameFirst = 1957;   // frame set behind names and descriptions
    int32_t valueFrameFirst = 1975;  // frame set behind prices, edits and figures
    std::array<int32_t, 7> figureImages{};
};

// A row icon (it keeps its catalogue index) or a cart icon (the line's
// category id, catalogue index and item id).
class CCatalogueShopItemIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    CCatalogueShopWindow* window = nullptr;
    bool inCart = false;
    int32_t categoryId = -1;
    int32_t catalogIndex = -1;
    int32_t itemId = 0;
};

class CCatalogueShopWindow : public CCtrlDialog, public ShopCatalogueView {
public:
    // The cash shop's command ids; the point shop adds its offset.
    static constexpr int32_t kRowName = 3401, kRowPrice = 3407, kNumImage = 3408, kNeedPoint = 3409;
    static constexpr int32_t kRowIcon = 3410, kCartIcon = 3411, kFigureImage = 3412, kFirstFigure = 3413;
    static constexpr int32_t kFirstEdit = 3420, kFirstUp = 3430, kFirstDown = 3440, kCategoryName = 3450;
    static constexpr int32_t kMenu = 3451, kListBar = 3452, kBuy = 3453, kCancel = 3454, kCaution = 3455;
    static constexpr int32_t kFirstSummary = 3460, kCanEquip = 3470, kFirstTry = 3480;
    static constexpr int32_t kPrevious = 3494, kNext = 3495;
    static constexpr int32_t kMenuAnswerTag = 10;
    static constexpr int32_t kBoxAnswerTag = 9;
    static constexpr int32_t kRows = ShopCatalogueCart::kListRows;
    static constexpr int32_t kFigures = 7;

    CCatalogueShopWindow(ShopCatalogueCart& model, const CatalogueShopStyle& style);

    ShopCatalogueCart& Model() { return model_; }
    const CatalogueShopStyle& Style() const { return style_; }
    int32_t Id(int32_t cashId) const { return cashId + style_.idOffset; }

    // What the window shows, for the tests and the gallery.
    std::u16string RowName(int32_t r) const { return TextOf(rows_[static_cast<size_t>(r)].name); }
    std::u16string RowPrice(int32_t r) const { return TextOf(rows_[static_cast<size_t>(r)].price); }
    std::u16string RowSummary(int32_t r) const { return TextOf(rows_[static_cast<size_t>(r)].summary); }
    uint32_t RowNameColour(int32_t r) const { return rows_[static_cast<size_t>(r)].name.textColour; }
    bool RowShown(int32_t r) const { return rows_[static_cast<size_t>(r)].shown; }
    bool RowTryShown(int32_t r) const { return rows_[static_cast<size_t>(r)].tryButton.IsVisible() != 0; }
    bool RowCanEquipShown(int32_t r) const { return rows_[static_cast<size_t>(r)].canEquip.IsVisible() != 0; }
    int32_t RowCanEquipImage(int32_t r) const { return rows_[static_cast<size_t>(r)].canEquip.imageId; }
    CNumEdit& RowEdit(int32_t r) { return rows_[static_cast<size_t>(r)].edit; }
    CCatalogueShopItemIcon& RowIcon(int32_t r) { return rows_[static_cast<size_t>(r)].icon; }
    CCatalogueShopItemIcon& CartIcon(int32_t i) { return cart_[static_cast<size_t>(i)]; }
    std::u16string FigureText(int32_t i) const { return TextOf(figures_[static_cast<size_t>(i)]); }
    uint32_t FigureColour(int32_t i) const { return figures_[static_cast<size_t>(i)].textColour; }
    std::u16string CategoryName() const { return TextOf(categoryName_); }
    vanta::CScrollBar& ListBar() { return bar_; }
    bool MenuOpen() const { return menuOpen_; }
    // Enter in a row's quantity edit after typing the text there.
    void EnterQuantity(int32_t row, const std::u16string& text);

    // ShopCatalogueView
    void RefreshList() override;
    void RefreshCartIcons() override;
    void ResetListScroll() override;
    void ShowCategoryName(const std::u16string& name) override;
    void ShowTotals() override;
    void ShowLoadFigures(const std::array<ShopLoadFigure, 3>& figures) override;

    void ToggleCategoryMenu();
    void Preview(int32_t row);
    // Opens centred on the desktop, resets the cart and asks for the first
    // category; activates the window when it is open.
    void OpenShop(const char16_t* title, uint32_t style);
    void CloseShop();
    // Shows the balances; nothing while the window is closed.
    virtual void ShowMoney() = 0;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t Update() override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;
    void DrawAlt() override;
    void OnClose() override;

protected:
    struct Row {
        vanta::CStatic name, price, summary;
        vanta::CPicBox numImage, needPoint, canEquip;
        CCatalogueShopItemIcon icon;
        CNumEdit edit;
        vanta::CButton up, down, tryButton;
        bool shown = false;
    };
    static std::u16string TextOf(const vanta::CCtrl& c);
    vanta::Rect Part(const char16_t* name) const;
    void MakeButton(vanta::CButton& b, const char16_t* part, int32_t id, const ShopButtonImages& images,
                    bool shown = true);
    void MakeButtonAt(vanta::CButton& b, const vanta::Rect& r, int32_t id, const ShopButtonImages& images,
                      bool shown = true);

    // What the shops add.
    virtual std::u16string MoneyText(int64_t value) const { return ShopMoneyText(value); }
    virtual int32_t NeedPointImage() const = 0;
    virtual void PlaceRowPrice(Row&, int32_t) {}
    virtual void Buy() = 0;
    virtual void OnBoxAnswer(int32_t answer) = 0;
    // Commands the shop has beyond the shared ones; false when not its own.
    virtual bool OnShopCommand(int32_t command) = 0;
    virtual void CreateShopControls() {}
    virtual void SendCategoryRequest(int32_t id) = 0;
    virtual void SendClose() = 0;
    // Whether another shop window that keeps the try-on windows is open.
    virtual bool OtherShopOpen() const = 0;
    virtual void OnShopClosed() {}
    virtual const char* BackgroundFile() const = 0;
    void LoadBackground();

    std::array<Row, kRows> rows_{};
    std::array<CCatalogueShopItemIcon, ShopCatalogueCart::kCartLines> cart_{};
    std::array<vanta::CStatic, kFigures> figures_{};
    std::array<vanta::CPicBox, kFigures> figureImages_{};
    vanta::CStatic categoryName_;
    vanta::CPicBox caution_;
    vanta::CButton previous_, next_, menu_, buy_, cancel_;
    vanta::CScrollBar bar_;
    // The owner of the window's message boxes: their answers come back here.
    CMsgBoxAnswerRelay relay_;

private:
    void RefreshRow(int32_t r);
    void CloseMenu();
    void DrawFrameBehind(const vanta::CCtrl& c, const vanta::FrameImageSet& set, int32_t dy);

    ShopCatalogueCart& model_;
    const CatalogueShopStyle& style_;
    int32_t rowOffset_ = 0;
    vanta::Rect excaption_{};
    std::unique_ptr<CTextureFile> background_;
    std::vector<PopupMenuItem> menuItems_;
    bool menuOpen_ = false;
    bool quantityEntered_ = false;  // Enter in a quantity edit, until the OK that follows it
    vanta::FrameImageSet nameFrames_{}, valueFrames_{};
};
