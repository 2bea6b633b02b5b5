// The shared window of the point shop and the cash shop.
#include "windows/charge_shop/catalogue_shop_window.h"

#include <algorithm>
#include <string>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "chara/own_player.h"
#include "data/item_container.h"
#include "data/motion_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "ui/framework/text_color_table.h"
#include "ui/toolkit/tex_font.h"
#include "windows/shop/face_change_view.h"
#include "windows/status/status_feature_windows.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"

using vanta::Rect;

namespace {

constexpr uint32_t kCatalogueBlack = 0xFF000000;
constexpr uint32_t kCatalogueWhiteText = 0xFFFFFFFF;
constexpr uint32_t kCatalogueRentalBlue = 0xFF0099FF;
constexpr uint32_t kCatalogueRentalFlag = 0x100;
constexpr uint32_t kCatalogueColourKey = 0xFFFF00FF;
constexpr uint32_t kCatalogueScrollMessage = 277;
// A text format value, passed for the prices and the figures so that amounts line up at the right.
constexpr int32_t kCatalogueRightAligned = 136;
constexpr int32_t kCatalogueKindFurniture = 20, kCatalogueKindFaceChange = 23, kCatalogueKindExEmotion = 24, kCatalogueKindRidePet = 86;
constexpr int32_t kCatalogueKindArrow = 65, kCatalogueKindBullet = 66, kCatalogueFirstPartKind = 117;

// The range includes both ends and holds the ride pet kind, 86. RefreshRow uses it to keep pets
// away from the equipment try button.
bool CataloguePetKind(int32_t kind) { return kind >= 84 && kind <= 88; }

// Draws the whole texture at its own size with its top left corner at x, y. A null texture draws
// nothing, which is how the window gets by when its background could not be opened.
void CatalogueDrawTexture(const CTextureFile* texture, int32_t x, int32_t y) {
    if (texture == nullptr) return;
    ImageRecord img{};
    img.texture = const_cast<CTextureFile*>(texture);
    img.width = texture->Width();
    img.height = texture->Height();
    img.source = ImageRect{0, 0, img.width, img.height};
    vanta::DrawImageStretched(img, x, y, x + img.width, y + img.height, 1.0f, 0xFFFFFFFF);
}

// The nine pieces of a frame have consecutive sprite ids, so a style only needs to name the first.
void CatalogueFrameSet(vanta::FrameImageSet& set, int32_t firstId) {
    for (int32_t i = 0; i < 9; ++i) vanta::LookupUiSpriteImage(firstId + i, &set.images[i]);
}

void CatalogueStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const Rect& r, int32_t id, int32_t font,
                     uint32_t colour, uint32_t format, bool shown) {
    // The shown flag decides only the initial visibility. The rows' texts start hidden and
    // RefreshRow shows them once there is an entry for them.
    s.Create(shown ? vanta::kStyleVisible : 0, u"", r, parent, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
    s.textFormat = format;
}

}  // namespace

// ---- icons ----

void CCatalogueShopItemIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    if (window == nullptr) return;
    ShopCatalogueCart& model = window->Model();
    // The cart cells share one id, so a drop on whichever cell counts as a drop on the cart. Id()
    // adds the style's offset, which keeps the comparison within this shop.
    const bool onCart = target != nullptr && target->id == window->Id(CCatalogueShopWindow::kCartIcon);
    if (!inCart) {
        // A catalogue row adds one piece per drop. An empty row carries index -1 and adds nothing.
        if (onCart && catalogIndex >= 0) model.AddToCart(model.CurrentCategory(), catalogIndex, 1);
        return;
    }
    // Dragging a cart line out takes one piece off, also when the drop hits no control. Dropping
    // it on another cart cell changes nothing, so lines cannot be reordered this way.
    if (itemId != 0 && !onCart) model.RemoveFromCart(categoryId, catalogIndex, itemId, 1);
}

// Shares its rules with OnDrop, apart from the amount taken out of the cart: it asks for the line
// limit instead of one piece, which covers whatever count the line holds.
void CCatalogueShopItemIcon::Use() {
    if (window == nullptr) return;
    ShopCatalogueCart& model = window->Model();
    if (!inCart) {
        if (catalogIndex >= 0) model.AddToCart(model.CurrentCategory(), catalogIndex, 1);
        return;
    }
    // A double click empties the line.
    if (itemId != 0) model.RemoveFromCart(categoryId, catalogIndex, itemId, model.LineLimit());
}

// ---- the window ----

CCatalogueShopWindow::CCatalogueShopWindow(ShopCatalogueCart& model, const CatalogueShopStyle& style)
    : model_(model), style_(style) {}

std::u16string CCatalogueShopWindow::TextOf(const vanta::CCtrl& c) {
    const char16_t* t = c.GetText();
    return t != nullptr ? t : u"";
}

// The rectangle starts zeroed, so a part whose layout lookup fills in nothing ends up with an
// empty area.
Rect CCatalogueShopWindow::Part(const char16_t* name) const {
    Rect r{};
    GetLayoutRect(&r, style_.paramId, name);
    return r;
}

// Takes the place from the layout by name. The rows call MakeButtonAt directly, because their
// rectangles are shifted first.
void CCatalogueShopWindow::MakeButton(vanta::CButton& b, const char16_t* part, int32_t id,
                                      const ShopButtonImages& images, bool shown) {
    MakeButtonAt(b, Part(part), id, images, shown);
}

void CCatalogueShopWindow::MakeButtonAt(vanta::CButton& b, const Rect& r, int32_t id, const ShopButtonImages& images,
                                        bool shown) {
    b.Create(shown ? vanta::kStyleVisible : 0, r, this, id);
    b.SetImages(images.normal, images.pressed, images.hover);
    b.SetFocusAndDisabledImages(images.focus, images.disabled);
}

void CCatalogueShopWindow::LoadBackground() {
    background_ = std::make_unique<CTextureFile>();
    if (background_->Open(BackgroundFile())) {
        // Pixels of this magenta are left out when the picture is drawn.
        background_->SetColorKey(kCatalogueColourKey);
    } else {
        // A null pointer is the sign for DrawAlt that there is no picture; a texture object that
        // failed to open must not stay here.
        background_.reset();
    }
}

// Builds the controls from the layout, which describes only the first row; the others are copies
// moved down by a fixed distance. Everything in a row starts hidden, because the catalogue arrives
// only after OpenShop has sent its request.
int32_t CCatalogueShopWindow::OnCreate() {
    // Keeps the focus from moving while the many controls are created. It is paired with
    // ResumeAutoFocus near the end, so an early return between the two would leave it suspended.
    vanta::SuspendAutoFocus();
    rowOffset_ = 0;
    const std::u16string offsetPath = u"ETCDATA/CODE[@KEY='listoffset_y']";
    GetWindowParamInt(&rowOffset_, style_.paramId, offsetPath.c_str());
    LoadBackground();
    CatalogueFrameSet(nameFrames_, style_.nameFrameFirst);
    CatalogueFrameSet(valueFrames_, style_.valueFrameFirst);
    // Moves a rectangle of the first row down by k rows. With a row offset of 70, row 2 lies 140
    // pixels lower and keeps its size.
    const auto down = [this](Rect r, int32_t k) { return Rect{r.left, r.top + rowOffset_ * k, r.right, r.bottom + rowOffset_ * k}; };
    for (int32_t k = 0; k < kRows; ++k) {
        Row& row = rows_[static_cast<size_t>(k)];
        // Controls that must be told apart get the base id plus the row number, and OnCommand and
        // OnMessage subtract the base to find the row. The price, the pictures and the icon share
        // one id per sort, since no command is traced back to them.
        CatalogueStatic(row.name, this, down(Part(u"ITEMNAME"), k), Id(kRowName + k), 0, kCatalogueBlack, 0x20, false);
        row.name.mode = 3;
        row.name.SetMargins(2, 0);
        CatalogueStatic(row.price, this, down(Part(u"ITEMPRICE"), k), Id(kRowPrice), 0, kCatalogueBlack,
                        kCatalogueRightAligned, false);
        row.numImage.Create(0, down(Part(u"NUMIMG"), k), this, Id(kNumImage));
        row.numImage.SetImage(style_.numImage);
        row.icon.Create(0, down(Part(u"LINEUPICON"), k), this, Id(kRowIcon));
        row.icon.SetSkin(style_.rowSkin);
        row.icon.RegisterToolTip();
        // The icon reaches the cart model through this pointer, and its handlers do nothing until
        // it is set.
        row.icon.window = this;
        row.edit.Create(0, vanta::kInputDigits, down(Part(u"NUMEDIT"), k), this, Id(kFirstEdit + k));
        // Two digits limit a typed quantity to 99.
        row.edit.SetLimitText(2);
        row.edit.SetFont(vanta::GetTexFont(1));
        MakeButtonAt(row.up, down(Part(u"UPBTN"), k), Id(kFirstUp + k), style_.up, false);
        MakeButtonAt(row.down, down(Part(u"DOWNBTN"), k), Id(kFirstDown + k), style_.down, false);
        CatalogueStatic(row.summary, this, down(Part(u"SUMMARY"), k), Id(kFirstSummary + k), 1, kCatalogueBlack, 0x20,
                        false);
        row.summary.mode = 6;
        row.needPoint.Create(0, down(Part(u"NEEDPOINTIMG"), k), this, Id(kNeedPoint));
        row.canEquip.Create(0, down(Part(u"CANEQUIPIMG"), k), this, Id(kCanEquip));
        MakeButtonAt(row.tryButton, down(Part(u"TRYBTN"), k), Id(kFirstTry + k), style_.tryEquip, false);
        row.shown = false;
    }
    MakeButton(previous_, u"LEFTBTN", Id(kPrevious), style_.left);
    MakeButton(next_, u"RIGHTBTN", Id(kNext), style_.right);
    MakeButton(buy_, style_.buyPart, Id(kBuy), style_.buy);
    CreateShopControls();
    MakeButton(cancel_, style_.cancelPart, Id(kCancel), style_.cancel);
    MakeButton(menu_, u"CATEGORYMENUBTN", Id(kMenu), style_.menu);
    bar_.Create(vanta::kStyleVisible, Part(u"LISTSCBAR"), this, Id(kListBar));
    bar_.SetImages(style_.scrollImages);
    bar_.page = kRows;
    // The range stays empty until ResetListScroll sets it for a loaded catalogue.
    bar_.SetRange(0, 0);
    bar_.SetPos(0);
    const LayoutBox cells = GetLayoutBox(style_.paramId, u"CARTICONS");
    for (int32_t i = 0; i < ShopCatalogueCart::kCartLines; ++i) {
        CCatalogueShopItemIcon& icon = cart_[static_cast<size_t>(i)];
        // Five cells to a line: cell 7 falls in column 2 of the second line, since 7 % 5 is 2 and
        // 7 / 5 is 1.
        const int32_t x = cells.px + cells.cx * (i % 5), y = cells.py + cells.cy * (i / 5);
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + cells.cx, y + cells.cy}, this, Id(kCartIcon));
        icon.SetSkin(style_.cartSkin);
        icon.RegisterToolTip();
        icon.window = this;
        // This flag alone makes the shared icon class act as a cart cell: dropping or using it
        // removes pieces instead of adding them.
        icon.inCart = true;
    }
    CatalogueStatic(categoryName_, this, Part(u"CATEGORYNAME"), Id(kCategoryName), 1, kCatalogueWhiteText, 0x24, true);
    categoryName_.mode = 3;
    categoryName_.SetMargins(4, 0);
    // The position in this array is the index into figures_. ShowLoadFigures fills 0 to 2 and
    // ShowTotals fills 4 and 5, so the order must not change. The layout names are formed by
    // adding STC for the text and IMG for the picture.
    const std::u16string figureNames[kFigures] = {u"PAY",        u"CAP",         u"TOTALCAP",           u"VCASH",
                                                  u"BUYPOINT",   u"REMAINPOINT", style_.seventhFigure};
    for (int32_t j = 0; j < kFigures; ++j) {
        // The seventh figure differs between the shops and starts hidden.
        const bool seventh = j == kFigures - 1;
        CatalogueStatic(figures_[static_cast<size_t>(j)], this, Part((figureNames[j] + u"STC").c_str()),
                        Id(kFirstFigure + j), j < 3 ? 1 : 2, kCatalogueWhiteText, kCatalogueRightAligned, !seventh);
        figureImages_[static_cast<size_t>(j)].Create(seventh ? 0 : vanta::kStyleVisible,
                                                     Part((figureNames[j] + u"IMG").c_str()), this, Id(kFigureImage));
        figureImages_[static_cast<size_t>(j)].SetImage(style_.figureImages[static_cast<size_t>(j)]);
    }
    caution_.Create(vanta::kStyleVisible, Part(u"CAUTIONIMG"), this, Id(kCaution));
    // Kept in window coordinates for HitTest, which treats this area as an extra caption.
    excaption_ = Part(u"EXCAPTION");
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    menuOpen_ = false;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    Activate();
    return CCtrlDialog::OnCreate();
}

// Opens the shop in the middle of the desktop and asks for the first category. If the window
// already exists it is only activated, so the cart and the list stay as they are.
void CCatalogueShopWindow::OpenShop(const char16_t* title, uint32_t style) {
    if (IsCreated()) {
        Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    const LayoutBox base = GetLayoutBox(style_.paramId, u"BASE");
    // Without a usable size in the layout the window is 640 by 460. On a desktop of 1024 by 768
    // that puts it at 192, 154.
    const int32_t cx = base.cx > 0 ? base.cx : 640, cy = base.cy > 0 ? base.cy : 460;
    const Rect d = desktop->rect;
    const int32_t x = (d.right - d.left - cx) / 2, y = (d.bottom - d.top - cy) / 2;
    // The model is tied to this window before the calls below change its catalogue and cart.
    model_.SetView(this);
    // The offset keeps the ids of the two shops' windows apart.
    if (!Create(title, style, Rect{x, y, x + cx, y + cy}, desktop, 3400 + style_.idOffset)) return;
    // Entries and cart lines from an earlier visit are dropped before the first category is
    // requested.
    model_.ClearCatalog();
    model_.ResetCart();
    ShowMoney();
    SendCategoryRequest(model_.FirstCategoryId());
}

// Closing a shop that is not open does nothing.
void CCatalogueShopWindow::CloseShop() {
    if (IsCreated()) Destroy();
}

void CCatalogueShopWindow::RefreshList() {
    if (!IsCreated()) return;
    for (int32_t r = 0; r < kRows; ++r) RefreshRow(r);
}

// Fills one visible row from the catalogue entry it currently stands for. Rows are reused while
// the list scrolls, so each property an earlier entry may have set has to be set again or hidden
// here.
void CCatalogueShopWindow::RefreshRow(int32_t r) {
    Row& row = rows_[static_cast<size_t>(r)];
    // With the list at position 3, row 1 shows entry 4.
    const int32_t index = model_.ListPosition() + r;
    // These controls appear and vanish together. The equip mark and the try button depend on the
    // item and are handled separately.
    vanta::CCtrlBase* controls[] = {&row.name, &row.price, &row.numImage, &row.icon, &row.edit,
                                    &row.up,   &row.down,  &row.summary,  &row.needPoint};
    if (index < 0 || index >= static_cast<int32_t>(model_.Catalog().size())) {
        for (vanta::CCtrlBase* c : controls) c->ShowWindow(0);
        row.canEquip.ShowWindow(0);
        row.tryButton.ShowWindow(0);
        row.edit.SetText(u"");
        // With -1 the icon no longer adds anything to the cart, and the cleared flag below stops
        // DrawAlt from drawing a quantity here.
        row.icon.catalogIndex = -1;
        row.shown = false;
        return;
    }
    const ShopCatalogEntry& e = model_.Catalog()[static_cast<size_t>(index)];
    const ItemMasterRecord* item = ShopItemRecord(e.itemId);
    row.name.SetText(e.name.c_str());
    // Items with the rental flag get a blue name; an entry without an item record falls back to
    // black.
    row.name.textColour = item != nullptr && (item->itemFlags & kCatalogueRentalFlag) != 0 ? kCatalogueRentalBlue
                                                                                          : kCatalogueBlack;
    row.price.SetText(MoneyText(e.price).c_str());
    row.price.textColour = GetAmountColor(e.price);
    ApplyTextFlagsForColor(&row.price);
    PlaceRowPrice(row, r);
    row.icon.SetItem(-1, item, 0);
    row.icon.catalogIndex = index;
    row.edit.SetText(u"");
    row.summary.SetText(e.description.c_str());
    row.needPoint.SetImage(NeedPointImage());
    for (vanta::CCtrlBase* c : controls) c->ShowWindow(1);
    row.shown = true;
    // The null check comes first, and CanEquip is asked only for wearable items, so it is not
    // called without a record.
    const bool wearable = item != nullptr && IsEquipKind(item);
    const bool canEquip = wearable && CItemManager::Instance().CanEquip(item, true, -1);
    row.canEquip.SetImage(canEquip ? style_.canEquip : style_.cannotEquip);
    // Ride pets count as wearable here but show no equip mark.
    row.canEquip.ShowWindow(wearable && item->kind != kCatalogueKindRidePet ? 1 : 0);
    // An entry without an item record keeps its name, price and quantity controls and loses only
    // the preview.
    if (item == nullptr) {
        row.tryButton.ShowWindow(0);
        return;
    }
    const int32_t kind = item->kind;
    // Equipment that can be tried on. Pets, arrows and bullets are wearable too, but go on to the
    // other kind of preview below.
    if (wearable && !CataloguePetKind(kind) && kind != kCatalogueKindArrow && kind != kCatalogueKindBullet) {
        row.tryButton.SetImages(style_.tryEquip.normal, style_.tryEquip.pressed, style_.tryEquip.hover);
        row.tryButton.SetFocusAndDisabledImages(style_.tryEquip.focus, style_.tryEquip.disabled);
        // If the character cannot equip the item, the button is hidden, not disabled.
        row.tryButton.ShowWindow(canEquip ? 1 : 0);
        return;
    }
    row.tryButton.SetImages(style_.tryOther.normal, style_.tryOther.pressed, style_.tryOther.hover);
    row.tryButton.SetFocusAndDisabledImages(style_.tryOther.focus, style_.tryOther.disabled);
    // For the rest, the button shows only if there is something to preview: a preview colour,
    // furniture, an emotion, a motion, or a face change, which also needs the player's character.
    const bool previewable = item->previewColour != 0 || kind == kCatalogueKindFurniture || kind == kCatalogueKindExEmotion ||
                             (kind == kCatalogueKindFaceChange && OwnPlayerChara() != nullptr) ||
                             CMotionContainer::Instance().HasMotion(item->id);
    row.tryButton.ShowWindow(previewable ? 1 : 0);
}

// Copies the cart lines into their cells. The icon keeps its own category, index and item id
// because a line may come from a category other than the one on show, and removal needs the
// original values.
void CCatalogueShopWindow::RefreshCartIcons() {
    if (!IsCreated()) return;
    for (int32_t i = 0; i < ShopCatalogueCart::kCartLines; ++i) {
        CCatalogueShopItemIcon& icon = cart_[static_cast<size_t>(i)];
        const ShopCartLine& line = model_.CartLines()[static_cast<size_t>(i)];
        const ItemMasterRecord* item = ShopItemRecord(line.itemId);
        if (item != nullptr) {
            icon.SetItem(-1, item, 0);
            icon.badgeValue = line.count;
            icon.categoryId = line.categoryId;
            icon.catalogIndex = line.catalogIndex;
            icon.itemId = line.itemId;
        } else {
            // An unused line, or one whose item has no record, empties the cell. The zero item id
            // makes OnDrop and Use ignore it.
            icon.SetItem(0, nullptr, 0);
            icon.badgeValue = 0;
            icon.categoryId = icon.catalogIndex = -1;
            icon.itemId = 0;
        }
    }
}

// Fits the scroll bar to a newly loaded catalogue and puts it at the top. Only the bar moves here;
// the model's list position is not touched.
void CCatalogueShopWindow::ResetListScroll() {
    if (!IsCreated()) return;
    bar_.SetRange(0, static_cast<int32_t>(model_.Catalog().size()));
    bar_.page = kRows;
    bar_.SetPos(0);
}

void CCatalogueShopWindow::ShowCategoryName(const std::u16string& name) {
    if (!IsCreated()) return;
    categoryName_.SetText(u"");
    categoryName_.SetText(name.c_str());
}

void CCatalogueShopWindow::ShowTotals() {
    if (!IsCreated()) return;
    figures_[4].SetText(MoneyText(model_.Total()).c_str());
    figures_[5].SetText(MoneyText(model_.Remainder()).c_str());
    // The remainder may go below zero when the cart costs more than the player has; it then turns
    // red.
    figures_[5].textColour = model_.Remainder() < 0 ? 0xFFFF0000 : kCatalogueWhiteText;
}

void CCatalogueShopWindow::ShowLoadFigures(const std::array<ShopLoadFigure, 3>& figures) {
    if (!IsCreated()) return;
    for (size_t j = 0; j < figures.size(); ++j) {
        figures_[j].SetText(figures[j].text.c_str());
        figures_[j].textColour = figures[j].colour;
    }
}

// Sets the cart quantity for the entry shown in a row. Empty text leaves the cart alone, while a
// typed 0 is passed on as a quantity of zero. The value replaces the present count and is not
// added to it.
void CCatalogueShopWindow::EnterQuantity(int32_t row, const std::u16string& text) {
    if (row < 0 || row >= kRows || text.empty()) return;
    int32_t want = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        // Reading stops at the first character that is not a digit, so 12a gives 12. The cap
        // applies at each digit and keeps a long number from overflowing: 12345 ends as 9999.
        want = std::min(want * 10 + (c - u'0'), 9999);
    }
    model_.SetCartQuantity(model_.ListPosition() + row, want);
    // The edit is emptied and loses the focus so that DrawAlt shows the cart's actual quantity in
    // its place, which may differ from the typed one.
    rows_[static_cast<size_t>(row)].edit.SetText(u"");
    rows_[0].icon.SetFocus();
}

void CCatalogueShopWindow::CloseMenu() {
    menuOpen_ = false;
    rows_[0].numImage.SetFocus();
    // The popup was given a pointer into menuItems_, so it is closed before the items are cleared.
    ClosePopupMenus();
    menuItems_.clear();
}

// Opens the category menu below the category name, or closes it if it is open. The choice comes
// back later through OnMessage as a WM_COMMAND with kMenuAnswerTag.
void CCatalogueShopWindow::ToggleCategoryMenu() {
    if (menuOpen_) {
        CloseMenu();
        return;
    }
    menuOpen_ = true;
    menuItems_.clear();
    const std::vector<ShopCategory>& categories = model_.Categories();
    for (size_t i = 0; i < categories.size(); ++i) {
        // Answers count from 1, so the first category answers 1 and OnMessage subtracts one again.
        menuItems_.push_back(PopupMenuItem{categories[i].name.c_str(), 0x52, static_cast<int32_t>(i) + 1});
    }
    // The menu receives no item count; this blank item marks the end.
    menuItems_.push_back(PopupMenuItem{});
    const Rect label = categoryName_.GetAbsRect();
    ShowPopupMenuWithTarget(label.left + 8, label.bottom + 8, menuItems_.data(), this, &menu_, kMenuAnswerTag, -1);
}

// Opens the preview that suits the item in a row: the face view, the motion window, the part
// window or the outfit window. Rows past the end of the catalogue and items without a record do
// nothing.
void CCatalogueShopWindow::Preview(int32_t row) {
    const int32_t index = model_.ListPosition() + row;
    if (row < 0 || row >= kRows || index >= static_cast<int32_t>(model_.Catalog().size())) return;
    const ItemMasterRecord* item = ShopItemRecord(model_.Catalog()[static_cast<size_t>(index)].itemId);
    if (item == nullptr) return;
    CloseHairTryOnWindow();
    const int32_t kind = item->kind;
    CMotionTryPreview& motion = CMotionTryPreview::Instance();
    // Face changes and emotions have a view of their own. The other try-on windows close first,
    // and the early return skips the outfit handling below.
    if (kind == kCatalogueKindFaceChange || kind == kCatalogueKindExEmotion) {
        CloseFaceChangeViewWnd();
        CPartTryOnWindow::Instance().Close();
        CTryOnWindow::Instance().Close();
        CMotionTryWindow::Instance().Close();
        SetFaceChangeItem(item->id);
        OpenFaceChangeViewWnd(kind == kCatalogueKindFaceChange ? 0 : 1, true);
        return;
    }
    const bool hasMotion = CMotionContainer::Instance().HasMotion(item->id);
    // Kinds from 118 up go to the part window, unless the item has a motion, which is tested
    // first.
    const bool part = kind > kCatalogueFirstPartKind;
    // Stays null for a motion, so no look set is changed in that case.
    CTryOnPreviewWindow* window = nullptr;
    if (hasMotion) {
        motion.Open(1, item->id);
    } else if (part) {
        CTryOnWindow::Instance().Close();
        CloseFaceChangeViewWnd();
        CMotionTryWindow::Instance().Close();
        CPartTryOnWindow::Instance().Open(style_.tryAsker);
        window = &CPartTryOnWindow::Instance();
    } else {
        CPartTryOnWindow::Instance().Close();
        CloseFaceChangeViewWnd();
        CMotionTryWindow::Instance().Close();
        CTryOnWindow::Instance().Open(style_.tryAsker);
        window = &CTryOnWindow::Instance();
    }
    const bool furniture = kind == kCatalogueKindFurniture;
    if (furniture) {
        SetupFurniturePreview(item->id, 0);
    } else if (window != nullptr) {
        // The new look is built from the one the window holds, with the item put on, and then
        // replaces it.
        window->SetLookSet(CItemManager::Instance().TryOnItem(item->id, 0, window->GetLookSet()));
    }
    // The furniture stands on the seat character; anything else on the outfit.
    CTryOnPreviewWindow& shown = part ? static_cast<CTryOnPreviewWindow&>(CPartTryOnWindow::Instance())
                                      : static_cast<CTryOnPreviewWindow&>(CTryOnWindow::Instance());
    ShowPreviewPair(shown, furniture ? 1 : 0);
    RefreshList();
}

// Turns button ids into actions. The style's offset is subtracted first, so both shops share one
// set of id ranges, while OnShopCommand and the base class still get the original id.
int32_t CCatalogueShopWindow::OnCommand(int32_t command) {
    const int32_t cash = command - style_.idOffset;
    ShopCatalogueCart& m = model_;
    if (cash >= kFirstUp && cash < kFirstUp + kRows) {
        // With the list at position 5, the up button of row 2 adds one piece of entry 7.
        m.AddToCart(m.CurrentCategory(), m.ListPosition() + cash - kFirstUp, 1);
    } else if (cash >= kFirstDown && cash < kFirstDown + kRows) {
        const int32_t index = m.ListPosition() + cash - kFirstDown;
        // The entry's item id is read from the catalogue, so an index past its end has to be
        // refused first.
        if (index < static_cast<int32_t>(m.Catalog().size())) {
            m.RemoveFromCart(m.CurrentCategory(), index, m.Catalog()[static_cast<size_t>(index)].itemId, 1);
        }
    } else if (cash >= kFirstTry && cash < kFirstTry + kRows) {
        Preview(cash - kFirstTry);
    } else if (cash == kMenu) {
        ToggleCategoryMenu();
    } else if (cash == kBuy) {
        Buy();
    } else if (cash == kCancel) {
        Destroy();
    } else if (cash == kPrevious) {
        SendCategoryRequest(m.PreviousCategoryId());
    } else if (cash == kNext) {
        SendCategoryRequest(m.NextCategoryId());
    } else if (!OnShopCommand(command)) {
        // The base class sees only commands that neither this window nor the particular shop has
        // handled.
        return CCtrlDialog::OnCommand(command);
    }
    return 1;
}

int32_t CCatalogueShopWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // An answer counts only while the menu is held to be open; OnMouse clears that flag when the
    // player presses elsewhere.
    if (message == platform::WM_COMMAND && lParam == kMenuAnswerTag && menuOpen_) {
        const auto value = static_cast<int32_t>(wParam);
        const std::vector<ShopCategory>& categories = model_.Categories();
        // Choosing the category already on show sends no request, but the menu still closes.
        if (value >= 1 && value <= static_cast<int32_t>(categories.size()) &&
            categories[static_cast<size_t>(value - 1)].id != model_.CurrentCategory()) {
            SendCategoryRequest(categories[static_cast<size_t>(value - 1)].id);
        }
        CloseMenu();
        return 1;
    }
    if (message == platform::WM_COMMAND && lParam == kBoxAnswerTag) {
        OnBoxAnswer(static_cast<int32_t>(wParam));
        // A purchase closes the window.
        if (!IsCreated()) return 1;
        return CCtrlDialog::OnMessage(message, wParam, lParam, result);
    }
    if (message == platform::WM_COMMAND && lParam == 13) {
        // Enter in a row's quantity edit: the edit's id in the low word.
        const int32_t id = static_cast<int32_t>(wParam & 0xFFFF) - style_.idOffset;
        if (id >= kFirstEdit && id < kFirstEdit + kRows) {
            EnterQuantity(id - kFirstEdit, TextOf(rows_[static_cast<size_t>(id - kFirstEdit)].edit));
            // Remembers the quantity for just the next message, which is expected to be the OK
            // that follows Enter.
            quantityEntered_ = true;
            return 1;
        }
    }
    // The edit line follows its Enter with the window's OK command: the shop
    // has no OK, and closing would drop the cart the quantity went into.
    const bool okAfterQuantity = quantityEntered_ && message == 0 && (wParam & 0xFFFF) == kIdOk;
    // Cleared with whatever message comes next, so that a later, unrelated OK is not swallowed.
    quantityEntered_ = false;
    if (okAfterQuantity) return 1;
    // The bar has already moved when this arrives. Comparing the positions avoids refilling the
    // rows when nothing changed.
    if (message == kCatalogueScrollMessage && bar_.position != model_.ListPosition()) {
        model_.SetListPosition(bar_.position);
        RefreshList();
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CCatalogueShopWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_RBUTTONDOWN ||
        message == platform::WM_MBUTTONDOWN) {
        // The coordinates are relative to the window, so this uses the label's own rectangle and
        // not the absolute one.
        const Rect label = categoryName_.rect;
        if (message == platform::WM_LBUTTONDOWN && x >= label.left && x < label.right && y >= label.top &&
            y < label.bottom) {
            ToggleCategoryMenu();
            return 1;
        }
        // A press elsewhere gives up the menu and takes the focus out of a quantity edit. The base
        // class still handles the press afterwards.
        menuOpen_ = false;
        rows_[0].numImage.SetFocus();
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// The wheel is read each frame, whichever of the window's controls holds the
// focus (a quantity just entered leaves it on the first row's icon).
int32_t CCatalogueShopWindow::Update() {
    // The wheel works only for the active window and with the cursor over it, so two open shops do
    // not scroll together.
    if (IsVisible() && GetActiveWindow() == this) {
        const int32_t wheel = GetMouseWheelDelta();
        platform::Point cursor{};
        GetMousePos(&cursor);
        if (wheel != 0 && GetAbsRect().Contains(cursor)) {
            const int32_t before = model_.ListPosition();
            // One row per frame, however far the wheel turned; a negative delta moves down the
            // list.
            model_.SetListPosition(before + (wheel < 0 ? 1 : -1));
            // Reads the position back, since the model may not accept a step past an end; bar and
            // rows change only if it really moved.
            if (model_.ListPosition() != before) {
                bar_.SetPos(model_.ListPosition());
                RefreshList();
            }
        }
    }
    return CCtrlDialog::Update();
}

// Makes the extra caption area of the background picture behave like the title bar. The screen
// point is first converted to window coordinates, in which excaption_ is kept.
int32_t CCatalogueShopWindow::HitTest(int32_t screenX, int32_t screenY) {
    const Rect abs = GetAbsRect();
    const int32_t x = screenX - abs.left, y = screenY - abs.top;
    if (x >= excaption_.left && x < excaption_.right && y >= excaption_.top && y < excaption_.bottom) {
        return vanta::kHitCaption;
    }
    return CCtrlDialog::HitTest(screenX, screenY);
}

// Draws a frame reaching 2 pixels beyond the control on each side, moved down by dy. A hidden
// control gets no frame, so empty rows stay bare.
void CCatalogueShopWindow::DrawFrameBehind(const vanta::CCtrl& c, const vanta::FrameImageSet& set, int32_t dy) {
    if (!c.IsVisible()) return;
    const Rect r = c.GetAbsRect();
    vanta::DrawFrameImages(this, r.left - 2, r.top - 2 + dy, r.right + 2, r.bottom + 2 + dy, set, 0xFFFFFFFF, false, 0);
}

void CCatalogueShopWindow::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    // The picture starts one caption height above the window's origin and so covers the caption
    // band. It is drawn before the frames and quantities, which would otherwise vanish under it.
    CatalogueDrawTexture(background_.get(), abs.left, abs.top - captionHeight);
    CdxTexFont* font = vanta::GetTexFont(1);
    for (int32_t k = 0; k < kRows; ++k) {
        Row& row = rows_[static_cast<size_t>(k)];
        DrawFrameBehind(row.price, valueFrames_, 4);
        DrawFrameBehind(row.edit, valueFrames_, 0);
        DrawFrameBehind(row.name, nameFrames_, 0);
        DrawFrameBehind(row.summary, nameFrames_, 0);
        // The edit itself stays empty; while it lacks the focus, the quantity in the cart is drawn
        // over it. Once the player enters it, the number gives way to the typed text.
        if (row.shown && vanta::CCtrlBase::GetFocus() != &row.edit && font != nullptr) {
            const std::string n = std::to_string(model_.GetCartQuantity(model_.CurrentCategory(), model_.ListPosition() + k));
            const std::u16string text(n.begin(), n.end());
            const Rect e = row.edit.GetAbsRect();
            font->DrawText(static_cast<float>(e.left + 2), static_cast<float>(e.top + 1), 1.0f, kCatalogueWhiteText,
                           text.c_str(), 40);
        }
    }
    vanta::DrawBevelRect(categoryName_.GetAbsRect(), 1.0f, 0xFFAF9687, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    for (const vanta::CStatic& f : figures_) DrawFrameBehind(f, valueFrames_, 4);
    // The background picture covers the caption band: its icons come again on top.
    vanta::DrawBtnIcons(this, abs.left, abs.top, solidFrame ? 0xFFFFFFFF : frameColour);
}

// Stores the position, empties the list and tells the server, then closes the previews the shop
// may have opened. The base class comes last, after the window's rectangle and controls have been
// used.
void CCatalogueShopWindow::OnClose() {
    Rect r{};
    GetWindowRect(&r);
    WriteSettingInt(style_.section, "px", r.left);
    WriteSettingInt(style_.section, "py", r.top);
    menuItems_.clear();
    menuOpen_ = false;
    model_.ClearCatalog();
    for (Row& row : rows_) row.shown = false;
    SendClose();
    // The previews are shared by both shops, so they stay open while the other one still needs
    // them.
    if (!OtherShopOpen()) {
        // In mode 6 the outfit window is left open even when no shop remains.
        if (CTryOnWindow::Instance().GetMode() != 6) CTryOnWindow::Instance().Close();
        CPartTryOnWindow::Instance().Close();
        CMotionTryWindow::Instance().Close();
    }
    OnShopClosed();
    background_.reset();
    CCtrlDialog::OnClose();
}
