/*
 * Draws the icon controls of the client's windows (items, skills, emotions, chat commands, chips,
 * map objects and stamps) and handles their tooltips, clicks, drags and use. A setter stores a
 * record pointer, then a refresh step picks the picture, sets hasContent and updates badges or
 * markers; drawing and mouse handlers later read that state. Item icons look their record up again
 * by serial when needed, so changes in the item manager show without a new setter call. Other code
 * installs the record finder and the information windows through setters, and until then those
 * paths do nothing. One emotion preview is shared by all emotion icons.
 */
#include "ui/framework/content_icons.h"

#include <chrono>
#include <cstdio>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/partner_skill_slots.h"
#include "core/text/text_table.h"
#include "data/chip_tables.h"
#include "data/command_table.h"
#include "data/misc_tables.h"
#include "data/monster_npc_tables.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "effect/skill_records.h"
#include "game/emotion_manager.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "core/text/text_arguments.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/framework/skill_info_opener.h"

namespace {

// This bit and kIgnoreLeft are tested against mouseFlags; a matching button press is answered with
// 0 before the base class sees it.
constexpr uint32_t kIgnoreRight = 0x4;
constexpr uint32_t kIgnoreLeft = 0x10;
constexpr int32_t kNamedMarkerItem = 10043085;
// The kRecordFlag bits are read from an ItemRecord's ItemFlags and the kMasterFlag bits from an
// ItemMasterRecord's itemFlags. Equal values such as 0x40 therefore mean different things in the
// two sets and must not be mixed.
constexpr uint32_t kRecordFlagBroken = 0x2;
constexpr uint32_t kRecordFlagFramed = 0x40;
constexpr uint32_t kRecordFlagTrade = 0x200;
constexpr uint32_t kMasterFlagMarked = 0x40;
constexpr uint32_t kMasterFlagTrade = 0x200;
// Limit in UTF-16 units for tooltip text, passed to the template filling and applied once more at
// the end of ToolTipTextAt.
constexpr size_t kToolTipChars = 1023;
constexpr int16_t kCardItemKind = 10;
constexpr int16_t kActcubeItemKind = 91;
constexpr int32_t kLastOwnedDetailSerial = 99999999;
constexpr int32_t kEmotionPreviewOption = 41;  // "Render"/"EmotionPreview": 1 turns the previews off
constexpr int32_t kSystemChannel = -1;
constexpr uint32_t kWhite = 0xFFFFFFFF;

bool IsDesktop(const vanta::CCtrlBase* ctrl) { return ctrl && ctrl == vanta::CCtrlBase::GetDesktop(); }

// GetKeyState reports a held key in the sign bit, so a negative result means the key is down.
bool CtrlHeld() { return platform::GetWindowSystem().GetKeyState(platform::VK_CONTROL) < 0; }

// Draws layer 0 (and the overlays) centred at natural size with one tint.
void DrawCentred(CIconImage& icon, const vanta::Rect& rect, uint32_t tint, float depth) {
    // The stretch bit is cleared for this one draw and the whole flag word is put back afterwards,
    // so the icon's own setting survives.
    const uint32_t flags = icon.drawFlags;
    icon.drawFlags &= ~kIconStretch;
    icon.DrawLayers(rect, tint, tint, depth);
    icon.drawFlags = flags;
}

std::u16string Text(const char* key) { return LookupTextF("%s", key); }

}  // namespace

std::u16string EmotionToolTip(const std::u16string& name, const std::u16string& command) {
    return FillTextArguments(Text("GAME_EMOTION_TOOLTIP"),
                             {TextArgument::Text(name.c_str()), TextArgument::Text(command.c_str())}, 256);
}

// Builds the text from the inside out: each non-zero cost wraps the text so far in its own
// template. With level 3, MP 10, SP 0 and EP 5, the name gets " Lv 3", then the MP template, then
// the EP template, and SP is skipped. At level 0 or below, an active skill gives just its name.
std::u16string SkillToolTip(const SkillEffectRecord& record, int32_t level) {
    std::u16string text = record.name;
    if (level > 0) {
        const std::string lv = " Lv " + std::to_string(level);
        // Widening char by char is enough here because the level text is plain ASCII.
        text += std::u16string(lv.begin(), lv.end());
    }
    // Passive skills leave before the cost loop, so their costs are not listed, though the level
    // suffix stays.
    if (record.active != 1) {
        return FillTextArguments(Text("GAME_SKILL_PASSIVE"), {TextArgument::Text(text.c_str())}, kToolTipChars);
    }
    if (level <= 0) return text;
    const std::pair<const char*, int16_t> costs[] = {
        {"GAME_SKILL_CONSUME_MP", record.mpCost}, {"GAME_SKILL_CONSUME_SP", record.spCost},
        {"GAME_SKILL_CONSUME_EP", record.epCost}};
    for (const auto& [key, cost] : costs) {
        if (cost == 0) continue;
        text = FillTextArguments(Text(key), {TextArgument::Text(text.c_str()), TextArgument::Number(cost)},
                                 kToolTipChars);
    }
    return text;
}

void ActivateDesktop() {
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) desktop->Activate();
}

// ---- CItemIcon ----

CItemIcon::CItemIcon() { drawFlags = 0; }

int32_t CItemIcon::Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t newId,
                          const vanta::WindowCreateParams* params) {
    if (!CIconCtrl::Create(style, rect, parent, newId, params)) return 0;
    // Registered once at creation, even while the icon is empty; ToolTipTextAt then answers with
    // an empty string until there is a master.
    RegisterToolTip();
    return 1;
}

namespace {

ShownItemRecordFinder& InstalledShownItemRecordFinder() {
    // A function-local static is initialised on first use, so installing the finder does not
    // depend on the order in which other static objects are built.
    static ShownItemRecordFinder finder = nullptr;
    return finder;
}

}  // namespace

void SetShownItemRecordFinder(ShownItemRecordFinder finder) { InstalledShownItemRecordFinder() = finder; }

// Chooses where to look by serial range. Below 200000000 the item manager's answer is final, even
// when null. From 200000000 up to 299999999 the item manager is tried first and the installed
// finder second. From 300000000 up to 899999999 just the finder is asked, and from 900000000 on
// the result is null.
const ItemRecord* ItemIconMarkerRecord(int32_t serial) {
    constexpr int32_t kFirstWarehouseSerial = 200000000;
    constexpr int32_t kFirstListedSerial = 300000000;
    constexpr int32_t kFirstUnlistedSerial = 900000000;
    if (serial < kFirstListedSerial) {
        const ItemRecord* owned = CItemManager::Instance().FindItem(serial);
        if (owned || serial < kFirstWarehouseSerial) return owned;
    }
    if (serial >= kFirstUnlistedSerial) return nullptr;
    const ShownItemRecordFinder finder = InstalledShownItemRecordFinder();
    return finder ? finder(serial) : nullptr;
}

const ItemRecord* CItemIcon::Record() const {
    // A record held by the item manager wins over recordOverride, which serves for items the
    // manager does not know.
    if (const ItemRecord* owned = CItemManager::Instance().FindItem(serial)) return owned;
    return recordOverride;
}

bool CItemIcon::InUnitOrUse() const {
    // A non-zero skipUnitCheck turns off the story unit test alone; an item in use still counts.
    return (skipUnitCheck == 0 && StoryUnitState::ContainsUnit(serial)) || IsMyPlayerInUseItem(serial);
}

// Does nothing before the control is created. It clears recordOverride, so a caller that needs an
// override has to set it after this call.
void CItemIcon::SetItem(int32_t newSerial, const ItemMasterRecord* newMaster, int32_t attached) {
    if (!IsCreated()) return;
    // Compared before master is overwritten, because RefreshPicture reloads the main picture only
    // on a change.
    const bool changed = newMaster != master;
    serial = newSerial;
    master = newMaster;
    attachedItemId = attached;
    recordOverride = nullptr;
    RefreshPicture(changed);
}

// An unknown itemId gives a null master, which RefreshPicture shows as a default or empty picture.
// The found row is returned even if the control is not created yet and SetItem did nothing.
const ItemMasterRecord* CItemIcon::SetItemId(int32_t newSerial, int32_t itemId, int32_t attached) {
    const ItemMasterRecord* found = CItemContainer::Instance().Find(itemId);
    SetItem(newSerial, found, attached);
    return found;
}

// Keeps a marker's layer file and its draw bit in step. Picture 0 empties the layer and clears the
// bit; a picture number of 123 would load "123p.TGA" and set it.
void CItemIcon::SetMarker(int32_t layer, uint32_t bit, int32_t picture) {
    if (picture == 0) {
        SetLayerFile(layer, "", kIconItemArchive);
        drawFlags &= ~bit;
        return;
    }
    const std::string name = std::to_string(picture) + "p.TGA";
    SetLayerFile(layer, name.c_str(), kIconItemArchive);
    drawFlags |= bit;
}

void CItemIcon::RefreshPicture(bool changed) {
    // Set here as well as in SetMarker, so the bit follows attachedItemId even when the
    // missing-master branch below returns early.
    drawFlags = attachedItemId != 0 ? drawFlags | kIconOverlay1 : drawFlags & ~kIconOverlay1;
    if (!master) {
        hasContent = 0;
        // A positive serial means there is an item whose master data was not found, so it gets the
        // default picture. Otherwise the slot is empty: a capture is ended before the layers are
        // cleared. Both cases leave hasContent at 0, which keeps the details from opening.
        if (serial > 0) {
            SetDefaultPicture();
        } else {
            EndOwnCapture();
            Clear();
        }
        return;
    }
    hasContent = 1;
    // The main picture is loaded again just when the master changed, while the markers below are
    // set on each call because they depend on the serial, the attached item and the record flags.
    if (changed && !SetItemPicture(master->pictureNo)) SetDefaultPicture();
    int32_t attachedMark = 0;
    if (attachedItemId != 0) {
        const ItemMasterRecord* attached = CItemContainer::Instance().Find(attachedItemId);
        attachedMark = attached && (attached->itemFlags & kMasterFlagTrade) ? kItemMarkAttachedTrade
                                                                             : kItemMarkAttached;
    }
    SetMarker(1, kIconOverlay1, attachedMark);
    SetMarker(2, kIconOverlay2, (master->itemFlags & kMasterFlagMarked) ? kItemMarkRare : 0);
    // The custom name marker needs a record from the item manager, whereas the trade marker below
    // goes through ItemIconMarkerRecord and can also reach records supplied by the installed
    // finder.
    const ItemRecord* owned = CItemManager::Instance().FindItem(serial);
    SetMarker(3, kIconOverlay3,
              master->id == kNamedMarkerItem && owned && owned->CustomName[0] != 0 ? kItemMarkNamed : 0);
    const ItemRecord* marked = ItemIconMarkerRecord(serial);
    SetMarker(5, kIconOverlay5, marked && (marked->ItemFlags & kRecordFlagTrade) ? kItemMarkTrade : 0);
}

void CItemIcon::DrawPicture(const vanta::Rect& rect) {
    const ItemRecord* r = CItemManager::Instance().FindItem(serial);
    uint32_t tint = kWhite, layer5 = kWhite;
    // The dark state is tested first, so a locked item that is also broken is drawn dark. Layer 5
    // gets the half tint in that case, which keeps its marker from taking the dark tint of the
    // rest. The record tests use the item manager alone, so recordOverride has no effect on the
    // tint.
    if ((r && ((r->ItemFlags & kItemRecordLocked) || InUnitOrUse())) || dimmed == 1) {
        tint = kIconDarkTint;
        layer5 = kIconHalfTint;
    } else if ((r && (r->ItemFlags & kRecordFlagBroken)) || halfTint != 0 || (drawFlags & kIconAlphaMode)) {
        tint = kIconHalfTint;
        layer5 = kIconHalfTint;
    }
    const uint32_t flags = drawFlags;
    drawFlags &= ~kIconStretch;
    DrawLayers(rect, tint, layer5, 0.9f);
    drawFlags = flags;
    if (r && (r->ItemFlags & kRecordFlagFramed)) {
        // The frame is four strips one pixel thick, drawn after the picture so that they lie over
        // it. For a rect from 0,0 to 32,32 the bottom strip runs from 0,31 to 32,32.
        const vanta::Rect edges[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                                     {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                                     {rect.left, rect.top, rect.left + 1, rect.bottom},
                                     {rect.right - 1, rect.top, rect.right, rect.bottom}};
        for (const vanta::Rect& e : edges) DrawIconQuad(nullptr, 1, 1, e, 0.9f, kWhite);
    }
}

// A drop on another control is passed on to it with the serial as payload; a drop on the desktop
// asks to drop the item itself. An item in a story unit or in use does neither.
void CItemIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    if (InUnitOrUse()) return;
    if (!IsDesktop(target)) {
        SendDrop(target, serial);
        return;
    }
    const ItemRecord* r = CItemManager::Instance().FindItem(serial);
    if (!r) return;
    // A stack without Ctrl hands over to the count prompt, and no request is sent from here. With
    // Ctrl the whole stack goes without asking. For a stack of 20, Ctrl requests 20, and no Ctrl
    // with no prompt installed requests 1.
    if (r->Count > 1 && !CtrlHeld() && GetItemWindowHooks().askMoveCount) {
        GetItemWindowHooks().askMoveCount(r->Serial, r->Count, 1, 0);  // how many to drop
        return;
    }
    const int32_t count = r->Count > 1 && CtrlHeld() ? r->Count : 1;
    CItemManager::Instance().DropItemRequest(static_cast<int32_t>(r->Serial), static_cast<int16_t>(count), false, 0);
}

int32_t CItemIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    const auto sender = static_cast<int32_t>(wParam);
    // Here wParam carries the id of the sending icon and lParam the item serial. Drops from
    // anything but inventory and equipment icons are left to the base class.
    if (message != kIconDropMessage || (sender != kInventoryIconId && sender != kEquipmentIconId)) {
        return CIconCtrl::OnMessage(message, wParam, lParam, result);
    }
    CItemManager& items = CItemManager::Instance();
    const auto dropped = static_cast<int32_t>(lParam);
    const ItemRecord* r = items.FindItem(dropped);
    if (!r) return 0;
    if (r->Place == kStoreBody && storeKind == kStoreBody && serial != 0) return 0;  // reordering is the inventory's
    // True when bit 0x40 or 0x80 is set in the low byte: flags of 0x240 give 0x40 and pass, 0x220
    // gives 0x20 and does not. Such an item is refused when it comes from the inventory, and when
    // it comes from equipment it can go only to the body store.
    const bool flagged = (r->ItemFlags & 0xFF) >= 64;
    if ((flagged && (sender == kInventoryIconId || storeKind != kStoreBody)) || StoryUnitState::ContainsUnit(dropped) ||
        IsMyPlayerInUseItem(dropped) || storeKind == -1) {
        return 0;
    }
    // With a prompt installed, a stack is moved later by the prompt's answer; without one, the
    // whole stack is moved at once.
    if (r->Count > 1 && GetItemWindowHooks().askMoveCount) {
        GetItemWindowHooks().askMoveCount(r->Serial, r->Count, 2, storeKind);  // how many to move
        return 0;
    }
    items.CheckPossessItemMove(dropped, storeKind, r->Count > 1 ? r->Count : 1);
    return 0;
}

void CItemIcon::Use() {
    ActivateDesktop();
    CItemManager::Instance().UseItem(serial);
}

namespace {

// The format has to take exactly one long long. The buffer holds the longest 64-bit value, 20
// characters with its sign, plus the terminator.
std::u16string ItemTipDigits(const char* format, int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(value));
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// The remaining time of a timed item in whole minutes taken upward, and the
// local end date a minute after the time runs out.
std::u16string ItemTimeLine(const ItemRecord& r, uint32_t nowTick, int64_t nowEpoch) {
    const int64_t remaining = ItemRemainingSeconds(r, nowTick);
    // Adding 59 before the division rounds up: 61 seconds give 2 minutes. For 90000 seconds the
    // result is 1500 minutes, which the lines below split into 1 day, 01 hour and 00 minutes. The
    // day part is left out when it is 0.
    const int64_t minutes = (remaining + 59) / 60;
    const int64_t days = minutes / (24 * 60);
    std::u16string line = Text("GAME_ITEM_REMAINTIME") + u" ";
    if (days != 0) line += ItemTipDigits("%2lld", days) + Text("MISC_DAY");
    line += ItemTipDigits("%02lld", minutes / 60 % 24) + Text("MISC_HOUR") + ItemTipDigits("%02lld", minutes % 60) +
            Text("MISC_MINUTE");
    const platform::LocalTime end = platform::LocalTimeOfEpoch(nowEpoch + remaining + 60);
    std::u16string date;
    // When the time conversion gives no positive year, the date stays empty but the line break
    // before it is still added.
    if (end.year > 0) {
        date = FillTextArguments(Text("GAME_LIMIT_DAY"),
                                 {TextArgument::Number(end.year), TextArgument::Number(end.month),
                                  TextArgument::Number(end.day), TextArgument::Number(end.hour),
                                  TextArgument::Number(end.minute)},
                                 kToolTipChars);
    }
    return line + u"\n" + date;
}

int64_t ItemTipEpochNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Both clocks are read here and handed on, so ToolTipTextAt works from the moment it is given: the
// tick for the time left, the epoch seconds for the end date.
std::u16string CItemIcon::ToolTipText() const { return ToolTipTextAt(platform::TimeGetTime(), ItemTipEpochNow()); }

std::u16string CItemIcon::ToolTipTextAt(uint32_t nowTick, int64_t nowEpoch) const {
    if (!master || master->id < 1) return {};
    const ItemRecord* r = Record();
    std::u16string text;
    // Without a record the item counts as identified, and a negative serial skips this test, so
    // both show the full name.
    if (r && !(r->ItemFlags & kItemRecordIdentified) && serial >= 0) {
        text = GetBalloonText(master);  // an unjudged item tells only its category
    } else {
        text = GetItemName(master->id, r);
        if (r && (r->ItemFlags & kRecordFlagBroken)) {
            // Kinds 84 to 88 take a separate wording for the broken state.
            const char* key = master->kind >= 84 && master->kind <= 88 ? "GAME_ITEM_BREAKPET" : "GAME_ITEM_BREAK";
            text = FillTextArguments(Text(key), {TextArgument::Text(text.c_str())}, kToolTipChars);
        }
        if (showDescription) {
            std::u16string description = master->description;
            // Each "$R" in the data becomes a line break, so "a$Rb" turns into "a" and "b" on two
            // lines. The search goes on from the replaced spot and ends, since the inserted break
            // cannot match again.
            for (size_t at = description.find(u"$R"); at != std::u16string::npos; at = description.find(u"$R", at)) {
                description.replace(at, 2, u"\n");
            }
            if (skipUnitCheck == 0 && StoryUnitState::ContainsUnit(serial)) {
                description += u"\n\n" + Text("GAME_UNITSETTING_PARTNER_MOVE_ERR");
            }
            text += u"\n\n" + description;
        }
    }
    // The time line is added last and wraps the finished text, so it also appears for an item that
    // has not been identified.
    if (r && (r->TimerFlag == 1 || r->RemainSeconds >= 1)) {
        const std::u16string line = ItemTimeLine(*r, nowTick, nowEpoch);
        text = FillTextArguments(Text("GAME_ITEMUSEDMSG"),
                                 {TextArgument::Text(text.c_str()), TextArgument::Text(line.c_str())}, kToolTipChars);
    }
    // The description is appended without a limit, so the total is cut here even when no template
    // was filled.
    if (text.size() > kToolTipChars) text.resize(kToolTipChars);
    return text;
}

int32_t CItemIcon::GetToolTip(int32_t, void* request, int32_t) { return AnswerToolTip(request, ToolTipText()); }

namespace {

ItemInformationWindows& InstalledItemInformationWindows() {
    static ItemInformationWindows windows;
    return windows;
}

void OpenItemInfoWindow(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, int32_t overlayItemId,
                        int32_t allowAction, int32_t mode) {
    const ItemInformationWindows& windows = InstalledItemInformationWindows();
    if (windows.item != nullptr) windows.item(x, y, master, serial, overlayItemId, allowAction, mode);
}

}  // namespace

// Replaces the whole set of windows. A null entry is allowed: opening that kind of window then
// does nothing.
void SetItemInformationWindows(const ItemInformationWindows& windows) { InstalledItemInformationWindows() = windows; }

// Picks the window by item kind. The card and actcube windows need an identified item or no record
// at all; an unidentified one goes to the general item window whatever its kind. The card window
// gets just the id, without a position.
void OpenItemInformation(int32_t screenX, int32_t screenY, const ItemMasterRecord* master, int32_t serial,
                         const ItemRecord* record, int32_t extra, int32_t allowAction, int32_t mode) {
    if (!master) return;
    const ItemInformationWindows& windows = InstalledItemInformationWindows();
    const bool known = !record || (record->ItemFlags & kItemRecordIdentified);
    if (known && master->kind == kCardItemKind) {
        if (windows.card != nullptr) windows.card(master->id);
    } else if (known && master->kind == kActcubeItemKind) {
        if (windows.actcube != nullptr) windows.actcube(screenX, screenY, master, serial);
    } else {
        OpenItemInfoWindow(screenX, screenY, master, serial, extra, allowAction, mode);
    }
}

// A partner skill slot takes priority over the record's own icon. Slots count from 0 and pictures
// from 1, so slot 0 gives picture 1. With no slot and no positive iconNumber the caller's fallback
// is used.
int32_t SkillPictureNumber(const SkillEffectRecord& record, int32_t fallbackId) {
    const int32_t slot = FindPartnerSkillSlot(record.skillId, record.value);
    if (slot >= 0) return slot + 1;
    return record.iconNumber > 0 ? record.iconNumber : fallbackId;
}

// Takes a point relative to the control, adds the control's absolute corner to get window client
// coordinates, then converts those to screen coordinates, which the information windows are opened
// with.
vanta::Point ControlPointOnScreen(const vanta::CCtrlBase& ctrl, int32_t x, int32_t y) {
    const vanta::Rect abs = ctrl.GetAbsRect();
    return vanta::ClientToScreen(vanta::Point{abs.left + x, abs.top + y});
}

// Actions are offered just from inventory and equipment icons, with a player present, a master set
// and a serial up to 99999999.
bool CItemIcon::DetailAllowsAction() {
    if (id != kInventoryIconId && id != kEquipmentIconId) return false;
    if (!CCharaMngForCli::GetMyPlayer() || !AllowsAction() || !master) return false;
    return serial <= kLastOwnedDetailSerial;
}

int32_t CItemIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The ignore bits come first, so a blocked right press neither opens the details nor reaches
    // the base class.
    if (message == platform::WM_LBUTTONDOWN && (mouseFlags & kIgnoreLeft)) return 0;
    if (message == platform::WM_RBUTTONDOWN && (mouseFlags & kIgnoreRight)) return 0;
    if (message == platform::WM_RBUTTONDOWN && hasContent && master) {
        const vanta::Point at = ControlPointOnScreen(*this, x, y);
        const ItemRecord* record = Record();
        // The attached item id is passed on when the icon is set to use it or when there is no
        // record; otherwise the window gets 0.
        const int32_t extra = detailUsesAttached || !record ? attachedItemId : 0;
        OpenItemInformation(at.x, at.y, master, serial, record, extra, DetailAllowsAction() ? 1 : 0, detailMode);
        return 1;
    }
    return CIconCtrl::OnMouse(message, x, y, wParam, lParam);
}

void CItemIcon::OnClose() {
    serial = 0;
    master = nullptr;
    halfTint = 0;
    mouseFlags = 0;
    // With storeKind at -1, OnMessage refuses item drops from the inventory and equipment until a
    // store is set again.
    storeKind = -1;
    CIconImage::alpha = 128;
    CIconCtrl::OnClose();
}

// ---- CSkillIcon ----

CSkillIcon::CSkillIcon() {
    drawFlags = 0;
    kindCode = kIconKindSkill;
}

bool CSkillIcon::IsActive() const { return record && record->active == 1; }

const SkillEffectRecord* CSkillIcon::SetSkill(int32_t skillId, int32_t level) {
    // Id 0 returns at once and leaves the skill shown so far in place; use SetSkillRecord with
    // null to empty the icon.
    if (skillId == 0) return nullptr;
    const SkillEffectRecord* found =
        FindSkillEffectRecord(static_cast<int16_t>(skillId), static_cast<uint8_t>(level > 0 ? level : 1));
    return SetSkillRecord(found, level);
}

const SkillEffectRecord* CSkillIcon::SetSkillRecord(const SkillEffectRecord* found, int32_t level) {
    if (!IsCreated()) return found;
    // Setting the same record and level again is skipped, so repeated calls do not reload the
    // picture.
    if (found != record || level != badgeValue) {
        record = found;
        badgeValue = level;
        Refresh();
    }
    return found;
}

void CSkillIcon::Refresh() {
    if (!record) {
        RemoveToolTip();
        hasContent = 0;
        EndOwnCapture();
        Clear();
        return;
    }
    // Dragging needs an active skill with a level above 0, the same two conditions that Use
    // checks.
    SetDragEnabled(IsActive() && badgeValue > 0);
    int32_t icon = IsActive() ? SkillPictureNumber(*record, record->skillId) : record->iconNumber;
    // A passive skill without its own icon number takes picture 100. If that picture fails to
    // load, the default picture is not tried.
    if (!IsActive() && record->iconNumber <= 0) icon = 100;
    if (!SetSkillIcon(icon) && icon != 100) SetDefaultPicture();
    RegisterToolTip();
    hasContent = 1;
}

void CSkillIcon::DrawPicture(const vanta::Rect& rect) {
    if (badgeValue == 0 || (drawFlags & kIconAlphaMode)) {
        DrawCentred(*this, rect, kIconHalfTint, 1.0f);
    } else {
        DrawCentred(*this, rect, dimmed == 1 ? kIconDarkTint : kWhite, 0.9f);
    }
}

void CSkillIcon::DrawBadge(const vanta::Rect& rect) {
    if (badgeValue > 0 && IsActive()) CIconCtrl::DrawBadge(rect);
}

void CSkillIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    if (!IsActive()) return;
    // Packs level and skill id into one number, level in the upper 16 bits. Level 3 and id 500
    // give 3 * 65536 + 500 = 197108. The unsigned casts keep a negative id from spilling into the
    // level bits.
    SendDrop(target, static_cast<int64_t>(static_cast<uint32_t>(badgeValue) << 16 |
                                          static_cast<uint16_t>(record->skillId)));
}

void CSkillIcon::Use() {
    // These cases are dropped silently; a dimmed icon below logs a message instead of using the
    // skill.
    if (!IsActive() || badgeValue < 1 || (drawFlags & kIconAlphaMode)) return;
    if (dimmed) {
        AddLogMessage(kSystemChannel, Text("GAME_SKILL_USE_ERR_NOTSTATE").c_str());
        return;
    }
    TryUseSkill(record->skillId, badgeValue);
    ActivateDesktop();
}

int32_t CSkillIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_RBUTTONDOWN && hasContent && record) {
        const vanta::Point at = ControlPointOnScreen(*this, x, y);
        OpenSkillInfoAt(at.x, at.y, record);
        return 1;
    }
    return CIconCtrl::OnMouse(message, x, y, wParam, lParam);
}

int32_t CSkillIcon::GetToolTip(int32_t, void* request, int32_t) {
    return record ? AnswerToolTip(request, SkillToolTip(*record, badgeValue)) : 0;
}

void CSkillIcon::OnClose() {
    record = nullptr;
    RemoveToolTip();
    CIconCtrl::OnClose();
}

// ---- CEmotionIcon ----

CEmotionIcon::CEmotionIcon() {
    drawFlags = 0;
    kindCode = kIconKindEmotion;
}

void CEmotionIcon::SetEmotion(const EmotionEntry* e) {
    if (!IsCreated()) return;
    entry = e;
    Refresh();
}

const EmotionEntry* CEmotionIcon::SetEmotionId(int32_t id) {
    const EmotionEntry* found = CEmotionManager::Instance().Find(id);
    SetEmotion(found);
    return found;
}

void CEmotionIcon::Refresh() {
    if (!entry) {
        RemoveToolTip();
        hasContent = 0;
        Clear();
        return;
    }
    SetDragEnabled(1);
    if (!SetEmotionIcon(entry->id)) SetDefaultPicture();
    RegisterToolTip();
    // An emotion that is not owned keeps its picture, but hasContent is 0. DrawPicture then uses
    // the half tint, and GetToolTip shows the bare name and starts no preview.
    badgeValue = entry->owned ? 1 : 0;
    hasContent = badgeValue > 0 ? 1 : 0;
}

void CEmotionIcon::DrawPicture(const vanta::Rect& rect) {
    if (badgeValue > 0) {
        DrawCentred(*this, rect, kWhite, 0.9f);
    } else {
        DrawCentred(*this, rect, kIconHalfTint, 1.0f);
    }
}

void CEmotionIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    if (!entry || IsDesktop(target)) return;
    // The drop is offered to the control under the cursor and then to its parent, so a container
    // can take it when the icon lands on one of its children.
    SendDrop(target, entry->id);
    SendDrop(target->parent, entry->id);
}

void CEmotionIcon::Use() {
    if (entry && badgeValue > 0) CEmotionManager::Instance().PlayEmotion(entry->id);
}

int32_t CEmotionIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != kIconDropMessage || !entry) return CIconCtrl::OnMessage(message, wParam, lParam, result);
    CEmotionManager& emotions = CEmotionManager::Instance();
    const auto dropped = static_cast<int32_t>(lParam);
    // The entry is moved only when both the dropped emotion and the one shown here are usable;
    // otherwise the drop ends without a change.
    if (emotions.IsCommandUsable(dropped) && emotions.IsCommandUsable(entry->id)) emotions.MoveCommand(dropped, entry->id);
    return 0;
}

// Single state for all emotion icons, so starting a preview on one icon replaces that of another.
// An effect below 0 means none is held.
EmotionPreviewState& GetEmotionPreview() {
    static EmotionPreviewState state;
    return state;
}

void CEmotionIcon::StartPreview() {
    if (!entry || !hasContent || !preview || GetClientSettings().block.OptionValues[kEmotionPreviewOption] != 0) return;
    EmotionPreviewState& shown = GetEmotionPreview();
    const bool running = shown.effect >= 0 && GetRunningEffectNumber(shown.effect) >= 0;
    // Tooltip requests can repeat while the pointer rests on the icon; a preview already running
    // for this emotion is left alone and not restarted.
    if (shown.emotionId == entry->id && running) return;
    if (running) StopEffect(shown.effect);
    // Cleared before the remaining checks, so an emotion of another kind or a failed start leaves
    // no old effect number behind.
    shown = EmotionPreviewState{};
    if (entry->kind != 0) return;
    const vanta::Rect r = GetAbsRect();
    // Centre of the icon: left 100 and width 32 give x 116.
    const auto x = static_cast<float>(r.left + r.Width() / 2), y = static_cast<float>(r.top + r.Height() / 2);
    const int32_t effect = StartEffect(entry->id, x, y, 1.0f, -1.0f, false);
    if (effect < 0) return;
    SetEffectFlags(effect, kEffectFlagDraw2D);
    shown = EmotionPreviewState{entry->id, effect};
}

int32_t CEmotionIcon::GetToolTip(int32_t, void* request, int32_t) {
    if (!entry) return 0;
    if (!hasContent) return AnswerToolTip(request, entry->name);
    // The tooltip request doubles as the hover signal that starts the preview.
    StartPreview();
    return AnswerToolTip(request, EmotionToolTip(entry->name, entry->command));
}

void CEmotionIcon::Draw() {
    CIconCtrl::Draw();
    EmotionPreviewState& shown = GetEmotionPreview();
    // Only an icon showing the previewed emotion draws the effect, after its own picture so that
    // the effect comes later in the draw order.
    if (!entry || shown.emotionId != entry->id || shown.effect < 0) return;
    if (!DrawEffectToUiList(shown.effect)) shown = EmotionPreviewState{};  // it has ended
}

void CEmotionIcon::OnClose() {
    entry = nullptr;
    RemoveToolTip();
    CIconCtrl::OnClose();
}

// ---- CCommandIcon ----

CCommandIcon::CCommandIcon() { drawFlags = 0; }

int32_t CCommandIcon::Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t newId,
                             const vanta::WindowCreateParams* params) {
    if (!CIconCtrl::Create(style, rect, parent, newId, params)) return 0;
    RegisterToolTip();
    return 1;
}

void CCommandIcon::SetCommand(int32_t id) {
    commandId = id;
    row = CCommandContainer::Instance().Find(id);
    // A missing row or a negative id empties the icon, ending a capture before the picture is
    // cleared.
    if (row && id >= 0) {
        hasContent = 1;
        if (!SetNamedPicture(row->iconName.c_str())) SetDefaultPicture();
        return;
    }
    EndOwnCapture();
    hasContent = 0;
    Clear();
}

void CCommandIcon::DrawPicture(const vanta::Rect& rect) { DrawCentred(*this, rect, kWhite, 0.9f); }

void CCommandIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) { SendDrop(target, commandId); }

void CCommandIcon::Use() {
    if (row) RunChatCommand(row->commandText);
}

int32_t CCommandIcon::GetToolTip(int32_t, void* request, int32_t) {
    return row ? AnswerToolTip(request, EmotionToolTip(row->name, row->commandText)) : 0;
}

// ---- CChipIcon ----

void CChipIcon::RefreshPicture(bool changed) {
    // The base version runs first to set hasContent and the item layers; the chip art then goes
    // into layer 4, the layer that Draw and DrawPicture here read.
    CItemIcon::RefreshPicture(changed);
    if (!master) return;
    const auto& rows = CChipContainer::Instance().Rows();
    const auto row = rows.find(master->id);
    // A missing table row and a picture that fails to load both end in the same fallback file.
    if (row == rows.end() || !SetChipIconPicture(row->second.number)) SetLayer4File("99999999.png", kIconChipArchive);
}

void CChipIcon::DrawPicture(const vanta::Rect& rect) {
    const dxTexture* chip = Layer(4).Record();
    if (!chip) return;
    // Filter 2 applies to this quad alone; setting 1 afterwards keeps it from affecting icons
    // drawn later.
    SetIconFilter(2);
    DrawIconQuad(chip, 56, 56, rect, 0.9f, kWhite);
    SetIconFilter(1);
}

int32_t CChipIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // Opens the general item window directly, without the choice by kind in OpenItemInformation,
    // and with no overlay item and no actions. A press blocked by kIgnoreRight falls through to
    // CItemIcon, which answers 0.
    if (message == platform::WM_RBUTTONDOWN && hasContent && master && !(mouseFlags & kIgnoreRight)) {
        const vanta::Point at = ControlPointOnScreen(*this, x, y);
        OpenItemInfoWindow(at.x, at.y, master, serial, 0, 0, detailMode);
        return 1;
    }
    return CItemIcon::OnMouse(message, x, y, wParam, lParam);
}

void CChipIcon::Draw() {
    if (drawBackground) vanta::CCtrlBase::Draw();
    const vanta::Rect abs = GetAbsRect();
    if (Layer(4).HasTexture()) {
        DrawPicture(abs);
        DrawBadge(abs);
    }
    // Drawn last so that the cover colour lies over background, picture and badge; 0 means no
    // cover.
    if (coverColor != 0) vanta::FillRect(abs, 1.0f, coverColor);
}

// ---- CMapObjIcon ----

CMapObjIcon::CMapObjIcon() { SetDragEnabled(0); }

void CMapObjIcon::SetEntry(const MapInfoEntry* e) {
    entry = e;
    if (!entry) {
        hasContent = 0;
        Clear();
        return;
    }
    const MapInfoEntry* row = CMapObjIconContainer::Instance().Find(entry->id);
    // The icon from the table row takes priority over the one in the entry, which serves when the
    // table has no row for this id.
    const int32_t icon = row ? row->iconId : entry->iconId;
    if (!SetNaviIconPicture(icon)) SetLayer4File("10000014.png", kIconNaviArchive);
    hasContent = 1;
}

void CMapObjIcon::Draw() {
    vanta::CCtrlBase::Draw();
    const vanta::Rect abs = GetAbsRect();
    if (const dxTexture* icon = Layer(4).Record()) DrawIconQuad(icon, 32, 32, IconDestination(abs, 32, 32, false), 0.9f, kWhite);
    DrawBadge(abs);
}

void CMapObjIcon::OnClose() {
    entry = nullptr;
    CIconCtrl::OnClose();
}

// ---- CStampIcon ----

CStampIcon::CStampIcon() {
    kindCode = kIconKindStamp;
    SetDragEnabled(0);
}

void CStampIcon::SetStamp(int32_t number, int32_t item) {
    stampNumber = number;
    itemId = item;
    badgeValue = 1;
    Refresh();
}

void CStampIcon::StartReveal() { revealStart = platform::TimeGetTime(); }

void CStampIcon::Refresh() {
    if (fileName.empty() && stampNumber == 0) {
        // Not collected: no picture.
        Clear();
        hasContent = 0;
        // An empty stamp still needs its tooltip, since ToolTipText has texts for it, such as the
        // secret text in mode 1.
        RegisterToolTip();
        return;
    }
    // A set fileName takes priority over the stamp number.
    const bool shown = fileName.empty() ? SetStampPicture(stampNumber) : SetFile(fileName.c_str(), kIconStampArchive);
    hasContent = shown ? 1 : 0;
    RegisterToolTip();
}

void CStampIcon::Draw() {
    // While the delay runs nothing is drawn, not even the background. With a start of 10000 and a
    // delay of 500, the stamp is hidden at 10500 and drawn from 10501. A revealStart of 0 means no
    // reveal is pending.
    if (revealStart != 0 && platform::TimeGetTime() - revealStart <= revealDelay) return;
    if (drawBackground) vanta::CCtrlBase::Draw();
    const dxTexture* picture = Layer(0).Record();
    if (!picture) return;
    const auto w = static_cast<int32_t>(picture->width), h = static_cast<int32_t>(picture->height);
    DrawIconQuad(picture, w, h, IconDestination(GetAbsRect(), w, h, (drawFlags & kIconStretch) != 0), 0.0f, kWhite);
}

int32_t CStampIcon::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    if (message == platform::WM_LBUTTONDOWN) return 0;  // stamps are not dragged
    if (message == platform::WM_RBUTTONDOWN && (mode == 0 || mode == 1)) {
        // Mode 0 searches by item and mode 1 by stamp number; a value of 0 opens nothing.
        const int32_t value = mode == 0 ? itemId : stampNumber;
        if (value != 0) {
            RunWindowAction("CloseMonsterGuideWnd");
            // Stored between closing and opening, so the search is already in place when the
            // window opens again.
            GetMonsterGuideSearch() = MonsterGuideSearch{2, value};
            RunWindowAction("OpenMonsterGuideWnd");
        }
    }
    return 1;
}

std::u16string CStampIcon::ToolTipText() const {
    switch (mode) {
        case 3: return Text("GAME_MONSTERSTAMP_ALLCOMP");
        case 2:
            if (letterIndex == 0) return Text("GAME_MONSTERSTAMP_SP");
            // The letter comes from the index: 64 + 1 is 'A', so set 5 with index 1 looks up
            // "GAME_MONSTERSTAMP_5_A".
            return LookupTextF("GAME_MONSTERSTAMP_%d_%c", setNumber, static_cast<char>(64 + letterIndex));
        case 1:
            if (stampNumber == 0) return Text("GAME_MONSTERSTAMP_SECRET");
            [[fallthrough]];
        default: return GetItemName(itemId, nullptr);
    }
}

int32_t CStampIcon::GetToolTip(int32_t, void* request, int32_t) { return AnswerToolTip(request, ToolTipText()); }

// ---- named icons ----

template <class Icon>
void CNameIcon<Icon>::Draw() {
    Icon::Draw();
    if (!HasName() || !this->font) return;
    vanta::Rect r = GetNameRect();
    // Without bit 0x20 the text is moved and given more room: a name rect from 0 to 100 across
    // becomes 5 to 205, and its top moves down by 10.
    if (!(textFormat & 0x20)) {
        r.Offset(5, 10);
        r.right += 100;
    }
    const std::u16string name = GetName();
    this->font->DrawTextRect(&r, 1.0f, this->textColour, name.c_str(), textFormat);
}

// The body of Draw lives in this source file, so another icon type used with CNameIcon needs its
// own instantiation line here to link.
template class CNameIcon<CItemIcon>;
template class CNameIcon<CSkillIcon>;

std::u16string CNameItemIcon::GetName() const {
    if (!master) return u"unknown item";
    // Record() includes recordOverride, so items unknown to the item manager can also show a name
    // taken from their record.
    return GetItemName(master->id, Record());
}

std::u16string CNameSkillIcon::GetName() const { return record ? record->name : u"unknown skill"; }
