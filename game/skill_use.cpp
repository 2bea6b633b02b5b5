/*
 * Carries the use of a skill or an item from the request to the send. TryUseSkill and StartItemUse
 * either send at once or set an action mode in which a target is chosen; the UseSkillOn and
 * UseItemOn functions then need that mode or a matching reserved action. Out of range, they start
 * a walk and reserve the action, so that a second call can finish it. The steps share the action
 * mode, the reservation, and the current skill or item in use kept on the own player, which must
 * be set before a target is handled.
 */
#include "game/skill_use.h"

#include <cmath>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/chara_picking.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "field/field_map.h"
#include "game/furniture_placement.h"
#include "game/game_input_task.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/targeted_actions.h"
#include "session/game_send.h"

namespace {

// Bits tested in the record's flags: the first demands a free line of cells to the target, the
// other two refuse the skill while possessing or linked.
constexpr uint32_t kNeedsLineOfSight = 0x20;
constexpr uint32_t kNotWhilePossessing = 0x800;
constexpr uint32_t kNotWhileLinked = 0x1000;
// Item kinds: skill items take the target type of their skill's record.
constexpr int32_t kKindSkillScroll = 14;
constexpr int32_t kKindSkillItem = 21;

void LogSkillKey(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }

// For a target that may be the user or a character, 0 means use on oneself at once and 1 means
// choose a character.
int32_t OptionSelfOrChara() { return GetClientSettings().block.OptionValues[4]; }

// The casts keep 16 bits of the id and 8 of the level, so levels must stay within 0 to 255 to find
// their own record.
const SkillEffectRecord* Record(int32_t skill, int32_t level) {
    return FindSkillEffectRecord(static_cast<int16_t>(skill), static_cast<uint8_t>(level));
}

// The record's range; a range type other than 0 and 0x100 may be extended
// by the weapon's attack range.
int32_t SkillRange(const CMyPlayerChara& me, const SkillEffectRecord& r) {
    int32_t range = r.range;
    // Bit 0x100 alone decides, whatever other bits are set. With range 3 and a weapon range of 9,
    // mode 1 gives 9 while modes 0 and 0x100 give 3; a shorter weapon never lowers the range.
    if (r.rangeMode != 0 && (r.rangeMode & 0x100) == 0) {
        const int32_t weapon = me.GetAttackRange(me.UsesRightWeapon() ? 1 : 0);
        if (weapon > range) range = weapon;
    }
    return range;
}

// The ground bit wins over the others: flags 0x7 give 4, 0x3 give 3 (user or character), 0x2 give
// 2, and 0x1 or no bits at all give 1.
int32_t TargetTypeOf(const SkillEffectRecord& r) {
    // The record's target flags: 1 the user, 2 a character, 4 a ground cell.
    const uint8_t f = r.targetFlags;
    if ((f & 0x4) != 0) return 4;
    if ((f & 0x3) == 0x3) return 3;
    if ((f & 0x2) != 0) return 2;
    return 1;
}

// Sight is judged by whether the straight line of cells from the own player can be walked; a
// blocked line is also written to the client log.
bool LineBlocked(const CMyPlayerChara& me, int32_t x, int32_t y) {
    if (CellLineWalkable(me.GetCellX(), me.GetCellY(), x, y, nullptr, false, false)) return false;
    WriteClientLog(u"視線が通りません\n", 1, 0);
    return true;
}

// The pointers are borrowed, not owned. They are filled in order, so a null item means a null
// master and skill too, and an item may be present without a master.
struct ItemUseInfo {
    const ItemRecord* item = nullptr;
    const ItemMasterRecord* master = nullptr;
    const SkillEffectRecord* skill = nullptr;  // skill items
    int32_t kind = 0;
};

// Works from the serial stored as the item in use, so SetItemInUse must come first. The lookup
// stops at the first thing not found and returns what it has so far.
ItemUseInfo SkillItemInUse(const CMyPlayerChara& me) {
    ItemUseInfo info;
    info.item = CItemManager::Instance().FindItem(me.GetItemInUse());
    if (info.item == nullptr) return info;
    info.master = info.item->Master != nullptr ? info.item->Master : CItemContainer::Instance().Find(static_cast<int32_t>(info.item->ItemId));
    if (info.master == nullptr) return info;
    info.kind = info.master->kind;
    if (info.kind == kKindSkillScroll) info.skill = Record(info.master->useSkillNo, 1);
    // The level comes from the item's master: value35 of 3 uses level 3, while 0 or a negative
    // value falls back to level 1. Scrolls use level 1 whatever that field holds.
    if (info.kind == kKindSkillItem) info.skill = Record(info.master->useSkillNo, info.master->value35 > 0 ? info.master->value35 : 1);
    return info;
}

// Skill items take the plain range of the skill record, without the weapon extension of
// SkillRange. A missing record counts as range 1, a missing master as range 0.
int32_t ItemRange(const ItemUseInfo& info) {
    if (info.kind == kKindSkillItem || info.kind == kKindSkillScroll) return info.skill != nullptr ? info.skill->range : 1;
    return info.master != nullptr ? info.master->range : 0;
}

// Sends the use with the own player as target. The flag decides both what happens to a pending
// attack result and the item use state left behind: 2 for a skill item, 0 otherwise.
void UseItemAtOnce(CMyPlayerChara& me, int32_t serial, bool skillItem) {
    if (GetAwaitingAttackResult() != 0) {
        if (!skillItem) {
            // Held until the attack's result: the own player's frame uses
            // the reserved item then, so it is sent once.
            SetReservedItem(serial);
            return;
        }
        // A skill item does not wait for the attack: the wait is dropped and the cancel goes out
        // before the use.
        SetAwaitingAttackResult(0);
        SendActionCancel3990();
    }
    SendItemUse(serial, me.GetObjectIdSigned(), -1, -1);
    me.SetItemUseState(skillItem ? 2 : 0);
}

// The item worn in equipment slot 14 carries the both-hands flag.
bool HoldsBothHandsItemInSlot14() {
    const ItemRecord* r = CItemManager::Instance().GetEquipSlot(14);
    if (r == nullptr || r->ItemId == 0) return false;
    const ItemMasterRecord* master = r->Master != nullptr ? r->Master : CItemContainer::Instance().Find(static_cast<int32_t>(r->ItemId));
    return master != nullptr && (master->itemFlags & kItemFlagBothHands) != 0;
}

// The ride pet the character sits on is casting a skill of its own.
bool RidePetCasting(const CMyPlayerChara& me) {
    // A ride pet id of 0 or below means no pet. State 5 is the same action state that TryUseSkill
    // tests on the player itself.
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CClientBaseChara* pet = m != nullptr && me.GetRidePetId() > 0 ? m->FindRidePet(me.GetRidePetId()) : nullptr;
    return pet != nullptr && pet->GetActionState() == 5;
}

}  // namespace

// Skill 2566 stands for a group whose member depends on the weapon type; 2599 and 2620 change with
// learned skills. Any other id, or a call without an own player, comes back unchanged.
int32_t ResolveSkillVariant(int32_t skillId) {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return skillId;
    if (skillId == 2566) {
        switch (me->GetWeaponType()) {
            case 0: return 2560;
            case 1: case 3: case 4: case 14: case 15: case 19: return 2561;
            // For these weapon types slot 14 decides: type 7 gives 2563 with a both-hands item
            // there and 2561 without one.
            case 2: case 6: case 7: case 8: return HoldsBothHandsItemInSlot14() ? 2563 : 2561;
            case 9: case 16: case 17: return 2564;
            case 10: case 11: case 12: case 13: case 20: case 21: return 2562;
            default: return skillId;
        }
    }
    const LearnedSkillTable& skills = const_cast<CMyPlayerChara*>(me)->GetSkillList();
    if (skillId == 2599 && skills.HasSkill(2490, 4, 1)) return 2600;
    if (skillId == 2620 && skills.KnowsSkill(3409)) return 2621;
    return skillId;
}

// Returns true when the use was sent or a target choice began. The level is looked up for the
// resolved variant, not for the requested id, so the variant needs a record at that level too.
bool TryUseSkill(int32_t requested, int32_t level) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || me->KeepsDirection()) return false;
    const int32_t skillId = ResolveSkillVariant(requested);
    const SkillEffectRecord* r = Record(skillId, level);
    if (r == nullptr) return false;
    if (GetAwaitingAttackResult() != 0 || me->IsAttacking() || me->GetActionState() == 5 || RidePetCasting(*me) ||
        me->GetLongRangeState() == 1)
        SetReservedSkill(skillId, level);
    SetReservedAction(kReserveNone);
    // State 1 is an item still waiting for its target; starting a skill drops that choice.
    if (me->GetItemUseState() == 1) me->SetItemUseState(0);
    if (!CanMyPlayerUseSkill(me, skillId)) return false;
    if (me->IsPossessing() && (r->flags & kNotWhilePossessing) != 0) {
        LogSkillKey("GAME_SMSG_SKILL_USEERR25");
        return false;
    }
    if (me->HasLinks() && (r->flags & kNotWhileLinked) != 0) {
        LogSkillKey("GAME_SMSG_SKILL_USEERR49");
        return false;
    }
    // The target step takes no skill argument and reads the id and level back from here, so this
    // must be set before a target mode begins.
    me->SetCurrentSkill(skillId, level);
    const int32_t type = TargetTypeOf(*r);
    // Type 3 follows the player's option: 0 sends the use on oneself here, any other value goes on
    // to choose a character.
    if (type == 1 || (type == 3 && OptionSelfOrChara() == 0)) {
        me->ReturnToIdle();
        StopAndReportPosition();
        SendSkillUse(skillId, me->GetObjectIdSigned(), -1, -1, level);
        me->SetActionState(3);
        SetActionMode(kModeNormal);
        return true;
    }
    if (type == 2 || type == 3) SetActionMode(kModeSkillChara);
    // UseSkillOnGround accepts both ground modes alike; skill 10502 gets the second one.
    if (type == 4) SetActionMode(skillId == 10502 ? kModeSkillGround2 : kModeSkillGround);
    const int32_t slot = me->FindPartnerSkillSlot(skillId, r->value);
    // A partner skill shows its slot counted from 1, so slot 2 gives icon 3. Otherwise the
    // record's icon is used, and an icon number of 0 falls back to the skill id.
    SetCursorIcon(slot >= 0 ? slot + 1 : (r->iconNumber != 0 ? r->iconNumber : skillId));
    me->SetActionState(1);
    me->ReturnToIdle();
    StopAndReportPosition();
    return true;
}

// False means no skill was waiting for a character, or the player or target is missing. True means
// the call was dealt with, even if nothing was sent. The target is marked before that test, so it
// stays marked on some false returns.
bool UseSkillOnCharacter(int32_t targetId) {
    CMyPlayerChara* me = OwnPlayerChara();
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CCharacter* target = m != nullptr ? m->FindChara(targetId) : nullptr;
    if (me == nullptr || target == nullptr) return false;
    SetMarkedTarget(targetId);
    if (GetReservedAction() != kReserveSkillChara && GetActionMode() != kModeSkillChara) return false;
    // Cleared before the tests below, so a reserved use that fails on arrival is not tried again;
    // only the walking branch reserves it anew.
    SetReservedAction(kReserveNone);
    const SkillEffectRecord* r = Record(me->GetCurrentSkillId(), me->GetCurrentSkillLevel());
    if (r == nullptr) return true;
    const int32_t range = SkillRange(*me, *r);
    const RouteCell at = GetCharaWorld().WorldToCell(target->GetPosition());
    if ((r->flags & kNeedsLineOfSight) != 0 && LineBlocked(*me, at.x, at.y)) return true;
    if (InRange(me->GetCellX(), me->GetCellY(), at.x, at.y, range)) {
        SendSkillUse(me->GetCurrentSkillId(), targetId, -1, -1, me->GetCurrentSkillLevel());
        SetActionMode(kModeNormal);
        // No turn when the target is the player itself, since there is no direction to face.
        if (targetId != me->GetObjectIdSigned()) TurnMyPlayerTowards(*me, target->GetPosition());
        me->SetActionState(2);
        return true;
    }
    // A possessing player does not walk closer. The action mode is left alone, so a choice in
    // progress goes on.
    if (me->IsPossessing()) return true;
    if (GetCharaWorld().GetMapKind() == 17) {
        ClearMarkedTarget();
        return true;
    }
    CellPos cell;
    if (!FindApproach(*me, at, range, &cell)) return true;
    // The walk runs in normal mode, so the reservation set at the end is what lets the next call
    // with this target pass the entry test. The skill itself stays stored as the current one.
    SetReservedTargetId(targetId);
    me->SetActionState(0);
    SetActionMode(kModeNormal);
    MoveMyPlayerToCell(cell.x, cell.y, 0, true, false);
    SetReservedAction(kReserveSkillChara);
    return true;
}

// Follows the same path as UseSkillOnCharacter with a cell as target. Only x and y both at -1 mean
// no cell.
bool UseSkillOnGround(int32_t x, int32_t y) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || (x == -1 && y == -1)) return false;
    const int32_t mode = GetActionMode();
    if (mode != kModeSkillGround && mode != kModeSkillGround2 && GetReservedAction() != kReserveSkillGround)
        return false;
    SetReservedAction(kReserveNone);
    const SkillEffectRecord* r = Record(me->GetCurrentSkillId(), me->GetCurrentSkillLevel());
    if (r == nullptr) return true;
    const int32_t range = SkillRange(*me, *r);
    if ((r->flags & kNeedsLineOfSight) != 0 && LineBlocked(*me, x, y)) return true;
    if (InRange(me->GetCellX(), me->GetCellY(), x, y, range)) {
        SendSkillUse(me->GetCurrentSkillId(), -1, x, y, me->GetCurrentSkillLevel());
        SetActionMode(kModeNormal);
        TurnMyPlayerTowards(*me, GetCharaWorld().CellToWorld(x, y));
        me->SetActionState(2);
        return true;
    }
    if (me->IsPossessing() || GetCharaWorld().GetMapKind() == 17) return true;
    // Without a cell to walk to, the choice of the target cell stays.
    CellPos cell;
    if (!FindApproach(*me, RouteCell{x, y}, range, &cell)) return true;
    me->SetActionState(0);
    SetActionMode(kModeNormal);
    MoveMyPlayerToCell(cell.x, cell.y, 0, true, false);
    // The target cell is reserved, not the cell walked to, because the second call must measure
    // and send the original target.
    SetReservedCell(x, y);
    SetReservedAction(kReserveSkillGround);
    return true;
}

namespace {

constexpr int32_t kSkillBookSkill = 953;
constexpr int32_t kKindAnotherPiece = 53;

// Fishing bait (kind 22) asks to be equipped, kind 23 asks the server
// directly, an another-world piece (kind 53) opens the book at its entry,
// and the kinds 43 to 46 need skill 953 at a level of their kind;
// false when the item has been dealt with here.
bool StartsItsOwnWay(CMyPlayerChara& me, int32_t serial, int32_t kind, int32_t itemId) {
    // Bait missing from the bait container falls through and is used like an ordinary item.
    if (kind == 22 && CFishBaitContainer::Instance().Contains(itemId)) {
        SendFishingBaitEquip(serial);
        return false;
    }
    if (kind >= 43 && kind <= 46) {
        const LearnedSkillTable& skills = me.GetSkillList();
        // Kind 43 needs level 3, kind 44 level 1, and kinds 45 and 46 level 2.
        const int32_t level = kind == 43 ? 3 : (kind == 44 ? 1 : 2);
        // Level 1 is tested first so that a player without the skill gets a different message from
        // one whose level is too low.
        if (!skills.HasSkill(kSkillBookSkill, 1, 1)) {
            LogSkillKey("GAME_SMSG_SKLEARN_USEERR4");
            return false;
        }
        if (!skills.HasSkill(kSkillBookSkill, level, 1)) {
            LogSkillKey("GAME_SMSG_NOT_ENOUGH_SKILLLV");
            return false;
        }
        return true;
    }
    if (kind == kKindAnotherPiece && TalewindPieceOpenerHook() != nullptr && TalewindPieceOpenerHook()(itemId)) return false;
    if (kind == 23) {
        // StartItemUse returns 0 for this kind, yet the serial is still kept as the item in use.
        SendFaceChangeEnd();
        me.SetItemInUse(serial);
        return false;
    }
    return true;
}

}  // namespace

// Order matters: refusals come first, then kinds with a way of their own, then furniture
// placement, and only then the target type that decides between sending at once and choosing a
// target.
int32_t StartItemUse(int32_t serial) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (!CanMyPlayerUseItem2(me)) return 0;
    const ItemRecord* item = CItemManager::Instance().FindItem(serial);
    if (item == nullptr || GetActionMode() == kModePlaceFurniture) return 0;
    const ItemMasterRecord* master =
        item->Master != nullptr ? item->Master : CItemContainer::Instance().Find(static_cast<int32_t>(item->ItemId));
    if (master == nullptr) return 0;
    const int32_t kind = master->kind;
    const bool furnitureKind = kind == 20 || kind == 37 || kind == 40 || kind == 41;
    if (furnitureKind && !IsPlaceableFurnitureKind(kind)) {
        LogSkillKey("GAME_SMSG_ITEM_USEERR21");
        return 0;
    }
    if (kind == 12 || kind == 16) return 0;
    if (!StartsItsOwnWay(*me, serial, kind, static_cast<int32_t>(item->ItemId))) return 0;
    // Placement begins here and skips the target types: state 1 marks the item as waiting while
    // the furniture is being placed.
    if (IsPlacedAsFurniture(kind)) {
        // Placement: the placing furniture follows the mouse from the player.
        me->SetItemInUse(serial);
        GetPlayerActionState().placementItem = serial;
        if (!StartItemPlacement(*me, static_cast<int32_t>(item->ItemId))) return 0;
        me->SetItemUseState(1);
        me->ReturnToIdle();
        StopAndReportPosition();
        return 1;
    }
    // SkillItemInUse below finds the item through this serial, so it has to be stored before the
    // call; a skill item without a record resets it to -1.
    me->SetItemInUse(serial);
    GetPlayerActionState().placementItem = serial;
    int32_t targetType = master->targetType;
    const bool skillItem = kind == kKindSkillItem || kind == kKindSkillScroll;
    if (skillItem) {
        const ItemUseInfo info = SkillItemInUse(*me);
        if (info.skill == nullptr) {
            me->SetItemInUse(-1);
            return 0;
        }
        targetType = TargetTypeOf(*info.skill);
    } else if (kind == 2 && targetType == 1 && (master->itemFlags & 0x80) == 0 &&
               me->GetSkillList().KnowsSkill(954) && OptionSelfOrChara() == 1) {
        targetType = 2;
    }
    int32_t mode = kModeNormal;
    switch (targetType) {
        case 2: mode = kModeItemChara; break;
        case 3: mode = OptionSelfOrChara() == 1 ? kModeItemChara : kModeNormal; break;
        case 4: mode = kModeItemGround; break;
        case 0:
        case 1: break;
        // TargetTypeOf gives only 1 to 4, so this is reached by ordinary items with some other
        // target type, and they are refused.
        default:
            if (!skillItem) return 0;
            break;
    }
    if (mode == kModeNormal) {
        // Kind 13 is handled like a skill item here: it cancels a pending attack result instead of
        // being reserved, and leaves state 2.
        UseItemAtOnce(*me, serial, skillItem || kind == 13);
        return 1;
    }
    SetActionMode(mode);
    me->SetItemUseState(1);
    me->ReturnToIdle();
    StopAndReportPosition();
    return 1;
}

// The item counterpart of UseSkillOnCharacter, with the same meaning of its result. It returns
// true without sending when the item in use can no longer be found.
bool UseItemOnCharacter(int32_t targetId) {
    CMyPlayerChara* me = OwnPlayerChara();
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CCharacter* target = m != nullptr ? m->FindChara(targetId) : nullptr;
    if (me == nullptr || target == nullptr) return false;
    SetMarkedTarget(targetId);
    if (GetReservedAction() != kReserveItemChara && GetActionMode() != kModeItemChara) return false;
    SetReservedAction(kReserveNone);
    const ItemUseInfo info = SkillItemInUse(*me);
    if (info.item == nullptr) return true;
    const int32_t range = ItemRange(info);
    const RouteCell at = GetCharaWorld().WorldToCell(target->GetPosition());
    // Only items that carry a skill record can demand a line of sight.
    if (info.skill != nullptr && (info.skill->flags & kNeedsLineOfSight) != 0 && LineBlocked(*me, at.x, at.y))
        return true;
    if (InRange(me->GetCellX(), me->GetCellY(), at.x, at.y, range)) {
        SendItemUse(static_cast<int32_t>(info.item->Serial), targetId, -1, -1);
        SetActionMode(kModeNormal);
        if (targetId != me->GetObjectIdSigned()) TurnMyPlayerTowards(*me, target->GetPosition());
        me->SetItemUseState(2);
        return true;
    }
    if (me->IsPossessing()) return true;
    CellPos cell;
    if (!FindApproach(*me, at, range, &cell)) return true;
    SetReservedTargetId(targetId);
    // State 0 ends the target choice during the walk, but the item in use keeps its serial, so the
    // call on arrival finds the same item.
    me->SetItemUseState(0);
    SetActionMode(kModeNormal);
    MoveMyPlayerToCell(cell.x, cell.y, 0, true, false);
    SetReservedAction(kReserveItemChara);
    return true;
}

// Needs the ground item mode or its reservation. A send passes -1 as the target id together with
// the cell, the reverse of the character case.
bool UseItemOnGround(int32_t x, int32_t y) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || (x == -1 && y == -1)) return false;
    if (GetReservedAction() != kReserveItemGround && GetActionMode() != kModeItemGround) return false;
    SetReservedAction(kReserveNone);
    const ItemUseInfo info = SkillItemInUse(*me);
    if (info.item == nullptr) return true;
    const int32_t range = ItemRange(info);
    if (InRange(me->GetCellX(), me->GetCellY(), x, y, range)) {
        SendItemUse(static_cast<int32_t>(info.item->Serial), -1, x, y);
        SetActionMode(kModeNormal);
        TurnMyPlayerTowards(*me, GetCharaWorld().CellToWorld(x, y));
        me->SetItemUseState(2);
        return true;
    }
    if (me->IsPossessing()) return true;
    CellPos cell;
    if (!FindApproach(*me, RouteCell{x, y}, range, &cell)) return true;
    me->SetItemUseState(0);
    SetActionMode(kModeNormal);
    MoveMyPlayerToCell(cell.x, cell.y, 0, true, false);
    SetReservedCell(x, y);
    SetReservedAction(kReserveItemGround);
    return true;
}

namespace {

constexpr int32_t kSquareArea = 2;

// Marks the record's area from the own player toward the target cell when
// the target lies within the range.
void MarkSkillArea(const CMyPlayerChara& me, const SkillEffectRecord& r, int32_t range, int32_t x, int32_t y,
                   uint32_t colour) {
    // Tested with the chosen cell, before the shift below moves the corner of the square.
    if (!InRange(me.GetCellX(), me.GetCellY(), x, y, range)) return;
    if (r.areaType == kSquareArea) {
        // Moves the start corner back so the target sits in the middle: size 5 at cell 10 shifts
        // by 2 and covers 8 to 12. An even size leans to the higher side: size 4 shifts by 1 and
        // covers 9 to 12.
        const int32_t shift = (r.areaSize - 1) / 2;
        x -= shift;
        y -= shift;
    }
    CFieldMap::Instance().NaviMesh().MarkArea(me.GetCellX(), me.GetCellY(), x, y, r.areaType, r.areaSize, colour, 0);
}

// The record of the skill being aimed (action modes 1, 2 and 6) or of the
// skill item in use (mode 4), with its range; null otherwise.
const SkillEffectRecord* AimedRecord(const CMyPlayerChara& me, int32_t* range) {
    // The range is written only when a record is returned, so callers must test the result before
    // using it. Choosing a character for an item gives null.
    switch (GetActionMode()) {
        case kModeSkillChara:
        case kModeSkillGround:
        case kModeSkillGround2: {
            const SkillEffectRecord* r = Record(me.GetCurrentSkillId(), me.GetCurrentSkillLevel());
            if (r != nullptr) *range = SkillRange(me, *r);
            return r;
        }
        case kModeItemGround: {
            const ItemUseInfo info = SkillItemInUse(me);
            if (info.skill != nullptr) *range = ItemRange(info);
            return info.skill;
        }
        default: return nullptr;
    }
}

}  // namespace

// Does nothing outside the character mode of a skill. The area is placed by the cell under the
// target's current position.
void ShowHoverRangeOnCharacter(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = OwnPlayerChara();
    const CCharacter* target = m != nullptr ? m->FindChara(id) : nullptr;
    if (me == nullptr || target == nullptr || GetActionMode() != kModeSkillChara) return;
    int32_t range = 0;
    const SkillEffectRecord* r = AimedRecord(*me, &range);
    if (r == nullptr) return;
    const RouteCell at = GetCharaWorld().WorldToCell(target->GetPosition());
    MarkSkillArea(*me, *r, range, at.x, at.y, kHoverRangeCharaColour);
}

// A negative x means no cell under the cursor. In the ground item mode an item without a skill
// record marks nothing, because AimedRecord returns null for it.
void ShowHoverRangeOnGround(int32_t cellX, int32_t cellY) {
    CMyPlayerChara* me = OwnPlayerChara();
    const int32_t mode = GetActionMode();
    if (me == nullptr || cellX < 0 || (mode != kModeSkillGround && mode != kModeSkillGround2 && mode != kModeItemGround))
        return;
    int32_t range = 0;
    const SkillEffectRecord* r = AimedRecord(*me, &range);
    if (r != nullptr) MarkSkillArea(*me, *r, range, cellX, cellY, kHoverRangeGroundColour);
}
