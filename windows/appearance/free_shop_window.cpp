/*
 * Runs the look shop's dialog: clicks, keys and list changes become calls on model_, and the
 * model's answers go back into the controls and a preview character. A handler first calls
 * RefreshWorld, because the model reads a copied World rather than live player data, then changes
 * the model, then redraws the list, icons and selectors. RefreshPreview comes late in that path
 * since it ends in UpdatePrices, which decides the prices shown and which buy buttons work. Update
 * polls the list and scroll bar against lastSeenRow_ and lastBarPos_, so code that moves either
 * one must also update these two. Purchases leave through Buy, and closing the window sends an
 * empty purchase record.
 */
#include "windows/appearance/free_shop_window.h"

#include <algorithm>
#include <utility>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_look_copy.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/castle_tables.h"
#include "data/daily_tables.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "data/picture_table.h"
#include "field/ground_model.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/util/name_tables.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;
using namespace free_shop;

namespace {

constexpr uint32_t kFreeShopStyle = 0x12C00000;  // visible, caption, close icon
constexpr uint32_t kFreeShopCtrlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr int32_t kFreeShopPlainId = 16;
constexpr int32_t kFreeShopPlaceIconId = 55;
constexpr int32_t kFreeShopDemIconFirst = 6501;
constexpr int32_t kFreeShopGroupPopupId = 10;
constexpr int32_t kFreeShopCharaId = 320032;
constexpr uint32_t kFreeShopTagColour = 0xFF5A280F;
constexpr uint32_t kFreeShopValueColour = 0xFF86411F;
constexpr uint32_t kFreeShopShortColour = 0xFFFF0033;
constexpr uint32_t kFreeShopAlignRight = 0x80;
constexpr uint32_t kFreeShopAlignCentre = 0x20;
// The ids have gaps, so the stored motionIndex_ is a position in this table and not a motion id:
// index 6 gives motion 7, but index 7 gives motion 9.
constexpr int32_t kFreeShopMotionIds[kFreeShopMotions] = {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 15, 17, 18, 19, 20, 34};
constexpr int32_t kFloorKind = 32, kWallKind = 33;

// The place icons' rectangles (left, top; 36 x 36): places 6..19, then the
// DEM icons of places 10..15.
constexpr std::pair<int32_t, int32_t> kFreeShopPlaceAt[kPlaces] = {
    {708, 65}, {746, 27}, {746, 65}, {746, 65}, {727, 103}, {727, 179}, {727, 217},
    {727, 141}, {689, 141}, {765, 141}, {708, 255}, {746, 255}, {708, 293}, {746, 293}};
constexpr std::pair<int32_t, int32_t> kFreeShopDemAt[kDemPlaces] = {{727, 67}, {727, 105}, {727, 143},
                                                                   {727, 181}, {689, 105}, {765, 105}};

WindowParamId FreeShopLayoutId() { return WindowParamDoc::FindWindowId(u"UI_FREESHOP_WND"); }

// The layout stores a corner and a size while Rect stores edges, so a box at 10, 20 sized 36 x 36
// becomes 10, 20, 46, 56.
Rect FreeShopRect(const char16_t* part) {
    const LayoutBox b = GetLayoutBox(FreeShopLayoutId(), part);
    return Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// Reads one number from a part's CODE entries, for example LIST0/CODE[@KEY='addy']. The value
// starts at 0, so a lookup that writes nothing yields an offset that moves nothing.
int32_t FreeShopCode(const char16_t* part, const char16_t* key) {
    int32_t value = 0;
    const std::u16string path = std::u16string(part) + u"/CODE[@KEY='" + key + u"']";
    GetWindowParamInt(&value, FreeShopLayoutId(), path.c_str());
    return value;
}

std::u16string FreeShopText(const char* key) { return LookupTextF("%s", key); }

std::u16string FreeShopNumber(int64_t n) {
    std::u16string out;
    FormatGroupedNumber(n, &out);
    return out;
}

void FreeShopImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void FreeShopStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const Rect& r, int32_t font, uint32_t colour,
                    const char* key = nullptr) {
    // The temporary string behind c_str() lives until the end of this full expression, which
    // covers the Create call. Moving the pointer into a local variable first would leave it
    // dangling.
    s.Create(vanta::kStyleVisible, key != nullptr ? FreeShopText(key).c_str() : u"", r, owner, kFreeShopPlainId);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
}

void FreeShopShow(vanta::CCtrlBase& c, bool show) { c.ShowWindow(show ? 1 : 0); }

// dy moves both edges while dh changes only the bottom. With dy 20 and dh -20, a rectangle from
// 100 to 300 becomes 120 to 300: the top drops and the bottom stays.
Rect FreeShopMoved(Rect r, int32_t dy, int32_t dh = 0) {
    r.top += dy;
    r.bottom += dy + dh;
    return r;
}


// The table held by the character manager wins when one is set; the container's own instance is
// the fallback.
const CPictContainer& FreeShopPictures() {
    const CPictContainer* table = CCharaMngForCli::Tables().pictureTable;
    return table != nullptr ? *table : CPictContainer::Instance();
}

// The appearance item id (the table's model number) of an item, the raw
// id without a row.
uint32_t FreeShopAppearance(int32_t itemId) {
    // Empty try-on entries hold 0 or -1. Both must end as 0 here, since -1 cast to unsigned would
    // become 4294967295 and be passed on as an appearance id.
    if (itemId <= 0) return 0;
    const ItemMasterRecord* row = FindKnownItem(itemId);
    return static_cast<uint32_t>(row != nullptr ? row->modelNo : itemId);
}

// The catalogue rows of item_choice_list.csv.
std::vector<CatalogueRow> FreeShopCatalogue() {
    std::vector<CatalogueRow> rows;
    // value1 becomes the category, which decides the tab a row belongs to. Nothing is sorted here,
    // so the ascending id order that SetCatalogue asks for has to come from Rows() itself.
    for (const auto& [id, row] : CItemChoiceContainer::Instance().Rows()) rows.push_back({id, row.value1, row.price});
    return rows;
}

TryOnEntry FreeShopEntryOf(const ItemRecord* r) {
    // An empty slot is written as three zeros and not as a default TryOnEntry, whose fields are
    // -1. The worn places of World use serial 0 for empty, while -1 marks an empty entry of the
    // try-on set.
    if (r == nullptr || r->Serial == 0 || r->ItemId == 0) return TryOnEntry{0, 0, 0};
    return TryOnEntry{static_cast<int32_t>(r->Serial), static_cast<int32_t>(r->ItemId), static_cast<int32_t>(r->Value0)};
}

// The player may wear the item while the joint symbol (or none) is worn.
bool FreeShopCanWear(const ItemMasterRecord* item, const ItemMasterRecord* symbol) {
    // The view is a local copy, so swapping its joint job tests the item against the tried symbol
    // without changing what the player really wears. A missing symbol or a negative job number
    // counts as job 0.
    OwnEquipView view = CurrentOwnEquipView();
    view.dualJobId = symbol != nullptr ? std::max<int32_t>(symbol->jointJobNo, 0) : 0;
    return CItemManager::Instance().CanEquipAs(view, item, -1);
}

}  // namespace

// ---- the controls ----

void CFreeshopIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase*) {
    // The drop's position and source are ignored; a drop reported to this icon clears the icon's
    // own place, just as Use does.
    if (IsFreeShopWindowOpen()) CFreeShopWindow::Instance().TakeOffPlace(place);
}

void CFreeshopIcon::Use() {
    if (IsFreeShopWindowOpen()) CFreeShopWindow::Instance().TakeOffPlace(place);
}

// A filled icon answers with its item's text, an empty one with the name of its place. The text
// keys count from 0 within each set, so place 10 reads GAME_DEMEQUIP_PLACE_0 on a DEM icon but
// GAME_EQUIP_PLACE_4 on a normal one.
int32_t CFreeshopIcon::GetToolTip(int32_t, void* request, int32_t) {
    const std::u16string name = ToolTipText();
    if (!name.empty()) return AnswerToolTip(request, name);
    const std::u16string placeName = dem ? LookupTextF("GAME_DEMEQUIP_PLACE_%d", place - kFirstDemPlace)
                                         : LookupTextF("GAME_EQUIP_PLACE_%d", place - kFirstPlace);
    return AnswerToolTip(request, placeName);
}

int32_t CFreeshopList::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN && IsFreeShopWindowOpen()) {
        // The lower bound of 1 keeps the division below valid when the list reports no item
        // height.
        const int32_t height = std::max(GetItemHeight(), 1);
        const int32_t row = y / height;
        // The row counts from the top of the visible part, and ShowListItemInfo adds the scroll
        // position. With a height of 16, a click at y 50 is visible row 3. The click still goes on
        // to the base list afterwards.
        if (row >= 0 && row < visibleRows) CFreeShopWindow::Instance().ShowListItemInfo(row, x, y);
    }
    return vanta::CListBox::OnMouse(message, x, y, wParam, lParam);
}

int32_t CFreeshopList::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // The wheel position is tested against the absolute rectangle, so a turn outside the list
    // reports 1 and leaves the list unscrolled.
    if (!GetAbsRect().Contains(vanta::Point{x, y})) return 1;
    return vanta::CListBox::OnMouseWheel(keys, delta, x, y);
}

int32_t CFreeshopEdit::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Enter sends the edit's own id as a command, so the search line and the count field share
    // this class and OnMessage tells them apart by id. Returning 1 keeps the key from the base
    // edit.
    if (key == platform::VK_RETURN && IsFreeShopWindowOpen()) {
        int64_t result = 0;
        CFreeShopWindow::Instance().OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(id), 0, &result);
        return 1;
    }
    return vanta::CEditLine::OnKeyDown(key, repeat, flags);
}

// ---- the window ----

CFreeShopWindow& CFreeShopWindow::Instance() {
    // One object serves every opening, and even IsFreeShopWindowOpen builds it. Its members keep
    // their values after a close, which is why OnCreate sets the motion index, group, catalogue
    // and tab afresh.
    static CFreeShopWindow window;
    return window;
}

int32_t CFreeShopWindow::GetMotionId(int32_t index) {
    return kFreeShopMotionIds[std::clamp(index, 0, kFreeShopMotions - 1)];
}

// Must run before a model call that depends on money, worn items or sex, because the model sees
// only this copy. demMode_ is taken as OnCreate found it and is not worked out again here.
void CFreeShopWindow::RefreshWorld() {
    World& w = model_.GetWorld();
    const CMyPlayerChara* own = OwnPlayerChara();
    w.ownPlayer = own != nullptr;
    w.demMode = demMode_;
    w.sex = own != nullptr ? own->GetBaseInfo().sex : 0;
    w.money = GetOwnPlayerInfo().holdings.gold;
    const CItemManager& items = CItemManager::Instance();
    w.exHeld = 0;
    if (const ItemStore* store = items.GetStoreByKind(2)) {
        for (const ItemRecord& r : *store) {
            // The partner currency may lie in several stacks, so their counts are added up: stacks
            // of 30 and 12 give 42. A negative count adds nothing instead of lowering the sum.
            if (static_cast<int32_t>(r.ItemId) == kExCurrencyItem) w.exHeld += std::max<int16_t>(r.Count, 0);
        }
    }
    // Index 0 stands for place 6 and index 13 for place 19, the same offset that the place icons
    // and the try-on set use.
    for (int32_t k = 0; k < kPlaces; ++k) w.worn[static_cast<size_t>(k)] = FreeShopEntryOf(items.GetEquipSlot(k + kFirstPlace));
    for (int32_t i = 0; i < 5; ++i) w.demParts[static_cast<size_t>(i)] = FreeShopEntryOf(items.GetExtraSlot(i));
    w.canWear = FreeShopCanWear;
}

int32_t CFreeShopWindow::OnCreate() {
    // An empty-rectangle control that shows nothing. AskAllBuy hands it to the message box as the
    // receiver of the answer, so it has to exist before that button can be used.
    relay_.Create(0, vanta::kKindPicture, u"", 0, Rect{0, 0, 0, 0}, this, 0);
    preview_.Attach(kFreeShopPreviewSlot, this, FreeShopRect(u"TRYCHRTEX"));
    const auto button = [this](vanta::CButton& b, const char16_t* part, int32_t id) {
        b.Create(kFreeShopCtrlStyle, FreeShopRect(part), this, id);
    };
    button(motionButton, u"MOTIONCHGBTN", kFreeShopMotion);
    FreeShopImages(motionButton, 1045, 1048, 1046, 1047, 1049);
    button(zoomIn, u"CAMZOOMINBTN", kFreeShopZoomIn);
    FreeShopImages(zoomIn, 2115, 2118, 2116, 2117, -1);
    button(zoomOut, u"CAMZOOMOUTBTN", kFreeShopZoomOut);
    FreeShopImages(zoomOut, 2120, 2123, 2121, 2122, -1);
    comment.Create(vanta::kStyleVisible, FreeShopRect(u"COMMENT"), this, kFreeShopComment);
    comment.SetImage(2125);

    CCamera& camera = preview_.Camera();
    camera.SetMode(25);
    camera.SetZoom(0.7f);
    camera.SetYaw(0.0f);
    camera.SetPitch(0.17453294f);
    camera.SetTarget(0.0f, 112.0f, 0.0f);
    camera.SetPitch(0.17453294f);
    preview_.CreateChara();

    tabs.Create(kFreeShopCtrlStyle, FreeShopRect(u"TAB_TYPE"), this, kFreeShopPlainId);
    tabs.SetTabCount(4);
    tabs.tabWidth = 50;
    tabs.tabHeight = 17;
    tabs.leftOffset = 0;
    tabs.gap = 0;
    for (int32_t t = 0; t < 4; ++t) {
        vanta::CTabCtrl::Tab tab;
        // Each tab takes two neighbouring sprites, the plain one and the selected one: tab 2 uses
        // 4020 and 4021. The disabled picture repeats the plain one.
        vanta::LookupUiSpriteImage(4016 + 2 * t, &tab.normal);
        vanta::LookupUiSpriteImage(4017 + 2 * t, &tab.selected);
        vanta::LookupUiSpriteImage(4016 + 2 * t, &tab.disabled);
        tabs.SetTabImages(t, tab);
    }
    tabs.SetCurSel(0);
    button(apply, u"BTN_APPLY", kFreeShopApply);
    FreeShopImages(apply, 2008, 2011, 2009, 2010, 2012);
    // The buy buttons start disabled; UpdatePrices turns this one and allBuy on, and
    // UpdateHairSelectors handles apply2.
    apply.EnableWindow(0);
    button(apply2, u"BTN_APPLY2", kFreeShopApply2);
    FreeShopImages(apply2, 2008, 2011, 2009, 2010, 2012);
    apply2.EnableWindow(0);
    apply2.ShowWindow(0);
    button(allBuy, u"BTN_ALLBUY", kFreeShopAllBuy);
    FreeShopImages(allBuy, 4024, 4027, 4025, 4026, 4028);
    allBuy.EnableWindow(0);
    FreeShopStatic(tagAllBuy, this, FreeShopRect(u"TAG_ALLBUY"), 2, kFreeShopTagColour, "GAME_FREESHOP_ALLPRICE");
    FreeShopStatic(stcAllBuy, this, FreeShopRect(u"STC_ALLBUY"), 2, kFreeShopValueColour);
    stcAllBuy.textFormat = kFreeShopAlignRight;
    button(reset, u"BTN_RESET", kFreeShopReset);
    FreeShopImages(reset, 1040, 1043, 1041, 1042, 1044);
    button(reset2, u"BTN_RESET2", kFreeShopReset2);
    FreeShopImages(reset2, 1040, 1043, 1041, 1042, 1044);
    FreeShopStatic(category, this, FreeShopRect(u"STC_CATEGORY"), 2, kFreeShopTagColour);
    FreeShopStatic(group, this, FreeShopRect(u"STC_GROUP"), 2, kWhite);
    button(groupButton, u"BTN_GROUP", kFreeShopGroup);
    FreeShopImages(groupButton, 947, 950, 948, 949, 947);
    // The layout rectangles of the search line are kept because LayoutTab shifts it for the hair
    // tab. Each shift starts from these stored values; starting from the control's current place
    // would add up with every tab change. The list, bar and price rectangles are stored for the
    // same reason.
    searchTagRect_ = FreeShopRect(u"TAG_SEARCH");
    searchRect_ = FreeShopRect(u"EDIT_SEARCH");
    FreeShopStatic(tagSearch, this, searchTagRect_, 2, kFreeShopTagColour, "GAME_FREESHOP_SEARCH");
    search.Create(kFreeShopCtrlStyle, vanta::kInputAny, searchRect_, this, kFreeShopSearch);
    search.SetLimitText(90);
    search.SetFont(vanta::GetTexFont(1));
    search.textColour = 0xFF000000;
    FreeShopStatic(cantEquip, this, FreeShopRect(u"STC_EQUIP"), 2, kFreeShopShortColour, "GAME_FREESHOP_CANT_EQUIP");
    listRect_ = FreeShopRect(u"LIST0");
    barRect_ = FreeShopRect(u"BAR0");
    list.Create(kFreeShopCtrlStyle, listRect_, this, kFreeShopList);
    list.SetFont(vanta::GetTexFont(1));
    list.textColour = 0xFF000000;
    list.RecalcRows();
    bar.Create(vanta::kStyleVisible, barRect_, this, kFreeShopPlainId);
    bar.SetImages(97);
    bar.SetRange(0, 0);
    numPic.Create(0, FreeShopRect(u"NUMPIC"), this, kFreeShopPlainId);
    numPic.SetImage(611);
    up.Create(vanta::kStyleTabStop, FreeShopRect(u"UPBTN"), this, kFreeShopUp);
    FreeShopImages(up, 961, 964, 962, 963, 965);
    down.Create(vanta::kStyleTabStop, FreeShopRect(u"DOWNBTN"), this, kFreeShopDown);
    FreeShopImages(down, 966, 969, 967, 968, 970);
    countEdit.Create(vanta::kStyleTabStop, vanta::kInputDigits, FreeShopRect(u"NUMEDIT"), this, kFreeShopCount);
    // Two digits match the count's upper limit of 99 and keep typed text far too short to overflow
    // the sum in TakeCount.
    countEdit.SetLimitText(2);
    countEdit.SetFont(vanta::GetTexFont(1));
    countEdit.SetText(u"1");
    for (int32_t i = 0; i < 3; ++i) {
        const std::u16string n = std::u16string(1, static_cast<char16_t>(u'0' + i));
        const auto part = [&n](const char16_t* prefix, const char16_t* suffix = u"") {
            return FreeShopRect((std::u16string(prefix) + n + suffix).c_str());
        };
        const auto idx = static_cast<size_t>(i);
        FreeShopStatic(selectTags[idx], this, part(u"TAG_SELECT"), 1, kFreeShopTagColour);
        FreeShopStatic(selectTexts[idx], this, part(u"STC_SELECT"), 1, kWhite);
        selectTexts[idx].textFormat = kFreeShopAlignCentre;
        // Each selector owns two ids in a row, left then right, and OnCommand recovers both parts
        // by dividing by 2. The right arrow of selector 1 is the first id plus 3, and 3 gives
        // selector 1 with direction 1.
        selectLeft[idx].Create(kFreeShopCtrlStyle, part(u"BTN_SELECT", u"_L"), this, kFreeShopSelectFirst + 2 * i);
        FreeShopImages(selectLeft[idx], 937, 940, 938, 939, 941);
        selectRight[idx].Create(kFreeShopCtrlStyle, part(u"BTN_SELECT", u"_R"), this, kFreeShopSelectFirst + 2 * i + 1);
        FreeShopImages(selectRight[idx], 942, 945, 943, 944, 946);
    }
    priceRect_ = FreeShopRect(u"STC_PRICE");
    goldRect_ = FreeShopRect(u"STC_GOLD");
    priceExRect_ = FreeShopRect(u"STC_PRICE_EX");
    goldExRect_ = FreeShopRect(u"STC_GOLD_EX");
    FreeShopStatic(tagPrice, this, FreeShopRect(u"TAG_PRICE"), 2, kFreeShopTagColour, "GAME_FREESHOP_PRICE");
    FreeShopStatic(tagGold, this, FreeShopRect(u"TAG_GOLD"), 2, kFreeShopTagColour, "GAME_FREESHOP_GOLD");
    FreeShopStatic(tagItemNum, this, FreeShopRect(u"TAG_ITEMNUM"), 2, kFreeShopTagColour, "GAME_FREESHOP_ITEMNUM");
    FreeShopStatic(tagPrice2, this, FreeShopRect(u"TAG_PRICE2"), 2, kFreeShopTagColour, "GAME_FREESHOP_PRICE");
    for (auto [s, r] : {std::pair{&price, priceRect_}, std::pair{&gold, goldRect_},
                        std::pair{&itemNum, FreeShopRect(u"STC_ITEMNUM")}, std::pair{&price2, FreeShopRect(u"STC_PRICE2")}}) {
        FreeShopStatic(*s, this, r, 2, kFreeShopValueColour);
        s->textFormat = kFreeShopAlignRight;
    }
    for (int32_t k = 0; k < kPlaces; ++k) {
        CFreeshopIcon& icon = placeIcons[static_cast<size_t>(k)];
        const auto [x, y] = kFreeShopPlaceAt[k];
        // The normal place icons all share one control id, so an icon is known by its place field,
        // not by its id.
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + 36, y + 36}, this, kFreeShopPlaceIconId);
        icon.place = k + kFirstPlace;
        icon.RegisterToolTip();
    }
    for (int32_t i = 0; i < kDemPlaces; ++i) {
        CFreeshopIcon& icon = demIcons[static_cast<size_t>(i)];
        const auto [x, y] = kFreeShopDemAt[i];
        // The DEM icons are created without the visible style; ShowIconSet decides later which of
        // the two icon sets appears.
        icon.Create(0, Rect{x, y, x + 36, y + 36}, this, kFreeShopDemIconFirst + i);
        icon.place = i + kFirstDemPlace;
        icon.dem = true;
        icon.RegisterToolTip();
    }
    addy_ = FreeShopCode(u"LIST0", u"addy");
    addy2_ = FreeShopCode(u"LIST0", u"addy2");
    lineRects_[0] = FreeShopRect(u"LINE0");
    lineRects_[1] = FreeShopRect(u"LINE1");

    const CMyPlayerChara* own = OwnPlayerChara();
    // Decided once per opening and before RefreshWorld, which copies it into the model. A DEM in
    // form 0 gets the normal fourteen places. The icon set, group list and preview all follow this
    // flag, so changing it midway would need a full LayoutTab.
    demMode_ = own != nullptr && own->GetBaseInfo().race == kRaceDem && own->GetBaseInfo().form != 0;
    // The catalogue goes in before LayoutTab below, which has the model rebuild the tab's lists
    // from it.
    model_.SetCatalogue(FreeShopCatalogue());
    RefreshWorld();
    motionIndex_ = 0;
    model_.SetGroup(0);
    LayoutTab();
    return CCtrlDialog::OnCreate();
}

// Rebuilds the window for the selected tab: hide what is tab-specific, put moved controls and
// changed captions back, let the model rebuild its lists, then show and place what this tab needs.
// Starting from a fully hidden state means a tab only has to name what it shows, so a new
// tab-specific control belongs in the first list as well.
void CFreeShopWindow::LayoutTab() {
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
             &category, &group, &groupButton, &apply2, &allBuy, &tagAllBuy, &stcAllBuy, &reset2, &cantEquip, &tagSearch,
             &search, &numPic, &up, &down, &countEdit, &list, &bar, &tagPrice2, &price2}) {
        c->ShowWindow(0);
    }
    search.SetText(u"");
    countEdit.SetText(u"1");
    for (size_t i = 0; i < 3; ++i) {
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&selectTags[i], &selectTexts[i], &selectLeft[i], &selectRight[i]}) {
            c->ShowWindow(0);
        }
        selectLeft[i].EnableWindow(1);
        selectRight[i].EnableWindow(1);
    }
    tagPrice.SetText(FreeShopText("GAME_FREESHOP_PRICE").c_str());
    tagGold.SetText(FreeShopText("GAME_FREESHOP_GOLD").c_str());
    price.SetWindowPos(0, priceRect_.left, priceRect_.top, priceRect_.Width(), priceRect_.Height(), vanta::kPlaceOnly);
    gold.SetWindowPos(0, goldRect_.left, goldRect_.top, goldRect_.Width(), goldRect_.Height(), vanta::kPlaceOnly);
    // With no tab selected GetCurSel may be negative; taking 0 then falls back to the hair tab and
    // keeps the index into kCategoryKeys valid.
    const int32_t tab = std::max(tabs.GetCurSel(), 0);
    RefreshWorld();
    model_.LayoutTab(tab);
    lastSeenRow_ = 0;
    for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&category, &tagSearch, &search, &list, &bar}) {
        c->ShowWindow(1);
    }
    int32_t listTop = 0, listHeight = 0;
    static constexpr const char* kCategoryKeys[4] = {"GAME_FREESHOP_HAIR", "GAME_FREESHOP_EQUIP", "GAME_FREESHOP_FURNITURE",
                                                     "GAME_FREESHOP_PARTNER"};
    category.SetText(FreeShopText(kCategoryKeys[tab]).c_str());
    Rect tagRect = searchTagRect_, editRect = searchRect_;
    switch (tab) {
        case kTabHair:
            for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&apply2, &reset2, &tagPrice2, &price2}) {
                c->ShowWindow(1);
            }
            for (size_t i = 0; i < 3; ++i) {
                for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&selectTags[i], &selectTexts[i], &selectLeft[i], &selectRight[i]}) {
                    c->ShowWindow(1);
                }
                selectTags[i].SetText(LookupTextF("GAME_FREESHOP_HAIR_TAG%d", static_cast<int32_t>(i)).c_str());
            }
            // The hair selectors need room, so the list ends addy_ higher and the search line
            // moves up by the same amount. With addy_ 60, a list from 100 to 400 ends at 340, and
            // a search line at 405 moves to 345.
            listHeight = -addy_;
            tagRect = FreeShopMoved(tagRect, -addy_);
            editRect = FreeShopMoved(editRect, -addy_);
            break;
        case kTabEquip:
            for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&allBuy, &tagAllBuy, &stcAllBuy, &group, &groupButton}) {
                c->ShowWindow(1);
            }
            // The group line sits above the list here: the top moves down by addy2_ and the height
            // shrinks by as much, so the bottom edge stays where the layout put it.
            listTop = addy2_;
            listHeight = -addy2_;
            break;
        case kTabFurniture:
            for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{&numPic, &up, &down, &countEdit}) c->ShowWindow(1);
            break;
        default:
            // Partners are paid for with currency items and not gold, so both captions change and
            // both values move to their own rectangles. The resets near the top of this method
            // undo this when another tab is opened.
            tagPrice.SetText(FreeShopText("GAME_FREESHOP_PRICE_EX").c_str());
            tagGold.SetText(FreeShopText("GAME_FREESHOP_HAVE_EX").c_str());
            price.SetWindowPos(0, priceExRect_.left, priceExRect_.top, priceExRect_.Width(), priceExRect_.Height(), vanta::kPlaceOnly);
            gold.SetWindowPos(0, goldExRect_.left, goldExRect_.top, goldExRect_.Width(), goldExRect_.Height(), vanta::kPlaceOnly);
            break;
    }
    tagSearch.SetWindowPos(0, tagRect.left, tagRect.top, tagRect.Width(), tagRect.Height(), vanta::kPlaceOnly);
    search.SetWindowPos(0, editRect.left, editRect.top, editRect.Width(), editRect.Height(), vanta::kPlaceOnly);
    const Rect l = FreeShopMoved(listRect_, listTop, listHeight);
    const Rect b = FreeShopMoved(barRect_, listTop, listHeight);
    // Layout offsets larger than the list would give a zero or negative height, so at least 16 is
    // kept for the list and the bar.
    list.SetWindowPos(0, l.left, l.top, l.Width(), std::max(l.Height(), 16), vanta::kPlaceOnly);
    bar.SetWindowPos(0, b.left, b.top, b.Width(), std::max(b.Height(), 16), vanta::kPlaceOnly);
    // The visible row count depends on the new height, so it is worked out after the move and
    // before the bar takes it as its page size.
    list.RecalcRows();
    bar.page = std::max(list.visibleRows, 1);
    ShowIconSet(tab == kTabEquip);
    FillList();
    UpdateHairSelectors();
    ShowPlaceIcons();
    RefreshPreview();
}

// Refills the list from the model and scrolls to the top. lastBarPos_ and lastSeenRow_ are set
// along with the controls; otherwise the next Update would take the refill for a player's scroll
// or click, and SelectRow would apply the row's effect again.
void CFreeShopWindow::FillList() {
    list.ResetContent();
    for (const ListRow& row : model_.Rows()) list.AddString(row.text.c_str(), row.colour);
    list.SetCurSel(model_.Selection());
    bar.SetRange(0, list.GetCount());
    bar.SetPos(0);
    list.top = 0;
    lastBarPos_ = 0;
    lastSeenRow_ = model_.Selection();
    if (model_.Tab() == kTabEquip) {
        const int32_t g = model_.Group();
        group.SetText(g >= 0 ? GetItemKindText(GroupKind(g, demMode_)).c_str() : u"-");
    }
}

// Called from Update when the list's selection differs from the last one handled. The row is
// recorded before the model acts, so one click is applied once; on the equipment tab this matters
// because selecting a row tries its item on.
void CFreeShopWindow::SelectRow(int32_t row) {
    list.SetCurSel(row);
    if (row == lastSeenRow_) return;
    lastSeenRow_ = row;
    RefreshWorld();
    model_.Select(row);
    if (model_.Tab() == kTabEquip) {
        // Row colours come from the model and can change with the try-on set, so the rows are
        // fetched again.
        RecolourEquipRows();
        FreeShopShow(cantEquip, model_.CantEquipShown());
        ShowPlaceIcons();
    }
    UpdateHairSelectors();
    RefreshPreview();
}

// FillList jumps to the top, which would pull the list away under the player's pointer. The scroll
// position is saved and put back, and lastBarPos_ is read back from the bar so that Update sees no
// movement.
void CFreeShopWindow::RecolourEquipRows() {
    const int32_t top = list.top;
    FillList();
    list.SetCurSel(model_.Selection());
    list.top = top;
    bar.SetPos(top);
    lastBarPos_ = bar.position;
    lastSeenRow_ = model_.Selection();
}

void CFreeShopWindow::SearchByName(const std::u16string& text) {
    RefreshWorld();
    model_.SearchByName(text);
    FillList();
    UpdateHairSelectors();
    ShowPlaceIcons();
    RefreshPreview();
}

void CFreeShopWindow::TakeCount(const std::u16string& text) {
    int32_t n = 0;
    for (char16_t c : text) {
        // Characters other than digits are skipped, so "1a2" counts as 12. Text without a digit
        // gives 0, which SetCount brings into range, and UpdatePrices then writes the accepted
        // number back into the field.
        if (c >= u'0' && c <= u'9') n = n * 10 + (c - u'0');
    }
    model_.SetCount(n);
    UpdatePrices();
}

void CFreeShopWindow::UpdateHairSelectors() {
    const bool hair = model_.Tab() == kTabHair;
    selectLeft[2].EnableWindow(model_.ColourArrowsEnabled() ? 1 : 0);
    selectRight[2].EnableWindow(model_.ColourArrowsEnabled() ? 1 : 0);
    selectLeft[0].EnableWindow(model_.StyleArrowsEnabled() ? 1 : 0);
    selectRight[0].EnableWindow(model_.StyleArrowsEnabled() ? 1 : 0);
    selectLeft[1].EnableWindow(model_.VariantArrowsEnabled() ? 1 : 0);
    selectRight[1].EnableWindow(model_.VariantArrowsEnabled() ? 1 : 0);
    std::u16string style, variant;
    if (const FreeShopHairVariant* v = model_.CurrentVariant()) {
        // The names depend on sex as well as style, so the same variant can read differently for
        // another player. Without a variant or a matching row both texts stay empty.
        if (const HairInfoData* h = CHairInfoContainer::Instance().FindStyle(v->style, v->subStyle, model_.GetWorld().sex)) {
            style = h->styleName;
            variant = h->colourName;
        }
    }
    selectTexts[0].SetText(style.c_str());
    selectTexts[1].SetText(variant.c_str());
    const ItemMasterRecord* colour = model_.CurrentColour();
    selectTexts[2].SetText(colour != nullptr ? GetHairColorName(static_cast<uint8_t>(model_.GetWorld().sex), colour->previewColour).c_str()
                                             : u"-");
    // Only the hair tab shows apply2, so the other tabs leave its state alone.
    if (hair) apply2.EnableWindow(model_.SelectedHairItem() != nullptr ? 1 : 0);
}

void CFreeShopWindow::ShowIconSet(bool on) {
    for (CFreeshopIcon& icon : demIcons) FreeShopShow(icon, demMode_ && on);
    for (CFreeshopIcon& icon : placeIcons) {
        // Places 7 and 9 are never shown, and the rectangle of place 9 is the same as that of
        // place 8. Their icons still exist so that an icon's index stays its place minus 6, which
        // ShowPlaceIcons relies on.
        const bool hiddenPlace = icon.place == 7 || icon.place == 9;
        FreeShopShow(icon, !demMode_ && on && !hiddenPlace);
        if (hiddenPlace) icon.EnableWindow(0);
    }
}

// Icons and model answers are matched by index alone, so both arrays must keep the same place
// order. Only the set for the current mode is filled; the other one is hidden.
void CFreeShopWindow::ShowPlaceIcons() {
    const auto show = [](CFreeshopIcon& icon, const PlaceIcon& p) {
        icon.SetSkin(p.skin);
        icon.SetItemId(p.serial, p.itemId, p.lookId);
        icon.badgeValue = p.itemId > 0 ? 1 : 0;
        icon.SetDragEnabled(p.draggable ? 1 : 0);
    };
    if (demMode_) {
        const auto icons = model_.DemPlaceIcons();
        for (size_t i = 0; i < icons.size(); ++i) show(demIcons[i], icons[i]);
    } else {
        const auto icons = model_.PlaceIcons();
        for (size_t i = 0; i < icons.size(); ++i) show(placeIcons[i], icons[i]);
    }
}

void CFreeShopWindow::TakeOffPlace(int32_t place) {
    RefreshWorld();
    model_.TakeOffPlace(place);
    // Taking an item off can change row colours on the normal equipment tab, so the list is
    // rebuilt at its scroll position. Otherwise only the selection is matched to the model. In
    // both cases lastSeenRow_ follows, so Update does not select the row again and put the item
    // straight back on.
    if (model_.Tab() == kTabEquip && !demMode_) {
        RecolourEquipRows();
    } else {
        list.SetCurSel(model_.Selection());
        lastSeenRow_ = model_.Selection();
    }
    if (IsCreated()) RefreshPreview();
    ShowPlaceIcons();
}

void CFreeShopWindow::UpdatePrices() {
    // Also reached through RefreshFreeShopPrices and from the preview code, so it must do nothing
    // while the controls do not exist.
    if (!IsCreated()) return;
    RefreshWorld();
    // The count is written back after the model has forced it into range, so the field shows what
    // would be bought and not what was typed.
    if (model_.Tab() == kTabFurniture) countEdit.SetText(FreeShopNumber(model_.Count()).c_str());
    const int64_t cost = model_.ChosenPrice();
    const int64_t held = model_.Holdings();
    price.SetText(FreeShopNumber(cost).c_str());
    if (model_.GetWorld().ownPlayer) {
        gold.SetText(FreeShopNumber(held).c_str());
        itemNum.SetText((FreeShopNumber(CItemManager::Instance().CountOwnedItems()) + u"/100").c_str());
    }
    // Holding exactly the price is enough: 500 held against a price of 500 keeps the normal
    // colour, 499 turns it red. On the partner tab both numbers are currency items.
    price.textColour = held >= cost ? kFreeShopValueColour : kFreeShopShortColour;
    price2.SetText(u"0");
    if (model_.Tab() == kTabHair && model_.SelectedHairItem() != nullptr) {
        const int64_t hairPrice = model_.HairItemPrice();
        price2.SetText(FreeShopNumber(hairPrice).c_str());
        price2.textColour = model_.GetWorld().money >= hairPrice ? kFreeShopValueColour : kFreeShopShortColour;
    }
    if (model_.Tab() == kTabEquip) {
        bool any = false;
        const int64_t total = model_.AllBuyTotal(&any);
        allBuy.EnableWindow(any ? 1 : 0);
        stcAllBuy.SetText(FreeShopNumber(total).c_str());
        // Without an own player there is no money to compare, so the total keeps its normal
        // colour.
        const bool covered = !model_.GetWorld().ownPlayer || model_.GetWorld().money >= total;
        stcAllBuy.textColour = covered ? kFreeShopValueColour : kFreeShopShortColour;
    }
    // A partner is sold only once its figure is shown.
    const bool shown = model_.Tab() != kTabPartner || partnerShown_;
    apply.EnableWindow(model_.ApplyEnabled() && shown ? 1 : 0);
}

// ---- the preview ----

void CFreeShopWindow::RefreshPreview() {
    if (!IsCreated()) return;
    switch (model_.Tab()) {
        case kTabFurniture: PreviewFurniture(); break;
        case kTabPartner: PreviewPartner(); break;
        default:
            if (demMode_) {
                ApplyDemLookToPreview();
            } else {
                ApplyLookToPreview();
            }
            break;
    }
    // Prices come after the preview because PreviewPartner sets partnerShown_, and UpdatePrices
    // reads it to enable the buy button.
    UpdatePrices();
}

void CFreeShopWindow::PlayMotion() {
    if (CClientBaseChara* chara = preview_.Chara()) chara->PlayMotion(GetMotionId(motionIndex_), true, 0, true, false, false);
}

namespace {

// Shown with no look of a player (the furniture's or partner's picture
// goes on next).
void FreeShopShowBare(CClientBaseChara& chara) {
    chara.SetLive(true);
    chara.SetDead(false);
    // The character may still carry a player's look from another tab. These fields are overwritten
    // with 255 or -1 first and the parts rebuilt after, so callers must apply their own picture
    // after this call, not before.
    CharaBaseInfo& info = chara.GetBaseInfo();
    info.race = info.sex = 255;
    info.hairColour = -1;
    info.secondHairColour = 255;
    info.face = info.hairStyle = info.secondHairStyle = -1;
    chara.RebuildParts();
}

// The character with no body: furniture and partner rows 0. It stays in
// its slot, hidden and casting no shadow, so the slot still shows its stage.
void FreeShopBlank(CClientBaseChara& chara) {
    chara.RemoveAllEffects();
    chara.SetCurrentPictureId(0);
    chara.RebuildParts();
    chara.ReloadModel(0xFFFFFFFFu);
    HideChara(&chara);
    chara.SetPreviewShadow(0);
}

}  // namespace

void CFreeShopWindow::ApplyLookToPreview() {
    CClientBaseChara* chara = preview_.ShowCharaAgain();
    const CMyPlayerChara* own = OwnPlayerChara();
    if (chara == nullptr || own == nullptr) return;
    DressPreviewAsOwn(*chara, *own, 0);
    CharaBaseInfo& info = chara->GetBaseInfo();
    // Only the hair tab replaces hair and colour; on the equipment tab the player's own hair from
    // the copy stays. The fields have to be set before RebuildParts, which builds the character's
    // parts afresh.
    if (model_.Tab() == kTabHair) {
        if (const FreeShopHairVariant* v = model_.CurrentVariant()) {
            info.hairStyle = static_cast<int16_t>(v->style);
            info.secondHairStyle = static_cast<int16_t>(v->subStyle);
        }
        if (const ItemMasterRecord* colour = model_.CurrentColour()) {
            info.hairColour = static_cast<int8_t>(colour->previewColour);
            info.secondHairColour = colour->previewColour;
        }
    }
    chara->RebuildParts();
    const WornSet worn = model_.ComputeWornSet(0);
    std::array<int32_t, kPlaces> shown{};
    // A look id hides the real item: item 100 with look 200 is drawn as 200, and with look 0 it is
    // drawn as 100.
    for (size_t p = 0; p < worn.size(); ++p) shown[p] = worn[p].lookId != 0 ? worn[p].lookId : worn[p].itemId;
    DressPreviewItems(*chara, shown);
    FinishPreviewLook(*chara);
    PlayMotion();
    chara->SetShowFlag(29);
}

void CFreeShopWindow::ApplyDemLookToPreview() {
    CClientBaseChara* chara = preview_.ShowCharaAgain();
    const CMyPlayerChara* own = OwnPlayerChara();
    if (chara == nullptr || own == nullptr) return;
    DressPreviewAsOwn(*chara, *own, 1);
    chara->RebuildParts();
    // The first six try-on entries are not in place order for the model: entry 0 goes to place 6
    // and entries 1 to 5 go to places 11 to 15. Place 14, for example, is entry 4 and lands at
    // index 8 of the values; places not named here stay 0.
    static constexpr int32_t kDemPlaceOf[kDemPlaces] = {6, 11, 12, 13, 14, 15};
    std::array<uint32_t, kPlaces> values{};
    const TryOnSet& set = model_.Set();
    for (int32_t i = 0; i < kDemPlaces; ++i) {
        values[static_cast<size_t>(kDemPlaceOf[i] - kFirstPlace)] = FreeShopAppearance(set[static_cast<size_t>(i)].itemId);
    }
    chara->ApplyEquipment(values.data(), kPlaces, true, true, 0, false);
    // The value at place 14 is already an appearance id, so this looks up the row of the shown
    // look rather than of the tried item. Without a row, both weapon graphics become 0.
    const ItemMasterRecord* right = FindKnownItem(static_cast<int32_t>(values[14 - kFirstPlace]));
    const int32_t graphic = right != nullptr ? right->displayNo[0] : 0;
    chara->SetRightWeaponGraphic(0, graphic);
    chara->SetRightWeaponGraphic(1, graphic);
    FinishPreviewLook(*chara);
    PlayMotion();
    chara->SetShowFlag(29);
}

// Gives the character to dress for the chosen row and writes its item id to the caller. On the "-"
// row it blanks the character and returns null, so callers stop there; a null can also mean that
// no character was available.
CClientBaseChara* CFreeShopWindow::PreviewCharaForSelection(int32_t* item) {
    *item = model_.RowItem(model_.Selection());
    if (*item == 0) {
        if (CClientBaseChara* chara = preview_.Chara()) FreeShopBlank(*chara);
        return nullptr;
    }
    return preview_.ShowCharaAgain();
}

void CFreeShopWindow::PreviewFurniture() {
    int32_t item = 0;
    CClientBaseChara* chara = PreviewCharaForSelection(&item);
    if (chara == nullptr) return;
    const CFurnitureContainer* table = CCharaMngForCli::Tables().furnitureTable;
    const CFurnitureContainer& furniture = table != nullptr ? *table : CFurnitureContainer::Instance();
    const FurnitureRecord* row = furniture.Find(item);
    // The bare look goes on before the picture, since clearing afterwards would rebuild the parts
    // over it. Furniture without a table row stays bare, at scale 1.
    FreeShopShowBare(*chara);
    if (row != nullptr) {
        if (const CharaPartsDesc* desc = FreeShopPictures().Find(static_cast<uint32_t>(row->pictureId))) {
            chara->ApplyPartsDesc(*desc, false);
        }
        chara->SetCurrentPictureId(row->pictureId);
    }
    chara->RefreshPictEffect(true);
    // A scale of zero or less in the table would make the figure vanish, so 1 is used instead.
    const float scale = row != nullptr && row->scale > 0.0f ? row->scale : 1.0f;
    chara->SetScaleVec(scale, scale, scale);
    chara->ReloadModel(0xFFFFFFFFu);
    if (CGroundModelForCli* ground = GetGroundModel()) {
        const int32_t kind = ItemKindOf(FindKnownItem(item));
        // A floor item clears stage flag 0 and a wall item clears flag 1; other furniture leaves
        // both on. Both are written each time, so choosing a chair after a floor turns flag 0 back
        // on.
        ground->SetShopStageFlag(kind != kFloorKind, kFreeShopPreviewSlot, 0);
        ground->SetShopStageFlag(kind != kWallKind, kFreeShopPreviewSlot, 1);
    }
    PlayMotion();
    chara->SetShowFlag(29);
}

void CFreeShopWindow::PreviewPartner() {
    // Cleared first, so every early return below leaves the buy button disabled when UpdatePrices
    // runs.
    partnerShown_ = false;
    const ItemMasterRecord* entry = FindKnownItem(model_.RowItem(model_.Selection()));
    const PartnerTableRow* row = entry != nullptr ? CPartnerTables::Instance().FindPartner(entry->partnerNo) : nullptr;
    const CharaPartsDesc* desc = row != nullptr ? FreeShopPictures().Find(static_cast<uint32_t>(row->pictureId)) : nullptr;
    // A partner without a picture leaves the preview as it stands.
    if (model_.RowItem(model_.Selection()) != 0 && desc == nullptr) return;
    int32_t item = 0;
    CClientBaseChara* chara = PreviewCharaForSelection(&item);
    // A null picture reaches this point only for the "-" row, since other rows without one have
    // already returned. The call above has blanked the character by then.
    if (chara == nullptr || desc == nullptr) return;
    partnerShown_ = true;
    chara->SetTypeId(0);
    FreeShopShowBare(*chara);
    chara->ApplyPartsDesc(*desc, false);
    chara->SetCurrentPictureId(row->pictureId);
    chara->RefreshPictEffect(true);
    chara->SetRightWeaponGraphic(0, row->rightMotionTable);
    const float scale = row->scale > 0.0f ? row->scale : 1.0f;
    chara->StartScaleChange(scale, 0.0f);
    chara->SetScaleVec(scale, scale, scale);
    chara->ReloadModel(0xFFFFFFFFu);
    chara->SetMotionParams(static_cast<int16_t>(GetMotionId(motionIndex_)), 1);
    chara->SetShowFlag(29);
}

// ---- commands and input ----

void CFreeShopWindow::Buy(const BuyDecision& decision) {
    // A decision has three outcomes: a refusal writes its log line, an empty one does nothing, and
    // the rest is sent. The ids and counts are parallel arrays, so entry 2 of one belongs to entry
    // 2 of the other.
    if (decision.refusalKey != nullptr) {
        AddLogMessage(0, FreeShopText(decision.refusalKey).c_str());
        return;
    }
    if (!decision.Sends()) return;
    SendFreeShopBuy(decision.itemIds.data(), static_cast<int32_t>(decision.itemIds.size()), decision.counts.data(),
                    static_cast<int32_t>(decision.counts.size()));
}

void CFreeShopWindow::AskAllBuy() {
    RefreshWorld();
    std::vector<std::u16string> names;
    int64_t total = 0;
    // Checked on its own because AllBuyConfirmation also returns false without an own player, and
    // the player would then be told that money is short.
    if (!model_.GetWorld().ownPlayer) return;
    if (!model_.AllBuyConfirmation(&names, &total)) {
        AddLogMessage(0, FreeShopText("GAME_SMSG_RECV_SHORTOFMONEY_TEXT").c_str());
        return;
    }
    std::u16string text = FreeShopText("GAME_FREESHOP_ALLBUY_CONFIRM");
    for (const std::u16string& name : names) text += u"\n" + name;
    // Nothing is bought yet. The OK answer arrives later in OnMessage under kFreeShopAllBuyAnswer,
    // and the model then works out the purchase again from fresh data.
    ShowMsgBox(u"", text.c_str(), true, kMsgBoxOkCancel, 0, 0, 0, &relay_, kFreeShopAllBuyAnswer);
}

int32_t CFreeShopWindow::OnCommand(int32_t id) {
    RefreshWorld();
    if (id >= kFreeShopSelectFirst && id < kFreeShopSelectFirst + 6) {
        if (model_.Tab() != kTabHair) return 1;
        model_.StepSelector((id - kFreeShopSelectFirst) / 2, (id - kFreeShopSelectFirst) % 2);
        UpdateHairSelectors();
        RefreshPreview();
        return 1;
    }
    switch (id) {
        case kFreeShopReset:
            motionIndex_ = 0;
            // On the hair tab this button clears only the colour and keeps the chosen style, while
            // kFreeShopReset2 resets the hair. On the other tabs the whole tab is laid out again.
            if (model_.Tab() == kTabHair) {
                model_.ResetColour();
                UpdateHairSelectors();
                RefreshPreview();
            } else {
                model_.SetCount(1);
                LayoutTab();
            }
            return 1;
        case kFreeShopMotion:
            // The remainder wraps the last motion round to the first: after index 16 comes 0.
            motionIndex_ = (motionIndex_ + 1) % kFreeShopMotions;
            PlayMotion();
            return 1;
        case kFreeShopGroup: ShowGroupPopup(); return 1;
        case kFreeShopApply: Buy(model_.BuyChoice()); return 1;
        case kFreeShopApply2: Buy(model_.BuyHairItem()); return 1;
        case kFreeShopUp:
            model_.StepCount(1);
            UpdatePrices();
            return 1;
        case kFreeShopDown:
            model_.StepCount(-1);
            UpdatePrices();
            return 1;
        case kFreeShopReset2:
            motionIndex_ = 0;
            model_.ResetHair();
            // The list, the bar and lastSeenRow_ go back to row 0 together with the model, so
            // Update finds no new selection to apply.
            list.SetCurSel(0);
            list.top = 0;
            bar.SetPos(0);
            lastSeenRow_ = 0;
            UpdateHairSelectors();
            RefreshPreview();
            return 1;
        case kFreeShopAllBuy: AskAllBuy(); return 1;
        default: return 1;
    }
}

void CFreeShopWindow::ShowGroupPopup() {
    if (model_.Tab() != kTabEquip) return;
    // The menu entries hold pointers into these texts, and the menu may outlive this call, so both
    // vectors are static. All texts are added before the first pointer is taken, because a growing
    // vector can move its strings.
    static std::vector<std::u16string> texts;
    static std::vector<PopupMenuItem> items;
    texts.clear();
    items.clear();
    const int32_t n = GroupCount(demMode_);
    for (int32_t g = 0; g < n; ++g) texts.push_back(GetItemKindText(GroupKind(g, demMode_)));
    // Entries are numbered from 1 so that 0 can mean no choice; OnMessage subtracts the 1 again.
    // Group 0 is therefore sent as 1.
    for (int32_t g = 0; g < n; ++g) items.push_back({texts[static_cast<size_t>(g)].c_str(), 82, g + 1});
    // An empty entry ends the list, as no count is passed to the menu.
    items.push_back({});
    const Rect r = group.GetAbsRect();
    ShowPopupMenuWithTarget(r.left + 8, r.bottom + 8, items.data(), this, &groupButton, kFreeShopGroupPopupId, 1);
}

int32_t CFreeShopWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kTabSelectionMessage) {
        LayoutTab();
        return 1;
    }
    if (message == platform::WM_COMMAND) {
        const auto value = static_cast<int32_t>(wParam);
        // A menu choice arrives in the same field as a control id, so the popup is recognised by
        // lParam before the ids are compared. Otherwise a group number could be taken for a
        // control's command.
        if (lParam == kFreeShopGroupPopupId) {
            if (value > 0) {
                RefreshWorld();
                model_.SetGroup(value - 1);
                FillList();
                RefreshPreview();
            }
            ClosePopupMenus();
            return 1;
        }
        if (value == kFreeShopAllBuyAnswer) {
            // Time has passed since the question was shown, so money and worn items are read again
            // before the model decides what to send.
            RefreshWorld();
            Buy(model_.AllBuy());
            return 1;
        }
        if (value == kFreeShopSearch) {
            SearchByName(search.GetText() != nullptr ? search.GetText() : u"");
            return 1;
        }
        if (value == kFreeShopCount) {
            TakeCount(countEdit.GetText() != nullptr ? countEdit.GetText() : u"");
            return 1;
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CFreeShopWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (preview_.OnMouse(message, x, y)) {
        // the right-button turn of the preview
    } else if (message == platform::WM_LBUTTONDOWN && model_.Tab() == kTabEquip) {
        Rect r;
        group.GetRect(&r);
        // The group text opens the same menu as the button beside it. The click and the rectangle
        // are both relative to the window.
        if (group.IsVisible() && r.Contains(vanta::Point{x, y})) ShowGroupPopup();
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

int32_t CFreeShopWindow::Update() {
    preview_.Zoom(zoomIn.GetCheck() == 1, zoomOut.GetCheck() == 1);
    preview_.PollWheel(true);
    // Keeps bar and list in step both ways. If the bar moved since the last pass, the list follows
    // it; otherwise a list scrolled by wheel or keys moves the bar. With both at 5, a wheel turn
    // to 8 takes the second branch and sets the bar to 8.
    if (bar.position != lastBarPos_) {
        lastBarPos_ = bar.position;
        list.top = bar.position;
    } else if (list.top != bar.position) {
        bar.SetPos(list.top);
        lastBarPos_ = bar.position;
    }
    // The furniture tab is left out because PreviewFurniture sets the stage flags itself,
    // according to the chosen item.
    if (model_.Tab() != kTabFurniture) preview_.ShowStage();
    // Selection changes are found by polling. A list without a selection reports a negative row,
    // which is ignored.
    if (list.GetCurSel() >= 0 && list.GetCurSel() != lastSeenRow_) SelectRow(list.GetCurSel());
    return CCtrlDialog::Update();
}

void CFreeShopWindow::ShowListItemInfo(int32_t row, int32_t x, int32_t y) {
    if (model_.Tab() == kTabHair) return;
    // The row counts from the top of the visible part: with the list scrolled to 12, visible row 3
    // is list row 15. The "-" row gives item 0 and opens nothing.
    const int32_t item = model_.RowItem(list.top + row);
    const ItemMasterRecord* master = item > 0 ? FindKnownItem(item) : nullptr;
    if (master == nullptr) return;
    const vanta::Point at = ControlPointOnScreen(list, x, y);
    OpenItemInformation(at.x, at.y, master, 0, nullptr, 0, 0, 0);
}

void CFreeShopWindow::Draw() {
    CCtrlDialog::Draw();
    const Rect abs = GetAbsRect();
    // Control rectangles are relative to the window, so the window's absolute corner is added. The
    // frame reaches 2 beyond each edge, and down shifts it lower: a control from 100 to 200 gets a
    // frame from 98 to 202. Hidden controls get none, so a frame never stays behind.
    const auto frame = [&](const vanta::CCtrlBase& c, int32_t set, int32_t down) {
        if (!c.IsVisible()) return;
        Rect r;
        c.GetRect(&r);
        if (const vanta::FrameImageSet* images = vanta::GetFrameImageSet(set)) {
            vanta::DrawPanelFrame(abs.left + r.left - 2, abs.top + r.top - 2 + down, abs.left + r.right + 2,
                                  abs.top + r.bottom + 2 + down, *images, false, 0xFFFFFFFF);
        }
    };
    switch (model_.Tab()) {
        case kTabHair:
            for (const vanta::CStatic& s : selectTexts) frame(s, 2, 0);
            frame(price2, 1, 2);
            break;
        case kTabEquip:
            frame(group, 2, 0);
            frame(stcAllBuy, 1, 2);
            break;
        case kTabFurniture: frame(countEdit, 2, 2); break;
        default: break;
    }
    frame(price, 1, 2);
    frame(gold, 1, 2);
    frame(itemNum, 1, 2);
    static constexpr int32_t kLineSprites[2] = {1079, 1078};
    for (int32_t i = 0; i < 2; ++i) {
        vanta::ImageRecord image;
        if (vanta::LookupUiSpriteImage(kLineSprites[i], &image) != 0) {
            const Rect& l = lineRects_[i];
            vanta::DrawImageStretched(image, abs.left + l.left, abs.top + l.top, abs.left + l.right, abs.top + l.bottom,
                                      1.0f, 0xFFFFFFFF);
        }
    }
    // Drawn last, so the preview lies over the frames and lines above.
    preview_.Draw();
}

void CFreeShopWindow::OnClose() {
    preview_.Release();
    // Tells the server that the shop is closing by an empty record. Buy returns early on an empty
    // decision, so within this window such a record is sent only here.
    SendFreeShopBuy(nullptr, 0, nullptr, 0);
    CCtrlDialog::OnClose();
}

// ---- openers ----

void OpenFreeShopWindow() {
    CFreeShopWindow& window = CFreeShopWindow::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    const LayoutBox base = GetLayoutBox(FreeShopLayoutId(), u"BASE");
    const std::u16string title = FreeShopText("GAME_FREESHOP_TITLE");
    // The window is created at the corner with the layout's size and centred afterwards; when
    // creation fails there is nothing to centre.
    if (!window.Create(title.c_str(), kFreeShopStyle, Rect{0, 0, base.cx, base.cy}, vanta::CCtrlBase::GetDesktop(),
                       kFreeShopCommand)) {
        return;
    }
    window.CenterWindow();
}

void CloseFreeShopWindow() {
    if (IsFreeShopWindowOpen()) CFreeShopWindow::Instance().Destroy();
}

bool IsFreeShopWindowOpen() { return CFreeShopWindow::Instance().IsCreated(); }

void RefreshFreeShopPrices() {
    if (IsFreeShopWindowOpen()) CFreeShopWindow::Instance().UpdatePrices();
}

// Makes the shop known by name to the window registry and to the window actions. Only function
// pointers are stored, so this step does not itself build the window object.
void RegisterFreeShopWindow() {
    GameWindowEntry entry;
    entry.name = "FreeShopWindow";
    entry.close = CloseFreeShopWindow;
    entry.isOpen = IsFreeShopWindowOpen;
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenFreeShopWindow", OpenFreeShopWindow);
    RegisterWindowAction("CloseFreeShopWindow", CloseFreeShopWindow);
}
