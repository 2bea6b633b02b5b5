// The item manager's rules for acting on owned items: wearing conditions,
// equip requests and results, item use, dropping and moving, and the
// possession entries.
#include <algorithm>

#include "chara/chara_world.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "chara/own_player_stats.h"
#include "chara/partner_tables.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "services/log/log_lines.h"
#include "services/util/job_tests.h"
#include "data/castle_tables.h"
#include "data/dual_job_tables.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "game/castle_state.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "session/login_result_text.h"

namespace {

// A difference below 501 is refused, so a second request 500 ms after the last is turned away and
// one at 501 ms goes through.
constexpr uint32_t kEquipThrottleMs = 501;
// Bit 21 of the view's statusWord11; UseItem does nothing but log while it is set.
constexpr uint32_t kStatusWord11OutOfBody = 1u << 21;

void LogRuleKey(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }
void SystemLogEmpty() { AddLogMessage(-1, u""); }

bool Allowed(const std::function<bool()>& rule) { return !rule || rule(); }

// Unset rules read the field: its map kind, the housing mode of the garden
// entered (the garden permission) and the edit permission of the castle
// entered.
int32_t RuleMapKind() {
    const ItemActionRules& rules = GetItemActionRules();
    return rules.mapKind ? rules.mapKind() : GetCharaWorld().GetMapKind();
}
bool OnGardenMap() { return RuleMapKind() == 9 || RuleMapKind() == 10; }
bool OnCastleMap() { return RuleMapKind() == 12 || RuleMapKind() == 13; }
// The opposite default to Allowed: an unset permission counts as not held, so dropping without
// confirmation has to be granted explicitly.
bool Holds(const std::function<bool()>& permission) { return permission && permission(); }
bool HoldsGardenPermission() {
    const ItemActionRules& rules = GetItemActionRules();
    return rules.gardenPermission ? rules.gardenPermission() : GetHousingPlacementState().housingMode;
}
bool HoldsCastlePermission() {
    const ItemActionRules& rules = GetItemActionRules();
    return rules.castlePermission ? rules.castlePermission() : GetHousingPlacementState().editPermission;
}

bool ItemInUse(int32_t serial) {
    const ItemActionRules& rules = GetItemActionRules();
    return rules.isItemInUse && rules.isItemInUse(serial);
}

void LogItemInUse() { WriteClientLog(u"現在、使おうとしているアイテムです\n", 1, 0); }

// The requirement columns of an item table entry.
struct Requirements {
    // Bit n admits the sex or race numbered n, as HasBit reads it; a zero mask admits nobody.
    uint32_t sexMask, raceMask;
    int32_t level;
    // 0 asks nothing, 1 needs a non-zero value G, and 2 refuses a value G above 0.
    int32_t valueGCondition;
    std::array<int32_t, 8> stats;
    // Indexed by job group. Group 0 counts its bits from position 0, the other groups from
    // position 1; see PassesJobMask.
    std::array<uint32_t, 4> jobMasks;
    // Only bits 0 and 1 are read, one for each joint job index that CanEquipAs accepts.
    uint32_t jointJobMask;
};

Requirements RequirementsOf(const ItemMasterRecord& e) {
    Requirements r{};
    r.sexMask = e.sexMask;
    r.raceMask = e.raceMask;
    r.level = e.equipLevel;
    r.valueGCondition = e.value24;
    for (size_t i = 0; i < 8; ++i) r.stats[i] = e.equipParam[i];
    r.jobMasks = {e.jobMask0, e.jobMask1, e.jobMask2, e.jobMask3};
    r.jointJobMask = e.assignMask;
    return r;
}

// The requirements of an item fused with another: masks meet, the higher
// level counts, and value G takes the stricter non-zero condition.
void CombineWithFused(Requirements& r, const ItemMasterRecord& fused) {
    const Requirements f = RequirementsOf(fused);
    r.sexMask &= f.sexMask;
    r.raceMask &= f.raceMask;
    r.level = std::max(r.level, f.level);
    for (size_t i = 0; i < 4; ++i) r.jobMasks[i] &= f.jobMasks[i];
    r.jointJobMask &= f.jointJobMask;
    if (r.valueGCondition == 0) {
        r.valueGCondition = f.valueGCondition;
    } else if (f.valueGCondition != 0) {
        r.valueGCondition &= f.valueGCondition;
    }
}

// The group picks the mask directly, so it must lie in 0..3. Group 0 uses the position as the bit
// number, while the others subtract one: position 1 of group 2 tests bit 0 of jobMasks[2], and
// position 32 tests bit 31. A position outside the mask fails rather than shifting out of range.
bool PassesJobMask(const Requirements& r, int32_t job) {
    const int32_t group = GetJobGroup(job);
    const int32_t index = GetJobGroupPosition(job);
    if (group == 0) return index >= 0 && index < 32 && (r.jobMasks[0] >> index & 1u);
    return index >= 1 && index <= 32 && (r.jobMasks[static_cast<size_t>(group)] >> (index - 1) & 1u);
}

// The range test comes first because shifting a 32-bit value by a negative amount or by 32 and
// more is undefined in C++. A number outside the mask therefore counts as not admitted.
bool HasBit(uint32_t mask, int32_t bit) { return bit >= 0 && bit < 32 && (mask >> bit & 1u); }

// The joint job that an open preview outfit grants (its first joint symbol).
int32_t PreviewJointJob() {
    const ItemWindowHooks& hooks = GetItemWindowHooks();
    if (!hooks.previewLookSet) return -1;
    const std::optional<std::array<uint32_t, 14>> set = hooks.previewLookSet();
    if (!set) return -1;
    for (uint32_t id : *set) {
        const ItemMasterRecord* e = FindKnownItem(static_cast<int32_t>(id));
        if (e && e->kind == 81 && e->jointJobNo > 0) return e->jointJobNo;
    }
    return 0;
}

// The partner record against a partner equipment entry: the partner's
// equipment level reaches the entry's level, its attack type is the entry's
// weapon kind and its kind the entry's partner type; an entry value of 0 or
// below asks nothing.
bool PartnerFitsEquipment(const PartnerParams& partner, const PetEquipEntry& entry) {
    // The last of these bytes holds the required partner level. With 30 here, a partner of
    // equipment level 29 is refused and one of level 30 passes.
    const int32_t level = entry.bytes29to38[9];
    if (level > 0 && partner.equipLevel < level) return false;
    if (entry.weaponKind >= 1 && partner.attackType != entry.weaponKind) return false;
    return entry.partnerType < 1 || partner.partnerKind == entry.partnerType;
}

// The partner equipment of kind 89 or 90 goes to the partner the open
// detail window shows, else to the worn partner, whose detail window then
// opens (not for a DEM in its second form).
void UsePartnerEquipment(CItemManager& items, const ItemRecord& record, const ItemMasterRecord* item) {
    const ItemWindowHooks& hooks = GetItemWindowHooks();
    const ItemSends& sends = GetItemSends();
    // Kind 89 goes to partner slot 0 and kind 90 to slot 1. UseItem calls this for those two kinds
    // only, so the else case needs no further test.
    const int32_t slot = item->kind == 89 ? 0 : 1;
    const int32_t shown = hooks.detailWindowPartner ? hooks.detailWindowPartner() : -1;
    // An open detail window settles the matter: when its partner is not owned or does not fit, the
    // request ends with a message and never falls back to the worn partner.
    if (shown >= 0) {
        const ItemRecord* partner = items.FindItem(shown);
        if (partner == nullptr || !items.CanEquipUnionItem(shown, item)) return LogRuleKey("GAME_HAVE_NOT_EQUIP_COND");
        if (record.Count >= 1 && sends.partnerEquip) sends.partnerEquip(partner->Serial, record.Serial, slot);
        return;
    }
    const ItemRecord* partner = items.GetEquipSlot(kEquipPet);
    // The worn partner must fill the place, be known to the item table and be active as the
    // current partner. An empty place is an all-zero record rather than null, hence the separate
    // serial test.
    if (!partner || partner->Serial == 0 || !FindKnownItem(static_cast<int32_t>(partner->ItemId)) ||
        !GetCurrentPartner().Active()) {
        return LogRuleKey("GAME_PARTNER_EQUIP_ERR0");
    }
    if (!items.CanEquipUnionItem(static_cast<int32_t>(partner->Serial), item)) return LogRuleKey("GAME_HAVE_NOT_EQUIP_COND");
    // An empty stack ends silently here, before the detail window is opened.
    if (record.Count < 1) return;
    if (sends.partnerEquip) sends.partnerEquip(partner->Serial, record.Serial, slot);
    const OwnEquipView player = CurrentOwnEquipView();
    if (!(player.race == kRaceDem && player.form == 1) && hooks.openPartnerDetail) hooks.openPartnerDetail(partner->Serial);
}

}  // namespace

// The function-local static is built on first use and handed out by reference, so rules assigned
// through it take effect for later calls.
ItemActionRules& GetItemActionRules() {
    static ItemActionRules rules;
    return rules;
}

// An installed ownPlayer rule replaces the whole view, not single fields. Without a player the
// other fields keep their zero defaults, so callers test exists before relying on them; otherwise
// race 0 or level 0 would look like real values.
OwnEquipView CurrentOwnEquipView() {
    if (GetItemActionRules().ownPlayer) return GetItemActionRules().ownPlayer();
    OwnEquipView v;
    v.exists = OwnPlayerExists();
    if (!v.exists) return v;
    const CharaBaseInfo& base = GetOwnPlayerInfo().base;
    const OwnPlayerStats& stats = GetOwnPlayerStats();
    v.race = base.race;
    v.sex = base.sex;
    v.form = base.form;
    v.jobId = base.jobId;
    v.dualJobId = base.dualJobId;
    v.level = base.level;
    v.valueG = stats.valueG;
    v.dualJobNumber = stats.dualJobNumber;
    v.stats = stats.stats;
    v.kindSkill990 = stats.kindSkill990;
    v.kindSkill991 = stats.kindSkill991;
    v.linkedCharaIds = stats.linkedCharaIds;
    // The status record's word 11 is the own player's status word 0.
    if (const CMyPlayerChara* own = OwnPlayerChara()) v.statusWord11 = own->GetStatusWord(0);
    return v;
}

// A null record gives false, so false alone does not prove that there is an identified item.
bool IsUnjudged(const ItemRecord* record) { return record && !(record->ItemFlags & kItemRecordIdentified); }

bool CItemManager::CanEquip(const ItemMasterRecord* item, bool preview, int32_t fusedItemId) const {
    OwnEquipView player = CurrentOwnEquipView();
    if (preview) {
        // The preview changes the joint job only; level, stats, race and the ordinary job still
        // come from the real player.
        const int32_t granted = PreviewJointJob();
        if (granted >= 0) player.dualJobId = granted;
    }
    return CanEquipAs(player, item, fusedItemId);
}

// Every condition before the job part must hold: sex, race, value G, level and stats. The job part
// then takes the first of these that applies: a joint job decides alone, a DEM passes, and
// otherwise a dual job, a kind skill or the player's own job can each admit the item.
bool CItemManager::CanEquipAs(const OwnEquipView& player, const ItemMasterRecord* item, int32_t fusedItemId) const {
    if (!item || !player.exists) return false;
    const int32_t kind = item->kind;
    // Kind 81 items carry the joint job themselves, so they are judged by the ordinary job rules,
    // not by the joint job already set.
    const int32_t jointJob = kind == 81 ? 0 : player.dualJobId;
    Requirements req = RequirementsOf(*item);
    const ItemMasterRecord* fused = FindKnownItem(fusedItemId);
    // Pet kinds ignore the fused item. An id the item table does not know leaves the item's own
    // requirements unchanged.
    if (!IsPetKind(kind) && fused) CombineWithFused(req, *fused);
    if (!HasBit(req.sexMask, player.sex)) return false;
    // A DEM may wear DEM parts even when the race mask leaves it out, but never a kind 81 item,
    // even when the mask admits it.
    if (HasBit(req.raceMask, player.race)) {
        if (player.race == kRaceDem && kind == 81) return false;
    } else if (!(player.race == kRaceDem && IsDemPartKind(kind))) {
        return false;
    }
    if (req.valueGCondition == 1 && player.valueG == 0) return false;
    if (req.valueGCondition == 2 && player.valueG > 0) return false;
    // These kinds take their level from the fused item alone, not from the higher of the two.
    // Above 110 the player may be up to ten levels short: a fused level of 111 needs player level
    // 101, while 110 needs the full 110. With nothing fused, the item's own level applies without
    // allowance.
    if (kind >= 118 && kind <= 125) {
        if (fusedItemId > 0 && fused) {
            const int32_t r = fused->equipLevel;
            if (r > 110 ? r > player.level + 10 : r > player.level) return false;
        } else if (item->equipLevel > player.level) {
            return false;
        }
    } else if (req.level > (player.valueG > 0 ? player.level + 10 : player.level)) {
        return false;
    }
    // The table's stat columns and the player's stats are ordered differently, so each column is
    // looked up through this array: requirement 1 is compared with player.stats[5]. A stat equal
    // to the requirement passes.
    constexpr size_t kStatOrder[8] = {0, 5, 3, 1, 4, 2, 6, 7};  // req i against stat kStatOrder[i]+1
    for (size_t i = 0; i < 8; ++i) {
        if (req.stats[i] > player.stats[kStatOrder[i]]) return false;
    }
    // This returns in every case, so with a joint job set neither the dual job, the kind skills
    // nor the DEM exemption below can admit the item.
    if (jointJob > 0) {
        const int32_t index = GetJointJobIndex(jointJob);
        if (index != 0 && index != 1) return false;
        return HasBit(req.jointJobMask, index);
    }
    if (player.race == kRaceDem) return true;
    // A dual job can only add a way in: an unknown dual job or a failed mask falls through to the
    // skills and the player's own job. An id of -1 marks a dual job that was not found.
    if (player.dualJobNumber > 0) {
        const DualJobRecord dual = CDualJobInfoContainer::Instance().Find(player.dualJobNumber);
        if (dual.id != -1 && PassesJobMask(req, dual.jobId)) return true;
    }
    // These skills replace only the job test; sex, race, value G, level and stats have already
    // been checked above.
    if ((player.kindSkill990 && IsWeaponKind(kind)) || (player.kindSkill991 && kind >= 54 && kind <= 82)) return true;
    return PassesJobMask(req, player.jobId);
}

// Checks run from the item to the player to the clock, and only a request that passes them all
// restarts the throttle. Of the wearing conditions, only the item's own sex mask is tested here;
// CanEquip is not called.
void CItemManager::EquipItemRequest(const ItemRecord* record, int32_t place) {
    if (!record) return;
    const ItemMasterRecord* item = FindKnownItem(static_cast<int32_t>(record->ItemId));
    const int32_t kind = ItemKindOf(item);
    // The gap leaves out kinds 89 to 92: UseItem sends 89 and 90 to the partner, and
    // IsUseRequestKind claims 91 and 92.
    if (!item || !((kind >= 54 && kind <= 88) || (kind >= 93 && kind <= 129))) {
        LogRuleKey("GAME_NO_EQUIP_ITEM");
        return;
    }
    const auto serial = static_cast<int32_t>(record->Serial);
    const OwnEquipView player = CurrentOwnEquipView();
    // Locked, story unit and in-use items end without any message, as does a missing player.
    if ((record->ItemFlags & kItemRecordLocked) || StoryUnitState::ContainsUnit(serial) ||
        IsMyPlayerInUseItem(serial) || !player.exists) {
        return;
    }
    if (!HasBit(item->sexMask, player.sex)) {
        LogRuleKey("GAME_HAVE_NOT_EQUIP_COND");
        return;
    }
    const uint32_t now = Now();
    // The flag lets the first request through whatever the clock reads. The subtraction is
    // unsigned, so it survives a clock wrap: from 0xFFFFFF00 to 0x00000100 is 512 ms, which
    // passes.
    if (equipRequested_ && now - lastEquipRequest_ < kEquipThrottleMs) {
        LogRuleKey("GAME_SMSG_ITEM_EQUIPERR100");
        return;
    }
    const ItemActionRules& rules = GetItemActionRules();
    const ItemSends& sends = GetItemSends();
    if (!IsDemPartKind(kind)) {
        if (!Allowed(rules.canEquip)) return SystemLogEmpty();
        if (sends.equip) sends.equip(record->Serial, place);
    } else {
        if (!Allowed(rules.canEquipNow)) return SystemLogEmpty();
        // The DEM message carries no place, so the place argument matters only to the ordinary
        // equip message.
        if (sends.demEquip) sends.demEquip(record->Serial);
    }
    lastEquipRequest_ = now;
    equipRequested_ = true;
}

// Moves the record from its store into the place and returns the changed locations. A place of -1
// or a serial in no store moves nothing, yet the notification (with mask 0) and the status refresh
// still run.
uint32_t CItemManager::EquipItemResult(int32_t serial, int32_t place) {
    const ItemWindowHooks& hooks = GetItemWindowHooks();
    uint32_t mask = 0;
    ItemStore* store = nullptr;
    ItemRecord* held = place == -1 ? nullptr : FindInStoresMutable(serial, &store);
    if (held) {
        const int32_t kind = ItemKindOf(held->Master);
        if (place == kEquipPet && (kind == 85 || kind == 88) && hooks.closePartnerWindows) {
            hooks.closePartnerWindows(held->Serial);
        }
        ItemRecord* destination = nullptr;
        if (IsDemPartKind(kind)) {
            destination = DemPlace(DemPartSlotIndex(place));
            if (destination && hooks.refreshDemPartSwitch) hooks.refreshDemPartSwitch();
        } else {
            destination = EquipPlace(place);
        }
        if (destination) {
            // Place is stored unsigned, so the cast turns 255 back into -1. It must be read now,
            // because held is gone once the store entry is removed.
            const int32_t old = static_cast<int8_t>(held->Place);
            // The copy has to come before the removal: held points into the list, and its node is
            // destroyed below. Later steps use copy for the same reason.
            ItemRecord copy = *held;
            copy.Place = static_cast<uint8_t>(place);
            *destination = copy;
            // Comparing addresses removes exactly this node, even if another record had equal
            // contents.
            store->remove_if([&](const ItemRecord& r) { return &r == held; });
            // Both ends of the move are reported: from store 3 to place 8 sets bits 1 and 6,
            // giving 2 | 64 = 66.
            mask = LocationBit(place) | LocationBit(old);
            if (place == kEquipPet && kind == 85 && hooks.openSimpleAiSetting) hooks.openSimpleAiSetting(copy.Serial);
        } else {
            WriteClientLogF(1, 0, "equip result refused: serial %d place %d\n", serial, place);
        }
    }
    NotifyItemsChanged(mask);
    if (hooks.refreshStatusUp) hooks.refreshStatusUp();
    return mask;
}

// The answer depends on the map as well as the kind. UseItem asks this first, so a true here keeps
// the item from being worn or placed.
bool IsUseRequestKind(const ItemMasterRecord* item) {
    const int32_t kind = ItemKindOf(item);
    if (kind < 0) return false;
    const bool furnitureKnown = item && CFurnitureContainer::Instance().Find(item->id) != nullptr;
    if (OnGardenMap()) {
        // Garden parts are refused before the general list, so that UseItem goes on to its
        // placement step instead of sending a use request.
        if (IsGardenPartKind(kind)) return false;
        // Without the garden permission, kinds 84 to 88 fall through to the general list, which
        // does not hold them, and UseItem then treats them by its later rules.
        if (HoldsGardenPermission()) {
            if (kind == 84 || kind == 85) return true;
            if (kind >= 86 && kind <= 88 && furnitureKnown) return true;
        }
    } else if (OnCastleMap()) {
        if (kind == 84 || kind == 85 || kind == 37 || kind == 40 || kind == 41) return true;
        if (kind == 86 && furnitureKnown) return true;
        // Kinds 38 and 39 lie inside the 12 to 53 range below, so they must be refused here while
        // on a castle map.
        if (kind == 38 || kind == 39) return false;
    }
    return (kind >= 1 && kind <= 4) || (kind >= 12 && kind <= 53) || kind == 91 || kind == 92;
}

void CItemManager::UseItem(int32_t serial) {
    const OwnEquipView player = CurrentOwnEquipView();
    if (player.statusWord11 & kStatusWord11OutOfBody) return SystemLogEmpty();
    ItemRecord* record = FindItem(serial);
    if (!record) return;
    const ItemWindowHooks& hooks = GetItemWindowHooks();
    // A timed item whose timer has not started asks for confirmation first, ahead of the
    // identified check and of all kind rules. Without the hook the use simply ends.
    if (record->TimerFlag == 0 && record->RemainSeconds > 0) {
        if (hooks.confirmTimedUse) hooks.confirmTimedUse(record->Serial);
        return;
    }
    if (!(record->ItemFlags & kItemRecordIdentified)) return LogRuleKey("GAME_SMSG_ITEM_USEERR12");
    const ItemMasterRecord* item = FindKnownItem(static_cast<int32_t>(record->ItemId));
    const int32_t kind = ItemKindOf(item);
    const ItemActionRules& rules = GetItemActionRules();
    const ItemSends& sends = GetItemSends();
    // This must precede the equip branch: kinds 84 to 88 are also accepted by EquipItemRequest,
    // and on garden and castle maps the use request has to win.
    if (IsUseRequestKind(item)) {
        if (sends.use) sends.use(record->Serial);
        return;
    }
    if (IsEquipKind(item)) {
        if (!player.exists) return;
        // While the player is busy the item is reserved instead of requested, and no equip message
        // is sent even if no reserve rule is installed.
        if (rules.ownPlayerBusy && rules.ownPlayerBusy()) {
            if (rules.reserveItem) rules.reserveItem(record->Serial);
            return;
        }
        // Either rule is enough to go on, because the kind is not split here; EquipItemRequest
        // then tests the one that belongs to a DEM part or to ordinary equipment.
        if (Allowed(rules.canEquip) || Allowed(rules.canEquipNow)) EquipItemRequest(record, 0);
        return;
    }
    if (IsGardenPartKind(kind) || IsCastleRoomKind(kind)) {
        const bool gardenPart = IsGardenPartKind(kind);
        // On the wrong kind of map the use ends silently; only a missing permission on the right
        // map gives a message.
        if (gardenPart ? !OnGardenMap() : !OnCastleMap()) return;
        if (!(gardenPart ? HoldsGardenPermission() : HoldsCastlePermission())) {
            return LogRuleKey("GAME_SMSG_ITEM_USEERR21");
        }
        const auto& apply = gardenPart ? hooks.placeGardenPart : hooks.applyCastleRoomItem;
        if (apply) apply(record->Serial);
        return;
    }
    if (kind == 89 || kind == 90) UsePartnerEquipment(*this, *record, item);
}

void CItemManager::DropItemRequest(int32_t serial, int16_t count, bool skipConfirmation, int32_t partnerMode) {
    const ItemActionRules& rules = GetItemActionRules();
    // A count of 0 passes; only negative counts are refused.
    if (count < 0 || !Allowed(rules.canDrop)) return;
    if (ItemInUse(serial)) return LogItemInUse();
    const ItemRecord* record = FindItem(serial);
    const ItemMasterRecord* item = record ? FindKnownItem(static_cast<int32_t>(record->ItemId)) : nullptr;
    if (!item) return;
    const ItemWindowHooks& hooks = GetItemWindowHooks();
    // This comes before the quiet and skip tests, so a partner-drop item in mode 1 or 2 is
    // confirmed even when the caller asks to skip. Unjudged items go to the ordinary path.
    if ((partnerMode == 1 || partnerMode == 2) && !IsUnjudged(record) && (record->ItemFlags & kItemRecordPartnerDrop)) {
        const char* key = partnerMode == 1 ? "GAME_PARTNER_DROP_CONFIRMMSGBOX0" : "GAME_PARTNER_DROP_CONFIRMMSGBOX1";
        const std::u16string text =
            FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(item->name.c_str())}, 64);
        if (hooks.confirmDrop) hooks.confirmDrop(text, record->Serial, count, partnerMode);
        return;
    }
    // On garden maps the setting is ignored and the question is asked, unless the caller itself
    // skips it.
    const bool quiet = !OnGardenMap() && Holds(rules.dropWithoutConfirmation);
    if (quiet || skipConfirmation) {
        if (GetItemSends().drop) GetItemSends().drop(record->Serial, count);
        return;
    }
    // An unjudged item is shown by its balloon text, so the question does not give away its real
    // name.
    const std::u16string name = IsUnjudged(record) ? GetBalloonText(item) : item->name;
    const std::u16string text = FillTextArguments(LookupTextF("%s", "GAME_ITEM_DROP_CHECK"),
                                                  {TextArgument::Text(name.c_str()), TextArgument::Number(count)});
    if (hooks.confirmDrop) hooks.confirmDrop(text, record->Serial, count, 0);
}

void CItemManager::CheckPossessItemMove(int32_t serial, int32_t target, int32_t count) {
    if (!Allowed(GetItemActionRules().canMoveItem)) return;
    if (ItemInUse(serial)) return LogItemInUse();
    const ItemRecord* record = FindItem(serial);
    // The stored place is unsigned, so it is cast before the comparison. A move to where the item
    // already lies sends nothing.
    if (!record || static_cast<int8_t>(record->Place) == target) return;
    if (IsPossessedPlace(target)) return LogRuleKey("GAME_CANT_MOVE_POSSESS_ITEM");
    if (GetItemSends().move) GetItemSends().move(record->Serial, target, count);
}

// Ties four equipment places to the linked character ids; a non-zero id means the place is
// possessed. Other places, and a missing player, give false.
bool CItemManager::IsPossessedPlace(int32_t code) const {
    const OwnEquipView player = CurrentOwnEquipView();
    if (!player.exists) return false;
    switch (code) {
        case 14: return player.linkedCharaIds[0] != 0;
        case 15: return player.linkedCharaIds[1] != 0;
        case 10: return player.linkedCharaIds[2] != 0;
        case 11: return player.linkedCharaIds[3] != 0;
        default: return false;
    }
}

bool CItemManager::CanEquipUnionItem(int32_t partnerSerial, const ItemMasterRecord* item) const {
    if (!FindItem(partnerSerial) || !item || (item->kind != 89 && item->kind != 90)) return false;
    const PetEquipEntry* entry = CUnionPetEquipContainer::Instance().Find(item->id);
    return entry != nullptr && PartnerFitsEquipment(GetCurrentPartner().info.Params(), *entry);
}

void CItemManager::AddPossessionEntry(int32_t id, uint8_t place, const std::u16string& name) {
    // One map serves two key ranges: possession ids for entries awaiting confirmation and places 0
    // to 3 for confirmed ones. A multimap accepts duplicate keys, so this count test is what keeps
    // one entry per id; the first one stays.
    if (!IsPossessionId(id) || possessions_.count(id)) return;
    possessions_.emplace(id, PossessionEntry{place, name});
}

void CItemManager::ConfirmPossessionEntry(int32_t id) {
    if (!IsPossessionId(id)) return;
    auto it = possessions_.find(id);
    if (it == possessions_.end()) return;
    const PossessionEntry entry = it->second;
    // Confirming re-keys the entry: id 1000000005 with place 2 becomes key 2. If the place is
    // taken or above 3 nothing is added, but the pending entry is erased all the same.
    if (entry.place <= 3 && !possessions_.count(entry.place)) possessions_.emplace(entry.place, entry);
    possessions_.erase(id);
}

void CItemManager::RemovePossessionById(int32_t id) {
    // Drops a pending entry only; one already confirmed is keyed by its place and needs
    // RemovePossessionByPlace.
    if (IsPossessionId(id)) possessions_.erase(id);
}

void CItemManager::RemovePossessionByPlace(int32_t place) {
    if (place >= 0 && place <= 3) possessions_.erase(place);
}

std::optional<PossessionEntry> CItemManager::FindPossessionEntry(int32_t key) const {
    // Takes either kind of key, a possession id or a place, and returns a copy that outlives later
    // changes to the map.
    auto it = possessions_.find(key);
    if (it == possessions_.end()) return std::nullopt;
    return it->second;
}

const std::u16string* CItemManager::GetPossessorName(int32_t place) const {
    if (place < 0 || place > 3) return nullptr;
    auto it = possessions_.find(place);
    // The pointer leads into the map entry: adding other entries leaves it valid, but removing
    // this one ends it.
    return it == possessions_.end() ? nullptr : &it->second.name;
}
