/*
 * Shows the details of one item in a tabbed, scrolling window, with buttons for what can be done
 * with it and a side panel that previews partners and pets. OpenItemInfo stores the request and
 * calls SetItem, which builds the text once and derives tabs, card slots and preview from it.
 * Changes of tab, row or size then go through ApplyFilter, which only selects and places what
 * SetItem built. The button code reads the serial from the stored request while other methods use
 * serial_, so the two must be changed together. OnClose clears the item, and a new opening has to
 * set it again.
 */
#include "windows/item/item_info.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/own_player_stats.h"
#include "chara/partner_tables.h"
#include "chara/pet_rows.h"
#include "core/thread/frame_timer.h"
#include "services/log/log_lines.h"
#include "game/server_events.h"
#include "game/player_actions.h"
#include "session/game_send.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "data/iris_tables.h"
#include "data/monster_npc_tables.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/story_unit_state.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/card_info.h"
#include "windows/item/armor_fusion_rules.h"
#include "windows/item/item_transform.h"
#include "windows/item/recipe_window.h"
#include "windows/item/shown_item_records.h"
#include "data/crafting_tables.h"
#include "data/look_soul_tables.h"
#include "ui/framework/popup_menu.h"
#include "windows/shop/binder_windows.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/motion_try_wnd.h"
#include "windows/partner/actcube_info.h"

using vanta::Rect;

namespace {

constexpr const char* kItemInfoSection = "ItemInfo";
constexpr int32_t kTabButtonFirst = 5420;
constexpr int32_t kItemInfoScrollId = 5400;
constexpr int32_t kItemInfoDescriptionId = 16;
constexpr int32_t kItemInfoScrolledTextMode = 5;  // wrapped, shown from its top line
constexpr int32_t kItemInfoBarWidth = 16;
constexpr int32_t kItemInfoBarImages = 97;
constexpr int32_t kItemInfoIconId = 5402;
constexpr int32_t kLabelX = 9;
constexpr int32_t kValueX = 117;
constexpr int32_t kDifferenceX = 169;
constexpr uint32_t kNameColour = 0xFF86411F;
constexpr uint32_t kItemInfoStyle = 0x12C40000;
// The border Refresh uses when a shown serial can no longer be found: up to this value the window
// closes, above it the window stays as it is.
constexpr int32_t kOwnedSerialLast = 299999999;
constexpr int32_t kItemInfoPreviewCharaId = 320014;
constexpr int32_t kItemInfoPreviewCameraMode = 22;
constexpr int32_t kItemInfoPreviewShowFlag = 12;
constexpr int32_t kItemInfoPreviewCaptionId = 3516;
constexpr int32_t kItemInfoPanelLeft = 300;
constexpr uint32_t kItemInfoTransformedFlag = 0x40;
constexpr int32_t kItemInfoOwnedLimit = 100;
constexpr uint32_t kItemInfoPreviewFrame = 0xFF5A280F;
constexpr int32_t kItemInfoCardHeaderCode = 57;
constexpr int32_t kItemInfoCardTimedFlag = 1;
constexpr int32_t kItemInfoPartnerKind = 85;
constexpr int32_t kItemInfoFurnitureKind = 20;
constexpr int32_t kItemInfoChipKind = 12;
constexpr int32_t kItemInfoRowPictureId = 5450;
constexpr int32_t kItemInfoCardAreaId = 6;
constexpr uint32_t kItemInfoIgnoreRight = 0x4;
constexpr uint32_t kItemInfoCardAreaFlag = 0x20;
constexpr int32_t kItemInfoChipIconCode = 58;
constexpr uint32_t kItemInfoLockedFlag = 0x80;
constexpr int32_t kItemInfoPossessPopupId = 5473;
constexpr int32_t kItemInfoMenuColour = 46;  // 0xFF86411F
constexpr int32_t kItemInfoRidePlaces = 3;
// The equipment places a partner possesses, in menu order (places 0..3).
constexpr std::array<int32_t, 4> kItemInfoPossessPlaces = {14, 15, 10, 11};
constexpr int32_t kItemInfoHairTryOnMode = 3;
constexpr int32_t kItemInfoAnySex = 2;
// A keepsake named for two: its name reads "<own name> & <its name>".
constexpr int32_t kItemInfoPairNamedItem = 10043085;

// Tab images (normal, pressed, hover) by kind.
constexpr std::array<std::array<int32_t, 3>, kItemInfoTabs> kTabImages = {
    {{1224, 1223, 1225}, {1227, 1226, 1228}, {1233, 1232, 1234}, {1236, 1235, 1237}, {1239, 1238, 1240}}};

// Counts the calls of RefreshItemInfo, including those made while no window is open.
int32_t g_refreshes = 0;
constexpr int32_t kItemInfoSystemLogChannel = 0;

// One request for the whole program. It outlives the window, and Refresh rewrites it when it
// follows the item to another serial.
ItemInfoRequest& Request() {
    static ItemInfoRequest request;
    return request;
}
// The window opens at the pointer; its size and tab are kept.
struct CachedSize {
    WindowPlacement size{kItemInfoSection};
    // -1 means the setting has not been read yet. OpenItemInfo reads it once, and after that
    // OnClose keeps the value current.
    int32_t tab = -1;
};
CachedSize& Cached() {
    static CachedSize size;
    return size;
}
// The closing's height write, also for the window still open when the session ends.
void WriteItemInfoHeight(int32_t height) {
    // Only the height is taken over. The real width depends on whether the preview panel is out,
    // so storing it would distort the next opening.
    Cached().size.KeepSize(Cached().size.width, height);
    WriteSettingInt(kItemInfoSection, "cy", height);
}

WindowParamId InfoLayout() { return WindowParamDoc::FindWindowId(u"UI_ITEMINFO"); }
int32_t InfoParam(const char16_t* path) {
    int32_t v = 0;
    GetWindowParamInt(&v, InfoLayout(), path);
    return v;
}

const ItemRecord* FindShownInstance(int32_t serial) { return FindShownItemRecord(serial); }

// Values are kept in tenths and padded to four characters: 5 becomes " 0.5", 123 becomes "12.3"
// and 1234 becomes "123.4". The characters are plain ASCII, so widening them one by one is enough.
std::u16string Tenths(int32_t tenths) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%4.1f", static_cast<double>(tenths) / 10.0);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

// Cells run five to a row, starting one text row and 6 pixels below the header line. Slot 7, for
// example, is column 2 of row 1. The 6 pixels hold the upper border that DrawCardPanel draws, and
// PlaceRowPictures subtracts the same amount to get back to the header.
std::array<Rect, kItemInfoCardSlots> ItemInfoCardCells(int32_t headerTop) {
    std::array<Rect, kItemInfoCardSlots> cells{};
    const int32_t top = headerTop + kItemInfoRowHeight;
    for (int32_t i = 0; i < kItemInfoCardSlots; ++i) {
        const int32_t x = 20 + (i % 5) * kItemInfoCardCell;
        const int32_t y = top + 6 + (i / 5) * kItemInfoCardCell;
        cells[static_cast<size_t>(i)] = Rect{x, y, x + kItemInfoCardCell, y + kItemInfoCardCell};
    }
    return cells;
}

// Returns 0 for a slot with a card, 1 for an open empty slot and 2 for a closed one. A card wins
// over the slot count, so it is shown even in a slot the count does not cover.
int32_t ItemInfoCardCellKind(int32_t slot, int32_t cardId, int32_t cardSlotCount) {
    if (cardId > 0) return 0;
    // Each row opens from its left: up to five slots a row.
    const int32_t row = slot / 5, column = slot % 5;
    // With 7 open slots, row 0 has five and row 1 has 7 - 5 = 2. Slot 6 (column 1) is therefore
    // open and slot 7 (column 2) closed.
    const int32_t openInRow = std::clamp(cardSlotCount - row * 5, 0, 5);
    return column < openInRow ? 1 : 2;
}

// DressPreview looks kind 87 up in the pet rows and the other two in the partner table, so a kind
// added here needs a look-up there too.
bool ItemInfoHasPreview(int32_t kind) { return kind == 85 || kind == 87 || kind == 88; }

CItemInfo& CItemInfo::Instance() {
    static CItemInfo window;
    return window;
}

// -1 stands both for an index outside the tabs and for a tab position this item does not use. An
// index is a place in the tab row; a kind says what the tab shows.
int32_t CItemInfo::TabKind(int32_t index) const {
    return index >= 0 && index < kItemInfoTabs ? tabKinds_[static_cast<size_t>(index)] : -1;
}

int32_t CItemInfo::OnCreate() {
    // Stays in force until the resume at the end, so the method must not return in between.
    vanta::SuspendAutoFocus();
    SetIconImage(3314);
    icon_.Create(vanta::kStyleVisible, Rect{9, 24, 45, 60}, this, kItemInfoIconId);
    icon_.SetSkin(1082);
    icon_.EnableWindow(0);
    chipIcon_.Create(0, Rect{17, 111, 73, 167}, this, kItemInfoRowPictureId);
    chipIcon_.SetSkin(1082);
    chipIcon_.EnableWindow(0);
    lookIcon_.Create(0, Rect{120, 111, 156, 147}, this, kItemInfoRowPictureId);
    lookIcon_.SetSkin(1082);
    lookIcon_.dragEnabled = 0;
    lookIcon_.mouseFlags |= kItemInfoIgnoreRight;  // neither dragged nor used
    cardArea_.Create(0, Rect{141, 173, 269, 185}, this, kItemInfoCardAreaId);
    cardArea_.SetImage(2267);
    // The tabs start hidden, and BuildTabs shows those the item has. The command id is the
    // position in the row, 5420 for the first, and OnCommand turns it back into an index.
    for (int32_t i = 0; i < kItemInfoTabs; ++i) {
        tabs_[static_cast<size_t>(i)].Create(0, Rect{40 * i, 69, 40 * i + 40, 86}, this, kTabButtonFirst + i);
    }
    // The description and its own scroll bar, placed over the tab's last
    // blank rows by PlaceDescription.
    description_.Create(0, u"", Rect{}, this, kItemInfoDescriptionId);
    description_.mode = kItemInfoScrolledTextMode;
    description_.textFormat = 0;
    description_.textColour = item_detail::kTextBrown;
    description_.SetMargins(2, 2);
    description_.SetFont(vanta::GetTexFont(0));
    description_.ShowWindow(0);
    descriptionShown_.clear();
    // Has the same id as the window's own bar. That does no harm here because both are read
    // through their position, in Update and in PlaceDescription, and not through a command.
    descriptionBar_.Create(0, Rect{}, this, kItemInfoScrollId);
    descriptionBar_.SetImages(kItemInfoBarImages);
    descriptionBar_.ShowWindow(0);
    scrollBar_.Create(vanta::kStyleVisible, Rect{Width() - 24, 96, Width() - 8, Height() - 16}, this, kItemInfoScrollId);
    scrollBar_.SetRange(0, 0);
    // Cuts a label to the length its column can hold. DrawLine puts these labels at fixed
    // distances, so a longer one would run into the next.
    const auto fitted = [](const char* key) {
        std::u16string t = LookupTextF("%s", key);
        if (t.size() > item_detail::kLabelChars) t.resize(item_detail::kLabelChars);
        return t;
    };
    weightText_ = fitted("GAME_WEIGHT");
    capacityText_ = fitted("GAME_CAPACITY");
    equipCapacityText_ = fitted("GAME_ITEM_EQUIP_CAPACITY");
    const LayoutBox base = GetLayoutBox(InfoLayout(), u"BASE");
    minHeight_ = InfoParam(u"PARAM/CODE[@KEY='cy_min']") + 48;
    // The maximum is never below the minimum, because OnSizing passes both to std::clamp, which
    // needs them in order. If both parameters read as 0 the limits are 48 and 48.
    maxHeight_ = std::max(InfoParam(u"PARAM/CODE[@KEY='cy_max']") + 2, minHeight_);
    (void)base;
    // Must follow the height limits: the preview's drawing target is made maxHeight_ tall.
    CreatePreviewPanel();
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// ---- the preview ----

int32_t CItemInfo::BaseWidth() const {
    // The width without the preview panel, from the layout or 300 when the layout gives none.
    // ApplyPreview and OnSizing add the panel to it.
    const LayoutBox base = GetLayoutBox(InfoLayout(), u"BASE");
    return base.cx > 0 ? base.cx : kItemInfoPanelLeft;
}

// In window coordinates, and an empty rectangle while no preview is shown. The mouse methods test
// points against it, and DrawPreviewPanel moves it to the screen.
Rect CItemInfo::PreviewArea() const {
    if (!PreviewShown()) return Rect{};
    return Rect{kItemInfoPanelLeft + 5, 25, kItemInfoPanelLeft + kItemInfoPanelWidth - 15, Height() - 15};
}

namespace {

// The camera buttons relative to the panel's left edge and the window's
// bottom.
std::array<Rect, kPreviewCamButtonCount> ItemInfoCameraButtonRects(int32_t height) {
    // Each entry holds left, top, right and bottom, with the vertical values counted up from the
    // window's bottom so the buttons follow a height change. In a window 400 high the first button
    // covers 510 to 531 across and 280 to 302 down.
    static constexpr int32_t kAt[kPreviewCamButtonCount][4] = {
        {210, -120, 231, -98}, {236, -120, 257, -98}, {223, -144, 244, -122}, {223, -96, 244, -74},
        {210, -66, 231, -44},  {236, -66, 257, -44},  {206, -38, 262, -22}};
    std::array<Rect, kPreviewCamButtonCount> rects{};
    for (size_t i = 0; i < rects.size(); ++i) {
        rects[i] = Rect{kItemInfoPanelLeft + kAt[i][0], height + kAt[i][1], kItemInfoPanelLeft + kAt[i][2],
                        height + kAt[i][3]};
    }
    return rects;
}

// An action button's images: normal, pressed, hover, focus, disabled.
using ItemInfoButtonImages = std::array<int32_t, 5>;
constexpr ItemInfoButtonImages kItemInfoTryOnImages = {1035, 1038, 1036, 1037, 1039};
constexpr ItemInfoButtonImages kItemInfoEquipTryOnImages = {1030, 1033, 1031, 1032, 1034};

void SetItemInfoButtonImages(vanta::CButton& b, const ItemInfoButtonImages& images) {
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// A hidden action button of the window.
void CreateItemInfoButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id,
                          const ItemInfoButtonImages& images) {
    b.Create(vanta::kStyleTabStop, r, parent, id);
    SetItemInfoButtonImages(b, images);
    b.ShowWindow(0);
}

// Looks the character up anew at each call. Null means that there is no manager or no character of
// this type under the preview id, so the caller has to test.
CClientBaseChara* ItemInfoPreviewChara() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr
               ? dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(kItemInfoPreviewCharaId))
               : nullptr;
}

}  // namespace

bool ItemInfoPartnerPossessable(const PartnerTableRow* row) { return row != nullptr && row->rideClass == 1; }

// An empty place cannot be possessed, and neither can one holding an item of the four excluded
// kinds.
bool ItemInfoPlacePossessable(const ItemMasterRecord* worn) {
    if (worn == nullptr) return false;
    const int32_t k = worn->kind;
    return k != 65 && k != 66 && k != 110 && k != 111;
}

// Builds the menu answers as numbers in two separate ranges, so OnMessage can tell a seat from an
// equipment place. The carrier form always gets three seats and its equipment is not looked at.
// Otherwise each usable place adds its own index: with places 0 and 2 usable the answers are
// kItemInfoPossessFirst and kItemInfoPossessFirst + 2. An empty list means there is nothing to
// offer.
std::vector<int32_t> ItemInfoPossessAnswers(bool carrierForm, const std::array<const ItemMasterRecord*, 4>& worn) {
    std::vector<int32_t> answers;
    if (carrierForm) {
        for (int32_t seat = 0; seat < kItemInfoRidePlaces; ++seat) answers.push_back(kItemInfoRideFirst + seat);
        return answers;
    }
    for (size_t place = 0; place < worn.size(); ++place) {
        if (ItemInfoPlacePossessable(worn[place])) answers.push_back(kItemInfoPossessFirst + static_cast<int32_t>(place));
    }
    return answers;
}

// Decides in order, and the first match wins: no item or an unjudged one hides the button, then
// come the colour items, then wearable things and furniture, and the hair items last. TryOn
// repeats these distinctions when the button is pressed, so a new case has to be added in both
// places.
ItemTryOnChoice ItemInfoTryOnChoice(const ItemMasterRecord* master, int32_t lookItemId, bool transformShown,
                                    bool judged) {
    if (master == nullptr || !judged) return {};
    if (!transformShown && master->previewColour > 0) return {true, true, false};
    const CHairInfoContainer& hair = CHairInfoContainer::Instance();
    // An item with hair sets is normally left to the last line. While the transform button shows,
    // it is judged as a wearable item instead.
    if (transformShown || hair.Find(master->id).empty()) {
        const int32_t k = master->kind;
        // The kind exclusions are tested before CanEquip, so partners and pets (84 to 88) never
        // get the equipment button even though they count as equipment.
        const bool wearable = IsEquipKind(master) && !(k >= 84 && k <= 88) && k != 65 && k != 66 &&
                              CItemManager::Instance().CanEquip(master, true, lookItemId);
        if (wearable) return {true, true, true};
        if (k == kItemInfoFurnitureKind) return {true, true, false};
        return {};
    }
    // The button shows for every hair item, but it can be pressed only if the set allows the own
    // player's sex.
    return {true, hair.IsAllowed(master->id, GetOwnPlayerInfo().base.sex), false};
}

void CItemInfo::CreatePreviewPanel() {
    previewSwitch_.Create(0, Rect{274, 49, 290, 64}, this, kItemInfoPreviewSwitch);
    previewSwitch_.SetImages(1244, 1245, 1244);
    previewSwitch_.ShowWindow(0);
    previewSwitch_.EnableWindow(0);
    cardReplace_.Create(0, Rect{254, 49, 270, 65}, this, kItemInfoCardReplace);
    cardReplace_.SetImages(2326, 2327, 2326);
    cardReplace_.SetFocusAndDisabledImages(2327, 2326);
    CreateItemInfoButton(transform_, this, Rect{234, 30, 290, 46}, kItemInfoTransform, {2525, 2528, 2526, 2527, 2529});
    CreateItemInfoButton(recipe_, this, Rect{250, 67, 290, 84}, kItemInfoRecipe, {1868, 1871, 1869, 1868, 1868});
    CreateItemInfoButton(possess_, this, Rect{234, 32, 290, 48}, kItemInfoPossess, {2530, 2533, 2531, 2532, 2534});
    CreateItemInfoButton(tryOn_, this, Rect{230, 29, 293, 47}, kItemInfoTryOn, kItemInfoTryOnImages);
    tryOn_.EnableWindow(0);
    preview_.CreateButtons(this, ItemInfoCameraButtonRects(Height()));
    previewCaption_.Create(0, Rect{kItemInfoPanelLeft + 60, Height() - 40, kItemInfoPanelLeft + 185, Height() - 26},
                           this, kItemInfoPreviewCaptionId);
    previewCaption_.SetImage(2125);
    previewCaption_.ShowWindow(0);
    // The target holds the tallest preview area the window can have.
    preview_.Open(kItemInfoPanelWidth - 20, maxHeight_, kItemInfoPreviewCameraMode);
    // The switch is on when no setting is stored. It is the player's wish and is kept apart from
    // previewAvailable_, which says whether the current item has anything to preview.
    previewOn_ = ReadSettingInt(kItemInfoSection, "Style", 1) != 0;
    previewAvailable_ = false;
}

// Rebuilds the preview character for the current item. previewAvailable_ is set before any early
// return, so ApplyPreview can rely on it even when no character could be made. The caller has to
// run ApplyPreview afterwards to show or hide the panel.
void CItemInfo::DressPreview() {
    previewAvailable_ = master_ != nullptr && ItemInfoHasPreview(master_->kind);
    if (!previewAvailable_) return;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return;
    manager->CreateBlankChara(kItemInfoPreviewCharaId);
    CClientBaseChara* chara = ItemInfoPreviewChara();
    if (chara == nullptr) return;
    // These values stay in force when the tables have no row for the item: picture 0, no weapon
    // motion and normal scale.
    int32_t picture = 0, weapon = 0;
    float scale = 1.0f;
    if (master_->kind == 87) {
        PetRowLook pet;
        if (FindPetRowLook(master_->partnerNo, &pet)) {
            picture = pet.pictureId;
            weapon = pet.motionTable;
        }
    } else if (const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(master_->partnerNo)) {
        picture = row->pictureId;
        scale = row->scale;
        weapon = row->rightMotionTable;
        // A fused look shows its own partner's monster picture.
        const ItemMasterRecord* look = lookItemId_ > 0 ? FindKnownItem(lookItemId_) : nullptr;
        const MonsterMasterRecord* monster = look != nullptr && look->partnerNo > 0
                                                 ? CMonsterContainer::Instance().Find(look->partnerNo)
                                                 : nullptr;
        if (monster != nullptr) picture = monster->pictureId;
    }
    DressPreviewChara(*chara, picture, scale, weapon);
    chara->PlayMotion(1, true);
    chara->SetShowFlag(kItemInfoPreviewShowFlag);
    ResetPreviewCamera(preview_.Camera());
}

// Stores only the wish. An item without a preview keeps its panel closed, and the wish takes
// effect again with the next item that has one.
void CItemInfo::SetPreviewOn(bool on) {
    previewOn_ = on;
    ApplyPreview();
}

// Brings the switch, camera buttons, caption and window width in line with the preview state. It
// may be called repeatedly, since the window is resized only when the width really differs.
void CItemInfo::ApplyPreview() {
    if (!IsCreated()) return;
    previewSwitch_.ShowWindow(previewAvailable_ ? 1 : 0);
    previewSwitch_.EnableWindow(previewAvailable_ ? 1 : 0);
    const bool shown = PreviewShown();
    preview_.ShowButtons(shown, shown);
    previewCaption_.ShowWindow(shown ? 1 : 0);
    // A drag in progress would otherwise go on turning a view that can no longer be seen.
    if (!shown) preview_.EndDrag();
    const int32_t width = BaseWidth() + (shown ? kItemInfoPanelWidth : 0);
    if (width != Width()) SetWindowPos(0, 0, 0, width, Height(), 0x2 | vanta::kPlaceOnly);
    PlacePreviewControls();
}

void CItemInfo::PlacePreviewControls() {
    preview_.MoveButtons(ItemInfoCameraButtonRects(Height()));
    if (previewCaption_.IsCreated()) {
        previewCaption_.SetWindowPos(0, kItemInfoPanelLeft + 60, Height() - 40, 125, 14, vanta::kPlaceOnly);
    }
}

void CItemInfo::DrawPreviewPanel(const Rect& abs) {
    if (!PreviewShown()) return;
    const Rect area = PreviewArea();
    const Rect screen{abs.left + area.left, abs.top + area.top, abs.left + area.right, abs.top + area.bottom};
    // The frame is four strips one pixel thick, just outside the area. The top and bottom strips
    // are a pixel longer at both ends and so close the corners.
    vanta::FillRect(Rect{screen.left - 1, screen.top - 1, screen.right + 1, screen.top}, 1.0f, kItemInfoPreviewFrame);
    vanta::FillRect(Rect{screen.left - 1, screen.bottom, screen.right + 1, screen.bottom + 1}, 1.0f,
                    kItemInfoPreviewFrame);
    vanta::FillRect(Rect{screen.left - 1, screen.top, screen.left, screen.bottom}, 1.0f, kItemInfoPreviewFrame);
    vanta::FillRect(Rect{screen.right, screen.top, screen.right + 1, screen.bottom}, 1.0f, kItemInfoPreviewFrame);
    preview_.Draw(screen);
}

// ---- the card panel ----

bool CItemInfo::CardPanelShown() const { return cardPanelItem_ && TabKind(currentTab_) == 2; }

std::array<Rect, kItemInfoCardSlots> CItemInfo::CardCells() const {
    if (!CardPanelShown()) return {};
    const std::vector<const item_detail::ItemInfoLine*> lines = VisibleLines();
    for (int32_t i = firstRow_; i < static_cast<int32_t>(lines.size()) && i < firstRow_ + rowsPerPage_; ++i) {
        if (lines[static_cast<size_t>(i)]->code == kItemInfoCardHeaderCode) {
            return ItemInfoCardCells(kItemInfoFirstRow + (i - firstRow_) * kItemInfoRowHeight);
        }
    }
    return {};
}

// Draws over the rows below the card header, after the text. The cells come from the same scroll
// position as the lines, so both move together.
void CItemInfo::DrawCardPanel(const Rect& abs) {
    const std::array<Rect, kItemInfoCardSlots> cells = CardCells();
    if (cells[0].Width() == 0) return;
    const auto image = [](int32_t id, const Rect& r) {
        vanta::ImageRecord picture{};
        if (vanta::GetImage(id, &picture)) vanta::DrawImageStretched(picture, r.left, r.top, r.right, r.bottom, 1.0f, 0xFFFFFFFF);
    };
    const Rect& first = cells[0];
    const Rect& last = cells[kItemInfoCardSlots - 1];
    // The upper border fills the 6 pixels that ItemInfoCardCells leaves above the first row of
    // cells, and the lower one adds the same height below the last.
    image(2268, Rect{abs.left + first.left, abs.top + first.top - 6, abs.left + last.right, abs.top + first.top});
    image(2269, Rect{abs.left + first.left, abs.top + last.bottom, abs.left + last.right, abs.top + last.bottom + 6});
    for (int32_t i = 0; i < kItemInfoCardSlots; ++i) {
        const Rect& c = cells[static_cast<size_t>(i)];
        const Rect r{abs.left + c.left, abs.top + c.top, abs.left + c.right, abs.top + c.bottom};
        const int32_t kind = ItemInfoCardCellKind(i, cards_[static_cast<size_t>(i)], cardSlotCount_);
        if (kind == 0) {
            // The card is drawn 2 pixels inside its cell on every side, and the slot's small image
            // goes on top of it, so the order of the two calls matters.
            DrawIrisCardTexture(cardImages_[static_cast<size_t>(i)].picture.get(), r.left + 2, r.top + 2, r.Width() - 4,
                            r.Height() - 4);
            image(2283 + i, Rect{r.left, r.top, r.left + 16, r.top + 16});
        } else {
            image(kind == 1 ? 2271 : 2272, r);
        }
    }
}

// Packs the kinds named in the mask to the left, so the tabs have no gaps. A mask with bits 0, 2
// and 4 gives the kinds 0, 2, 4, -1, -1 and a count of 3. Kind 0 is always there, whatever the
// mask says, so the window never lacks a tab.
void CItemInfo::BuildTabs(uint32_t mask) {
    tabKinds_.fill(-1);
    tabCount_ = 0;
    tabKinds_[static_cast<size_t>(tabCount_++)] = 0;
    for (int32_t kind = 1; kind < kItemInfoTabs; ++kind) {
        if (mask & (1u << kind)) tabKinds_[static_cast<size_t>(tabCount_++)] = kind;
    }
    const bool parts = master_ != nullptr && IsDemPartKind(master_->kind);
    for (int32_t i = 0; i < kItemInfoTabs; ++i) {
        vanta::CButton& tab = tabs_[static_cast<size_t>(i)];
        const int32_t kind = tabKinds_[static_cast<size_t>(i)];
        if (kind < 0) {
            tab.ShowWindow(0);
            continue;
        }
        const auto& images = kTabImages[static_cast<size_t>(kind)];
        // Two things can share a tab kind: for part items the tab of kind 4 wears other images.
        // GetToolTip makes a similar distinction for its text.
        if (kind == 4 && parts) {
            tab.SetImages(1242, 1241, 1243);
        } else {
            tab.SetImages(images[0], images[1], images[2]);
        }
        tab.ShowWindow(1);
    }
    // Comes last because the tip of a tab depends on the kind it has just been given.
    RegisterTabTips();
}

// Asks the window's own GetToolTip for each text, so the choice of tip is made in one place. A tab
// that has lost its kind has its old tip removed.
void CItemInfo::RegisterTabTips() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tips = desktop != nullptr ? desktop->ToolTip() : nullptr;
    if (tips == nullptr) return;
    for (int32_t i = 0; i < kItemInfoTabs; ++i) {
        vanta::CButton& tab = tabs_[static_cast<size_t>(i)];
        vanta::ToolTipRequest request{};
        if (TabKind(i) >= 0 && GetToolTip(kTabButtonFirst + i, &request, 0) != 0 && request.text != nullptr) {
            tips->AddTool(&tab, request.text, nullptr, 0);
        } else {
            tips->DelTool(&tab, 0);
        }
    }
}

// These pictures are controls, not part of the drawn text, so they do not scroll by themselves.
// The method has to run after each change of tab, item, size or first row.
void CItemInfo::PlaceRowPictures() {
    const int32_t kind = TabKind(currentTab_);
    const std::vector<const item_detail::ItemInfoLine*> lines = VisibleLines();
    const bool chip = master_ != nullptr && master_->kind == kItemInfoChipKind;
    // The chip picture beside the chip tab's first lines: under its heading,
    // a row higher after one row of scrolling, gone after more.
    int32_t chipTop = -1;
    if (kind == 3 && chip && !lines.empty() && lines[0]->code == kItemInfoChipIconCode && firstRow_ <= 1) {
        // Scrolling by one row moves the picture up by 19 pixels, from 111 to 92.
        chipTop = firstRow_ == 0 ? 111 : 92;
    }
    chipIcon_.SetItem(0, chipTop >= 0 ? master_ : nullptr, 0);
    if (chipTop >= 0) chipIcon_.SetWindowPos(0, 17, chipTop, 56, 56, vanta::kPlaceOnly);
    chipIcon_.ShowWindow(chipTop >= 0 ? 1 : 0);
    // The look item's icon by the look tab's first shown line.
    const ItemMasterRecord* look = lookShownId_ > 0 ? FindKnownItem(lookShownId_) : nullptr;
    int32_t lookTop = -1;
    if (kind == 4 && !chip && look != nullptr && firstRow_ <= 2 && firstRow_ < static_cast<int32_t>(lines.size())) {
        // The code of the top line tells how far the tab has been scrolled, and so how high the
        // picture belongs. From 82 or 83 to 84 to 85 it climbs from 130 to 111 to 92; on any other
        // line it is hidden.
        switch (lines[static_cast<size_t>(firstRow_)]->code) {
            case 82: case 83: lookTop = 130; break;
            case 84: lookTop = 111; break;
            case 85: lookTop = 92; break;
            default: break;
        }
    }
    lookIcon_.SetItem(0, lookTop >= 0 ? look : nullptr, 0);
    if (lookTop >= 0) lookIcon_.SetWindowPos(0, 120, lookTop, 36, 36, vanta::kPlaceOnly);
    lookIcon_.ShowWindow(lookTop >= 0 ? 1 : 0);
    // The card area picture on the card header's row of a marked item.
    int32_t areaTop = -1;
    if (CardPanelShown() && (instanceFlags_ & kItemInfoCardAreaFlag) != 0) {
        const std::array<Rect, kItemInfoCardSlots> cells = CardCells();
        // Goes back from the first cell to the header's row, undoing the offsets of
        // ItemInfoCardCells. An unseen header leaves areaTop at -1, which hides the picture.
        if (cells[0].Width() > 0) areaTop = cells[0].top - 6 - kItemInfoRowHeight;
    }
    if (areaTop >= 0) cardArea_.SetWindowPos(0, 141, areaTop, 128, 12, vanta::kPlaceOnly);
    cardArea_.ShowWindow(areaTop >= 0 ? 1 : 0);
}

// A tip belongs to a fixed rectangle of the window, so the areas are set anew whenever the cells
// move or the cards change.
void CItemInfo::PlaceCardTips() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tips = desktop != nullptr ? desktop->ToolTip() : nullptr;
    if (tips == nullptr) return;
    const std::array<Rect, kItemInfoCardSlots> cells = CardCells();
    for (int32_t i = 0; i < kItemInfoCardSlots; ++i) {
        const Rect& cell = cells[static_cast<size_t>(i)];
        // An empty area would stand for the whole window: a cell off the
        // page or without a card has no tip.
        if (cell.Width() > 0 && cards_[static_cast<size_t>(i)] > 0) {
            tips->AddTool(this, nullptr, &cell, kItemInfoCardTipFirst + i);
        } else {
            tips->DelTool(this, kItemInfoCardTipFirst + i);
        }
    }
}

// Picks the lines whose section bits include the current tab's kind; a line with bits 0 and 2 set
// shows on both of those tabs. The pointers lead into content_.lines and are good only until
// SetItem replaces the content, so they must not be kept.
std::vector<const item_detail::ItemInfoLine*> CItemInfo::VisibleLines() const {
    std::vector<const item_detail::ItemInfoLine*> lines;
    const int32_t kind = TabKind(currentTab_);
    if (kind < 0) return lines;
    for (const item_detail::ItemInfoLine& line : content_.lines) {
        if (line.sections & (1u << kind)) lines.push_back(&line);
    }
    return lines;
}

// The common last step after a change of item, tab, row or height. Rows and the scroll bar are
// settled first, because the tips, pictures and description placed at the end are all positioned
// from firstRow_.
void CItemInfo::ApplyFilter() {
    rowsPerPage_ = std::max((Height() - kItemInfoFirstRow) / kItemInfoRowHeight, 0);
    const auto visible = static_cast<int32_t>(VisibleLines().size());
    scrollBar_.page = std::max(rowsPerPage_, 1);
    scrollBar_.SetRange(0, visible);
    // Keeps the last page full. With 20 lines and 12 rows the first row may be 0 to 8, so a
    // request for 11 becomes 8. Callers may therefore pass any number, also a negative one.
    firstRow_ = std::clamp(firstRow_, 0, std::max(visible - rowsPerPage_, 0));
    // The bar is given the corrected row. Otherwise Update would find the two different and take
    // the bar's old position for a scroll by the player.
    scrollBar_.SetPos(firstRow_);
    for (int32_t i = 0; i < kItemInfoTabs; ++i) tabs_[static_cast<size_t>(i)].SetImageState(i == currentTab_ ? 1 : 0);
    cardReplace_.ShowWindow(cardReplaceItem_ ? 1 : 0);
    cardReplace_.EnableWindow(cardReplaceItem_ ? 1 : 0);
    ShowActionButtons();
    PlaceCardTips();
    PlaceRowPictures();
    PlaceDescription();
}

// Works from the stored request, so the request must already describe the item when SetItem runs;
// OpenItemInfo and Refresh see to that. Showing and enabling are decided apart: a button may be
// visible and still not usable.
void CItemInfo::ShowActionButtons() {
    const int32_t serial = Request().serial;
    const ItemRecord* item = Request().serial > 0 ? CItemManager::Instance().FindItem(Request().serial) : nullptr;
    const bool transformed = item != nullptr && (item->ItemFlags & kItemInfoTransformedFlag) != 0;
    // Offered when the opener gave a mode and the item either can be transformed or already is. An
    // owned item must also be judged first.
    const bool shown = Request().mode != 0 && master_ != nullptr && (content_.judged || serial <= 0) &&
                       (master_->value167 != 0 || transformed);
    // Usable only for an item in the main bag that is not locked, not in a story unit and not in
    // use. An item known only from a list has no record and so shows a disabled button at most.
    const bool enabled = shown && item != nullptr && item->Place == kStoreBody && (item->ItemFlags & 0x80u) == 0 &&
                         !StoryUnitState::ContainsUnit(serial) && !IsMyPlayerInUseItem(serial);
    transform_.ShowWindow(shown ? 1 : 0);
    transform_.EnableWindow(enabled ? 1 : 0);
    // An unjudged owned item keeps its recipes to itself.
    const bool recipes = master_ != nullptr && (content_.judged || serial <= 0) &&
                         CItemRecipeContainer::Instance().IsProduct(master_->id);
    recipe_.ShowWindow(recipes ? 1 : 0);
    recipe_.EnableWindow(recipes ? 1 : 0);
    const PartnerTableRow* partner =
        master_ != nullptr ? CPartnerTables::Instance().FindPartner(master_->partnerNo) : nullptr;
    const bool possess = master_ != nullptr && master_->kind == kItemInfoPartnerKind && item != nullptr &&
                         (item->ItemFlags & kItemInfoLockedFlag) == 0 && ItemInfoPartnerPossessable(partner) &&
                         !IsMyPlayerInUseItem(serial) && !StoryUnitState::ContainsUnit(serial);
    possess_.ShowWindow(possess ? 1 : 0);
    // Has to come after the transform button was shown or hidden, because the try-on choice asks
    // whether that button is visible.
    ShowTryOnButton();
    // Both buttons show: the try-on above the transform; the possess button
    // pushes the transform to the top.
    const bool both = transform_.IsVisible() && tryOn_.IsVisible();
    const uint32_t flags = vanta::kPlaceOnly;
    // With both buttons the try-on covers 19 to 37 and the transform starts at 40, so they do not
    // overlap. Alone they stand at 29 and 30.
    tryOn_.SetWindowPos(0, 230, both ? 19 : 29, 63, 18, flags);
    transform_.SetWindowPos(0, 234, possess ? 16 : both ? 40 : 30, 56, 16, flags);
}

// The images are set anew each time, since one button serves two purposes and the last item may
// have left the other set on it.
void CItemInfo::ShowTryOnButton() {
    const ItemTryOnChoice choice = ItemInfoTryOnChoice(master_, lookItemId_, transform_.IsVisible(),
                                                       (content_.judged || serial_ <= 0));
    tryOnEquipment_ = choice.equipmentImages;
    SetItemInfoButtonImages(tryOn_, tryOnEquipment_ ? kItemInfoEquipTryOnImages : kItemInfoTryOnImages);
    tryOn_.ShowWindow(choice.shown ? 1 : 0);
    tryOn_.EnableWindow(choice.enabled ? 1 : 0);
}

// Collects what is worn in the four places, turns it into answers and opens a menu under the
// button. The reply comes back later through OnMessage. Nothing to offer gives a log line instead
// of an empty menu.
void CItemInfo::AskPossess() {
    if (master_ == nullptr) return;
    const CMyPlayerChara* me = OwnPlayerChara();
    const bool carrier = me != nullptr && me->GetBaseInfo().race == 3 && me->GetBaseInfo().form == 1;
    std::array<const ItemMasterRecord*, 4> worn{};
    const CItemManager& manager = CItemManager::Instance();
    for (size_t place = 0; place < worn.size(); ++place) {
        const ItemRecord* r = manager.GetEquipSlot(kItemInfoPossessPlaces[place]);
        // A slot with serial 0 is empty and stays null. A record without a master is looked up by
        // its item id, so the item still counts as worn.
        if (r != nullptr && r->Serial != 0) worn[place] = r->Master != nullptr ? r->Master : FindKnownItem(static_cast<int32_t>(r->ItemId));
    }
    const std::vector<int32_t> answers = ItemInfoPossessAnswers(carrier, worn);
    if (answers.empty()) {
        AddLogMessage(kItemInfoSystemLogChannel, LookupTextF("GAME_RMENU_POSSESS_ERR_NOEQUIP").c_str());
        return;
    }
    // All texts are built before any menu entry, because the entries hold pointers into these
    // strings. Adding a text afterwards could move the strings and leave the pointers dangling.
    std::vector<std::u16string> texts;
    for (int32_t answer : answers) {
        texts.push_back(answer >= kItemInfoRideFirst ? LookupTextF("GAME_RIDE_PLACE_%d", answer - kItemInfoRideFirst)
                                                             : LookupTextF("GAME_POSSESS_PLACE_%d", answer - kItemInfoPossessFirst));
    }
    std::vector<PopupMenuItem> items;  // the menu copies the list
    for (size_t i = 0; i < answers.size(); ++i) items.push_back({texts[i].c_str(), kItemInfoMenuColour, answers[i]});
    // The empty entry marks the end of the menu: only the pointer to the entries is passed on, not
    // how many there are.
    items.push_back({});
    const Rect at = possess_.GetAbsRect();
    ShowPopupMenu(at.left, at.bottom, items.data(), this, kItemInfoPossessPopupId, 1);
}

int32_t CItemInfo::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && lParam == kItemInfoPossessPopupId) {
        const int32_t answer = static_cast<int32_t>(wParam);
        // Both ranges are brought back to an index from 0 and sent in the same message, so seat 2
        // and place 2 both send 2. Any other answer from this menu sends nothing but still counts
        // as handled.
        if (answer >= kItemInfoPossessFirst && answer < kItemInfoPossessFirst + 4) {
            SendTranceItem(serial_, answer - kItemInfoPossessFirst);
        } else if (answer >= kItemInfoRideFirst && answer < kItemInfoRideFirst + kItemInfoRidePlaces) {
            SendTranceItem(serial_, answer - kItemInfoRideFirst);
        }
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

void CItemInfo::TryOn() {
    if (master_ == nullptr || !tryOn_.IsEnabled()) return;
    if (CFaceBinderWnd::Instance().IsOpen() || CHairBinderWnd::Instance().IsOpen()) return;
    const CHairTryOnWindow& hair = CHairTryOnWindow::Instance();
    // The hair try-on opened from here may be replaced. One that is open in another mode belongs
    // to another use and is left alone.
    if (hair.IsOpen() && hair.Model().Mode() != kItemInfoHairTryOnMode) return;
    const int32_t id = master_->id;
    // The same condition as in ItemInfoTryOnChoice. If the two drift apart, the button would
    // promise one kind of try-on and open another.
    const bool dye = !transform_.IsVisible() && master_->previewColour > 0;
    const bool hairSets = !CHairInfoContainer::Instance().Find(id).empty();
    CloseMotionTryWindow();
    CloseFaceChangeViewWnd();
    if (dye) {
        // A dye colours the own look: the item alone, without a look item.
        OpenTryOnWindow(try_on_opener::kItemInfo, id);
    } else if (hairSets) {
        OpenHairTryOnWindow(kItemInfoHairTryOnMode, id, -1);
    } else if (master_->kind == kItemInfoFurnitureKind) {
        CloseHairTryOnWindow();
        CPartTryOnWindow::Instance().Close();
        CTryOnWindow& tryOn = CTryOnWindow::Instance();
        tryOn.Open(try_on_opener::kItemInfo);
        SetupFurniturePreview(id, 0);
        tryOn.SetSelector(1);
    } else {
        // A DEM part on the part try-on, anything else on the equipment
        // try-on, each with the item's look item.
        CloseHairTryOnWindow();
        // Kinds above 117 go to the part try-on. The two windows exclude each other, so the one
        // not needed is closed before the other opens.
        const bool part = master_->kind > 117;
        if (part) {
            CTryOnWindow::Instance().Close();
            CPartTryOnWindow::Instance().Open(try_on_opener::kItemInfo);
        } else {
            CPartTryOnWindow::Instance().Close();
            CTryOnWindow::Instance().Open(try_on_opener::kItemInfo);
        }
        CTryOnPreviewWindow& window = part ? static_cast<CTryOnPreviewWindow&>(CPartTryOnWindow::Instance())
                                           : static_cast<CTryOnPreviewWindow&>(CTryOnWindow::Instance());
        CItemManager::Instance().TryOnItem(id, lookItemId_, window.GetLookSet());
        window.SetSelector(0);
    }
}

// Checks from the general to the particular, and the first failure is the one reported. An item
// already transformed leaves early with an information request, so neither the limit of owned
// items nor the 0x2 flag holds it back.
void CItemInfo::AskTransform() {
    const int32_t serial = Request().serial;
    const ItemRecord* item = serial > 0 ? CItemManager::Instance().FindItem(serial) : nullptr;
    const auto refuse = [](const char* key) { AddLogMessage(kItemInfoSystemLogChannel, LookupTextF("%s", key).c_str()); };
    if (IsEventCommandWaiting() || GetBusyWindowState() != 0) return refuse("GAME_ITEMTRANS_ERROR_EVENT");
    if (item == nullptr || item->Place != kStoreBody) return refuse("GAME_ITEMTRANS_ERROR_NOTBODY");
    if ((item->ItemFlags & kItemInfoTransformedFlag) != 0) {
        SendItemTransInfo(serial);
        return;
    }
    // 99 owned items still pass; 100 are refused.
    if (CItemManager::Instance().CountOwnedItems() >= kItemInfoOwnedLimit) return refuse("GAME_ITEMTRANS_ERROR_ITEMOVER");
    if ((item->ItemFlags & 0x2u) != 0) {
        // The same flag has two messages: partners and pets, kinds 84 to 88, get their own
        // wording.
        const bool partner = item->Master != nullptr && item->Master->kind >= 84 && item->Master->kind <= 88;
        return refuse(partner ? "GAME_ITEMTRANS_ERROR_DORMANCY" : "GAME_ITEMTRANS_ERROR_TROUBLE");
    }
    StartItemTransform(static_cast<int32_t>(item->ItemId), serial);
}

// The numbers are the endings of the log texts. A replacement window that is already open and an
// item that cannot be found end the request silently.
void CItemInfo::AskCardReplace() {
    const auto refuse = [](int32_t number) {
        AddLogMessage(kItemInfoSystemLogChannel, LookupTextF("GAME_CARDREPLACE_ERRLOG_%d", number).c_str());
    };
    if (IsEventCommandWaiting() || GetBusyWindowState() != 0) return refuse(1);
    if (IsIrisCardReplaceWndOpen()) return;
    const ItemRecord* item = CItemManager::Instance().FindItem(Request().serial);
    if (item == nullptr) return;
    if ((item->ItemFlags & 0x80u) != 0) return refuse(10);
    SendIrisCardInfo(Request().serial);
}

// An index past the tabs in use falls back to the first. Choosing the tab that is already open
// keeps the scroll position; any other tab starts at its top.
void CItemInfo::SelectTab(int32_t index) {
    if (index < 0 || index >= tabCount_) index = 0;
    if (index != currentTab_) firstRow_ = 0;
    currentTab_ = index;
    ApplyFilter();
}

// The sum may leave the valid range for a moment; ApplyFilter brings it back.
void CItemInfo::ScrollRows(int32_t rows) {
    firstRow_ += rows;
    ApplyFilter();
}

// Derives all shown state from the item and its record, in two stages. The first works without a
// window; the second, after the test for creation, fills the controls. The master is kept as a
// pointer, so it must stay valid while the item is shown. The request should be updated before
// this call, as the buttons read it.
void CItemInfo::SetItem(const ItemMasterRecord* master, int32_t serial, int32_t lookItemId) {
    master_ = master;
    serial_ = serial;
    lookItemId_ = lookItemId;
    // Drops the item and its text but leaves the controls as they are. Refresh uses this just
    // before it sets another item.
    if (master == nullptr) {
        content_ = item_detail::DetailText{};
        return;
    }
    item_detail::DetailContext context = item_detail::DefaultDetailContext();
    context.ownJobId = GetOwnPlayerInfo().base.jobId;
    context.ownJobFlag = GetOwnPlayerInfo().base.dualJobId;
    // Whether the own player's skills let it wear this kind whatever its jobs say.
    const OwnPlayerStats& stats = GetOwnPlayerStats();
    // The range 54 to 82 is tested before the weapon test, so a kind that met both would use the
    // first value.
    context.ownMayWearSecondJoker = master->kind >= 54 && master->kind <= 82    ? stats.kindSkill991
                                    : IsWeaponKind(master->kind) ? stats.kindSkill990
                                                                                : false;
    context.levelReduction = GetOwnPlayerInfo().levelSyncId;
    context.nowMs = platform::TimeGetTime();
    // Null for an item known only by its kind, such as shop goods. The text is then built from the
    // master alone.
    const ItemRecord* instance = FindShownInstance(serial);
    content_ = item_detail::BuildDetailText(*master, instance, serial, lookItemId, context);
    if (instance != nullptr && instance->TimerFlag == 1) {
        // Whole minutes, so 119 seconds count as 1. The value -1 below means that nothing is
        // running down, and Update skips its check.
        shownMinutes_ = item_detail::BuildState(*master, instance, context.nowMs).remainSeconds / 60;
    } else {
        shownMinutes_ = -1;
    }
    const item_detail::ItemInfoState state = item_detail::BuildState(*master, instance, context.nowMs);
    instanceFlags_ = instance != nullptr ? state.flags : 0;
    // A look given by the opener takes precedence over the one stored in the record.
    lookShownId_ = lookItemId > 0 ? lookItemId : state.lookItemId;
    cardSlotCount_ = std::clamp(state.cardSlotCount, 0, kItemInfoCardSlots);
    for (int32_t i = 0; i < kItemInfoCardSlots; ++i) {
        const int32_t card = instance != nullptr ? state.slots[static_cast<size_t>(i)] : 0;
        cards_[static_cast<size_t>(i)] = card > 0 ? card : 0;
        // The old images go at once, even for slots that keep a card. They are loaded again
        // further down if the window exists.
        cardImages_[static_cast<size_t>(i)] = IrisCardImages{};
    }
    // equipGroup may be unset and is tested before it is called. Bit 0 of the item flags takes an
    // item out of the card rules even when its kind belongs to an equipment group.
    const bool equipment = context.equipGroup && context.equipGroup(master->kind) != 0 && (master->itemFlags & 0x1u) == 0;
    cardPanelItem_ = content_.judged && equipment && state.timerFlag != kItemInfoCardTimedFlag;
    // The card slots of an owned piece of equipment can be changed where its
    // opener (the bag, the equipment window) allows the item's actions.
    const bool owned = serial > 0 && CItemManager::Instance().FindItem(serial) != nullptr;
    // Also asks whether the opener allows actions, so the same item can have this button when
    // opened from one place and lack it from another.
    cardReplaceItem_ = owned && Request().allowAction != 0 && content_.judged && equipment;
    if (!IsCreated()) return;
    for (int32_t i = 0; i < kItemInfoCardSlots; ++i) {
        const int32_t card = cards_[static_cast<size_t>(i)];
        const IrisCardRecord* record = card > 0 ? CIrisCardContainer::Instance().Find(card) : nullptr;
        if (record != nullptr) LoadIrisCardImages(*record, false, 0, &cardImages_[static_cast<size_t>(i)]);
    }
    icon_.SetItem(serial > 0 ? serial : 0, master, lookItemId);
    icon_.recordOverride = nullptr;  // lists of other stores may move their records
    // The order of the rest is fixed: the tabs must be known before the current one is checked,
    // ApplyFilter needs a valid tab, and ApplyPreview reads what DressPreview found out.
    BuildTabs(content_.tabs);
    // The new item may have fewer tabs than the last. An index that still fits is kept, although
    // it may now stand for another kind.
    if (currentTab_ >= tabCount_) currentTab_ = 0;
    ApplyFilter();
    DressPreview();
    ApplyPreview();
}

// Brings the window up to date after the inventory changed, with one of four results: the same
// item is built again, the window closes, it follows the item to another serial, or it stays as it
// is.
void CItemInfo::Refresh() {
    if (!IsCreated()) return;
    if (master_ == nullptr) {
        CloseItemInfo();
        return;
    }
    const ItemRecord* owned = serial_ > 0 ? CItemManager::Instance().FindItem(serial_) : nullptr;
    if (owned == nullptr) {
        // Shop goods and the items other owners keep stay as they are shown.
        if (serial_ <= 0 || FindShownInstance(serial_) != nullptr) {
            SetItem(master_, serial_, lookItemId_);
        } else if (serial_ <= kOwnedSerialLast) {
            CloseItemInfo();
        }
        return;
    }
    // The same serial with the same master may still have new values, such as count or state, so
    // the text is built again.
    if (owned->Master == master_) {
        SetItem(master_, serial_, lookItemId_);
        return;
    }
    // The serial holds another item now: follow the shown item by its name
    // into the bag and the three carried stores; with none, nothing changes.
    for (int32_t store = 0; store < 4; ++store) {
        const ItemRecord* same = CItemManager::Instance().FindStoreItemByName(kStoreCodes[store], master_->name);
        if (same == nullptr || same->Master == nullptr) continue;
        ItemInfoRequest& request = Request();
        // The request is changed along with the window. Otherwise the action buttons would go on
        // working with the old serial.
        request.master = same->Master;
        request.serial = static_cast<int32_t>(same->Serial);
        request.overlayItemId = 0;
        SetItem(nullptr, 0, 0);
        SetItem(same->Master, static_cast<int32_t>(same->Serial), 0);
        return;
    }
}

// An unjudged owned item shows its balloon text, and this is tested before the custom name so that
// neither name is given away. A custom name comes next and the table name last.
std::u16string CItemInfo::ShownName() const {
    if (master_ == nullptr) return {};
    const ItemRecord* instance = FindShownInstance(serial_);
    if (!content_.judged && serial_ > 0) return GetBalloonText(master_);
    if (instance != nullptr && instance->CustomName[0] != 0) {
        // The array may be full with no zero at the end, so the length is limited as well as the
        // zero looked for.
        size_t n = 0;
        while (n < kItemCustomNameUnits && instance->CustomName[n] != 0) ++n;
        const std::u16string name(instance->CustomName, n);
        if (master_->id == kItemInfoPairNamedItem) return GetOwnPlayerInfo().base.name + u" & " + name;
        return name;
    }
    return master_->name;
}

// Turns the "$R" marks into line breaks. For boxes of up to three rows it also breaks every run of
// 32 characters: a text of 70 without marks is split after 32 and 64. From four rows on, only the
// marks in the text count.
std::u16string ItemInfoDescriptionForRows(std::u16string text, int32_t rows) {
    constexpr std::u16string_view kMark = u"$R";
    constexpr size_t kShortBoxRun = 32;
    if (rows <= 0) return {};
    if (rows <= 3) {
        size_t runStart = 0;
        for (size_t at = 0; at < text.size();) {
            // A mark is looked for before the run length is tested, so a run of exactly 32 that
            // already ends in a mark does not get a second break.
            if (text.compare(at, kMark.size(), kMark) == 0) {
                at += kMark.size();
                runStart = at;
                continue;
            }
            if (at - runStart == kShortBoxRun) {
                // The position stays where it is, so the next pass meets the new mark, skips it
                // and starts a new run behind it.
                text.insert(at, kMark);
                continue;
            }
            ++at;
        }
    }
    for (size_t at = text.find(kMark); at != std::u16string::npos; at = text.find(kMark, at)) text.replace(at, 2, u"\n");
    return text;
}

Rect CItemInfo::DescriptionBox() const {
    constexpr int32_t kDescriptionMaxHeight = 52;
    const int32_t kind = TabKind(currentTab_);
    if (master_ == nullptr || !(kind == 0 || (kind == 4 && master_->kind != kItemInfoChipKind))) return Rect{};
    const auto count = static_cast<int32_t>(VisibleLines().size());
    const int32_t row = std::max(count - 3, 0);
    if (row < firstRow_) return Rect{};
    const int32_t top = kItemInfoFirstRow + (row - firstRow_) * kItemInfoRowHeight;
    // At most 52 pixels high, and cut off 3 pixels above the window's bottom. A window too low for
    // its starting row gives an empty box.
    const int32_t bottom = std::min(top + kDescriptionMaxHeight, Height() - 3);
    if (bottom <= top) return Rect{};
    return Rect{InfoParam(u"PARAM/CODE[@KEY='detail_px']"), top,
                BaseWidth() - InfoParam(u"PARAM/CODE[@KEY='detail_r_fromright']"), bottom};
}

// Runs in every frame from Update, so moving and setting the text happen only when something
// differs. It also carries the description bar's position over to the text, which is how that bar
// scrolls.
void CItemInfo::PlaceDescription() {
    if (!description_.IsCreated()) return;
    // The font slots may have been made anew since the control took its font.
    if (CdxTexFont* small = vanta::GetTexFont(0); description_.font != small) description_.SetFont(small);
    const Rect box = DescriptionBox();
    const bool shown = box.Height() > 0 && box.Width() > kItemInfoBarWidth && description_.font != nullptr;
    const auto place = [](vanta::CCtrlBase& control, const Rect& r) {
        // Compares first, since most calls find the control already in place.
        if (control.rect.left != r.left || control.rect.top != r.top || control.Width() != r.Width() ||
            control.Height() != r.Height()) {
            control.SetWindowPos(0, r.left, r.top, r.Width(), r.Height(), vanta::kPlaceOnly);
        }
    };
    if (shown) {
        // The text leaves the box's right edge to its scroll bar.
        place(description_, Rect{box.left, box.top, box.right - kItemInfoBarWidth, box.bottom});
        place(descriptionBar_, Rect{box.right - kItemInfoBarWidth, box.top, box.right, box.bottom});
        std::u16string text = DescriptionText();
        if (text != descriptionShown_) {
            // Another text starts from its first line.
            descriptionShown_ = std::move(text);
            descriptionBar_.SetPos(0);
            description_.topLine = 0;
            description_.SetText(descriptionShown_.c_str());
        } else {
            description_.SetTopLine(description_.topLine);  // the lines again for the box's size
        }
    } else if (!descriptionShown_.empty()) {
        descriptionShown_.clear();
        description_.topLine = 0;
        description_.SetText(u"");
    }
    if (description_.IsVisible() != shown) description_.ShowWindow(shown ? 1 : 0);
    // The bar stands on the basic tab only; it shows itself when the text
    // runs past the box.
    const bool barTab = shown && TabKind(currentTab_) == 0;
    // Read after the text was set and placed, as the number of lines depends on the box. On other
    // tabs the range is 0, so the bar has nothing to scroll.
    descriptionBar_.page = std::max(description_.visibleLines, 1);
    descriptionBar_.SetRange(0, barTab ? description_.totalLines : 0);
    if (!barTab && descriptionBar_.IsVisible()) descriptionBar_.ShowWindow(0);
    if (description_.topLine != descriptionBar_.position) description_.SetTopLine(descriptionBar_.position);
}

// On the tab of kind 4 this is the look item's description, on the basic tab the item's own. The
// box height less 4, the control's margins of 2 above and below, gives the rows: a box of 52 with
// cells 14 high has 48 / 14 = 3 rows and so gets the forced breaks.
std::u16string CItemInfo::DescriptionText() const {
    const Rect box = DescriptionBox();
    CdxTexFont* small = vanta::GetTexFont(0);
    if (box.Height() <= 0 || small == nullptr || small->CellHeight() <= 0) return {};
    const ItemMasterRecord* described = master_;
    if (TabKind(currentTab_) == 4) described = lookShownId_ > 0 ? FindKnownItem(lookShownId_) : nullptr;
    if (described == nullptr) return {};
    return ItemInfoDescriptionForRows(described->description, (box.Height() - 4) / small->CellHeight());
}

// Returns 1 for a command handled here and 0 for the rest. The tab test takes the whole id range,
// and SelectTab sorts out positions that are not in use.
int32_t CItemInfo::OnCommand(int32_t command) {
    if (command >= kTabButtonFirst && command < kTabButtonFirst + kItemInfoTabs) {
        SelectTab(command - kTabButtonFirst);
        return 1;
    }
    if (command == kItemInfoCardReplace) {
        AskCardReplace();
        return 1;
    }
    if (command == kItemInfoTransform) {
        AskTransform();
        return 1;
    }
    if (command == kItemInfoPossess) {
        AskPossess();
        return 1;
    }
    if (command == kItemInfoTryOn) {
        TryOn();
        return 1;
    }
    if (command == kItemInfoRecipe) {
        ShowRecipeWnd(master_, -1, 1, -1, -1);
        return 1;
    }
    if (command == kItemInfoPreviewSwitch) {
        SetPreviewOn(!previewOn_);
        return 1;
    }
    if (command == kPreviewCamResetButton) {
        ResetPreviewCamera(preview_.Camera());
        return 1;
    }
    return 0;
}

void CItemInfo::DrawLine(const item_detail::ItemInfoLine& line, int32_t x, int32_t y, int32_t width) {
    CdxTexFont* font = vanta::GetTexFont(0);
    if (font == nullptr) return;
    // This line is composed here from the item's own numbers, and the text stored in the line is
    // not used.
    if (line.code == 1 && master_ != nullptr) {
        font->DrawText(static_cast<float>(x + kLabelX), static_cast<float>(y), 1.0f, item_detail::kLabelSilver,
                       (weightText_ + u" " + Tenths(master_->weight)).c_str(), 0);
        // With a third value the columns start at 9, 84 and 159. With two the second moves to 117,
        // the same place as the values of the other lines.
        const int32_t step = master_->carryWeight != 0 ? 75 : 108;
        font->DrawText(static_cast<float>(x + kLabelX + step), static_cast<float>(y), 1.0f, item_detail::kLabelSilver,
                       (capacityText_ + u" " + Tenths(master_->volume)).c_str(), 0);
        if (master_->carryWeight != 0) {
            font->DrawText(static_cast<float>(x + kLabelX + 150), static_cast<float>(y), 1.0f,
                           item_detail::kLabelSilver, (equipCapacityText_ + u" " + Tenths(master_->carryWeight)).c_str(), 0);
        }
        return;
    }
    // A line with nothing but a label may use the whole width, less a strip at the right that
    // leaves room for the scroll bar.
    const bool fullRow = line.value.empty() && line.difference.empty();
    if (fullRow) {
        const Rect row{x + kLabelX, y, x + width - 28, y + kItemInfoRowHeight};
        font->DrawTextRect(&row, 1.0f, line.labelColour, line.label.c_str(), 0);
        return;
    }
    font->DrawText(static_cast<float>(x + kLabelX), static_cast<float>(y), 1.0f, line.labelColour, line.label.c_str(), 0);
    font->DrawText(static_cast<float>(x + kValueX), static_cast<float>(y), 1.0f, line.valueColour, line.value.c_str(), 0);
    if (!line.difference.empty()) {
        font->DrawText(static_cast<float>(x + kDifferenceX + 40), static_cast<float>(y), 1.0f, line.differenceColour,
                       line.difference.c_str(), 0);
    }
}

void CItemInfo::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (master_ == nullptr) return;
    const Rect abs = GetAbsRect();
    if (CdxTexFont* large = vanta::GetTexFont(1)) {
        const Rect name{abs.left + 52, abs.top + 32, abs.right - 72, abs.top + 54};
        large->DrawTextRect(&name, 1.0f, kNameColour, ShownName().c_str(), 0);
    }
    const std::vector<const item_detail::ItemInfoLine*> lines = VisibleLines();
    // Starts at the same row and uses the same page size as CardCells, so the card cells come out
    // directly under their header.
    int32_t y = abs.top + kItemInfoFirstRow;
    for (int32_t i = firstRow_; i < static_cast<int32_t>(lines.size()) && i < firstRow_ + rowsPerPage_; ++i) {
        DrawLine(*lines[static_cast<size_t>(i)], abs.left, y, Width());
        y += kItemInfoRowHeight;
    }
    // Drawn after the text, because the card slots cover rows of the list.
    DrawCardPanel(abs);
    DrawPreviewPanel(abs);
}

int32_t CItemInfo::Update() {
    if (IsVisible()) {
        // The bar can be moved without any message to this window, so its position is picked up
        // here. The drawn lines follow firstRow_ by themselves, while tips and pictures have to be
        // moved.
        if (scrollBar_.position != firstRow_) {
            firstRow_ = scrollBar_.position;
            PlaceCardTips();
            PlaceRowPictures();
        }
        PlaceDescription();
        // A running timed item is rebuilt when its shown minute changes.
        if (shownMinutes_ >= 0 && master_ != nullptr) {
            const ItemRecord* instance = FindShownInstance(serial_);
            if (instance != nullptr) {
                // Comparing minutes avoids a rebuild in every frame: going from 120 to 119 seconds
                // changes 2 to 1 and rebuilds, while 119 to 118 does not.
                const int32_t minutes =
                    item_detail::BuildState(*master_, instance, platform::TimeGetTime()).remainSeconds / 60;
                if (minutes != shownMinutes_) {
                    // The row is noted before the rebuild and put back after it, so a passing
                    // minute does not move the page under the reader.
                    const int32_t keep = firstRow_;
                    Refresh();
                    firstRow_ = keep;
                    ApplyFilter();
                }
            }
        }
        if (PreviewShown()) preview_.Update(GetFrameDeltaTime());
    }
    return CCtrlDialog::Update();
}

// Only the height is free. The width always follows from the layout and the preview panel,
// whatever the mouse asks for.
void CItemInfo::OnSizing(int32_t* width, int32_t* height) {
    *width = BaseWidth() + (PreviewShown() ? kItemInfoPanelWidth : 0);
    *height = std::clamp(*height, minHeight_, maxHeight_);
}

void CItemInfo::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size message may come before the children exist, so nothing is placed until the scroll bar
    // has been created.
    if (!scrollBar_.IsCreated()) return;
    // 112 is the bar's top of 96 plus a margin of 16 below. A window 400 high gets a bar of 288,
    // and a very low one a bar of 0, not a negative height.
    scrollBar_.SetWindowPos(0, Width() - 24, 96, 16, std::max(Height() - 112, 0), vanta::kPlaceOnly);
    scrollBar_.ShowWindow(Height() > 44 ? 1 : 0);
    ApplyFilter();
    PlacePreviewControls();
}

// The right button has three meanings, tried in this order: turning the preview, opening the card
// under the pointer, and closing the window. Releasing the button is handled first of all, so a
// drag also ends when the pointer has left the preview.
int32_t CItemInfo::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONUP && preview_.Dragging()) {
        preview_.EndDrag();
        return 1;
    }
    if (message == platform::WM_RBUTTONDOWN) {
        const vanta::Point at{x, y};
        if (PreviewArea().Contains(at)) {
            preview_.BeginDrag(this);
            return 1;
        }
        const std::array<Rect, kItemInfoCardSlots> cells = CardCells();
        for (int32_t i = 0; i < kItemInfoCardSlots; ++i) {
            const int32_t card = cards_[static_cast<size_t>(i)];
            if (card > 0 && cells[static_cast<size_t>(i)].Contains(at)) {
                OpenCardInfoWnd(card);
                return 1;
            }
        }
        CloseItemInfo();  // a right press anywhere else in the window closes it
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

// Over the preview the wheel goes to the camera and the lines stay still. The pointer is given in
// screen coordinates, so the window's corner is subtracted for that test.
int32_t CItemInfo::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    const Rect abs = GetAbsRect();
    // The wheel reaches the window through its focus; it turns the lines
    // only with the pointer over the window.
    if (!abs.Contains(vanta::Point{x, y})) return 0;
    if (PreviewArea().Contains(vanta::Point{x - abs.left, y - abs.top})) {
        preview_.Wheel(delta, GetFrameDeltaTime());
        return 1;
    }
    // One notch is 120. A delta of 240 scrolls two rows up, -120 one row down, and less than a
    // full notch rounds to no movement.
    ScrollRows(-delta / 120);
    return 1;
}

// Serves two ranges of keys, the card slots and the tabs, and passes other keys to the dialog. A
// return of 0 means that there is no tip.
int32_t CItemInfo::GetToolTip(int32_t key, void* request, int32_t extra) {
    const int32_t slot = key - kItemInfoCardTipFirst;
    if (slot >= 0 && slot < kItemInfoCardSlots && request != nullptr) {
        const int32_t card = cards_[static_cast<size_t>(slot)];
        const ItemMasterRecord* named = card > 0 ? FindKnownItem(card) : nullptr;
        if (named == nullptr || named->name.empty()) return 0;
        // The request receives only a pointer, so the string has to outlive this call. The next
        // card tip on the same thread overwrites it.
        thread_local std::u16string cardText;
        cardText = named->name;
        static_cast<vanta::ToolTipRequest*>(request)->text = cardText.c_str();
        return 1;
    }
    const int32_t index = key - kTabButtonFirst;
    if (index >= 0 && index < kItemInfoTabs && request != nullptr) {
        const int32_t kind = TabKind(index);
        const bool parts = master_ != nullptr && IsDemFusionPartKind(master_->kind);
        thread_local std::u16string text;
        text = kind == 4 && parts ? LookupTextF("%s", "GAME_ITEM_TIP_PARTS") : LookupTextF("GAME_ITEM_TIP_%d", kind);
        if (text.empty()) return 0;
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CItemInfo::OnCancel() { CloseItemInfo(); }

// Saves what should be remembered, then releases what the item held, and only then lets the dialog
// close. The saving has to come first, because the fields it reads are reset below.
void CItemInfo::OnClose() {
    // The possess menu answers the window it was opened for.
    if (const CPopupMenu* menu = GetCurrentPopupMenu(); menu != nullptr && menu->owner == this) ClosePopupMenus();
    if (currentTab_ >= 0) {
        // What is stored is the position in the tab row, not the kind. OpenItemInfo checks it
        // against the tabs of the next item.
        WriteSettingInt(kItemInfoSection, "Tab", currentTab_);
        Cached().tab = currentTab_;
    }
    WriteItemInfoHeight(Height());
    WriteSettingInt(kItemInfoSection, "Style", previewOn_ ? 1 : 0);
    preview_.Close();
    // The preview character belongs to the manager and would remain after the window, so it is
    // released here.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ReleaseWindowChara(kItemInfoPreviewCharaId);
    previewAvailable_ = false;
    cards_.fill(0);
    for (IrisCardImages& images : cardImages_) images = IrisCardImages{};
    cardPanelItem_ = false;
    cardReplaceItem_ = false;
    // Without an item the methods that update and draw have nothing to show, and no pointer to the
    // old master is kept past the closing.
    master_ = nullptr;
    serial_ = 0;
    content_ = item_detail::DetailText{};
    currentTab_ = 0;
    firstRow_ = 0;
    CCtrlDialog::OnClose();
}

// The request is stored before anything else, since SetItem reads it through the buttons. A window
// already open keeps its place and tab and only changes its item. A null master leaves both the
// window and the request untouched.
void OpenItemInfo(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, int32_t overlayItemId,
                  int32_t allowAction, int32_t mode) {
    if (master == nullptr) return;
    ItemInfoRequest& r = Request();
    // The new value is complete before it is assigned, so the counter goes on from the old
    // request.
    r = ItemInfoRequest{x, y, master, serial, overlayItemId, allowAction, mode, r.opened + 1};
    CItemInfo& w = CItemInfo::Instance();
    if (w.IsCreated()) {
        w.SetItem(master, serial, overlayItemId);
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    CachedSize& cached = Cached();
    WindowPlacement& size = cached.size;
    if (size.SizeUnread()) {
        const LayoutBox base = GetLayoutBox(InfoLayout(), u"BASE");
        size.ReadSize(base.cx > 0 ? base.cx : 300, base.cy > 0 ? base.cy : 360);
    }
    const vanta::Point at = vanta::ScreenToClient(vanta::Point{x, y});  // openers pass screen points
    Rect rect{at.x, at.y, at.x + size.width, at.y + size.height};
    const Rect bounds{desktop->rect.left + 8, desktop->rect.top + 8, desktop->rect.right - 8, desktop->rect.bottom - 8};
    // Moves the window inside a border of 8 pixels. With a right limit of 1016, a window of 300
    // opened at 900 would end at 1200 and moves 184 left, to 716. The left and top tests come
    // last, so a window too large for the desktop keeps its upper left corner in view.
    if (rect.right > bounds.right) rect.Offset(bounds.right - rect.right, 0);
    if (rect.bottom > bounds.bottom) rect.Offset(0, bounds.bottom - rect.bottom);
    if (rect.left < bounds.left) rect.Offset(bounds.left - rect.left, 0);
    if (rect.top < bounds.top) rect.Offset(0, bounds.top - rect.top);
    if (!w.Create(LookupTextF("%s", "GAME_ITEM_INFO_TITLE").c_str(), kItemInfoStyle, rect, desktop, kItemInfoWindowId)) {
        return;
    }
    // The tracked size is written through this function when the session ends, so a window still
    // open then also saves its height.
    size.Track(&w, [] { WriteItemInfoHeight(CItemInfo::Instance().Height()); });
    w.SetItem(master, serial, overlayItemId);
    if (cached.tab == -1) cached.tab = ReadSettingInt(kItemInfoSection, "Tab", 0);
    int32_t tab = cached.tab;
    // The tab of kind 3 is reopened only for chips, kind 12. Other items that have such a tab
    // start on the first one.
    if (w.TabKind(tab) == 3 && master->kind != 12) tab = 0;
    // Needs the tab count SetItem has just worked out. A remembered position this item does not
    // have becomes the first tab.
    w.SelectTab(tab < w.TabCount() ? tab : 0);
}

// The next opening reads size and tab from the settings again.
void ResetItemInfoPlace() { Cached() = CachedSize{}; }

void CloseItemInfo() {
    CItemInfo& w = CItemInfo::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemInfoOpen() { return CItemInfo::Instance().IsCreated(); }

const ItemInfoRequest& GetItemInfoRequest() { return Request(); }

void RefreshItemInfo() {
    ++g_refreshes;
    CItemInfo::Instance().Refresh();
}
// Spares the rebuild when the changed stores do not include the one the shown item lies in. Goods
// without a serial, and items no longer found among the owned ones, are left as they are.
void RefreshItemInfoForStores(uint32_t mask) {
    CItemInfo& w = CItemInfo::Instance();
    if (!w.IsCreated() || w.Serial() <= 0) return;
    const ItemRecord* shown = CItemManager::Instance().FindItem(w.Serial());
    if (shown == nullptr || (LocationBit(static_cast<int8_t>(shown->Place)) & mask) == 0) return;
    RefreshItemInfo();
}

int32_t GetItemInfoRefreshCount() { return g_refreshes; }

// Hands the openers and the record finder over as functions, so the code that calls them does not
// need to know these windows. Until this has run, they are not registered from here.
void InstallItemInformationWindows() {
    ItemInformationWindows windows;
    windows.card = OpenCardInfoWnd;
    windows.actcube = [](int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial) {
        OpenActcubeInfoWnd(x, y, master, serial);
    };
    windows.item = OpenItemInfo;
    SetItemInformationWindows(windows);
    SetShownItemRecordFinder(FindShownItemRecord);
}
