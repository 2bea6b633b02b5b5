/*
 * Carries out the own player's actions on a target: attacks, talks, visits to a golem, use of
 * crops and map objects, and picking up items. A handler acts at once when in range; otherwise it
 * starts a walk and reserves the action. RunReservedAction then calls the same handler again,
 * which checks the range anew, so a target that has moved leads to another walk. OnTargetMoved
 * does this for actions reserved on characters, and ProcessReservedFrame drives held skills, held
 * items and the continued attack. The reservation lives in the shared player action state, except
 * for the ground item id kept here.
 */
#include "game/targeted_actions.h"

#include <cmath>
#include <functional>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_picking.h"
#include "chara/chara_relations.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "data/item_container.h"
#include "field/field_map.h"
#include "field/map_object.h"
#include "field/map_object_access.h"
#include "game/game_input_task.h"
#include "game/ground_items.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/right_menu_commands.h"
#include "game/save_point_prompt.h"
#include "game/npc_talk_context.h"
#include "game/skill_use.h"
#include "session/game_send.h"
#include "core/text/text_table.h"
#include "ui/framework/quit_window.h"

namespace {

// The ground item the own player walks to.
int32_t g_reservedGroundItem = 0;

RouteCell CellOf(const CCharacter& c) { return GetCharaWorld().WorldToCell(c.GetPosition()); }

// Types 27 and 31 count as long range but play no start motion in LongRangeAttack. AttackTarget
// turns type 32 away before asking here.
bool LongRangeWeapon(int32_t type) {
    return (type >= 10 && type <= 13) || type == 20 || type == 21 || type == 27 || type == 31;
}

// Walks to the nearest cell within range of the target cell; false when
// there is none (or the character possesses and may not walk).
bool Approach(CMyPlayerChara& me, RouteCell target, int32_t range) {
    CellPos cell;
    // The possession check comes first so that no move is issued. Callers reserve their action
    // only after true, so a failed approach adds no reservation.
    if (me.IsPossessing() || !FindApproach(me, target, range, &cell)) return false;
    MoveMyPlayerToCell(cell.x, cell.y, 0, true, false);
    return true;
}

// Shared opening of both attacks. It clears the reserved action, so AttackOrApproach reads the
// earlier one beforehand. A missing character ends the continued attack, while a target refused by
// its flags stays marked.
bool AttackStart(int32_t id, bool fromDoubleClick, CMyPlayerChara** me, CCharacter** target) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    *me = OwnPlayerChara();
    *target = m != nullptr ? m->FindChara(id) : nullptr;
    if (*me == nullptr || *target == nullptr) {
        SetContinuousAttack(0);
        return false;
    }
    SetMarkedTarget(id);
    SetReservedAction(kReserveNone);
    // Players are attacked only where the relation makes them attackable.
    const uint32_t flags = GetObjectKindFlags(id);
    if ((flags & 0x3) != 0 && (flags & 0x8000) == 0) return false;
    // In attack mode 0 a single request keeps the attack going; in the other modes it takes a
    // double click.
    if (GetInputOptions().attackMode == 0 || fromDoubleClick) SetContinuousAttack(1);
    return true;
}

}  // namespace

void TurnMyPlayerTowards(CMyPlayerChara& me, const Vector3& point) {
    const Vector3& p = me.GetPosition();
    // With no distance on the ground there is no angle to take, so the direction stays as it is.
    if (point.x == p.x && point.z == p.z) return;
    // With x before z, atan2 puts 0 degrees along +z and 90 along +x. A point straight towards -x
    // gives -90, which becomes 270.
    float degrees = std::atan2(point.x - p.x, point.z - p.z) * 57.29578f;
    if (degrees < 0) degrees += 360.0f;
    me.SetDirection(std::round(degrees));
}

bool FindApproach(const CMyPlayerChara& me, RouteCell target, int32_t range, CellPos* out) {
    const CharaWorld& world = GetCharaWorld();
    return FindApproachCell(me.GetCellX(), me.GetCellY(), target.x, target.y, range, world.GridWidth(),
                            world.GridHeight(), out);
}

void StopAndReportPosition() {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    // The character goes idle first, and its position is read after that. What is sent is the
    // centre of its cell, cut to whole units, not the exact position.
    me->ReturnToIdle();
    const CharaWorld& world = GetCharaWorld();
    const RouteCell cell = world.WorldToCell(me->GetPosition());
    const Vector3 centre = world.CellToWorld(cell.x, cell.y);
    SendMove(static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.z), static_cast<int32_t>(me->GetDirection()),
             me->GetRunStyle() ? 7 : 6);
}

void AttackTarget(int32_t id, bool fromDoubleClick) {
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    const int32_t weapon = me->GetWeaponType();
    if (weapon == 32) return;
    if (LongRangeWeapon(weapon))
        LongRangeAttack(id, fromDoubleClick);
    else
        MeleeAttack(id, fromDoubleClick);
}

namespace {

// Both attacks: in range with a clear line the attack starts at once (the
// target reserved, then start), out of range the own player walks closer
// with the attack reserved for its arrival.
bool AttackOrApproach(int32_t id, bool fromDoubleClick, bool (*allowed)(const CCharacter*), int32_t reserve,
                      const std::function<void(CMyPlayerChara&, CCharacter&)>& start) {
    // Has to be read before AttackStart resets it; otherwise the comparison at the end would
    // always see a new action and send the stance again on each renewed approach.
    const int32_t previous = GetReservedAction();
    CMyPlayerChara* me = nullptr;
    CCharacter* target = nullptr;
    if (!AttackStart(id, fromDoubleClick, &me, &target)) return false;
    const int32_t range = me->GetAttackRange(me->UsesRightWeapon() ? 1 : 0);
    const RouteCell at = CellOf(*target);
    if (InRange(me->GetCellX(), me->GetCellY(), at.x, at.y, range)) {
        // In range but without a walkable line the attack is given up, not turned into a walk, and
        // the continued attack ends so that it is not retried each frame.
        if (!CellLineWalkable(me->GetCellX(), me->GetCellY(), at.x, at.y, nullptr, false, false)) {
            SetContinuousAttack(0);
            return false;
        }
        if (!allowed(me)) return false;
        // Only the target is set here; the reserved action stays empty, which lets
        // ProcessReservedFrame repeat a continued attack.
        SetReservedTargetId(id);
        start(*me, *target);
        return true;
    }
    if (!allowed(me) || !Approach(*me, at, range)) return false;
    SetReservedAction(reserve);
    SetReservedTargetId(id);
    if (previous != reserve) SendBattleStance(1);
    return true;
}

}  // namespace

bool MeleeAttack(int32_t id, bool fromDoubleClick) {
    return AttackOrApproach(id, fromDoubleClick, &CanMyPlayerMeleeAttack, kReserveMelee,
                            [id](CMyPlayerChara&, CCharacter&) {
                                StopAndReportPosition();
                                SendAttackRequest(id);
                                SendBattleStance(1);
                            });
}

bool LongRangeAttack(int32_t id, bool fromDoubleClick) {
    return AttackOrApproach(id, fromDoubleClick, &CanMyPlayerLongRangeAttack, kReserveLongRange,
                            [id](CMyPlayerChara& me, CCharacter& target) {
                                SendActionTarget4010(id);
                                // State 1 marks the wait for the aim answer, and OnLongRangeAim
                                // goes on only from it. Until the state returns to 0,
                                // ProcessReservedFrame counts the character as busy.
                                me.SetLongRangeState(1);
                                StopAndReportPosition();
                                const int32_t weapon = me.GetWeaponType();
                                // 0 stands for no motion: weapon 12 gives 39, while weapon 27
                                // gives 0 and plays none.
                                const int32_t motion = weapon == 10                    ? 35
                                                       : (weapon >= 11 && weapon <= 13) ? 39
                                                       : (weapon == 20 || weapon == 21) ? 4
                                                                                        : 0;
                                if (motion != 0) me.PlayMotion(motion, false);
                                SendBattleStance(1);
                                TurnMyPlayerTowards(me, target.GetPosition());
                            });
}

void OnLongRangeAim(int32_t target, int32_t durationMs) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    // A negative target calls the aim off, so state and gauge are cleared and nothing is sent.
    if (target < 0) {
        me->SetLongRangeState(0);
        StopLongRangeGauge();
        return;
    }
    // An answer that comes when no shot is waiting is turned down. This includes a second answer,
    // as the first one moves the state to 2.
    if (me->GetLongRangeState() != 1) {
        SendActionEnd4015();
        return;
    }
    const int32_t weapon = me->GetWeaponType();
    me->PlayMotion(weapon == 10 ? 36 : (weapon >= 11 && weapon <= 13) ? 40 : 4, true);
    SetReservedTargetId(target);
    SetLongRangeGaugeTarget(target);
    StartLongRangeGauge(durationMs);
    me->SetLongRangeState(2);
}

void OnLongRangeEnd() {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me != nullptr) {
        me->SetLongRangeState(0);
        me->PlayMotion(1, true);
    }
    StopLongRangeGauge();
    SetContinuousAttack(0);
}

void TalkToNpc(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = OwnPlayerChara();
    const CClientBaseChara* npc = m != nullptr ? m->FindNpc(id) : nullptr;
    if (me == nullptr || npc == nullptr) return;
    // These resets come before the access check, so even a refused talk ends the continued attack
    // and drops an earlier reservation.
    SendBattleStance(0);
    SetContinuousAttack(0);
    SetMarkedTarget(id);
    SetReservedAction(kReserveNone);
    if (!CanMyPlayerAccessNpc(me)) return;
    const int32_t kind = GetCharaWorld().GetMapKind();
    // Map kinds 9 to 14 and 18 need the character within 1 cell; elsewhere 3 is enough.
    const int32_t range = ((kind >= 9 && kind <= 14) || kind == 18) ? 1 : 3;
    const RouteCell at = CellOf(*npc);
    if (InRange(me->GetCellX(), me->GetCellY(), at.x, at.y, range)) {
        StopAndReportPosition();
        // The NPC's portrait group is its own id, as its talk lines use it.
        SetEventNpcPortraitGroup(id);
        SendNpcEvent(id, 0, 0);
        return;
    }
    if (!Approach(*me, at, range)) return;
    SetReservedAction(kReserveNpc);
    SetReservedTargetId(id);
}

void AccessGolem(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = OwnPlayerChara();
    const CClientBaseChara* golem = m != nullptr ? m->FindGolem(id) : nullptr;
    if (me == nullptr || golem == nullptr) return;
    SetContinuousAttack(0);
    SetMarkedTarget(id);
    if (!CanMyPlayerAccessNpc2(me)) return;
    // Only a golem keeping a shop (golem kind 0 or 1) is visited.
    const auto* asGolem = dynamic_cast<const CGolem*>(golem);
    if (asGolem == nullptr || asGolem->GetGolemKind() > 1) return;
    const RouteCell at = CellOf(*golem);
    if (InRange(me->GetCellX(), me->GetCellY(), at.x, at.y, 3)) {
        StopAndReportPosition();
        SendGolemAccess(id);
        return;
    }
    if (!Approach(*me, at, 3)) return;
    SetReservedAction(kReserveGolem);
    SetReservedTargetId(id);
}

void AccessCropOrFurniture(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = OwnPlayerChara();
    const CClientBaseChara* furniture = m != nullptr ? m->FindFurniture(id) : nullptr;
    if (me == nullptr || furniture == nullptr) return;
    SendBattleStance(0);
    SetContinuousAttack(0);
    SetMarkedTarget(id);
    SetReservedAction(kReserveNone);
    if (!CanMyPlayerAccessNpc(me)) return;
    const RouteCell at = CellOf(*furniture);
    if (InRange(me->GetCellX(), me->GetCellY(), at.x, at.y, 1)) {
        StopAndReportPosition();
        // The window gets the id less 95000, so object 95012 opens as 12; without a hook nothing
        // opens.
        if (GetMenuCommandHooks().openCropWindow) GetMenuCommandHooks().openCropWindow(id - 95000);
        return;
    }
    if (!Approach(*me, at, 1)) return;
    SetReservedAction(kReserveCropOrFurniture);
    SetReservedTargetId(id);
}

namespace {

constexpr int32_t kMapObjectRange = 3;

// A rope is used from its own cell: the distance from the character to the
// centre of that cell, in world units.
float DistanceToCellCentre(const CMyPlayerChara& me, int32_t cellX, int32_t cellY) {
    const Vector3 centre = GetCharaWorld().CellToWorld(cellX, cellY);
    const Vector3 at = me.GetPosition();
    return std::hypot(at.x - centre.x, at.z - centre.z);
}

}  // namespace

int32_t MapObjectEventId(const CMapObject& object) {
    // The state picks one of slots 0 to 9. A higher state yields 0, which UseMapObject treats as
    // nothing to use.
    const uint32_t state = object.GetStateIndex();
    return state <= 9 ? object.GetSlotValue(state) : 0;
}

void UseMapObject(int32_t objectId) {
    CMyPlayerChara* me = OwnPlayerChara();
    const CMapObject* object = CFieldMap::Instance().MapObjects().Find(objectId);
    if (me == nullptr || object == nullptr) return;
    SetContinuousAttack(0);
    SetReservedAction(kReserveNone);
    const int32_t eventId = MapObjectEventId(*object);
    if (eventId <= 0) return;
    SetReservedTargetId(-1);
    if (!CanMyPlayerAccessMapObject(me)) return;
    // A rope needs range 0 and less than 1 world unit to the centre of its cell. Other objects
    // pass the distance test with 0 and only need to be within 3 cells of the access cell.
    const bool rope = IsRopeMapObject(*object);
    const int32_t range = rope ? 0 : kMapObjectRange;
    const float distance = rope ? DistanceToCellCentre(*me, object->cellX, object->cellY) : 0.0f;
    const RouteCell own{me->GetCellX(), me->GetCellY()};
    RouteCell access;
    // The access cell is searched from the rope's own cell, but for other objects from where the
    // character stands.
    const RouteCell from = rope ? RouteCell{object->cellX, object->cellY} : own;
    const CharaWorld& world = GetCharaWorld();
    const auto walkable = [&world](int32_t x, int32_t y) { return world.IsCellWalkable(x, y, true); };
    if (!FindMapObjectAccessCell(CFieldMap::Instance().MapObjects(), *object, from, walkable, &access)) return;
    if (distance < 1.0f && InRange(own.x, own.y, access.x, access.y, range)) {
        StopAndReportPosition();
        SendNpcEvent(eventId, object->cellX, object->cellY);
        return;
    }
    // Needed here because the rope branch moves directly and so skips the same check in Approach.
    if (me->IsPossessing()) return;
    // A rope walks onto its cell even when that is the character's own cell.
    if (rope) {
        MoveMyPlayerToCell(access.x, access.y, 0, true, false);
    } else if (!Approach(*me, access, range)) {
        return;
    }
    SetReservedTargetId(objectId);
    SetReservedAction(kReserveMapObject);
}

namespace {

// A possession item waits for the answer under its id, when no one
// possesses its place yet.
void NotePickUp(const GroundItem& item) {
    if (!IsPossessionId(item.id) || item.entry == nullptr) return;
    const uint8_t place = PossessionPlaceOfKind(item.entry->kind);
    CItemManager& items = CItemManager::Instance();
    // Only places 0 to 3 are accepted. An entry already held for the place is kept, so a second
    // item for it is not noted.
    if (place > 3 || items.FindPossessionEntry(place)) return;
    items.AddPossessionEntry(item.id, place, item.possessorName);
}

}  // namespace

void PickUpGroundItem(const GroundItem* item) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr || item == nullptr) return;
    // Cleared first so that an id from an earlier walk cannot linger; the walk below sets it anew.
    // RunReservedAction has looked the item up before this runs, so it loses nothing.
    g_reservedGroundItem = 0;
    if (!CanMyPlayerPickUpItem(me)) return;
    const bool possession = item->id >= kPossessionIdFirst && item->id <= kPossessionIdLast;
    const int32_t range = possession ? 2 : 3;
    SetReservedAction(kReserveNone);
    if (InRange(me->GetCellX(), me->GetCellY(), item->cellX, item->cellZ, range)) {
        // The entry is added before the request goes out, so that it is already there when the
        // answer comes.
        NotePickUp(*item);
        SendPopUpAnswer(item->id);
        return;
    }
    if (me->IsPossessing()) return;
    // Only the walk ends the continued attack and clears the mark; picking up within range leaves
    // both alone.
    SendBattleStance(0);
    SetContinuousAttack(0);
    ClearMarkedTarget();
    if (!Approach(*me, RouteCell{item->cellX, item->cellZ}, range)) return;
    SetReservedAction(kReservePickUp);
    g_reservedGroundItem = item->id;
}

bool RequestPossession(int32_t targetId, int32_t place) {
    CMyPlayerChara* me = OwnPlayerChara();
    if (!CanMyPlayerPossess(me)) return false;
    // The own character asks for the comment that goes with the offer.
    if (targetId == me->GetObjectIdSigned()) {
        OpenTranceStringWin(LookupTextF("%s", "GAME_POSSESS_COMMENT").c_str(), static_cast<uint32_t>(targetId),
                            static_cast<uint8_t>(place));
        return true;
    }
    SendTranceString(targetId, place, u"");
    return true;
}

// The arrival next to a reserved target runs its action again; a reserved
// skill waits for the attack result and starts by itself.
void RunReservedAction() {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    CheckAttackTarget();
    const PlayerActionState& s = GetPlayerActionState();
    switch (s.reservedAction) {
        case kReserveMelee: MeleeAttack(s.reservedTargetId, false); break;
        case kReserveLongRange: LongRangeAttack(s.reservedTargetId, false); break;
        case kReserveSkillChara: UseSkillOnCharacter(s.reservedTargetId); break;
        case kReserveSkillGround: UseSkillOnGround(s.reservedCellX, s.reservedCellY); break;
        // Looked up again by id because the item may have gone during the walk; PickUpGroundItem
        // does nothing on null.
        case kReservePickUp: PickUpGroundItem(FindGroundItem(g_reservedGroundItem)); break;
        case kReserveNpc: TalkToNpc(s.reservedTargetId); break;
        case kReserveItemChara: UseItemOnCharacter(s.reservedTargetId); break;
        case kReserveItemGround: UseItemOnGround(s.reservedCellX, s.reservedCellY); break;
        case kReserveGolem: AccessGolem(s.reservedTargetId); break;
        case kReserveCropOrFurniture: AccessCropOrFurniture(s.reservedTargetId); break;
        case kReserveMapObject: UseMapObject(s.reservedTargetId); break;
        default: break;
    }
}

// Walks to NPCs, golems, map objects and ground items are left to finish; only attacks and skills
// or items reserved on a character are run again towards its new place.
void OnTargetMoved() {
    if (OwnPlayerChara() == nullptr) return;
    const PlayerActionState& s = GetPlayerActionState();
    const int32_t target = s.reservedTargetId;
    switch (s.reservedAction) {
        case kReserveMelee: MeleeAttack(target, false); break;
        case kReserveLongRange: LongRangeAttack(target, false); break;
        case kReserveSkillChara: UseSkillOnCharacter(target); break;
        case kReserveItemChara: UseItemOnCharacter(target); break;
        default: break;
    }
}

// Each frame: a skill or item held back while the character was busy is
// used once it may be (a held skill ends a continued attack), else the
// continued attack goes on; a revived character loses the prompt to return
// to the save point, and the destination marker goes once the character
// stands or walks to a reserved target.
void ProcessReservedFrame() {
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return;
    CheckAttackTarget();
    const PlayerActionState& s = GetPlayerActionState();
    // Each of the three holds back a skill or a continued attack: an awaited result, a running
    // attack, or a long-range state other than 0.
    const bool busy = s.awaitingAttackResult != 0 || me->IsAttacking() || me->GetLongRangeState() != 0;
    if (s.reservedSkill != 0) {
        // Ends the continued attack even while the skill still has to wait. As the branches
        // exclude each other, a held skill also holds back a held item.
        SetContinuousAttack(0);
        if (!busy && me->GetActionState() != 5) {
            const int32_t skill = s.reservedSkill;
            const int32_t level = s.reservedSkillLevel;
            // Id and level are copied first because s may show the cleared values afterwards.
            // Clearing before TryUseSkill keeps a reservation that the call itself may make.
            SetReservedSkill(0);
            TryUseSkill(skill, level);
        }
    } else if (s.reservedItem > 0) {
        const int32_t serial = s.reservedItem;
        SetReservedItem(0);
        CItemManager::Instance().UseItem(serial);
    } else if (s.continuousAttack != 0 && !busy && s.reservedAction == kReserveNone && s.markedTargetId > 0 &&
               me->GetMoveMode() == 0) {
        // The conditions above keep one attack from being requested on top of another: it goes out
        // again only when no result is awaited and no walk to a target is reserved.
        AttackTarget(s.markedTargetId, false);
    }
    if (!me->IsDead() && IsReturnToSavePointBoxOpen()) CloseReturnToSavePointBox();
    if (s.reservedAction != kReserveNone || me->GetMoveMode() == CClientBaseChara::kStanding) HideDestinationMarker();
}
