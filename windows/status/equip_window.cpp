/*
 * Shows the player's worn items as icons in a window that switches between a compact form and a
 * wider one with character previews, element values and extra buttons. Item changes arrive through
 * a chained hook whose mask says which places to lay again; the DEM part icons and preview figures
 * are renewed after them. One static window object outlives its control, so the refresh methods
 * test IsCreated first. isDem_, read during creation, decides the shifted layout and the second
 * figure. The stage, render targets and preview characters taken in OnCreate are given back in
 * OnClose.
 */
#include "windows/status/element_win.h"
#include "windows/status/equip_window.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "services/device_formats.h"
#include "services/input_snapshot.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "chara/chara_manager.h"
#include "chara/own_look_copy.h"
#include "chara/own_player.h"
#include "chara/pet_place_hook.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "effect/effect_manager.h"
#include "services/ingame_utils.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "field/ground_model.h"
#include "game/game_input_task.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/framework/window_preview_panel.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/status/status_previews.h"
#include "windows/status/status_up_wnd.h"
#include "windows/status/status_windows.h"

using vanta::Rect;

namespace {

constexpr uint32_t kEquipWindowStyle = 0x12C10000;
constexpr uint32_t kEquipControlStyle = vanta::kStyleVisible | vanta::kStyleTabStop;
constexpr uint32_t kEquipStaticStyle = 0x10000000;
constexpr int32_t kEquipPlainId = 16;
constexpr int32_t kEquipCaptionIcon = 3315;
constexpr int32_t kEquipIconSide = 36;
// The distance between the two preview rows: the first preview spans 25 to 275, the second 25 +
// 255 = 280 to 530. The extra buttons and the element panel of a DEM player move down by the same
// amount, which leaves room for the second preview.
constexpr int32_t kDemShift = 255;
constexpr int32_t kPreviewSide = 256;
constexpr int32_t kTextFont = 2;
constexpr int32_t kElementColour = 82;
constexpr int32_t kLargestColour = 75;
constexpr int32_t kSignPopupId = 10;
constexpr int32_t kIconFrameFlag = 0x40;
constexpr int32_t kPreviewCharaId = 320015;
constexpr int32_t kFormPreviewCharaId = 320016;
constexpr int32_t kDemRowOffset = 20;       // the DEM window's places start 20 pixels lower
constexpr int32_t kDemExtraHeight = 205;    // its compact window is this much taller
constexpr int32_t kFormLabelColour = 83;
constexpr uint32_t kRideStyle = 0x30000000;
constexpr int32_t kLookChangeThrottleMs = 1000;
constexpr const char* kSection = "EquipWin";

// One placement shared by opening, closing, resetting and the position setters. Being a local
// static, it is built on the first call and then keeps its values while the window is closed.
WindowPlacement& EquipPlace() {
    static WindowPlacement place(kSection);
    return place;
}
// Window-relative rectangles of the two figures. The second is drawn and hit-tested just for a DEM
// player.
const std::array<Rect, 2> kPreviewRects{Rect{10, 25, 210, 275}, Rect{10, 280, 210, 530}};
// Place p has bit p - 2: place 6 gives bit 4 (0x10) and place 19 gives bit 17 (0x20000), so the
// fourteen bits together make 0x3FFF0.
constexpr uint32_t kWornPlaceBits = 0x3FFF0;  // places 6..19

WindowParamId EquipLayoutId() { return WindowParamDoc::FindWindowId(u"UI_EQUIP"); }
LayoutBox EquipPart(const char16_t* part) { return GetLayoutBox(EquipLayoutId(), part); }
std::u16string EquipText(const char* key) { return LookupTextF("%s", key); }
void EquipSystemLine(const char* key) { AddLogMessage(0, EquipText(key).c_str()); }

// A number in a fixed-width form ("%02d", "%2d").
std::u16string EquipPadded(const char16_t* form, int32_t v) {
    return FillTextArguments(form, {TextArgument::Number(v)}, 16);
}

std::u16string EquipDecimal(int32_t v) {
    // The digits and the minus sign are plain ASCII, so widening each char by itself gives the
    // right UTF-16 text.
    const std::string text = std::to_string(v);
    return std::u16string(text.begin(), text.end());
}

// The parameter order is normal, pressed, hover, focus, disabled. Callers without a disabled
// picture pass -1 for it.
void EquipButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void EquipButtonTip(vanta::CButton& b, const char* key) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    // The texts sit in a ring of sixteen static strings, so the pointer given to the tooltip
    // control stays valid after this call returns. The seventeenth call writes over the first
    // string again.
    static std::array<std::u16string, 16> texts;
    static size_t next = 0;
    std::u16string& text = texts[next++ % texts.size()];
    text = EquipText(key);
    desktop->ToolTip()->AddTool(&b, text.c_str(), nullptr, 0);
}

void EquipStyleStatic(vanta::CStatic& s, uint32_t colour, bool centred) {
    // Without the font the control keeps the one it has, but colour and alignment are still set.
    if (CdxTexFont* font = vanta::GetTexFont(kTextFont)) s.SetFont(font);
    s.textColour = colour;
    if (centred) s.textFormat |= vanta::kTextCentred;
}

// The worn items of places 6..19 with their master records.
std::array<EquipPlaceItem, kEquipIconCount> EquipWornPlaces() {
    // Index i stands for place kEquipFirstPlace + i, and the icon array uses the same numbering. A
    // place without a record keeps the default entry, so callers can walk the array without
    // checking for gaps.
    std::array<EquipPlaceItem, kEquipIconCount> places{};
    const CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kEquipIconCount; ++i) {
        const ItemRecord* r = items.GetEquipSlot(kEquipFirstPlace + i);
        if (r == nullptr) continue;
        EquipPlaceItem& p = places[static_cast<size_t>(i)];
        p.serial = static_cast<int32_t>(r->Serial);
        p.itemId = static_cast<int32_t>(r->ItemId);
        p.count = r->Count;
        // A record whose serial and item id are both zero is an empty place, and its master stays
        // null. Either value alone is enough to look the item up.
        p.master = r->Serial != 0 || r->ItemId != 0 ? CItemContainer::Instance().Find(p.itemId) : nullptr;
    }
    return places;
}

uint32_t EquipNowMs() { return platform::TimeGetTime(); }

// A possessor's name as the place tooltip shows it: lines of at most 256
// pixels of font 1, broken before the character that would pass that.
std::u16string EquipWrappedName(const std::u16string& name) {
    constexpr int32_t kLineWidth = 256;
    CdxTexFont* font = vanta::GetTexFont(1);
    if (font == nullptr) return name;
    std::u16string out;
    int32_t line = 0;
    // NextChar may step over more than one UTF-16 unit, so whole characters are copied by next -
    // p. With 250 pixels used, a character 10 wide would reach 260 and pass 256, so it starts a
    // new line whose width is then 10.
    for (const char16_t* p = name.c_str(); *p != 0;) {
        int32_t length = 0;
        const char16_t* next = CdxTexFont::NextChar(p, &length);
        const int32_t width = font->GetCharWidth(p);
        // The test for line > 0 keeps a character wider than the whole limit from putting an empty
        // line in front of itself.
        if (line > 0 && line + width > kLineWidth) {
            out += u'\n';
            line = 0;
        }
        out.append(p, static_cast<size_t>(next - p));
        line += width;
        p = next;
    }
    return out;
}

// The partner equipment change's mark: a looping effect drawn over the
// icon, 18 pixels into it.
constexpr int32_t kPartnerMarkEffect = 1809;
// Half of the 36 pixel icon side, so the effect is anchored at the icon's centre.
constexpr int32_t kEquipMarkOffset = 18;

// Returns the effect's handle, which the caller must keep to move, draw and stop it. A negative
// handle means that nothing was started, and the handle arrays use -1 for "no mark" in the same
// way.
int32_t StartEquipHighlight(const vanta::CCtrlBase& icon) {
    const Rect r = icon.GetAbsRect();
    const int32_t handle = StartEffect(kPartnerMarkEffect, static_cast<float>(r.left + kEquipMarkOffset),
                                       static_cast<float>(r.top + kEquipMarkOffset), 0.0f, -1.0f, true);
    if (handle >= 0) SetEffectFlags(handle, kEffectFlagDraw2D);
    return handle;
}

// Each handle is set to -1 after the stop, so calling this twice, or on an array that holds no
// marks, does nothing further.
template <size_t N>
void StopEquipHighlights(std::array<int32_t, N>& handles) {
    for (int32_t& handle : handles) {
        if (handle >= 0) StopEffect(handle);
        handle = -1;
    }
}

// The extra slots of a DEM player with their master records.
std::array<EquipPlaceItem, kDemPartSlotCount> EquipDemSlots() {
    std::array<EquipPlaceItem, kDemPartSlotCount> slots{};
    const CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kDemPartSlotCount; ++i) {
        const ItemRecord* r = items.GetExtraSlot(i);
        // Empty records are skipped altogether here, so an empty slot has the default count and a
        // null master.
        if (r == nullptr || (r->Serial == 0 && r->ItemId == 0)) continue;
        EquipPlaceItem& p = slots[static_cast<size_t>(i)];
        p.serial = static_cast<int32_t>(r->Serial);
        p.itemId = static_cast<int32_t>(r->ItemId);
        p.count = r->Count;
        p.master = CItemContainer::Instance().Find(p.itemId);
    }
    return slots;
}

// An owned item flagged 0x40 gets a one-pixel white frame around its icon.
void DrawEquipItemFrame(const Rect& rect, int32_t serial, int32_t mirrorOf) {
    // An icon that mirrors another place gets no frame, because its record is not looked up at
    // all. An item that is no longer owned gives a null record and no frame either.
    const ItemRecord* r = mirrorOf == -1 ? CItemManager::Instance().FindItem(serial) : nullptr;
    if (r == nullptr || (r->ItemFlags & 0xFF & kIconFrameFlag) == 0) return;
    // The right and bottom strips start one pixel inside the rectangle, so the frame lies on the
    // icon's outermost pixels and does not spill over its edge.
    vanta::FillRect(Rect{rect.left, rect.top, rect.right, rect.top + 1}, 1.0f, 0xFFFFFFFF);
    vanta::FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, 1.0f, 0xFFFFFFFF);
    vanta::FillRect(Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, 1.0f, 0xFFFFFFFF);
    vanta::FillRect(Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, 1.0f, 0xFFFFFFFF);
}

// Gives null when there is no manager, when the id has no character, or when the character is of
// another class. Callers have to test the result.
CClientBaseChara* EquipWindowChara(int32_t id) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(id)) : nullptr;
}

// An equipment or DEM part icon takes the view (keeping its own place) and
// shows the view's item, its count and a mirror's half tint.
void ShowEquipView(CItemIcon& icon, EquipIconView& kept, const EquipIconView& shown) {
    // The incoming view may be a default one or belong to another place, while the icon's place is
    // fixed at creation. Losing it would break the empty place's tooltip and the place handed to
    // EquipItemBySerialAt on a drop.
    const int32_t keptPlace = kept.place;
    kept = shown;
    kept.place = keptPlace;
    icon.SetItem(shown.serial, shown.master, 0);
    icon.badgeValue = shown.count;
    icon.halfTint = shown.mirrorOf != -1 ? 1 : 0;
}

// The item windows' change hook with the equipment window's own step after it.
struct EquipItemsChanged {
    // The hook that was installed before this one, run first on each change. The struct is a named
    // type and not a lambda so that RegisterEquipWindow can recognise it inside the std::function
    // and avoid wrapping it twice.
    std::function<void(uint32_t)> previous;
    void operator()(uint32_t mask) const;
};

}  // namespace

// ---- the place icon ----

void CEquipIcon::Show(const EquipIconView& shown) {
    // Sets the item first and registers the tooltip afterwards. The skin is not touched here, so a
    // change of state or skins also needs ApplySkin.
    ShowEquipView(*this, view, shown);
    SetDragEnabled(shown.dragEnabled ? 1 : 0);
    // An empty place names itself in its tooltip too.
    RemoveToolTip();
    RegisterToolTip();
}

// Picks the skin from the current state and useSkinA. It has to run again after either of them, or
// skins, has changed, which UpdateSlotStates does in one pass at its end.
void CEquipIcon::ApplySkin() { SetSkin(skins.For(state, useSkinA)); }

void CEquipIcon::Draw() { CItemIcon::Draw(); }

void CEquipIcon::DrawPicture(const vanta::Rect& rect) {
    // The picture is drawn first, since the frame covers its outer pixels.
    CItemIcon::DrawPicture(rect);
    DrawEquipItemFrame(rect, serial, view.mirrorOf);
}

void CEquipIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // Letting go over no control or over the bare desktop does nothing, so a worn item stays on.
    // Any other control is sent the item's serial and decides for itself.
    if (target == nullptr || target == vanta::CCtrlBase::GetDesktop()) return;
    SendDrop(target, serial);
}

void CEquipIcon::Use() {
    // EquipPlaceForUse turns the icon's view and the worn items into the place to act on, and a
    // negative result ends the use. The record is then fetched again by place, because the array
    // holds just copies of some of its values.
    const int32_t place = EquipPlaceForUse(view, EquipWornPlaces());
    if (place < 0) return;
    CItemManager& items = CItemManager::Instance();
    const ItemRecord* r = items.GetEquipSlot(place);
    if (r == nullptr || r->Serial == 0) return;
    // State 1 marks a possessed place, the one whose tooltip names the possessor. That possession
    // is removed before the item is asked to move to the body store with its full count.
    if (state == 1 && r->Master != nullptr) items.RemovePossessionByPlace(PossessionPlaceOfKind(r->Master->kind));
    items.CheckPossessItemMove(static_cast<int32_t>(r->Serial), kStoreBody, r->Count);
}

int32_t CEquipIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // For a dropped icon, wParam carries the id of the source icon and lParam the item's serial.
    // Icons from anywhere but the inventory go to the base class.
    if (message != kIconDropMessage || static_cast<int32_t>(wParam) != kInventoryIconId) {
        return CIconCtrl::OnMessage(message, wParam, lParam, result);
    }
    CItemManager& items = CItemManager::Instance();
    const ItemRecord* r = items.FindItem(static_cast<int32_t>(lParam));
    if (r == nullptr) return 0;  // not owned
    const ItemMasterRecord* master = CItemContainer::Instance().Find(static_cast<int32_t>(r->ItemId));
    // This test comes before the timed one, so an item that cannot be worn gives the system line
    // and no question about starting its time.
    if (!IsEquipKind(master)) {
        EquipSystemLine("GAME_NO_EQUIP_ITEM");
        return 0;
    }
    // The item has time left but its timer flag is still zero, so equipping waits for a
    // confirmation. Without an installed hook the drop ends here with nothing changed.
    if (r->TimerFlag == 0 && r->RemainSeconds > 0) {
        if (GetItemWindowHooks().confirmTimedUse) GetItemWindowHooks().confirmTimedUse(r->Serial);
        return 0;
    }
    // This path names the place, so the item goes to the icon it was dropped on. A drop on the
    // window itself uses EquipItemBySerial and passes no place.
    if (r->Count >= 1) items.EquipItemBySerialAt(static_cast<int32_t>(r->Serial), view.place);
    return 0;
}

std::u16string CEquipIcon::PlaceToolTip() const {
    // An empty place is named from the text table by its index: the first place looks up
    // GAME_EQUIP_PLACE_0, the third GAME_EQUIP_PLACE_2.
    if (master == nullptr) return LookupTextF("GAME_EQUIP_PLACE_%d", view.place - kEquipFirstPlace);
    const CItemManager& items = CItemManager::Instance();
    const ItemRecord* r = items.FindItem(serial);
    // An icon can still show an item that has just left the inventory. The empty text makes
    // GetToolTip answer 0, so no tooltip appears.
    if (r == nullptr) return {};
    std::u16string name = GetItemName(master->id, r);
    if (state == 1) {
        // The possessor is found by the item's kind, not by the icon's place. Without a known name
        // the tooltip still says that the place is possessed.
        const std::u16string* possessor = items.GetPossessorName(PossessionPlaceOfKind(master->kind));
        name += u" (" + EquipText("GAME_POSSESS") + u")";
        if (possessor != nullptr) name += u"\n" + EquipWrappedName(*possessor);
    }
    EquipRemainTime left;
    if (!EquipRemainingTime(*r, EquipNowMs(), &left)) return name;
    std::u16string timeText = EquipText("GAME_ITEM_REMAINTIME") + u" ";
    // Days are left out when zero, while hours and minutes are written with two digits. One day, 3
    // hours and 5 minutes give " 1", "03" and "05" with their units; without the day the text
    // starts at "03".
    if (left.days != 0) timeText += EquipPadded(u"%2d", left.days) + EquipText("MISC_DAY");
    timeText += EquipPadded(u"%02d", left.hours) + EquipText("MISC_HOUR") + EquipPadded(u"%02d", left.minutes) +
                EquipText("MISC_MINUTE");
    // The text table's form puts the name and the time together.
    return FillTextArguments(EquipText("GAME_ITEMUSEDMSG"), {TextArgument::Text(name.c_str()), TextArgument::Text(timeText.c_str())},
                             255);
}

int32_t CEquipIcon::GetToolTip(int32_t, void* request, int32_t) {
    const std::u16string text = PlaceToolTip();
    if (text.empty() || request == nullptr) return 0;
    return AnswerToolTip(request, text);
}

// ---- the DEM part icon ----

void CDEMEquipIcon::Show(const EquipIconView& shown) {
    ShowEquipView(*this, view, shown);
    // parts come off through the part switch, so the view's own dragEnabled is not used here.
    SetDragEnabled(0);  // parts come off through the part switch, not by a drag
    RemoveToolTip();
    RegisterToolTip();
}

void CDEMEquipIcon::DrawPicture(const vanta::Rect& rect) {
    CItemIcon::DrawPicture(rect);
    DrawEquipItemFrame(rect, serial, view.mirrorOf);
}

int32_t CDEMEquipIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == kIconDropMessage && static_cast<int32_t>(wParam) == kInventoryIconId && parent != nullptr) {
        // The drop is passed to the window, which equips the item by its serial alone. The part
        // icon's place therefore has no say in where the item goes.
        return parent->OnMessage(message, wParam, lParam, result);
    }
    return CIconCtrl::OnMessage(message, wParam, lParam, result);
}

std::u16string CDEMEquipIcon::PartToolTip() const {
    // Part places count from their own first place, so the first part icon looks up
    // GAME_DEMEQUIP_PLACE_0.
    if (master == nullptr) return LookupTextF("GAME_DEMEQUIP_PLACE_%d", view.place - kDemPartFirstPlace);
    return ToolTipText();
}

int32_t CDEMEquipIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    // A filled part place uses the item tooltip of the base class. The code below is reached for
    // an empty place, which is named instead.
    if (master != nullptr) return CItemIcon::GetToolTip(key, request, extra);
    if (request == nullptr) return 0;
    return AnswerToolTip(request, PartToolTip());
}

// ---- the window ----

CEquipWindow& CEquipWindow::Instance() {
    // The object lives until the program ends, while its control is created and destroyed with
    // each opening. Members set outside OnCreate, such as petPlacePicture_, therefore survive a
    // close.
    static CEquipWindow window;
    return window;
}

CEquipWindow::~CEquipWindow() {
    // Covers a program exit with the window still open.
    if (IsCreated()) DestroyCtrl();
}

// Masking with 1 keeps the index within the two-element array whatever number is passed.
Rect CEquipWindow::PreviewRect(int32_t preview) const { return kPreviewRects[static_cast<size_t>(preview & 1)]; }

void CEquipWindow::CreatePlaceIcons() {
    const int32_t a = isDem_ ? kDemRowOffset : 0;
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        CEquipIcon& icon = places_[static_cast<size_t>(k)];
        const auto& corner = kEquipPlaceCorners[static_cast<size_t>(k)];
        // layoutPos_ keeps the place for the compact form. SetStyle adds extraWidth_ to this
        // stored value and not to the current position, so switching back and forth cannot make
        // the icons drift.
        layoutPos_[static_cast<size_t>(k)] = vanta::Point{corner[0], a + corner[1]};
        const vanta::Point at = layoutPos_[static_cast<size_t>(k)];
        icon.Create(vanta::kStyleVisible, Rect{at.x, at.y, at.x + kEquipIconSide, at.y + kEquipIconSide}, this,
                    kEquipmentIconId);
        icon.skins = EquipDefaultSkins(k);
        icon.state = 0;
        icon.useSkinA = true;
        icon.view = EquipIconView{};
        // The place has to be set before Show, which keeps the icon's place and ignores the one in
        // the view it is given.
        icon.view.place = kEquipFirstPlace + k;
        icon.storeKind = static_cast<int8_t>(kEquipFirstPlace + k);
        icon.ApplySkin();
        icon.Show(EquipIconView{});
    }
}

void CEquipWindow::CreateButtons() {
    const int32_t down = isDem_ ? kDemShift : 0;
    struct ButtonRow {
        vanta::CButton* button;
        const char16_t* part;
        int32_t id;
        int32_t images[4];
        const char* tip;
    };
    // The four picture numbers follow the argument order normal, pressed, hover, focus, so they
    // are not ascending: the emotion button has 1160 at rest, 1163 pressed, 1161 under the pointer
    // and 1162 with focus.
    const ButtonRow rows[] = {
        {&emotionButton_, u"BTN_EMOTION", kEquipEmotionButtonId, {1160, 1163, 1161, 1162}, "GAME_EQUIP_EMOTION"},
        {&signButton_, u"BTN_SIGN", kEquipSignButtonId, {1164, 1167, 1165, 1166}, "GAME_EQUIP_SIGN"},
        {&lookChangeButton_, u"BTN_LOOKCHANGE", kEquipLookChangeButtonId, {3376, 3378, 3377, 3379}, "GAME_EQUIP_LOOKCHANGE"},
        {&transButton_, u"BTN_TRANS", kEquipTransButtonId, {3931, 3933, 3932, 3934}, "GAME_EQUIP_TRANS"},
        {&anotherBookButton_, u"BTN_ANOTHERTALEWIND", kEquipAnotherBookButtonId, {3742, 3744, 3743, 3745},
         "GAME_EQUIP_ANOTHERTALEWND"},
    };
    for (const ButtonRow& row : rows) {
        const LayoutBox b = EquipPart(row.part);
        row.button->Create(kEquipControlStyle, Rect{b.px, b.py + down, b.px + b.cx, b.py + down + b.cy}, this, row.id);
        EquipButtonImages(*row.button, row.images[0], row.images[1], row.images[2], row.images[3], -1);
        EquipButtonTip(*row.button, row.tip);
    }
    // These two depend on the player as well as on the style. They start hidden and
    // UpdateExtraButtons decides when they show.
    transButton_.ShowWindow(0);
    anotherBookButton_.ShowWindow(0);
}

void CEquipWindow::CreatePreviewControls(int32_t i) {
    // The second set uses the same layout boxes, moved down by 255 pixels for i = 1.
    const int32_t down = kDemShift * i;
    const auto make = [this, down](vanta::CButton& b, const char16_t* part, int32_t id, int32_t n, bool disabledImage) {
        const LayoutBox box = EquipPart(part);
        b.Create(kEquipControlStyle, Rect{box.px, box.py + down, box.px + box.cx, box.py + down + box.cy}, this, id);
        // The pictures lie in a row from n: rest, hover, focus, pressed and, where there is one,
        // disabled. For the reset button with n = 1040 that gives 1043 pressed and 1044 disabled.
        EquipButtonImages(b, n, n + 3, n + 1, n + 2, disabledImage ? n + 4 : -1);
    };
    const auto at = static_cast<size_t>(i);
    // Reset and motion ids rise by one per preview, and OnCommand subtracts the base id to get the
    // preview index back. The zoom ids rise by two, and those buttons are polled in Update
    // instead.
    make(resetButtons_[at], u"EQRESETBTN", kEquipResetButtonId + i, 1040, true);
    make(motionButtons_[at], u"MOTIONCHGBTN", kEquipMotionButtonId + i, 1045, true);
    make(zoomIns_[at], u"CAMZOOMINBTN", kEquipZoomInButtonId + 2 * i, 2115, false);
    make(zoomOuts_[at], u"CAMZOOMOUTBTN", kEquipZoomOutButtonId + 2 * i, 2120, false);
    const LayoutBox comment = EquipPart(u"COMMENT");
    commentPics_[at].Create(vanta::kStyleVisible,
                            Rect{comment.px, comment.py + down, comment.px + comment.cx, comment.py + down + comment.cy},
                            this, kEquipPlainId);
    commentPics_[at].SetImage(2125);
    motionIndex_[at] = 0;
}

namespace {

// A preview's render target and camera; the figure stands at the height of
// the own race (race 1 is taller and seen from lower down).
void SetUpEquipPreviewView(int32_t index) {
    WindowPreviewView& view = EquipWindowPreviewView(index);
    // Without a device just the render target is left out; the camera is still set up, so code
    // that reads it finds sensible values. The target's colour and depth formats are both derived
    // from the back buffer's format.
    if (platform::gfx::Device* device = GetEngineDevice()) {
        const platform::gfx::Format adapter = GetBackBufferSurfaceDesc().format;
        view.Target().Create(device, kPreviewSide, kPreviewSide, RenderTargetTextureFormatFor(adapter),
                             DepthStencilFormatFor(adapter));
    }
    CCamera& camera = view.camera;
    camera.Init();
    camera.SetMode(9);
    camera.SetViewport(kPreviewSide, kPreviewSide);
    camera.SetZoom(0.3f);
    camera.SetYaw(0.0f);
    const CMyPlayerChara* own = OwnPlayerChara();
    // Without an own player the lower target is used. The pitches are radians: about 5 degrees for
    // race 1 and 10 degrees for the others.
    const bool tall = own != nullptr && own->GetBaseInfo().race == 1;
    camera.SetTarget(0.0f, tall ? 95.0f : 80.0f, 0.0f);
    camera.SetPitch(tall ? 0.08726647f : 0.17453294f);
}

}  // namespace

void CEquipWindow::CreatePreview() {
    SetUpEquipPreviewView(0);
    // The character starts blank and gets its looks and equipment in RefreshPreview. Both it and
    // the stage loaded next are released in OnClose, so each opening takes and returns them once.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreateBlankChara(kPreviewCharaId);
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadStage(CGroundModelForCli::Stage::Equip);
    // Both sets are created whatever the race, which lets SetStyle show or hide either index
    // without asking whether it exists. The second render target and figure are made in
    // CreateDemControls.
    CreatePreviewControls(0);
    CreatePreviewControls(1);
    resetButtons_[1].ShowWindow(0);
    motionButtons_[1].ShowWindow(0);
}

void CEquipWindow::CreateDemControls() {
    const int32_t a = kDemRowOffset;
    // Created in the order of their control ids, each then laid at its own place.
    for (int32_t k : {0, 3, 1, 2, 4, 5}) {
        const DemPartIconRow& row = kDemPartIcons[static_cast<size_t>(k)];
        // The position for the compact form, kept like layoutPos_ so that MoveDemControls can
        // shift from it.
        partPos_[static_cast<size_t>(k)] = Rect{row.x, a + row.y, row.x + kEquipIconSide, a + row.y + kEquipIconSide};
        CDEMEquipIcon& icon = parts_[static_cast<size_t>(k)];
        icon.Create(vanta::kStyleVisible, partPos_[static_cast<size_t>(k)], this, row.controlId);
        icon.skinA = row.skinA;
        icon.skinB = row.skinB;
        icon.useSkinA = true;
        icon.SetSkin(row.skinA);
        icon.view = EquipIconView{};
        icon.view.place = kDemPartFirstPlace + k;
        icon.Show(EquipIconView{});
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tips = desktop != nullptr ? desktop->ToolTip() : nullptr;
    for (int32_t k = 0; k < 3; ++k) {
        const auto at = static_cast<size_t>(k);
        // The three markers are 15 pixels high and 18 apart: with the offset of 20 the first spans
        // 443 to 458 and the second starts at 461.
        ridePos_[at] = Rect{99, a + 423 + 18 * k, 133, a + 438 + 18 * k};
        vanta::CButton& ride = rideButtons_[at];
        ride.Create(kRideStyle, ridePos_[at], this, kEquipRideButtonId);
        // One picture serves all five button states, because the button is a mere indicator and is
        // disabled next. UpdateItemIcons exchanges the picture when the ride changes.
        EquipButtonImages(ride, 2553 + k, 2553 + k, 2553 + k, 2553 + k, 2553 + k);
        ride.EnableWindow(0);
        if (tips != nullptr) {
            tips->AddTool(&ride, LookupTextF("GAME_DEMEQUIP_RIDE_%d", k).c_str(), nullptr, 0);
            // The same text is also offered by the window itself over the marker's rectangle,
            // under keys 1 to 3. WindowToolTip takes the 1 off again, and MoveDemControls uses the
            // key to replace the rectangle.
            tips->AddTool(this, nullptr, &ridePos_[at], k + 1);
        }
    }
    SetWindowPos(0, 0, 0, baseWidth_, baseHeight_ + kDemExtraHeight, vanta::kSizeOnly);
    SetUpEquipPreviewView(1);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreateBlankChara(kFormPreviewCharaId);
    for (int32_t i = 0; i < 2; ++i) {
        const auto at = static_cast<size_t>(i);
        formLabelPos_[at] = Rect{7, 27 + 300 * i, 135, 41 + 300 * i};
        formLabels_[at].Create(kEquipStaticStyle, LookupTextF("GAME_EQUIP_FORM_%d", i).c_str(), formLabelPos_[at], this,
                               kEquipPlainId);
        EquipStyleStatic(formLabels_[at], GetTextColor(kFormLabelColour), false);
    }
}

std::u16string CEquipWindow::WindowToolTip(int32_t key) const {
    // Keys 1 to 3 are the ride markers, so key 2 looks up GAME_DEMEQUIP_RIDE_1. Any other key
    // gives an empty text, which sends GetToolTip to the base class.
    if (!isDem_ || key < 1 || key > 3) return {};
    return LookupTextF("GAME_DEMEQUIP_RIDE_%d", key - 1);
}

int32_t CEquipWindow::GetToolTip(int32_t key, void* request, int32_t extra) {
    const std::u16string text = WindowToolTip(key);
    if (text.empty()) return CCtrlDialog::GetToolTip(key, request, extra);
    if (request == nullptr) return 0;
    // The request keeps a bare pointer, so the text must outlive this call. The string is shared,
    // and the next request writes over it.
    static std::u16string answer;
    answer = text;
    static_cast<vanta::ToolTipRequest*>(request)->text = answer.c_str();
    return 1;
}

void CEquipWindow::CreateElementPanel() {
    const int32_t down = isDem_ ? kDemShift : 0;
    // Takes a part's layout box and moves it by a column or row offset, plus the DEM shift. This
    // way one box in the layout serves a whole row of controls.
    const auto at = [down](const char16_t* part, int32_t dx, int32_t dy) {
        const LayoutBox b = EquipPart(part);
        return Rect{b.px + dx, b.py + dy + down, b.px + dx + b.cx, b.py + dy + down + b.cy};
    };
    const uint32_t colour = GetTextColor(kElementColour);
    elementTitle_.Create(kEquipStaticStyle, EquipText("GAME_ELEMENT_WND_TITLE").c_str(), at(u"ELEM_TAG", 0, 0), this,
                         kEquipPlainId);
    EquipStyleStatic(elementTitle_, colour, false);
    const char* rowKeys[2] = {"GAME_ELEMENT_WND_WEAPON", "GAME_ELEMENT_WND_SHIELD"};
    for (int32_t i = 0; i < 2; ++i) {
        rowLabels_[static_cast<size_t>(i)].Create(kEquipStaticStyle, EquipText(rowKeys[i]).c_str(),
                                                 at(u"OFFENSEDEFENSE", 0, 20 * i), this, kEquipPlainId);
        EquipStyleStatic(rowLabels_[static_cast<size_t>(i)], colour, false);
    }
    // Seven columns stand 35 pixels apart, so the last is 210 pixels right of the first. Each has
    // a weapon value, an armour value and a picture; the zeros are placeholders until
    // UpdateElementValues writes the numbers.
    for (int32_t i = 0; i < 7; ++i) {
        weaponValues_[static_cast<size_t>(i)].Create(kEquipStaticStyle, u"0", at(u"WEAPON_STR", 35 * i, 0), this,
                                                     kEquipPlainId);
        EquipStyleStatic(weaponValues_[static_cast<size_t>(i)], colour, true);
        armourValues_[static_cast<size_t>(i)].Create(kEquipStaticStyle, u"0", at(u"SHIELD_STR", 35 * i, 0), this,
                                                     kEquipPlainId);
        EquipStyleStatic(armourValues_[static_cast<size_t>(i)], colour, true);
        elementPics_[static_cast<size_t>(i)].Create(vanta::kStyleVisible, at(u"ELEMENT_GRP", 35 * i, 0), this, kEquipPlainId);
        elementPics_[static_cast<size_t>(i)].SetImage(2256 + i);
    }
}

int32_t CEquipWindow::OnCreate() {
    SetIconImage(kEquipCaptionIcon);
    const CMyPlayerChara* own = OwnPlayerChara();
    // The answer is kept for as long as this control exists, since positions, sizes and the
    // release in OnClose all depend on it. Without an own player the plain layout is built.
    isDem_ = own != nullptr && own->GetBaseInfo().race == 3;
    const LayoutBox base = EquipPart(u"BASE");
    // The base size and isDem_ must be set before the Create calls below, which use them for their
    // positions and the window's size.
    baseWidth_ = base.cx;
    baseHeight_ = base.cy;
    style_ = 0;
    CreatePlaceIcons();
    CreateButtons();
    CreatePreview();
    if (isDem_) CreateDemControls();
    CreateElementPanel();
    // The values need the labels that CreateElementPanel has just made. SetStyle comes last
    // because it shows, hides and moves nearly everything created above.
    UpdateElementValues();
    ApplyLayout();
    SetStyle(0, 1);
    return CCtrlDialog::OnCreate();
}

void CEquipWindow::ApplyLayout() {
    // The icons are cleared first, then the full mask of -1 lays each place again from the worn
    // items.
    for (CEquipIcon& icon : places_) icon.Show(EquipIconView{});
    UpdateSlotStates(-1);
    SetWindowPos(0, 0, 0, baseWidth_, baseHeight_ - kCompactCut + (isDem_ ? kDemExtraHeight : 0), vanta::kSizeOnly);
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        const vanta::Point at = layoutPos_[static_cast<size_t>(k)];
        places_[static_cast<size_t>(k)].SetWindowPos(0, at.x, at.y, 0, 0, vanta::kMoveOnly);
    }
    // Icons 1 and 3 exist so that index and place keep matching, but they stay hidden and take no
    // input. Nothing later shows them again.
    for (int32_t hidden : {1, 3}) {
        places_[static_cast<size_t>(hidden)].ShowWindow(0);
        places_[static_cast<size_t>(hidden)].EnableWindow(0);
    }
}

void CEquipWindow::SetStyle(int32_t style, int32_t keepRightEdge) {
    // Set before anything else, because RefreshPreview and UpdateExtraButtons below read it. While
    // the window is closed, this is all that happens.
    style_ = style;
    if (!IsCreated()) return;
    if (style == 1) {
        extraWidth_ = kExtraWidth;
        extraHeight_ = isDem_ ? 130 : 80;
        // The figures are not kept up to date in the compact form, where RefreshPreview returns
        // early, so they are rebuilt on each switch to the wide form.
        RefreshPreview();
    } else {
        extraWidth_ = 0;
        extraHeight_ = 0;
    }
    const int32_t show = style == 1 ? 1 : 0;
    elementTitle_.ShowWindow(show);
    for (auto& s : weaponValues_) s.ShowWindow(show);
    for (auto& s : armourValues_) s.ShowWindow(show);
    for (auto& p : elementPics_) p.ShowWindow(show);
    for (auto& s : rowLabels_) s.ShowWindow(show);
    for (vanta::CButton* b : {&emotionButton_, &signButton_, &lookChangeButton_, &zoomIns_[0], &zoomOuts_[0],
                              &resetButtons_[0], &motionButtons_[0]}) {
        b->ShowWindow(show);
    }
    commentPics_[0].ShowWindow(show);
    UpdateExtraButtons();
    // The second preview's zoom buttons and frame need both the wide form and a DEM player.
    const int32_t formShow = style == 1 && isDem_ ? 1 : 0;
    zoomIns_[1].ShowWindow(formShow);
    zoomOuts_[1].ShowWindow(formShow);
    commentPics_[1].ShowWindow(formShow);
    const int32_t width = baseWidth_ + extraWidth_;
    // The height is put together from the base each time. A DEM player's compact window is
    // baseHeight_ - kCompactCut + 205, and the wide form adds another 130; for other races the
    // wide form adds 80.
    const int32_t height = baseHeight_ - kCompactCut + (isDem_ ? kDemExtraHeight : 0) + extraHeight_;
    Rect r;
    GetRect(&r);
    // Keeping the right edge makes the window grow to the left. With the edge at 1000 and a new
    // width of 500, x becomes 500; otherwise the left edge stays and the right one moves.
    const int32_t x = keepRightEdge != 0 ? r.right - width : r.left;
    SetWindowPos(0, x, r.top, width, height, vanta::kPlaceOnly);
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        const vanta::Point at = layoutPos_[static_cast<size_t>(k)];
        // The wide form puts the previews at the left, so the icons step right by the added width.
        // In the compact form extraWidth_ is 0 and they return to their stored places.
        places_[static_cast<size_t>(k)].SetWindowPos(0, at.x + extraWidth_, at.y, 0, 0, vanta::kMoveOnly);
    }
    if (isDem_) MoveDemControls();
    // The window's edges have moved, so whether it still touches the status window is worked out
    // again.
    UpdateStatusDock();
}

void CEquipWindow::MoveDemControls() {
    for (int32_t k = 0; k < kDemPartIconCount; ++k) {
        const Rect& at = partPos_[static_cast<size_t>(k)];
        parts_[static_cast<size_t>(k)].SetWindowPos(0, at.left + extraWidth_, at.top, 0, 0, vanta::kMoveOnly);
    }
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tips = desktop != nullptr ? desktop->ToolTip() : nullptr;
    for (int32_t k = 0; k < 3; ++k) {
        Rect at = ridePos_[static_cast<size_t>(k)];
        at.Offset(extraWidth_, 0);
        rideButtons_[static_cast<size_t>(k)].SetWindowPos(0, at.left, at.top, 0, 0, vanta::kMoveOnly);
        if (tips != nullptr) {
            // The tool's rectangle is a copy inside the tooltip control and does not follow the
            // buttons. It is taken out and added again under the same key at the new position.
            tips->DelTool(this, k + 1);
            tips->AddTool(this, nullptr, &at, k + 1);
        }
    }
    for (int32_t i = 0; i < 2; ++i) {
        const Rect& at = formLabelPos_[static_cast<size_t>(i)];
        formLabels_[static_cast<size_t>(i)].SetWindowPos(0, at.left + extraWidth_, at.top, 0, 0, vanta::kMoveOnly);
    }
}

void CEquipWindow::OnMoveEnd() {
    CCtrlDialog::OnMoveEnd();
    UpdateStatusDock();
}

void CEquipWindow::UpdateStatusDock() {
    CStatusUpWin& status = CStatusUpWin::Instance();
    // With either window closed there is nothing to dock to, and the flag must not keep its old
    // value.
    if (!IsCreated() || !status.IsCreated()) {
        statusDocked_ = false;
        return;
    }
    const Rect e = GetAbsRect();
    const Rect s = status.GetAbsRect();
    int32_t dock = 0;
    // The tops must be less than 10 pixels apart, and so must the facing edges: a gap of 9 docks,
    // one of 10 does not. Dock 2 means that this window stands to the right of the status window,
    // dock 1 to its left.
    if (std::abs(e.top - s.top) < 10) {
        if (std::abs(e.left - s.right) < 10) {
            dock = 2;
        } else if (std::abs(e.right - s.left) < 10) {
            dock = 1;
        }
    }
    // The status window is told even when the result is 0, which clears an earlier dock.
    status.SetEquipDock(dock);
    statusDocked_ = dock != 0;
}

void CEquipWindow::UpdateExtraButtons() {
    if (!IsCreated()) return;
    const CMyPlayerChara* own = OwnPlayerChara();
    const bool extended = style_ == 1;
    anotherBookButton_.ShowWindow(own != nullptr && own->GetInUseMode() != 0 && extended ? 1 : 0);
    // Shown in the wide form to a player with a race rank above zero, but not to race 3. The other
    // button depends on the in-use mode instead, and both are hidden without an own player.
    transButton_.ShowWindow(own != nullptr && own->GetBaseInfo().raceRank > 0 && own->GetBaseInfo().race != 3 && extended ? 1
                                                                                                                       : 0);
}

void CEquipWindow::UpdateSlotStates(int32_t mask) {
    if (!IsCreated()) return;
    const CMyPlayerChara* own = OwnPlayerChara();
    // Without an own player the weapon counts as 0 and the states and hand skins stay as they are,
    // while the icons are still laid from the worn items.
    const int32_t weapon = own != nullptr ? own->GetWeaponType() : 0;
    if (own != nullptr) {
        const OwnEquipView player = CurrentOwnEquipView();
        std::array<int32_t, 4> link{};
        for (int32_t k = 0; k < 4; ++k) link[static_cast<size_t>(k)] = own->GetLinkId(k);
        const bool demForm = own->GetBaseInfo().race == 3 && own->GetBaseInfo().form == 1;
        const EquipPlaceStates states = ComputeEquipPlaceStates(weapon, player.linkedCharaIds, link, demForm);
        // Icon index is place minus the first place, so 8 and 9 are places 14 and 15, the hands,
        // and 4 and 5 are places 10 and 11.
        places_[8].state = states.rightHand;
        places_[9].state = states.leftHand;
        places_[4].state = states.accessory;
        places_[5].state = states.body;
    }
    // LayEquipIcons starts from the views now shown and gets the mask of changed places. The views
    // are therefore copied out, updated together and then shown again, instead of being built from
    // nothing.
    std::array<EquipIconView, kEquipIconCount> views;
    for (int32_t k = 0; k < kEquipIconCount; ++k) views[static_cast<size_t>(k)] = places_[static_cast<size_t>(k)].view;
    LayEquipIcons(views, EquipWornPlaces(), mask);
    for (int32_t k = 0; k < kEquipIconCount; ++k) {
        CEquipIcon& icon = places_[static_cast<size_t>(k)];
        icon.useSkinA = true;
        icon.Show(views[static_cast<size_t>(k)]);
    }
    if (own != nullptr) {
        const std::array<EquipIconSkins, 2> hands = EquipHandSkins(weapon);
        places_[8].skins = hands[0];
        places_[9].skins = hands[1];
    }
    // Runs after state, useSkinA and the hand skins are all settled, as ApplySkin reads all three.
    for (CEquipIcon& icon : places_) icon.ApplySkin();
    // Comes after Show, which sets the icon's item and would undo the picture. It is used just
    // while icon 12 holds no item.
    if (!petPlacePicture_.empty() && places_[12].master == nullptr) places_[12].SetNamedPicture(petPlacePicture_.c_str());
    HighlightPartnerPlaces();
}

// Fills the row and returns true if the worn partner has an equipment change to point out. It
// fails when the option hides the marks, when the partner place is empty, or when the partner has
// no entry; the row is then left alone.
bool CEquipWindow::PartnerChange(PartnerChangeRow* row) const {
    constexpr uint32_t kHidePartnerMarksOption = 0x400;
    if (GetPlayerOptionFlags() & kHidePartnerMarksOption) return false;
    const ItemRecord* partner = CItemManager::Instance().GetEquipSlot(kEquipPartnerPlace);
    const ItemMasterRecord* master =
        partner != nullptr && partner->Serial != 0 ? CItemContainer::Instance().Find(static_cast<int32_t>(partner->ItemId)) : nullptr;
    if (master == nullptr) return false;
    const PetEquipChangeEntry entry = CPetEquipChgContainer::Instance().Get(master->id);
    if (entry.id == 0) return false;
    *row = PartnerChangeRow{entry.itemKind, entry.value2 == 1, entry.value3};
    return true;
}

void CEquipWindow::HighlightPartnerPlaces() {
    // Old marks are stopped before any early return, so a partner taken off also loses its marks,
    // and a repeated call does not start a second effect on the same icon.
    StopEquipHighlights(placeEffects_);
    PartnerChangeRow row;
    if (!PartnerChange(&row)) return;
    const std::array<EquipPlaceItem, kEquipIconCount> worn = EquipWornPlaces();
    // The partner's own index is passed along with the worn items; the search over the DEM slots
    // has no such place and passes -1. The result is an index, so 8 becomes place 14.
    const int32_t at = FindPartnerChangeMatch(row, worn.data(), worn.size(), kEquipPartnerPlace - kEquipFirstPlace);
    if (at < 0) return;
    const int32_t place = kEquipFirstPlace + at;
    std::vector<int32_t> marked{place};
    // A two-handed change in the right hand occupies the left as well, so place 15 is marked too.
    if (place == 14 && row.twoHanded) marked.push_back(15);
    for (const int32_t p : marked) {
        const int32_t icon = EquipIconOfPlace(p);
        placeEffects_[static_cast<size_t>(icon)] = StartEquipHighlight(places_[static_cast<size_t>(icon)]);
    }
}

void CEquipWindow::HighlightPartnerParts() {
    StopEquipHighlights(partEffects_);
    PartnerChangeRow row;
    if (!PartnerChange(&row)) return;
    const std::array<EquipPlaceItem, kDemPartSlotCount> slots = EquipDemSlots();
    const int32_t slot = FindPartnerChangeMatch(row, slots.data(), slots.size(), -1);
    if (slot < 0) return;
    std::vector<int32_t> marked{slot};
    constexpr int32_t kArmSlot = 4, kArmMirror = 5;
    if (slot == kArmSlot && row.twoHanded) {
        marked.push_back(kArmMirror);
        const int32_t kind = slots[kArmSlot].master != nullptr ? slots[kArmSlot].master->kind : 0;
        // For these kinds in the arm slot the other four parts are marked as well, so all six
        // icons, 0 to 5, carry the effect.
        if (kind >= 122 && kind <= 125) marked.insert(marked.end(), {0, 1, 2, 3});
    }
    for (const int32_t icon : marked) partEffects_[static_cast<size_t>(icon)] = StartEquipHighlight(parts_[static_cast<size_t>(icon)]);
}

void CEquipWindow::StopHighlights() {
    StopEquipHighlights(placeEffects_);
    StopEquipHighlights(partEffects_);
}

void CEquipWindow::DrawHighlights() {
    const auto draw = [](int32_t& handle, const vanta::CCtrlBase& icon) {
        if (handle < 0) return;
        const Rect r = icon.GetAbsRect();
        // The window may have been moved or widened since the last frame, so the effect is put
        // back over its icon before each drawing.
        MoveEffect(handle, static_cast<float>(r.left + kEquipMarkOffset), static_cast<float>(r.top + kEquipMarkOffset), 0.0f);
        if (!DrawEffectToUiList(handle)) handle = -1;  // it has ended
    };
    for (size_t i = 0; i < placeEffects_.size(); ++i) draw(placeEffects_[i], places_[i]);
    for (size_t i = 0; i < partEffects_.size(); ++i) draw(partEffects_[i], parts_[i]);
}

void CEquipWindow::UpdateItemIcons(int32_t mask) {
    if (!IsCreated() || !isDem_) return;
    std::array<EquipIconView, kDemPartIconCount> views;
    // As with the worn places, the current views are the starting point and the mask tells which
    // of them to lay again.
    for (int32_t k = 0; k < kDemPartIconCount; ++k) views[static_cast<size_t>(k)] = parts_[static_cast<size_t>(k)].view;
    LayDemPartIcons(views, EquipDemSlots(), mask);
    for (int32_t k = 0; k < kDemPartIconCount; ++k) parts_[static_cast<size_t>(k)].Show(views[static_cast<size_t>(k)]);
    const CMyPlayerChara* own = OwnPlayerChara();
    // The markers are renewed in form 1 alone; in the other form they keep the pictures they had.
    // A marker counts as held if either the linked character id or the link id is not zero.
    if (own != nullptr && own->GetBaseInfo().race == 3 && own->GetBaseInfo().form == 1) {
        const OwnEquipView player = CurrentOwnEquipView();
        for (int32_t k = 0; k < 3; ++k) {
            const bool held = player.linkedCharaIds[static_cast<size_t>(k)] != 0 || own->GetLinkId(k) != 0;
            const int32_t image = DemRideImage(k, held);
            EquipButtonImages(rideButtons_[static_cast<size_t>(k)], image, image, image, image, image);
        }
    }
    HighlightPartnerParts();
    RefreshFormPreview();
}

void CEquipWindow::SetPetPlacePicture(bool show) {
    // The name is stored even while the window is closed and is applied when the next opening lays
    // its icons. An empty name means no picture, and laying all places again then brings back the
    // plain empty icon.
    petPlacePicture_ = show ? kPetPlacePicture : "";
    if (IsCreated()) UpdateSlotStates(-1);
}

void CEquipWindow::UpdateElementValues() {
    if (!IsCreated()) return;
    const CElementWin& elements = CElementWin::Instance();
    const std::array<std::array<vanta::CStatic, 7>*, 2> rows{&weaponValues_, &armourValues_};
    for (int32_t row = 0; row < 2; ++row) {
        // Row 0 is the weapon's values and row 1 the armour's, in the order of the array above.
        const std::array<int32_t, 7>& values = elements.Row(row);
        const int32_t largest = LargestElementIndex(values);
        for (int32_t i = 0; i < 7; ++i) {
            vanta::CStatic& s = (*rows[static_cast<size_t>(row)])[static_cast<size_t>(i)];
            s.SetText(EquipDecimal(values[static_cast<size_t>(i)]).c_str());
            // The colour is written for all seven labels, so the one that was largest before goes
            // back to the normal colour.
            s.textColour = GetTextColor(i == largest ? kLargestColour : kElementColour);
        }
    }
}

void CEquipWindow::RefreshPreview() {
    if (style_ != 1 || !IsCreated()) return;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CMyPlayerChara* own = OwnPlayerChara();
    if (manager == nullptr || own == nullptr) return;
    auto* chara = dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(kPreviewCharaId));
    if (chara == nullptr) return;
    chara->SetDead(false);
    chara->SetLive(true);
    // The base info is copied whole, then the own look values are laid over it. The form is set
    // after both copies, since they could bring in the player's current form and this figure shows
    // form 0.
    chara->SetBaseInfoRaw(own->GetBaseInfo());
    chara->SetTypeId(own->GetTypeId());
    CopyOwnLookValues(own->Look(), chara->GetBaseInfo());
    chara->GetBaseInfo().form = 0;
    std::array<uint32_t, kEquipIconCount> ids{};
    std::array<const ItemMasterRecord*, kEquipIconCount> masters{};
    const CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kEquipIconCount; ++i) {
        const ItemRecord* r = items.GetEquipSlot(kEquipFirstPlace + i);
        if (r == nullptr || r->Serial == 0) continue;
        // A non-zero Value0 stands in for the item's appearance: an item 100 with Value0 = 200 is
        // drawn from item 200's master. With 0 it is drawn as itself.
        const uint32_t id = r->Value0 != 0 ? r->Value0 : r->ItemId;
        const ItemMasterRecord* master = CItemContainer::Instance().Find(static_cast<int32_t>(id));
        masters[static_cast<size_t>(i)] = master;
        // The model number is what the figure wears. If the id has no master record, the id itself
        // is used.
        ids[static_cast<size_t>(i)] = master != nullptr ? static_cast<uint32_t>(master->modelNo) : id;
    }
    chara->RebuildParts();  // the body from the copied looks, then the worn pieces over it
    chara->ApplyEquipment(ids.data(), kEquipIconCount, true, true, 0, false);
    const auto hand = [&](int32_t index, bool right) {
        const ItemMasterRecord* m = masters[static_cast<size_t>(index)];
        // The weapon type is counted from kind 92, so kind 100 gives type 8. An empty hand gives
        // type 0 and two zero graphics, which clears what the hand held before.
        const int32_t type = m != nullptr ? m->kind - 92 : 0;
        for (int32_t g = 0; g < 2; ++g) {
            const int32_t graphic = m != nullptr ? m->displayNo[g] : 0;
            if (right) {
                chara->SetRightWeaponGraphic(g, graphic);
            } else {
                chara->SetLeftWeaponGraphic(g, graphic);
            }
        }
        if (right) {
            chara->SetRightWeaponType(type);
        } else {
            chara->SetLeftWeaponType(type);
        }
    };
    hand(8, true);
    hand(9, false);
    chara->SetScaleVec(1.0f, 1.0f, 1.0f);
    chara->RefreshPictEffect(true);
    chara->ReloadModel(0xFFFFFFFF);
    // The motion is started again after the model is reloaded, with the index the motion button
    // last chose.
    PlayPreviewMotion(0);
    chara->SetShowFlag(13);
    RefreshFormPreview();
}

void CEquipWindow::RefreshFormPreview() {
    if (!isDem_ || style_ != 1 || !IsCreated()) return;
    const CMyPlayerChara* own = OwnPlayerChara();
    CClientBaseChara* chara = EquipWindowChara(kFormPreviewCharaId);
    if (own == nullptr || chara == nullptr) return;
    chara->SetDead(false);
    chara->SetLive(true);
    chara->SetBaseInfoRaw(own->GetBaseInfo());
    chara->SetTypeId(own->GetTypeId());
    CopyOwnLookValues(own->Look(), chara->GetBaseInfo());
    // Shows the DEM form whatever form the player is in, next to the first figure with form 0. It
    // is set after the copies for the same reason as there.
    chara->GetBaseInfo().form = 1;
    std::array<uint32_t, kDemPartSlotCount> partIds{};
    for (int32_t i = 0; i < kDemPartSlotCount; ++i) {
        const ItemRecord* r = CItemManager::Instance().GetExtraSlot(i);
        // The part ids are taken straight from the records, with 0 for a missing one.
        // DemFormPreviewIds then arranges them into the array of worn places that ApplyEquipment
        // expects.
        partIds[static_cast<size_t>(i)] = r != nullptr ? r->ItemId : 0;
    }
    const std::array<uint32_t, kEquipIconCount> ids = DemFormPreviewIds(partIds);
    chara->RebuildParts();
    chara->ApplyEquipment(ids.data(), kEquipIconCount, true, true, 0, false);
    chara->SetScaleVec(1.0f, 1.0f, 1.0f);
    chara->RefreshPictEffect(true);
    chara->ReloadModel(0xFFFFFFFF);
    chara->SetShowFlag(14);
}

void CEquipWindow::PlayPreviewMotion(int32_t preview) {
    CClientBaseChara* chara = EquipWindowChara(preview == 0 ? kPreviewCharaId : kFormPreviewCharaId);
    if (chara == nullptr) return;
    chara->PlayMotion(kEquipPreviewMotions[static_cast<size_t>(motionIndex_[static_cast<size_t>(preview & 1)])], true, 0,
                      true, false, true);
}

int32_t CEquipWindow::OnCommand(int32_t id) {
    // Returns 1 for an id that was dealt with, even if the action itself was refused, and 0 for an
    // unknown one.
    switch (id) {
        case kEquipEmotionButtonId:
            RunWindowAction("ToggleEmotionWnd");
            return 1;
        case kEquipSignButtonId: {
            const CMyPlayerChara* own = OwnPlayerChara();
            // Three cases: a possessing player gets an error line, one who already has a sign gets
            // a menu to edit or remove it, and one without a sign goes straight to the text entry.
            // The menu's choice comes back through OnMessage.
            if (own != nullptr && own->IsPossessing()) {
                EquipSystemLine("GAME_EQUIP_SIGN_ERROR0");
            } else if (!CCharaMngForCli::OwnSignBoardText().empty()) {
                // The menu items hold bare pointers into these strings, so the strings have to
                // live as long as the list does.
                static std::array<std::u16string, 2> texts;
                texts[0] = LookupTextF("GAME_EQUIP_SIGN_MENU_%d", 0);
                texts[1] = LookupTextF("GAME_EQUIP_SIGN_MENU_%d", 1);
                // The menu keeps the list while it is open.
                static std::array<PopupMenuItem, 3> items;
                items = {{{texts[0].c_str(), 82, kEquipSignEditId}, {texts[1].c_str(), 82, kEquipSignRemoveId}, {}}};
                platform::Point mouse;
                GetMousePos(&mouse);
                ShowPopupMenu(mouse.x, mouse.y, items.data(), this, kSignPopupId, 1);
            } else {
                OpenSignBoardStringWin(EquipText("GAME_SIGN_COMMENT").c_str());
            }
            return 1;
        }
        case kEquipResetButtonId:
        case kEquipResetButtonId + 1:
            motionIndex_[static_cast<size_t>(id - kEquipResetButtonId)] = 0;
            PlayPreviewMotion(id - kEquipResetButtonId);
            return 1;
        case kEquipMotionButtonId:
        case kEquipMotionButtonId + 1: {
            int32_t& index = motionIndex_[static_cast<size_t>(id - kEquipMotionButtonId)];
            index = NextEquipPreviewMotion(index);
            PlayPreviewMotion(id - kEquipMotionButtonId);
            return 1;
        }
        case kEquipLookChangeButtonId: {
            // The open look-change window is already the answer.
            if (IsGameWindowOpen("LookChangeWnd")) return 1;
            static uint32_t last = 0;
            static bool sent = false;
            const uint32_t now = EquipNowMs();
            // At most one request a second. The unsigned difference also holds when the clock
            // wraps: from 0xFFFFFF00 to 0x100 it is 512, still under 1000. The sent flag lets the
            // first request through whatever the clock says.
            if (sent && now - last < static_cast<uint32_t>(kLookChangeThrottleMs)) return 1;
            // The waiting time starts just after a successful send, so a failed one can be tried
            // again at once.
            if (SendLookDataRequest() >= 0) {
                last = now;
                sent = true;
            }
            return 1;
        }
        case kEquipAnotherBookButtonId: {
            const CMyPlayerChara* own = OwnPlayerChara();
            // The mode is asked again here, as it may have changed since the button was last shown
            // or hidden.
            if (own != nullptr && own->GetInUseMode() != 0) RunWindowAction("ToggleAnotherTalewindWnd");
            return 1;
        }
        case kEquipTransButtonId:
            SendTransMigrationOpen();
            return 1;
        default:
            return 0;
    }
}

int32_t CEquipWindow::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The popup menu answers with this same message, its own id in lParam and the chosen entry in
    // wParam, so it is told apart before item drops are looked at.
    if (message == kIconDropMessage && lParam == kSignPopupId) {
        if (static_cast<int32_t>(wParam) == kEquipSignEditId) {
            OpenSignBoardStringWin(EquipText("GAME_SIGN_COMMENT").c_str());
        } else if (static_cast<int32_t>(wParam) == kEquipSignRemoveId && OwnPlayerChara() != nullptr) {
            // The own copy of the text is cleared at once, then an empty text is sent. The next
            // press of the sign button therefore opens the text entry and not the menu.
            CCharaMngForCli::OwnSignBoardText().clear();
            SendSignBoardText(u"");
        }
        return 1;
    }
    // Takes drops on the window's free area and those handed on by the DEM part icons. The message
    // counts as handled even if the item is not owned or waits for confirmation.
    if (message == kIconDropMessage && static_cast<int32_t>(wParam) == kInventoryIconId) {
        CItemManager& items = CItemManager::Instance();
        const ItemRecord* r = items.FindItem(static_cast<int32_t>(lParam));
        if (r == nullptr) return 1;
        if (r->TimerFlag == 0 && r->RemainSeconds > 0) {
            if (GetItemWindowHooks().confirmTimedUse) GetItemWindowHooks().confirmTimedUse(r->Serial);
            return 1;
        }
        items.EquipItemBySerial(static_cast<int32_t>(r->Serial));
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// Gives the index of the preview at a screen point, or -1. Right and bottom edges do not belong to
// it: with the window at 100, 50 the first preview covers x 110 to 309 and y 75 to 324.
int32_t CEquipWindow::PreviewAt(int32_t screenX, int32_t screenY) const {
    if (style_ != 1) return -1;
    const Rect abs = GetAbsRect();
    for (int32_t i = 0; i < (isDem_ ? 2 : 1); ++i) {
        const Rect& r = kPreviewRects[static_cast<size_t>(i)];
        if (screenX >= abs.left + r.left && screenX < abs.left + r.right && screenY >= abs.top + r.top &&
            screenY < abs.top + r.bottom) {
            return i;
        }
    }
    return -1;
}

int32_t CEquipWindow::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    const Rect abs = GetAbsRect();
    const int32_t under = PreviewAt(abs.left + x, abs.top + y);
    if (message == platform::WM_RBUTTONDOWN && under >= 0) {
        // The input turns the figure under the pointer; the field's camera
        // holds still meanwhile.
        BeginPreviewCameraDrag(this, EquipWindowPreviewView(under).camera);
        rotating_ = true;
        // The preview is remembered because the pointer may have left it, or be over the other
        // one, when the button is released.
        dragPreview_ = under;
    } else if (message == platform::WM_RBUTTONUP && rotating_) {
        EndPreviewTurn();
    }
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

void CEquipWindow::EndPreviewTurn() {
    // The drag belongs to one camera, but Update turns both. The other one's drag flag and turning
    // speed are therefore cleared as well, so that neither figure goes on turning.
    rotating_ = false;
    EndPreviewCameraDrag(EquipWindowPreviewView(dragPreview_).camera);
    CCamera& other = EquipWindowPreviewView(1 - dragPreview_).camera;
    other.dragActive = 0;
    other.yawSpeed = 0.0f;
}

int32_t CEquipWindow::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // Only where the window shows: not through a window standing over it.
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{x, y});
    vanta::CCtrlBase* shown = vanta::WindowFromPoint(screen.x, screen.y, 0);
    const int32_t under = shown != nullptr && shown->GetOwnerWindow() == this ? PreviewAt(x, y) : -1;
    // Over a preview the wheel is used up by the zoom and goes no further. Elsewhere, or in the
    // compact form, the base class gets it.
    if (under >= 0) {
        CCamera& camera = EquipWindowPreviewView(under).camera;
        camera.SetZoom(camera.GetZoom() + WheelZoomChange(delta, GetFrameDeltaTime()));
        return 1;
    }
    return CCtrlDialog::OnMouseWheel(keys, delta, x, y);
}

int32_t CEquipWindow::Update() {
    // Holding a zoom button changes the zoom by frame time, so the speed does not depend on the
    // frame rate: a frame time of 0.02 gives a step of 0.06. Zooming in lowers the value.
    const float step = GetFrameDeltaTime() * 3.0f;
    for (int32_t i = 0; i < 2; ++i) {
        CCamera& camera = EquipWindowPreviewView(i).camera;
        const vanta::CButton& in = zoomIns_[static_cast<size_t>(i)];
        const vanta::CButton& out = zoomOuts_[static_cast<size_t>(i)];
        if (in.IsCreated() && in.GetCheck() == 1) camera.SetZoom(camera.GetZoom() - step);
        if (out.IsCreated() && out.GetCheck() == 1) camera.SetZoom(camera.GetZoom() + step);
        TurnPreviewCameraByDrag(camera);
    }
    return CCtrlDialog::Update();
}

int32_t CEquipWindow::OnButtonIcon(int32_t id) {
    // Button 9 switches between the two forms. When the status window stands docked at the left,
    // the left edge is kept so that the two stay together; otherwise the window keeps its right
    // edge and grows to the left.
    if (id == 9) SetStyle(style_ == 0 ? 1 : 0, CStatusUpWin::Instance().EquipDock() == 2 ? 0 : 1);
    return CCtrlDialog::OnButtonIcon(id);
}

void CEquipWindow::Draw() {
    CCtrlDialog::Draw();
    // Drawn after the base class so that the marks lie over the icons, and before the style test
    // because the icons are there in both forms.
    DrawHighlights();
    if (style_ != 1) return;
    const Rect abs = GetAbsRect();
    for (int32_t i = 0; i < (isDem_ ? 2 : 1); ++i) {
        Rect dest = kPreviewRects[static_cast<size_t>(i)];
        dest.Offset(abs.left, abs.top);
        DrawWindowPreview(EquipWindowPreviewView(i), dest);
    }
}

void CEquipWindow::OnClose() {
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseStage(CGroundModelForCli::Stage::Equip);
    EquipWindowPreviewView(0).Target().Release();
    EquipWindowPreviewView(1).Target().Release();
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->ReleaseWindowChara(kPreviewCharaId);
        // The second character exists just for a DEM player, so isDem_ must still hold the value
        // it had at creation.
        if (isDem_) manager->ReleaseWindowChara(kFormPreviewCharaId);
    }
    Rect r;
    GetRect(&r);
    // The position has to be read while the control still exists; the next opening starts from it.
    EquipPlace().Remember(r.left, r.top);
    // Closing in the middle of a turn would otherwise leave the camera drag running, with no
    // button release reaching this window to end it.
    if (rotating_) EndPreviewTurn();
    StopHighlights();
    CCtrlDialog::OnClose();
}

// ---- free operations ----

void OpenEquipWindow() {
    CEquipWindow& window = CEquipWindow::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    const LayoutBox base = GetLayoutBox(EquipLayoutId(), u"BASE");
    int32_t margin = 0;
    GetWindowParamInt(&margin, EquipLayoutId(), u"BASE/CODE[@KEY='winrightfromscrright']");
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t right = desktop != nullptr ? desktop->GetAbsRect().right : 1024;
    // The proposed place is measured from the right of the screen: with a right edge of 1024, a
    // width of 300 and a margin of 10, x is 714. The remembered placement gets it together with
    // the size and returns the rectangle to use.
    const Rect at = EquipPlace().OpenRect(right - base.cx - margin, base.py, base.cx, base.cy);
    const std::u16string title = EquipText("GAME_EQUIP_TITLE");
    if (window.Create(title.c_str(), kEquipWindowStyle, at, vanta::CCtrlBase::GetDesktop(), kEquipWindowId)) {
        // Tracking starts after a successful creation. The two updates below are harmless after a
        // failed one, since they return when there is no control.
        EquipPlace().Track(&window);
    }
    window.UpdateSlotStates(-1);
    window.UpdateItemIcons(-1);
}

void CloseEquipWindow() {
    if (CEquipWindow::Instance().IsCreated()) CEquipWindow::Instance().Destroy();
}

bool IsEquipWindowOpen() { return CEquipWindow::Instance().IsCreated(); }

void ToggleEquipWindow() {
    if (IsEquipWindowOpen()) {
        CloseEquipWindow();
    } else {
        OpenEquipWindow();
    }
}

void ResetEquipWindowPos() {
    CEquipWindow& window = CEquipWindow::Instance();
    CStatusUpWin::Instance().SetEquipDock(0);
    // Both windows hold a note of the docking, so both are cleared before this one moves away.
    window.SetStatusDocked(false);
    const LayoutBox base = GetLayoutBox(EquipLayoutId(), u"BASE");
    int32_t margin = 0;
    GetWindowParamInt(&margin, EquipLayoutId(), u"BASE/CODE[@KEY='winrightfromscrright']");
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    const int32_t right = desktop != nullptr ? desktop->GetAbsRect().right : 1024;
    if (!window.IsCreated()) {
        // While closed, the position is kept for the next opening, worked out with the base width.
        EquipPlace().Keep(right - base.cx - margin, base.py);
        return;
    }
    // The real width is used here, as it includes the added width of the wide form. With the base
    // width an extended window would reach past the intended right edge.
    window.SetWindowPos(0, right - window.Width() - margin, base.py, 0, 0, vanta::kMoveOnly);
}

void SetEquipWindowPos(int32_t x, int32_t y) {
    CEquipWindow& window = CEquipWindow::Instance();
    // A negative coordinate means "leave as it is", so either one can be set alone in the kept
    // placement.
    if (x >= 0) EquipPlace().x = x;
    if (y >= 0) EquipPlace().y = y;
    if (x >= 0 && window.IsCreated()) window.SetWindowPos(0, x, y, 0, 0, vanta::kMoveOnly);
}

void SetEquipWindowStyle(int32_t style) {
    // The setting is written even while the window is closed, reduced to 0 or 1. An open window
    // changes at once and keeps its left edge.
    WriteSettingInt(kSection, "Style", style != 0 ? 1 : 0);
    if (IsEquipWindowOpen()) CEquipWindow::Instance().SetStyle(style, 0);
}

void SaveEquipWindowState() {
    const bool open = IsEquipWindowOpen();
    WriteSettingInt(kSection, "visible", open ? 1 : 0);
    // A closed window is saved as style 0, whatever form it last had.
    WriteSettingInt(kSection, "Style", open && CEquipWindow::Instance().Style() == 1 ? 1 : 0);
}

void RefreshEquipWindowSlots() { CEquipWindow::Instance().UpdateSlotStates(-1); }

namespace {

// Every place state, the item icons and the preview character.
void RefreshEquipWindowWhole() {
    // All three steps return by themselves while the window is closed, so this can be called at
    // any time.
    RefreshEquipWindowSlots();
    CEquipWindow::Instance().UpdateItemIcons(-1);
    CEquipWindow::Instance().RefreshPreview();
}

}  // namespace

void UpdateEquipWindowExtraButtons() { CEquipWindow::Instance().UpdateExtraButtons(); }

void EquipItemsChanged::operator()(uint32_t mask) const {
    // The earlier hook runs on each change, whatever the mask holds, so the item windows keep
    // working with this one chained behind them.
    if (previous) previous(mask);
    // The status window is served before the test for an open equipment window, since it does not
    // depend on that one. A mask such as 0x8 has no worn place in it and stops after the first
    // step.
    if ((mask & kWornPlaceBits) != 0) CStatusUpWin::Instance().SendPreviewIfDirty();
    if ((mask & kWornPlaceBits) == 0 || !IsEquipWindowOpen()) return;
    // Other bits are stripped, so just the changed worn places are laid again: 0x10 alone stands
    // for place 6.
    CEquipWindow::Instance().UpdateSlotStates(static_cast<int32_t>(mask & kWornPlaceBits));
    // The part places share the worn places' bits (6, 11..14): a DEM
    // player's part icons are laid again with them.
    CEquipWindow::Instance().UpdateItemIcons(-1);
    CEquipWindow::Instance().RefreshPreview();
}

void RegisterEquipWindow() {
    GameWindowEntry entry;
    entry.name = "EquipWindow";
    entry.close = CloseEquipWindow;
    entry.isOpen = IsEquipWindowOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenEquipWindow", OpenEquipWindow);
    RegisterWindowAction("CloseEquipWindow", CloseEquipWindow);
    RegisterWindowAction("ToggleEquipWindow", ToggleEquipWindow);
    RegisterWindowAction("ResetEquipWindowPosition", ResetEquipWindowPos);
    RegisterWindowAction("SetEquipWindowExtendedStyle", [] { CEquipWindow::Instance().SetStyle(1, 0); });
    RegisterWindowAction("SaveEquipWindowState", SaveEquipWindowState);
    RegisterSlashAction(u"/ui_equip", [](const std::vector<std::u16string>&) { ToggleEquipWindow(); });
    ItemWindowHooks& hooks = GetItemWindowHooks();
    // The worn places' change bits (place p: bit p - 2) lay the icons again;
    // chained once onto the hook the item windows installed.
    if (hooks.itemsChanged.target<EquipItemsChanged>() == nullptr) hooks.itemsChanged = EquipItemsChanged{hooks.itemsChanged};
    hooks.refreshEquipWindow = RefreshEquipWindowWhole;
    // The own player's look changed: the places and the preview follow it.
    CCharaMngForCli::OwnLookWindows().refreshEquipWindow = [] {
        if (IsEquipWindowOpen()) RefreshEquipWindowWhole();
    };
    // The call is safe to make before the window has been opened, because SetPetPlacePicture
    // stores the name and touches the icons just while they exist.
    PetPlacePictureHook() = [](bool show) { CEquipWindow::Instance().SetPetPlacePicture(show); };
}
