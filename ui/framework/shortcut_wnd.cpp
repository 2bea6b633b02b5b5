/*
 * Draws and runs the bar of shortcut slots: one base row plus two rows that fold out, each slot
 * standing for an item, skill, emotion or command. The entries live in ShortcutSlotData; the
 * window's icons are views of them. Drops and page changes go to that table, RefreshShortcutIcons
 * copies entries back into the icons through ShowEntry, and Use runs an entry after asking its
 * icon whether it can work. Refreshing does nothing until OnCreate has set built. Opening restores
 * the place, page and open rows from the settings, and SaveShortcutWnd writes them back before it
 * destroys the window.
 */
#include "ui/framework/shortcut_wnd.h"

#include <cstdio>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "chara/own_player_checks.h"
#include "chara/own_player_info.h"  // kRaceDem
#include "chara/own_player_stats.h"
#include "data/another_tables.h"
#include "data/command_table.h"
#include "data/motion_tables.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/emotion_manager.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "session/account_flags.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/number_image.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "platform/window/messages.h"
#include "ui/toolkit/frame.h"
#include "ui/framework/skill_info_opener.h"

namespace {

constexpr const char* kShortcutWndSection = "Shortcut";
constexpr WindowParamId kShortcutWndLayoutWindow = 14;  // UI_SHORTCUT
constexpr int32_t kSlotSize = 36;
// Rows are 38 pixels apart, a 36 pixel slot and a 2 pixel gap. LayoutRows reuses the second and
// third tops, so an open row can sit at 40 or at 78.
constexpr int32_t kRowTops[3] = {2, 40, 78};
constexpr int32_t kSlotLeft = 88;
// 88 - 46 = 42, the left edge LayoutRows uses as a literal when it places the extra rows. Changing
// one of these three numbers alone puts the rows out of line with each other.
constexpr int32_t kLayoutShift = 46;
constexpr int32_t kSkinImage = 1250;
constexpr int32_t kKeyLabelFirst = 1255;
constexpr int32_t kShortcutWndSystemChannel = -1;
constexpr uint32_t kPageButtonStyle = 0x30000002;
// The own player's state bit under which the skills of its another-world page work.
constexpr uint32_t kAnotherPageSkillsState = 1u << 26;

// The bar's place, read from "Shortcut" on the first opening and kept for
// the next game entry within the process.
WindowPlacement& ShortcutWndPlacement() {
    static WindowPlacement placement(kShortcutWndSection);
    return placement;
}

// The first held item of the store with that id that may be used.
const ItemRecord* FindStoredItem(int32_t store, int32_t itemId) {
    const ItemStore* list = CItemManager::Instance().GetStoreByKind(store);
    if (!list) return nullptr;
    for (const ItemRecord& r : *list) {
        const auto serial = static_cast<int32_t>(r.Serial);
        // Locked records, story units and items already in use are passed over, so a later stack
        // with the same id can still serve the slot.
        if (static_cast<int32_t>(r.ItemId) != itemId || (r.ItemFlags & kItemRecordLocked) ||
            StoryUnitState::ContainsUnit(serial) || IsMyPlayerInUseItem(serial)) {
            continue;
        }
        return &r;
    }
    return nullptr;
}

// The item a shortcut entry stands for: the store's first match, else the
// item in the equipment slot the entry names.
const ItemRecord* FindShortcutItem(const ShortcutEntry& entry) {
    // Here sub decides how the entry is read. If it names a store, a failed search gives null and
    // the equipment is not tried; only a sub that is no store is taken as an equipment slot. In
    // that case entry.id is not compared, so the result is whatever the slot holds now, and a
    // record with serial 0 counts as an empty slot.
    if (CItemManager::Instance().GetStoreByKind(entry.sub)) return FindStoredItem(entry.sub, entry.id);
    const ItemRecord* equipped = CItemManager::Instance().GetEquipSlot(entry.sub);
    return equipped && equipped->Serial != 0 ? equipped : nullptr;
}

// The arguments run normal, pressed, hover, focus, which is why calls such as 117, 119, 118 look
// out of order. The disabled picture is set to -1 for every button styled here.
void SetButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, -1);
}

void DrawSpriteAt(int32_t imageId, int32_t x, int32_t y) {
    vanta::ImageRecord image;
    if (vanta::GetImage(imageId, &image)) vanta::DrawImageAt(image, x, y, 1.0f, 0xFFFFFFFF);
}

}  // namespace

// ---- CShortcutIcon ----

CShortcutIcon::CShortcutIcon() { drawFlags = 0; }

// Clears only what the icon shows. The entry in ShortcutSlotData is untouched, so a slot whose
// item ran out fills again on a later refresh once the item is back.
void CShortcutIcon::Empty() {
    hasContent = 0;
    badgeValue = 0;
    shown = ShortcutEntry{};
    EndOwnCapture();
    Clear();
}

// Resolves the entry to a held item first and takes the picture from that item's master record. No
// usable item or no master record leaves the slot looking empty, while the count of the one
// matching record becomes the badge; counts of several stacks are not added up.
void CShortcutIcon::ShowItem(const ShortcutEntry& entry) {
    dimmed = 0;
    unusable = 0;
    const ItemRecord* item = FindShortcutItem(entry);
    const ItemMasterRecord* master = item ? CItemContainer::Instance().Find(static_cast<int32_t>(item->ItemId)) : nullptr;
    if (!master) {
        Empty();
        return;
    }
    if (!SetItemPicture(master->pictureNo)) SetDefaultPicture();
    hasContent = 1;
    badgeValue = item->Count;
    shown = entry;
}

namespace {

// The variant of the entry's skill at its level that the player has learned:
// every skill that shares the name at that level is tried in table order, and
// the first learned one's id replaces the entry's. Null when none is learned.
const SkillEffectRecord* PickLearnedSkillVariant(ShortcutEntry& entry, const LearnedSkillTable& learned) {
    // The level is kept as it is and only the id may change, so the caller can compare the entry
    // with its stored form to see whether a variant was chosen.
    const auto level = static_cast<uint8_t>(entry.sub);
    const SkillEffectRecord* record = FindSkillEffectRecord(static_cast<int16_t>(entry.id), level);
    if (!record) return nullptr;
    std::vector<const SkillEffectRecord*> variants;
    CollectSkillEffectRecordsByName(record->name, level, &variants);
    for (const SkillEffectRecord* variant : variants) {
        if (!learned.HasSkill(variant->skillId, variant->value, 1)) continue;
        entry.id = variant->skillId;
        return FindSkillEffectRecord(variant->skillId, level);
    }
    return nullptr;
}

}  // namespace

// Shows the learned variant of the stored skill, or a skill that the another-world tables list for
// the player. The tables are asked before the test for a learned variant, because a listed skill
// has to show even when picked is null. Without an own character nothing counts as learned and
// bookPage stays 0.
void CShortcutIcon::ShowSkill(const ShortcutEntry& stored, int32_t page) {
    ShortcutEntry entry = stored;
    const SkillEffectRecord* picked = nullptr;
    int32_t bookPage = 0;
    CMyPlayerChara* me = OwnPlayerChara();
    if (me) {
        picked = PickLearnedSkillVariant(entry, me->GetSkillList());
        bookPage = me->GetServerValue();
        // Writes the chosen variant back to the table, so that Use, which reads the table and not
        // the icon, runs the same skill that is shown. The page comes from the caller because the
        // first row shows the active page; slotIndex gives only the column.
        if (!(entry == stored)) ShortcutSlotData::Instance().SetEntry(page, slotIndex % ShortcutSlotData::kColumns, entry);
    }
    dimmed = 0;
    unusable = 0;
    int32_t icon = entry.id;
    if (picked) icon = SkillPictureNumber(*picked, entry.id);
    const CAnotherPageContainer& book = CAnotherPageContainer::Instance();
    const bool pairSkill = book.HasPairValue(bookPage, entry.id);
    if (me && bookPage > 0 && (pairSkill || book.HasValue23(bookPage, entry.id))) {
        // A skill of the another-world page the player is on.
        const CharaBaseInfo& base = me->GetBaseInfo();
        // The two marks are independent: a Dem whose demForm is 0 makes the skill unusable, while
        // the state bit dims only skills found by HasPairValue. DrawPicture lets unusable win when
        // both are set, and Use refuses on dimmed.
        unusable = base.race == kRaceDem && base.demForm == 0 ? 1 : 0;
        dimmed = pairSkill && !(me->GetStatusInfo().stateFlags & kAnotherPageSkillsState) ? 1 : 0;
    } else if (book.HasPairValue(0, entry.id) || book.HasValue23(0, entry.id)) {
        dimmed = 1;  // a skill of another page
    } else if (!picked) {
        Empty();  // neither learned nor granted: the entry stays for when it is
        return;
    }
    if (!SetSkillIcon(icon)) SetDefaultPicture();
    hasContent = 1;
    // For a skill the badge is its level, which DrawBadge prints even when it is 1.
    badgeValue = entry.sub;
    shown = entry;
}

namespace {

constexpr int32_t kWaitMotionFirstId = 10000;
constexpr int32_t kWaitMotionLastId = 10999;
constexpr int32_t kPlainEmotionIdEnd = 10000;

std::string EmotionPictureName(const char* format, int32_t number) {
    // The longest name built here, "EM_%d_OFF.TGA" with an eleven character number, takes 22
    // characters and the terminator, so 32 is enough.
    char name[32];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// The picture file (in the skill archive) of an emotion or motion command;
// an empty name keeps the shown picture; false when the slot shows empty.
bool ShortcutEmotionPicture(const EmotionEntry& e, std::string* picture) {
    // The kind is tested before the id ranges, so an entry of kind 0 or 2 to 4 gets its picture
    // here whatever its id. The ranges below see only the other kinds and rely on being tested in
    // rising order.
    if (e.kind == 0 || (e.kind >= 2 && e.kind <= 4)) {
        if (!e.usable) return false;
        const bool loopOn = e.id == kLoopEmotionId && GetOwnPlayerStats().emotionLoop == -1;
        *picture = EmotionPictureName(loopOn ? "EM_%d_ON.TGA" : "EM_%d.TGA", e.id);
        return true;
    }
    if (e.id < kPlainEmotionIdEnd) {
        *picture = EmotionPictureName("EM_%d.TGA", e.id);
        return true;
    }
    if (e.id <= kWaitMotionLastId) {
        // A wait motion: lit while the own character stands in it.
        const WaitMotionEntry* row = CWaitMotionContainer::Instance().Find(e.id);
        const CMyPlayerChara* me = OwnPlayerChara();
        if (!row || !me) {
            *picture = kIconDefaultPicture;
            return true;
        }
        // The lit picture depends on the character's current motion, so it is right only as of the
        // last refresh. The file number comes from value6 of the row and not from the motion id.
        const bool on = me->GetBattleInfo().waitMotion == row->id;
        *picture = EmotionPictureName(on ? "EM_%d_ON.TGA" : "EM_%d_OFF.TGA", row->value6);
        return true;
    }
    if (e.id >= kPartnerMotionFirstId && e.id < kPartnerMotionFirstId + kPartnerMotions) {
        // Motions count from 0 in the check and from 1 in the file names: the first partner motion
        // asks for motion 0 and loads PLM_01.tga.
        if (!CEmotionManager::Instance().PartnerHasMotion(e.id - kPartnerMotionFirstId)) return false;
        *picture = EmotionPictureName("PLM_%02d.tga", e.id - kPartnerMotionFirstId + 1);
        return true;
    }
    if (e.id >= kSpecialMotionFirstId && e.id < kSpecialMotionFirstId + kSpecialMotions) {
        if (IsChannelFeatureAllowed() == 0) return false;
        // The account's bit 1 gives the two motions pictures of their own.
        *picture = (GetAccountFlags() & kAccountFlagOtp) != 0
                       ? EmotionPictureName("EM_%d.tga", e.id == kSpecialMotionFirstId ? 2088 : 2089)
                       : std::string("EM_OTPex.tga");
        return true;
    }
    picture->clear();
    return true;
}

}  // namespace

// Three outcomes come from ShortcutEmotionPicture: false empties the slot, a file name is loaded,
// and an empty name fills the slot without touching the picture. The state is therefore set before
// the early return.
void CShortcutIcon::ShowEmotion(const ShortcutEntry& entry) {
    const EmotionEntry* e = CEmotionManager::Instance().Find(entry.id);
    std::string picture;
    if (!e || !ShortcutEmotionPicture(*e, &picture)) {
        Empty();
        return;
    }
    dimmed = 0;
    unusable = 0;
    hasContent = 1;
    badgeValue = 0;
    shown = entry;
    if (picture.empty()) return;  // other commands keep their picture
    if (!SetFile(picture.c_str(), kIconSkillArchive)) SetDefaultPicture();
}

void CShortcutIcon::ShowCommand(const ShortcutEntry& entry) {
    dimmed = 0;
    unusable = 0;
    // A badge of 1 is not drawn for anything but a skill, so a command shows no number.
    badgeValue = 1;
    const CommandRecord* row = CCommandContainer::Instance().Find(entry.id);
    if (!row) {
        Empty();
        return;
    }
    if (!SetNamedPicture(row->iconName.c_str())) SetDefaultPicture();
    hasContent = 1;
    shown = entry;
}

// The page matters only to skills, which may write a learned variant back to it. An empty or
// unknown type clears the icon.
void CShortcutIcon::ShowEntry(const ShortcutEntry& entry, int32_t page) {
    switch (entry.type) {
        case kShortcutItem: ShowItem(entry); break;
        case kShortcutSkill: ShowSkill(entry, page); break;
        case kShortcutEmotion: ShowEmotion(entry); break;
        case kShortcutCommand: ShowCommand(entry); break;
        default: Empty(); break;
    }
}

void CShortcutIcon::DrawPicture(const vanta::Rect& rect) {
    if (unusable) {
        DrawLayers(rect, kIconHalfTint, kIconHalfTint, 1.0f);
    } else if (dimmed) {
        DrawLayers(rect, kIconDarkTint, kIconDarkTint, 0.9f);
    } else {
        DrawLayers(rect, 0xFFFFFFFF, 0xFFFFFFFF, 1.0f);
    }
}

void CShortcutIcon::DrawBadge(const vanta::Rect& rect) {
    // Zero and below print nothing. A count of 1 is left out for items but a level of 1 is printed
    // for skills: one potion shows no number, a level 1 skill shows 1.
    if (badgeValue <= 0 || (shown.type != kShortcutSkill && badgeValue == 1)) return;
    UINumberImage::DrawNumberEx(rect.left, rect.bottom - 12, badgeValue, 4, 0, 0, false);
}

void CShortcutIcon::Draw() {
    CIconCtrl::Draw();
    const vanta::Rect abs = GetAbsRect();
    // Drawn after the base icon so that the key label lies on top of the picture, and also on an
    // empty slot.
    if (keyLabelImage >= 0) DrawSpriteAt(keyLabelImage, abs.left, abs.top);
}

// Remembers the page at the start of the drag. The active page may change before the drop, and the
// drop message must still name the slot the drag came from.
void CShortcutIcon::OnDragStart(int32_t, int32_t) { dragPage = ShortcutSlotData::Instance().ActivePage(); }

void CShortcutIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    if (target == vanta::CCtrlBase::GetDesktop()) {
        // Dropping a slot on the desktop clears its entry instead of sending a drop message.
        slots.Set(slots.heldPage, slotIndex, 0, kShortcutEmpty, 0, false);
        return;
    }
    // The slot index goes into the high word and the page into the low word. Slot 3 dragged while
    // page 2 was active is sent as 0x00030002, and OnMessage unpacks it as dragged 3, fromPage 2.
    SendDrop(target, static_cast<int64_t>(static_cast<uint32_t>(slotIndex) << 16 | static_cast<uint16_t>(dragPage)));
}

void CShortcutIcon::Use() { ShortcutSlotData::Instance().Use(slotIndex); }

// Takes drops from the other windows' icons and from other slots; wParam tells the source and so
// how lParam is packed. All other messages go to the base icon.
int32_t CShortcutIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != kIconDropMessage) return CIconCtrl::OnMessage(message, wParam, lParam, result);
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    const int32_t held = slots.heldPage;
    switch (static_cast<int32_t>(wParam)) {
        case kInventoryIconId:
        case kEquipmentIconId: {
            const auto serial = static_cast<int32_t>(lParam);
            const ItemRecord* r = CItemManager::Instance().FindItem(serial);
            if (!r || (r->ItemFlags & kItemRecordLocked) || StoryUnitState::ContainsUnit(serial) ||
                IsMyPlayerInUseItem(serial)) {
                return 0;
            }
            // Stores the item id and its place, not the serial. The slot therefore outlives the
            // dropped stack, and FindShortcutItem later reads the place as a store or an equipment
            // slot.
            slots.Set(held, slotIndex, static_cast<int32_t>(r->ItemId), kShortcutItem, r->Place, false);
            return 0;
        }
        case kSkillIconId:
            // The low word is the skill id and the high word its level: 0x00050064 stores skill
            // 100 at level 5.
            slots.Set(held, slotIndex, static_cast<uint16_t>(lParam & 0xFFFF), kShortcutSkill,
                      static_cast<uint16_t>((lParam >> 16) & 0xFFFF), false);
            return 0;
        case kEmotionIconId:
        case kCommandIconId:
            slots.Set(held, slotIndex, static_cast<uint16_t>(lParam & 0xFFFF),
                      wParam == kEmotionIconId ? kShortcutEmotion : kShortcutCommand,
                      static_cast<uint16_t>((lParam >> 16) & 0xFFFF), false);
            return 0;
        case kShortcutSlotId: {
            const auto dragged = static_cast<int32_t>((lParam >> 16) & 0xFFFF);
            const auto fromPage = static_cast<int32_t>(lParam & 0xFFFF);
            // Only a first row slot dragged while page 1 or 2 was active is addressed as page and
            // column. Slots of the extra rows carry an index of kColumns or more, and page 0 needs
            // no flag.
            const bool explicitPage = dragged < ShortcutSlotData::kColumns && fromPage != 0;
            ShortcutEntry mine, theirs;
            // Both entries are read before either is written, since the first Set overwrites the
            // source. If either cannot be read, nothing is changed.
            if (!slots.GetOnPage(held, slotIndex, false, &mine) ||
                !slots.GetOnPage(fromPage, dragged, explicitPage, &theirs)) {
                return 0;
            }
            slots.Set(fromPage, dragged, mine.id, mine.type, mine.sub, explicitPage);
            slots.Set(held, slotIndex, theirs.id, theirs.type, theirs.sub, false);
            return 0;
        }
        default: return 0;
    }
}

// A right click on a filled slot is consumed even when no information window can be opened; on an
// empty slot it goes to the base icon. A skill entry with level 0 is looked up at level 1.
int32_t CShortcutIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message != platform::WM_RBUTTONDOWN || !hasContent) return CIconCtrl::OnMouse(message, x, y, wParam, lParam);
    const vanta::Point at = ControlPointOnScreen(*this, x, y);
    if (shown.type == kShortcutItem) {
        if (const ItemRecord* item = FindShortcutItem(shown)) {
            const ItemMasterRecord* master = CItemContainer::Instance().Find(static_cast<int32_t>(item->ItemId));
            OpenItemInformation(at.x, at.y, master, static_cast<int32_t>(item->Serial), item, 0, 0, 0);
        }
    } else if (shown.type == kShortcutSkill) {
        const SkillEffectRecord* record =
            FindSkillEffectRecord(static_cast<int16_t>(shown.id), static_cast<uint8_t>(shown.sub > 0 ? shown.sub : 1));
        if (record) OpenSkillInfoAt(at.x, at.y, record);
    }
    return 1;
}

int32_t CShortcutIcon::GetToolTip(int32_t, void* request, int32_t) {
    if (!hasContent) return 0;
    switch (shown.type) {
        case kShortcutItem: {
            // An item whose name is not known yet shows its category.
            const ItemRecord* item = FindShortcutItem(shown);
            const ItemMasterRecord* master = CItemContainer::Instance().Find(shown.id);
            if (item && !(item->ItemFlags & kItemRecordIdentified) && master) {
                return AnswerToolTip(request, GetBalloonText(master));
            }
            return AnswerToolTip(request, GetItemName(shown.id, item));
        }
        case kShortcutSkill: {
            // Only the name is needed, so the level 1 record is looked up whatever level the slot
            // holds.
            const SkillEffectRecord* r = FindSkillEffectRecord(static_cast<int16_t>(shown.id), 1);
            return r ? AnswerToolTip(request, r->name) : 0;
        }
        case kShortcutEmotion: {
            const EmotionEntry* e = CEmotionManager::Instance().Find(shown.id);
            return e ? AnswerToolTip(request, EmotionToolTip(e->name, e->command)) : 0;
        }
        case kShortcutCommand: {
            const CommandRecord* row = CCommandContainer::Instance().Find(shown.id);
            return row ? AnswerToolTip(request, EmotionToolTip(row->name, row->commandText)) : 0;
        }
        default: return 0;
    }
}

// ---- the slot table's uses and refresh (they need the bar's icons) ----

bool ShortcutSlotData::Use(int32_t index) {
    if (index < 0 || index >= kSlots) return false;
    // First row indexes mean the active page: with page 2 active, index 3 becomes 2 * kColumns +
    // 3. The icon asked below is then the one in row 2, which always shows page 2 and is refreshed
    // even while its row is folded.
    if (index < kColumns) index += kColumns * ActivePage();
    // With the bar closed there is no icon to ask, so the checks for content and dimming are
    // skipped and the table entry is used directly.
    const CShortcutIcon* icon = IsShortcutWndOpen() ? CShortcutWnd::Instance().Icon(index) : nullptr;
    if (icon && !icon->hasContent) return false;
    const ShortcutEntry entry = entries_[static_cast<size_t>(index / kColumns)][static_cast<size_t>(index % kColumns)];
    CItemManager& items = CItemManager::Instance();
    switch (entry.type) {
        case kShortcutItem: {
            if (items.GetStoreByKind(entry.sub)) {
                const ItemRecord* r = FindStoredItem(entry.sub, entry.id);
                if (!r) return false;
                items.UseItem(static_cast<int32_t>(r->Serial));
                return true;
            }
            const ItemRecord* equipped = items.GetEquipSlot(entry.sub);
            if (!equipped || equipped->Serial == 0) return false;
            // An equipped item is not used but moved to the body store. A record with count 0 is
            // moved as one piece.
            items.CheckPossessItemMove(static_cast<int32_t>(equipped->Serial), kStoreBody,
                                       equipped->Count > 0 ? equipped->Count : 1);
            return true;
        }
        case kShortcutSkill:
            if (icon && icon->dimmed) {
                AddLogMessage(kShortcutWndSystemChannel, LookupTextF("%s", "GAME_SKILL_USE_ERR_NOTSTATE").c_str());
                return false;
            }
            TryUseSkill(static_cast<int16_t>(entry.id), static_cast<uint8_t>(entry.sub));
            return true;
        case kShortcutEmotion: CEmotionManager::Instance().PlayEmotion(entry.id); return false;
        case kShortcutCommand:
            if (const CommandRecord* row = CCommandContainer::Instance().Find(entry.id)) {
                RunChatCommand(row->commandText);
            }
            return false;
        default: return false;
    }
}

bool UseShortcutByIndex(int32_t index) { return ShortcutSlotData::Instance().Use(index); }

// Copies table entries into the icons. The mask has one bit per column, which selects that column
// in all rows, plus flags for all items and all skills. Mask 4, for instance, refreshes column 2
// of every row and, as always, each emotion.
void RefreshShortcutIcons(uint32_t mask) {
    if (!IsShortcutWndOpen()) return;
    CShortcutWnd& wnd = CShortcutWnd::Instance();
    const ShortcutSlotData& slots = ShortcutSlotData::Instance();
    for (int32_t r = 0; r < ShortcutSlotData::kPages; ++r) {
        // The first row follows the active page, while rows 1 and 2 stay on pages 1 and 2. An
        // active page 1 is therefore shown twice when row 1 is open.
        const int32_t page = r == 0 ? slots.ActivePage() : r;
        for (int32_t c = 0; c < ShortcutSlotData::kColumns; ++c) {
            CShortcutIcon& icon = wnd.icons[static_cast<size_t>(r * ShortcutSlotData::kColumns + c)];
            // The entry is a local copy, so ShowSkill can write a variant into the table while
            // this loop runs.
            ShortcutEntry entry;
            slots.GetOnPage(page, c, true, &entry);
            const bool selected = (mask >> c & 1) != 0;
            const bool items = selected || (mask & ShortcutSlotData::kRefreshItems);
            const bool skills = selected || (mask & ShortcutSlotData::kRefreshSkills);
            // Emotions are refreshed on every call because their pictures follow the character's
            // state, such as the wait motion. A slot that has become empty is cleared only when
            // its column bit is set, and commands are refreshed with the skills.
            const bool refresh = entry.type == kShortcutEmpty     ? selected
                                 : entry.type == kShortcutItem    ? items
                                 : entry.type == kShortcutEmotion ? true
                                                                  : skills;
            if (refresh) icon.ShowEntry(entry, page);
        }
    }
    wnd.pageButtons[0].SetImageState(slots.selectedPage == 1 ? 1 : 0);
    wnd.pageButtons[1].SetImageState(slots.selectedPage == 2 ? 1 : 0);
}

// ---- CShortcutWnd ----

CShortcutWnd& CShortcutWnd::Instance() {
    static CShortcutWnd* wnd = new CShortcutWnd;  // a game window lives for the whole process
    return *wnd;
}

CShortcutIcon* CShortcutWnd::Icon(int32_t index) {
    if (index < 0 || index >= ShortcutSlotData::kSlots) return nullptr;
    return &icons[static_cast<size_t>(index)];
}

int32_t CShortcutWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    for (int32_t r = 0; r < ShortcutSlotData::kPages; ++r) {
        for (int32_t c = 0; c < ShortcutSlotData::kColumns; ++c) {
            const int32_t index = r * ShortcutSlotData::kColumns + c;
            const int32_t x = kSlotLeft + kSlotSize * c, y = kRowTops[r];
            slotRects[index] = vanta::Rect{x, y, x + kSlotSize, y + kSlotSize};
            CShortcutIcon& icon = icons[static_cast<size_t>(index)];
            icon.slotIndex = index;
            icon.keyLabelImage = kKeyLabelFirst + c;
            icon.Create(vanta::kStyleVisible, slotRects[index], this, kShortcutSlotId);
            icon.SetSkin(kSkinImage);
            icon.RegisterToolTip();
        }
    }
    // The page and fold buttons are created with empty rectangles and get their places in
    // LayoutIcons. The ids 452 to 455 are the ones OnCommand switches on.
    pageButtons[0].Create(kPageButtonStyle, vanta::Rect{}, this, 454);
    SetButtonImages(pageButtons[0], 1271, 1272, 1271, -1);
    pageButtons[1].Create(kPageButtonStyle, vanta::Rect{}, this, 455);
    SetButtonImages(pageButtons[1], 1269, 1270, 1269, -1);
    for (int32_t i = 0; i < 2; ++i) {
        foldButtons[i].Create(vanta::kStyleVisible, vanta::Rect{}, this, 452 + i);
        // Reduced to 0 or 1 because OnCommand toggles with an exclusive or: a stored 2 would
        // become 3 and the row would never fold.
        rowShown[i] = ReadSettingInt(kShortcutWndSection, i == 0 ? "expbtn1" : "expbtn2", 0) != 0 ? 1 : 0;
    }
    const LayoutBox arrow = GetLayoutBox(kShortcutWndLayoutWindow, u"BTN_ARROW");
    int32_t arrowStep = 0;
    GetWindowParamInt(&arrowStep, kShortcutWndLayoutWindow, u"BTN_ARROW/CODE[@KEY='addY']");
    vanta::Rect arrowRect = LayoutBoxRect(arrow);
    macroArrows[0].Create(vanta::kStyleVisible, arrowRect, this, kMacroDownId);
    SetButtonImages(macroArrows[0], 117, 119, 118, -1);
    arrowRect.Offset(0, arrowStep);
    macroArrows[1].Create(vanta::kStyleVisible, arrowRect, this, kMacroUpId);
    SetButtonImages(macroArrows[1], 113, 115, 114, -1);
    macroButton.Create(vanta::kStyleVisible, LayoutBoxRect(GetLayoutBox(kShortcutWndLayoutWindow, u"BTN_MACRO")), this, kMacroButtonId);
    SetButtonImages(macroButton, 145, 147, 146, -1);
    for (vanta::CButton* b : {&macroArrows[0], &macroArrows[1], &macroButton}) b->AddToolTip();
    macroPage = GetShortcutMacroSets().currentSet != nullptr ? GetShortcutMacroSets().currentSet() : 0;
    vanta::ResumeAutoFocus();
    // Must come before the refresh below, which returns at once while built is false. The rows
    // were read above because LayoutIcons ends in LayoutRows, which depends on them.
    built = true;
    LayoutIcons();
    RefreshShortcutIcons(UINT32_MAX);
    return CCtrlDialog::OnCreate();
}

void CShortcutWnd::LayoutIcons() {
    for (vanta::CButton* b : {&macroArrows[0], &macroArrows[1], &macroButton}) {
        b->ShowWindow(1);
        b->EnableWindow(1);
    }
    for (int32_t i = 0; i < ShortcutSlotData::kSlots; ++i) {
        const vanta::Rect& r = slotRects[i];
        // Moves each slot from its created place, the first column from 88 to 42 and the second
        // from 124 to 78. slotRects keeps the unshifted rectangles, so calling this again does not
        // move the slots further.
        icons[static_cast<size_t>(i)].SetWindowPos(0, r.left - kLayoutShift, r.top, r.Width(), r.Height(), vanta::kPlaceOnly);
    }
    // Slots 46 pixels left of their first places are the window's other
    // look: its separator and repeated page lamp move with them.
    altDraw = 1;
    pageButtons[0].SetWindowPos(0, 500, 5, 10, 10, vanta::kPlaceOnly);
    foldButtons[0].SetWindowPos(0, 512, 5, 10, 10, vanta::kPlaceOnly);
    pageButtons[1].SetWindowPos(0, 500, 18, 10, 10, vanta::kPlaceOnly);
    foldButtons[1].SetWindowPos(0, 512, 18, 10, 10, vanta::kPlaceOnly);
    LayoutRows();
}

// Shows or hides the extra rows and fits the window height to them. Call it after each change of
// rowShown, since the fold button pictures are chosen here too.
void CShortcutWnd::LayoutRows() {
    const LayoutBox base = GetLayoutBox(kShortcutWndLayoutWindow, u"BASE");
    const LayoutBox extra = GetLayoutBox(kShortcutWndLayoutWindow, u"BASE2");
    int32_t height = base.cy;
    int32_t nextTop = kRowTops[1];
    for (int32_t row = 1; row <= 2; ++row) {
        vanta::CButton& fold = foldButtons[row - 1];
        const bool open = rowShown[row - 1] != 0;
        if (open) {
            SetButtonImages(fold, 983, 985, 984, 986);
            height += extra.cy;
        } else {
            SetButtonImages(fold, 979, 981, 980, 982);
        }
        for (int32_t c = 0; c < ShortcutSlotData::kColumns; ++c) {
            CShortcutIcon& icon = icons[static_cast<size_t>(row * ShortcutSlotData::kColumns + c)];
            icon.ShowWindow(open ? 1 : 0);
            if (open) icon.SetWindowPos(0, 42 + kSlotSize * c, nextTop, kSlotSize, kSlotSize, vanta::kPlaceOnly);
        }
        // Open rows close up without a gap. With both open they sit at 40 and 78; with only the
        // second open it takes 40. Each adds the height of BASE2 to the window.
        if (open) nextTop = kRowTops[2];
    }
    SetWindowPos(0, 0, 0, base.cx, height, vanta::kSizeOnly);
}

int32_t CShortcutWnd::OnCommand(int32_t command) {
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    switch (command) {
        case 452:
        case 453:
            rowShown[command - 452] ^= 1;
            LayoutRows();
            return 1;
        case 454: slots.TogglePage(1); return 1;
        case 455: slots.TogglePage(2); return 1;
        case kMacroButtonId: RunWindowAction("ToggleMacroWnd"); return 1;
        case kMacroDownId:
        case kMacroUpId: StepMacroPage(command == kMacroDownId ? -1 : 1); return 1;
        default: return 0;
    }
}

void CShortcutWnd::StepMacroPage(int32_t step) {
    // The step goes through a hook that returns the new set number; while no hook is set, the page
    // stays as it is.
    if (GetShortcutMacroSets().stepSet != nullptr) macroPage = GetShortcutMacroSets().stepSet(macroPage, step);
}

// Reports each point inside the window as caption, so the bar's background acts like a title bar.
int32_t CShortcutWnd::HitTest(int32_t screenX, int32_t screenY) {
    vanta::Rect screen;
    GetScreenRect(&screen);
    return screen.Contains(vanta::Point{screenX, screenY}) ? vanta::kHitCaption : vanta::kHitNowhere;
}

const CShortcutWnd::Look CShortcutWnd::kNormalLook{71, 2, 43, 81};
// In both looks the last two values differ by 38, the distance between rows, because the repeated
// lamp moves down with its row.
const CShortcutWnd::Look CShortcutWnd::kOtherLook{41, 474, 56, 94};

void CShortcutWnd::DrawIndicators(const vanta::Rect& a, const Look& look) {
    const int32_t active = ShortcutSlotData::Instance().ActivePage();
    const int32_t first = active == 1 ? 1254 : 1253, second = active == 2 ? 1252 : 1251;
    DrawSpriteAt(first, a.left + 2, a.top + 5);
    DrawSpriteAt(second, a.left + 2, a.top + 18);
    if (rowShown[0]) DrawSpriteAt(first, a.left + 2, a.top + 43);
    if (rowShown[1]) {
        // The repeated lamp of the second extra row follows LayoutRows: it moves up one row when
        // the first extra row is folded.
        DrawSpriteAt(second, a.left + look.secondRepeatX, a.top + (rowShown[0] ? look.secondTopBoth : look.secondTopAlone));
    }
    vanta::ImageRecord line;
    if (vanta::GetImage(1267, &line)) {
        const int32_t x = a.left + look.separatorX;
        vanta::DrawImageStretched(line, x, a.top + 1, x + 1, a.bottom - 1, 1.0f, tint);
    }
    if (vanta::GetImage(1268, &line)) {
        // One open row is enough for this line, since a single open row always sits at 40. It
        // fills the gap at y 39, below the base row that ends at 38; the next line does the same
        // at 77, between 76 and 78.
        if (rowShown[0] || rowShown[1]) {
            vanta::DrawImageStretched(line, a.left + 41, a.top + 39, a.left + 524, a.top + 40, 1.0f, tint);
        }
        if (rowShown[0] && rowShown[1]) {
            vanta::DrawImageStretched(line, a.left + 41, a.top + 77, a.left + 524, a.top + 78, 1.0f, tint);
        }
    }
    const LayoutBox number = GetLayoutBox(kShortcutWndLayoutWindow, u"IMG_NUMBG");
    // Shown counting from 1, and a single digit is moved 4 pixels left: set 8 is drawn as 9 with
    // the shift, set 9 as 10 without it.
    const int32_t x = a.left + number.px - (macroPage + 1 < 10 ? 4 : 0);
    UINumberImage::DrawNumber(x, a.top + number.py, macroPage + 1, 0, 0);
}

void CShortcutWnd::Draw() {
    CCtrlDialog::Draw();
    CCtrlDialog::Draw();  // the translucent background is laid twice
    DrawIndicators(GetAbsRect(), kNormalLook);
}

void CShortcutWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    CCtrlDialog::DrawAlt();
    DrawIndicators(GetAbsRect(), kOtherLook);
}

void CShortcutWnd::OnClose() {
    // Emptying the icons also ends any mouse capture they hold. The entries stay in the table, and
    // the next OnCreate fills the icons again.
    for (CShortcutIcon& icon : icons) icon.Empty();
    built = false;
    CCtrlDialog::OnClose();
}

// Both tests are needed: built becomes true only near the end of OnCreate, when the icons and
// buttons exist, and is false again once OnClose has run.
bool IsShortcutWndOpen() { return CShortcutWnd::Instance().IsCreated() && CShortcutWnd::Instance().built; }

void OpenShortcutWnd() {
    CShortcutWnd& wnd = CShortcutWnd::Instance();
    if (wnd.IsCreated()) {
        wnd.Activate();
        return;
    }
    const LayoutBox base = GetLayoutBox(kShortcutWndLayoutWindow, u"BASE");
    if (!wnd.Create(u"", vanta::kStyleVisible, ShortcutWndPlacement().OpenRect(base), vanta::CCtrlBase::GetDesktop(),
                    kShortcutWndId)) {
        return;
    }
    ShortcutWndPlacement().Track(&wnd);
    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    // The slot table outlives the window and may still hold the page of an earlier opening, so it
    // is set back to 0 before the saved page is applied.
    if (slots.selectedPage != 0) slots.SetPage(0);
    const int32_t saved = ReadSettingInt(kShortcutWndSection, "tgl", 0);
    if (saved != slots.selectedPage) slots.SetPage(saved);
}

// Saves the state and also closes the bar. If the window does not exist, nothing is written and
// the earlier settings stay.
void SaveShortcutWnd() {
    CShortcutWnd& wnd = CShortcutWnd::Instance();
    if (!wnd.IsCreated()) return;
    ShortcutWndPlacement().Remember(wnd.rect.left, wnd.rect.top);
    WriteSettingInt(kShortcutWndSection, "tgl", ShortcutSlotData::Instance().selectedPage);
    WriteSettingInt(kShortcutWndSection, "expbtn1", wnd.rowShown[0]);
    WriteSettingInt(kShortcutWndSection, "expbtn2", wnd.rowShown[1]);
    // Last, because the place and the open rows are read from the window above.
    wnd.Destroy();
}

// Moves an open bar at once; for a closed one it changes the remembered place, which the next
// opening uses.
void ResetShortcutWndPosition() {
    CShortcutWnd& wnd = CShortcutWnd::Instance();
    if (wnd.IsCreated()) {
        wnd.SetWindowPos(0, 230, 5, 0, 0, vanta::kMoveOnly);
    } else {
        ShortcutWndPlacement().x = 230;
        ShortcutWndPlacement().y = 5;
    }
}
