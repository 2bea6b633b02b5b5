// The character manager's creators: characters made (or refreshed) from the
// game server's appearance records, the map's NPCs and the NPCs the server
// shows, and the cached monster models of a map.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "services/log/deferred_event_queue.h"
#include "chara/pet_place_hook.h"
#include "chara/chara_info_hook.h"
#include "chara/chara_furniture_looks.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_table_lookup.h"
#include "chara/own_look_copy.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "chara/partner_tables.h"
#include "chara/pet_rows.h"
#include "data/combat_npc_table.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "field/world_node_manager.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"
#include "field/navigate_mesh.h"
#include "game/server_events.h"
#include "ui/framework/window_actions.h"

namespace {

constexpr float kFadeIn = 0.7f;
// Mark effect started on a monster or combat NPC whose row has kFlagEffect set; 0x4000 is bit 14.
constexpr int32_t kEffectOfFlag14 = 6034;
// ApplyTableLook tests this bit before kFlagPartnerMirror, so a row with both set gets the own
// player's look.
constexpr uint32_t kFlagMirror = 0x20000;
constexpr uint32_t kFlagPartnerMirror = 0x2000000;
constexpr uint32_t kFlagEffect = 0x4000;
constexpr int32_t kNewYearGolemItem = 30570000;
// Highest cell index accepted on either axis, whatever the size of the field's grid.
constexpr int32_t kMaxCell = 255;
constexpr int32_t kSoulTypeId = 4194304;
constexpr uint32_t kItemColourVariants = 0x8;

// The table registered with the manager wins; the shared instance serves while none is registered.
const CCombatNPCContainer& CombatNpcs() {
    const CCombatNPCContainer* table = CCharaMngForCli::Tables().combatNpcTable;
    return table != nullptr ? *table : CCombatNPCContainer::Instance();
}
using FurnitureLookTables::Npcs;
using FurnitureLookTables::Pictures;

// The world point of a cell's centre; the origin without a grid.
Vector3 CellCentre(int32_t cellX, int32_t cellY) {
    float x = 0;
    float z = 0;
    CGroundAttribute::CellToWorld(cellX, cellY, &x, &z);
    return Vector3{x, 0.0f, z};
}

// A character made again from a record drops the effects it carried: the
// state reset forgets their instances, which would otherwise play on.
void Reset(CClientBaseChara& chara, int32_t id) {
    chara.RemoveAllEffects();
    chara.InitState();
    // The character may be an existing one that was dead or inactive, so both states are set
    // outright instead of being left as they were.
    chara.SetDead(false);
    chara.SetLive(true);
    chara.SetObjectId(static_cast<uint32_t>(id));
}

}  // namespace

// Puts a two-digit colour number in place of what follows the last underscore. With colour 3,
// "horse_01" becomes "horse_03", "big_horse_01" becomes "big_horse_03", and "horse", which has no
// underscore, becomes "horse_03". A name whose last underscore does not start a colour number
// loses that part as well.
std::string ColourVariantName(const std::string& name, int32_t colour) {
    const size_t cut = name.rfind('_');
    // Large enough for any int32_t: underscore, sign, ten digits and the terminator take 13
    // characters.
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%02d", colour);
    return (cut == std::string::npos ? name : name.substr(0, cut)) + suffix;
}

namespace {

// Called once motion and place are set, so that the zero-length update works on the final state
// without moving time on, and the fade starts from there.
void IdleAndFadeIn(CClientBaseChara& chara) {
    chara.Update(0.0f);
    chara.StartFade(1, kFadeIn);
}

// The NPC table row as the set-up reads it: cell x, y and direction in
// columns 3..5, the two kept values in 7 and 8, the not-selectable flag,
// transparency and display byte in 11..13.
NpcSetupRecord SetupOfRow(const NpcMasterRecord& row) {
    NpcSetupRecord setup;
    setup.objectId = row.id;
    setup.name = row.name;
    setup.typeText = row.mapText;
    setup.cellX = row.value3;
    setup.cellY = row.value4;
    setup.directionCode = row.value5;
    setup.value1 = row.value7;
    setup.value2 = row.value8;
    setup.notSelectable = row.value11;
    setup.pictureId = row.pictureId;
    setup.scale = row.scale;
    // The set-up's value3 is the idle motion. The row's own value3 is something else, the cell x
    // copied above.
    setup.value3 = row.idleMotion;
    setup.transparency = row.value12;
    setup.displayFlag = row.value13;
    return setup;
}

}  // namespace

// ---- shared steps ----

bool CCharaMngForCli::ValidRecord(const char* what, int32_t id, uint32_t kind, int32_t cellX, int32_t cellY) const {
    // The kind follows from the object id alone, so an id of another kind is turned away before it
    // can put a character into the wrong map.
    if (ObjectIdToKindMask(id) != kind) {
        WriteClientLogF(1, 0, "%s: object id %d is not of the kind, record dropped\n", what, id);
        return false;
    }
    const CGroundAttribute& grid = CGroundAttribute::Current();
    // Without a grid, width and height become 256 and the test below comes down to 0..255. With a
    // grid both limits hold: on a field 100 cells wide, cell 100 is dropped, and on one 300 wide,
    // cell 256 is dropped too.
    const int32_t width = grid.IsEmpty() ? kMaxCell + 1 : grid.Width();
    const int32_t height = grid.IsEmpty() ? kMaxCell + 1 : grid.Height();
    if (cellX < 0 || cellY < 0 || cellX >= width || cellY >= height || cellX > kMaxCell || cellY > kMaxCell) {
        WriteClientLogF(1, 0, "%s: object id %d on cell (%d, %d) off the field, record dropped\n", what, id, cellX,
                        cellY);
        return false;
    }
    return true;
}

void CCharaMngForCli::PlaceRecordChara(CClientBaseChara& chara, int32_t cellX, int32_t cellY, int32_t direction) {
    chara.SetCellPos(cellX, cellY);
    // The point has height 0. Code that needs the ground height asks the navigation mesh, as
    // CreatePet does for its effect.
    chara.SetPosition(CellCentre(cellX, cellY));
    // Eight directions of 45 degrees each, read from the low byte as a signed number: 2 gives 90
    // degrees, and 255 becomes -1 and gives -45.
    const float degrees = static_cast<float>(static_cast<int8_t>(direction)) * 45.0f;
    chara.SetCharaDirection(degrees, false);
}

// Takes the look from one of three places: the own player, the partner mirror or the picture
// table. The result is false only when the partner mirror could not be dressed, and the creators
// then stop before loading the model. A picture id without a row counts as success and leaves the
// parts, the weapon motion table and the picture effect untouched.
bool CCharaMngForCli::ApplyTableLook(CClientBaseChara& chara, int32_t pictureId, uint32_t flags, int32_t weaponTable) {
    if ((flags & kFlagMirror) != 0) {
        ApplyMirrorLook(chara);
        return true;
    }
    if ((flags & kFlagPartnerMirror) != 0) return DressPartnerMirror(chara, true);
    const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(pictureId));
    if (desc == nullptr) return true;
    chara.ApplyPartsDesc(*desc, false);
    chara.SetCurrentPictureId(pictureId);
    chara.SetRightWeaponMotionTable(0, weaponTable);
    chara.SetPictEffect(desc->effectId1, true);
    return true;
}

// Weapon types are copied apart from the rest of the look. Without an own player nothing changes,
// and ApplyTableLook still reports success.
void CCharaMngForCli::ApplyMirrorLook(CClientBaseChara& chara) {
    if (myPlayer_ == nullptr) return;
    chara.SetLeftWeaponType(myPlayer_->GetLeftWeaponType());
    chara.SetRightWeaponType(myPlayer_->GetRightWeaponType());
    WearOwnMirror(*myPlayer_, chara);
}

// ---- players ----

bool CCharaMngForCli::CreateOtherPlayer(const OtherPlayerRecord& r) {
    if (!ValidRecord("CreateOtherPlayer", r.id, kKindPlayers, r.cellX, r.cellY)) return false;
    // The own player can stand in the same map under its own id; without this test, a record with
    // that id would reset it like a stranger.
    if (r.id == myPlayerId_) {
        WriteClientLogF(1, 0, "CreateOtherPlayer: object id %d is the own player, record dropped\n", r.id);
        return false;
    }
    CPlayer* player = GetOrCreatePlayer(Map(kPlayers), r.id);
    if (player == nullptr) return false;
    // The reset forgets the ride pet of a player shown again: the pet goes
    // with it instead of staying behind riderless (the look records bring
    // the mount back).
    ReleaseRidePetOf(player);
    Reset(*player, r.id);
    player->SetBaseInfo(r.name, r.code1, 1, r.code3, r.code8, r.code4, static_cast<int8_t>(r.code5), r.code6,
                        r.code7);
    // code2 is not among the arguments of SetBaseInfo, so it is written into the base info here,
    // before the parts are rebuilt.
    player->GetBaseInfo().form = r.code2;
    // The name set here is cut to 18 code units, while SetBaseInfo above was handed the full one.
    // A shorter name passes whole.
    player->SetName(r.name.substr(0, 18));
    // The figure the codes give until the look records follow.
    player->RebuildParts();
    player->ReloadModel(0xFFFFFFFFu);
    player->SetRunSpeed(r.runSpeed);
    player->SetHitPoints(r.statusValue1, r.statusValue2);
    player->PlayMotion(1, true, 0, true, false, false);
    PlaceRecordChara(*player, r.cellX, r.cellY, r.direction);
    // Seats: on a host's seat, and the players already seated on this one.
    if (r.seatHostId >= 0) {
        player->SitOnCharacter(r.seatHostId, r.seatIndex);
        // The host may not have been created yet. The passenger then keeps the host's id by
        // itself, and the loop below links the two when the host's own record comes. Seat indexes
        // outside 0..3 have no carried slot and are not entered.
        if (CPlayer* host = FindOtherPlayer(r.seatHostId); host != nullptr && r.seatIndex >= 0 && r.seatIndex <= 3)
            host->SetCarriedId(r.seatIndex, r.id);
    }
    // The other half of the seat link, for passengers created before their host. If player 501
    // already sits on seat 2 of host 500, creating 500 finds 501 here and sets carried id 2 of 500
    // to 501. Together with the step above, the order in which the two records arrive does not
    // matter.
    for (auto& [id, chara] : Map(kPlayers)) {
        auto* other = dynamic_cast<CPlayer*>(chara.get());
        if (other == nullptr || other == player || other->GetSeatHostId() != r.id) continue;
        const int32_t seat = other->GetSeatIndex();
        if (seat >= 0 && seat <= 3) player->SetCarriedId(seat, id);
    }
    player->PlayMotion(1, true, 0, true, false, false);
    IdleAndFadeIn(*player);
    return true;
}

// ---- monsters and combat NPCs ----

bool CCharaMngForCli::CreateMonster(const MonsterRecord& r) {
    if (!ValidRecord("CreateMonster", r.id, kKindMonsters, r.cellX, r.cellY)) return false;
    CMonster* monster = GetOrCreateMonster(Map(kMonsters), r.id);
    if (monster == nullptr) return false;
    // A monster shown again may still carry the mark effect of its former row. It is stopped
    // before the reset and started again at the end only if the new row asks for it.
    monster->StopMarkEffect();
    Reset(*monster, r.id);
    monster->SetTypeId(r.monsterId);
    monster->SetHitPoints(r.statusValue1, r.statusValue2);
    monster->SetRunSpeed(r.runSpeed);
    // An id without a table row still gives a monster: it keeps an empty name, takes no scale or
    // look from the table and gets no mark effect.
    const MonsterMasterRecord* row = CharaMonsterTable().Find(r.monsterId);
    monster->SetRow(row);
    // Emptied first, so that a reused monster whose new id has no row does not go on showing its
    // old name.
    monster->SetName(u"");
    if (row != nullptr) {
        monster->SetName(row->name);
        monster->StartScaleChange(row->scale, 0);
        if (!ApplyTableLook(*monster, row->pictureId, row->flags, row->value9)) return false;
    }
    monster->ReloadModel(0xFFFFFFFFu);
    monster->PlayMotion(1, true, 0, true, false, false);
    PlaceRecordChara(*monster, r.cellX, r.cellY, r.direction);
    IdleAndFadeIn(*monster);
    // Started last, when the monster has its model and stands on its cell.
    if (row != nullptr && (row->flags & kFlagEffect) != 0) monster->StartMarkEffect(kEffectOfFlag14);
    return true;
}

bool CCharaMngForCli::CreateCombatNpc(const CombatNpcRecordIn& r) {
    if (!ValidRecord("CreateCombatNpc", r.id, kKindCombatNpcs, r.cellX, r.cellY)) return false;
    CharaMap& map = Map(kCombatNpcs);
    CCharacter* found = nullptr;
    // Looks the NPC up and adds it here by hand. The map owns the object, and found stays a plain
    // pointer to it for the rest of the method.
    if (!FindCharaInMap(map, r.id, &found)) {
        auto made = std::make_unique<CCombatNPC>();
        found = made.get();
        map.emplace(r.id, std::move(made));
    }
    auto* npc = dynamic_cast<CCombatNPC*>(found);
    if (npc == nullptr) return false;
    // Jobs still queued for an NPC that is shown again belong to its earlier appearance and must
    // not act on the new one.
    CancelCharaJobs(npc, true);
    npc->StopMarkEffect();
    Reset(*npc, r.id);
    npc->SetSide(r.side);
    npc->SetTypeId(r.combatNpcId);
    npc->SetHitPoints(r.statusValue1, r.statusValue2);
    npc->SetRunSpeed(r.runSpeed);
    // As with monsters, a missing row is no failure: the NPC appears without name, table scale or
    // table look.
    const CombatNpcRecord* row = CombatNpcs().Find(r.combatNpcId);
    npc->SetRow(row);
    npc->SetName(u"");
    if (row != nullptr) {
        npc->SetName(row->name);
        npc->StartScaleChange(row->scale, 0);
        // The combat NPC table names no weapon table column.
        if (!ApplyTableLook(*npc, row->pictureId, row->flags, 0)) return false;
    }
    npc->ReloadModel(0xFFFFFFFFu);
    npc->PlayMotion(1, true, 0, true, false, false);
    PlaceRecordChara(*npc, r.cellX, r.cellY, r.direction);
    IdleAndFadeIn(*npc);
    if (row != nullptr && (row->flags & kFlagEffect) != 0) npc->StartMarkEffect(kEffectOfFlag14);
    return true;
}

// ---- pets, golems, ride pets, trance characters ----

bool CCharaMngForCli::CreatePet(const PetRecord& r) {
    if (!ValidRecord("CreatePet", r.id, kKindPets, r.cellX, r.cellY)) return false;
    CPet* pet = GetOrCreatePet(Map(kPets), r.id);
    if (pet == nullptr) return false;
    Reset(*pet, r.id);
    pet->SetTypeId(0);
    pet->SetPetKind(r.petKind);
    // The record names the owner by object id only, so the owner's character id is handed back as
    // the pet already had it.
    pet->SetOwner(r.ownerId, pet->GetOwnerCharaId());
    pet->SetPetValues(r.value1, r.value2, r.value3, r.value4);
    pet->SetHitPoints(r.statusValue1, r.statusValue2);
    pet->ReloadModel(0xFFFFFFFFu);
    if (r.petKind == 10)
        pet->PlayActionWithRide(188, 1, true, false);
    else
        pet->PlayMotion(1, true, 0, true, false, false);
    PlaceRecordChara(*pet, r.cellX, r.cellY, r.direction);
    IdleAndFadeIn(*pet);
    // The owner is searched among all kinds, since a pet need not belong to a player. If it is not
    // on the field, the pet is created all the same, but no owner learns its id.
    auto* owner = dynamic_cast<CClientBaseChara*>(FindByIdAndMask(r.ownerId, kKindAll));
    // Has to come before the own-pet test at the end, which compares the own player's pet id with
    // this record's id.
    if (owner != nullptr) owner->SetPetId(r.id);
    if (owner != nullptr && owner == myPlayer_ && r.petKind != 17) {
        Vector3 at = pet->GetPosition();
        // The pet was placed at height 0, so the effect's point is raised to the ground here. This
        // changes the copy, not the pet's own position.
        at.y = CNavigateMesh::Instance().GetHeightAt(at);
        // Pets of kind 11 get effect 5239 and other kinds 4191; kind 17 was ruled out above and
        // appears without one.
        CEffectManager::Instance().PlayEffectWithTarget(r.petKind == 11 ? 5239 : 4191, at, r.id, -1, 0, -1.0f, true,
                                                        nullptr);
    }
    // The own pet of kind 14 shows its picture in the equipment window's
    // pet place.
    if (owner != nullptr && owner == myPlayer_ && r.petKind == kPetPlacePetKind && PetPlacePictureHook())
        PetPlacePictureHook()(true);
    // The own pet: its two status values go to the own player's record and
    // the pet's information window.
    if (myPlayer_ != nullptr && myPlayer_->GetPetId() == r.id) {
        myPlayer_->SetPetItemValues(static_cast<uint32_t>(r.statusValue1), static_cast<uint32_t>(r.statusValue2));
        if (CharaInfoUpdateHook()) CharaInfoUpdateHook()(r.id);
    }
    return true;
}

bool CCharaMngForCli::CreateGolem(const GolemRecord& r) {
    if (!ValidRecord("CreateGolem", r.id, kKindGolems, r.cellX, r.cellY)) return false;
    CGolem* golem = GetOrCreateGolem(Map(kGolems), r.id);
    if (golem == nullptr) return false;
    golem->RemoveAllEffects();
    golem->InitState();
    Reset(*golem, r.id);
    golem->SetTypeId(0);
    golem->SetGolemValue(r.golemValue);
    golem->SetGolemKind(r.golemKind);
    golem->SetName(r.name);
    golem->SetShopComment(r.comment);
    int32_t item = r.modelItemId;
    // While this text reads "1", golems of kind 1 or lower wear the new year item whatever their
    // record names. Kinds from 2 up keep the record's item.
    if (r.golemKind <= 1 && LookupTextF("LOCAL_SYSTEM_NEWYEAR_ENABLE") == u"1") item = kNewYearGolemItem;
    const auto id = static_cast<uint32_t>(item);
    golem->ApplyEquipment(&id, 1, false, true, 0, false);
    golem->ReloadModel(0xFFFFFFFFu);
    golem->PlayMotion(1, true, 0, true, false, false);
    PlaceRecordChara(*golem, r.cellX, r.cellY, r.direction);
    IdleAndFadeIn(*golem);
    return true;
}

// Ride pets get their object id here and not from a record: slot n stands for id 300000 + n. The
// result is that id, or 0 if no slot is free or the pet could not be made. The slot stays taken
// until the pet's deletion gives it back.
int32_t CCharaMngForCli::CreateRidePet(int32_t itemId, int32_t colour, int32_t riderId, const Vector3& position,
                                       float degrees) {
    // Takes the lowest free slot. With slots 0 and 1 used, the pet gets slot 2 and id 300002.
    int32_t slot = 0;
    while (slot < kRidePetSlots && ridePetSlots_[static_cast<size_t>(slot)] != 0) ++slot;
    if (slot == kRidePetSlots) {
        WriteClientLogF(1, 0, "CreateRidePet: every ride pet slot is used\n");
        return 0;
    }
    const int32_t id = 300000 + slot;
    CRidePet* pet = GetOrCreateRidePet(Map(kRidePets), id);
    if (pet == nullptr) return 0;
    // Marked only once the pet exists, so that a failed creation does not use up a slot.
    ridePetSlots_[static_cast<size_t>(slot)] = 1;
    Reset(*pet, id);
    pet->SetName(u"");
    pet->SetOwner(riderId, -1);
    ApplyRidePetLook(*pet, itemId, colour);
    pet->ReloadModel(0xFFFFFFFFu);
    pet->PlayMotion(1, true, 0, true, false, false);
    int32_t cellX = 0;
    int32_t cellY = 0;
    // The pet stands at the exact point it was given, and its cell is worked out from that.
    // Characters from records go the other way, from cell to centre point.
    CGroundAttribute::WorldToCell(position.x, position.y, position.z, &cellX, &cellY);
    pet->SetCellPos(cellX, cellY);
    pet->SetPosition(position);
    // The target is the pet's own position, so a reused pet does not set off towards an earlier
    // target.
    pet->SetMoveTarget(position);
    pet->SetCharaDirection(degrees, false);
    pet->Update(0.0f);
    // The rider's ride pet id is what ReleaseRidePetOf later reads to delete the pet along with
    // its rider. If the rider is not found, the pet still exists and knows the rider by id alone.
    if (auto* rider = dynamic_cast<CClientBaseChara*>(FindByIdAndMask(riderId, kKindAll))) {
        rider->SetRidePetId(id);
        HideChara(rider);
    }
    return id;
}

// The item's model field names a partner row (picture and scale) or a pet
// row (picture); an item with colour variants swaps the first model's
// colour suffix.
void CCharaMngForCli::ApplyRidePetLook(CRidePet& pet, int32_t itemId, int32_t colour) {
    const ItemMasterRecord* item = CharaItemTable().Find(itemId);
    // The row is used only if it carries the id asked for; otherwise the pet keeps the look it
    // has.
    if (item == nullptr || item->id != itemId) return;
    const int32_t model = item->modelNo;
    int32_t pictureId = 0;
    int8_t rideClass = 0;
    // The same model number is looked up in both tables, and both may have a row. Picture and
    // scale then come from the partner row, but the ride class comes from the pet row, which is
    // read second. With a pet row alone, no scale is set.
    const PartnerTableRow* partner = CPartnerTables::Instance().FindPartner(model);
    PetRowLook petRow;
    const bool hasPet = FindPetRowLook(model, &petRow);
    if (partner != nullptr) {
        pictureId = partner->pictureId;
        rideClass = partner->rideClass;
        pet.StartScaleChange(partner->scale, 0);
    }
    if (hasPet) {
        if (partner == nullptr) pictureId = petRow.pictureId;
        rideClass = petRow.rideClass;
    }
    const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(pictureId));
    if (desc == nullptr) return;
    // The row belongs to the picture table and serves other characters too, so the colour suffix
    // is changed in a copy.
    CharaPartsDesc look = *desc;
    if ((item->itemFlags & kItemColourVariants) != 0) look.modelName = ColourVariantName(look.modelName, colour);
    pet.ApplyPartsDesc(look, false);
    pet.SetRideClass(rideClass);
    pet.SetCurrentPictureId(model);
}

// A soul character is a CPlayer kept in a map of its own. It gets its look from the soul row's
// picture and no cell or position here, so placing it is left to the caller.
bool CCharaMngForCli::CreateSoulChara(int32_t id, int32_t soulItemId) {
    const ItemMasterRecord* item = CharaItemTable().Find(soulItemId);
    const PartnerSoulRow* row = CPartnerTables::Instance().FindSoul(soulItemId);
    // The item, its soul row and an id of the right kind are all needed, and they are tested
    // before a character is made, so a refusal leaves the map unchanged.
    if (item == nullptr || item->id != soulItemId || row == nullptr || ObjectIdToKindMask(id) != kKindSoulCharas) {
        WriteClientLogF(1, 0, "CreateSoulChara: soul item %d has no soul row, nothing created\n", soulItemId);
        return false;
    }
    CPlayer* soul = GetOrCreatePlayer(Map(kSoulCharas), id);
    if (soul == nullptr) return false;
    Reset(*soul, id);
    soul->SetTypeId(kSoulTypeId);
    soul->SetAlwaysVisible(true);
    soul->SetAlpha(1.0f);
    // Clears the look first, so that without a picture row the soul stays blank and does not keep
    // parts from an earlier use.
    soul->SetBlankLook();
    if (const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(row->pictureId))) {
        soul->ApplyPartsDesc(*desc, false);
        soul->SetCurrentPictureId(row->pictureId);
        soul->SetPictEffect(desc->effectId1, true);
    }
    soul->StartScaleChange(row->scale, 0);
    soul->SetRightWeaponMotionTable(0, row->rightMotionTable);
    // Read after StartScaleChange, so the vector gets the scale as it stands after that call, the
    // same on all three axes.
    const float scale = soul->GetCurrentScale();
    soul->SetScaleVec(scale, scale, scale);
    soul->ReloadModel(0xFFFFFFFFu);
    soul->SetForceMotion(true);
    soul->PlayMotion(1, true, 0, false, true, false);
    soul->StartFade(1, kFadeIn);
    return true;
}

// Only the kind of the id is checked, as no cell comes with the call and no position is set.
// Partner, picture override and item go to ApplyTranceLook, which does the dressing.
bool CCharaMngForCli::CreateTranceChara(int32_t id, int32_t partnerId, int32_t pictureOverride, int32_t itemId) {
    if (ObjectIdToKindMask(id) != kKindTranceCharas) {
        WriteClientLogF(1, 0, "CreateTranceChara: object id %d is not of the kind, record dropped\n", id);
        return false;
    }
    CTranceChara* chara = GetOrCreateTranceChara(Map(kTranceCharas), id);
    if (chara == nullptr) return false;
    Reset(*chara, id);
    chara->SetTypeId(8388608);
    chara->SetAlpha(1.0f);
    chara->ApplyTranceLook(partnerId, pictureOverride, itemId);
    chara->ReloadModel(0xFFFFFFFFu);
    chara->PlayMotion(1, true, 0, true, false, false);
    chara->StartFade(1, kFadeIn);
    return true;
}

// ---- NPCs ----

namespace {

// The warp event of a map change held during another, when it names a map.
void PostHeldMapChange(const std::array<uint8_t, 20>& record) {
    uint32_t mapId = 0;
    // The map id lies in bytes 8 to 11 of the 20-byte record. Copying it out avoids reading a word
    // through a byte pointer.
    std::memcpy(&mapId, record.data() + 8, sizeof mapId);  // little-endian word, as posted
    // A record held without data is all zeros, gives map id 0 and is not posted.
    if (static_cast<int32_t>(mapId) >= 1) PostDeferredEvent(COMM_WARP, record.data(), static_cast<int32_t>(record.size()));
}

}  // namespace

// Counts map changes until CreateMapNpcs runs. The first sets the counter to 1 and is not stored.
// A second one is kept and sets it to 2. Further ones overwrite the kept record, so the latest
// wins.
void CCharaMngForCli::NoteMapChangeEvent(const uint8_t* record, size_t size) {
    if (mapChangeCounter_ == 0) {
        mapChangeCounter_ = 1;
        return;
    }
    heldMapChange_.fill(0);
    // A record shorter than 20 bytes is filled up with the zeros written above, and a longer one
    // is cut.
    if (record != nullptr) std::memcpy(heldMapChange_.data(), record, std::min(size, heldMapChange_.size()));
    mapChangeCounter_ = 2;
}

bool CCharaMngForCli::CreateMapNpcs(int32_t mapId) {
    const int32_t counter = mapChangeCounter_;
    // Cleared on both paths, so the next map change counts as a first one again.
    mapChangeCounter_ = 0;
    if (counter == 2) {
        // The held map change goes on; the map's NPCs wait for the next map.
        PostHeldMapChange(heldMapChange_);
        heldMapChange_.fill(0);
        return false;
    }
    const int32_t kind = GetMapKind(mapId);
    // On these map kinds the NPC rows are looked up under the map id rounded down to a full
    // thousand: 21034 / 1000 is 21, which gives 21000.
    if ((kind >= 7 && kind <= 10) || (kind >= 12 && kind <= 15)) mapId = mapId / 1000 * 1000;
    Npcs().ForEach([&](const NpcMasterRecord& row) {
        const int32_t npcId = row.id;
        // The row's map is kept as text and compared as a decimal number. Only rows with display
        // byte 1 appear on their own; the others wait until ShowNpc or ShowNpcAt names them.
        if (std::strtol(row.mapText.c_str(), nullptr, 10) != mapId || row.value13 != 1) return;
        // Has to be asked before GetOrCreateNpc, after which the NPC would exist in either case.
        const bool existed = HasNpc(npcId);
        CNPC* npc = GetOrCreateNpc(Map(kNpcs), npcId);
        if (npc == nullptr) return;
        // An NPC that is already there, for example because the server showed it earlier, keeps
        // its cell and direction and is only loaded and faded in again.
        if (!existed) {
            const NpcSetupRecord setup = SetupOfRow(row);
            SetUpNpc(npc, setup, 0, 0, setup.directionCode);
        }
        npc->ReloadModel(0xFFFFFFFFu);
        npc->PlayAction(row.idleMotion, row.idleMotion, true, true, false);
        IdleAndFadeIn(*npc);
        CGroundAttribute::Current().SetCellLayer(npc->GetCellX(), npc->GetCellY(), static_cast<uint32_t>(npcId),
                                                 kLayerNpc);
        // A route whose final target is this NPC walks on to it.
        CWorldNodeManager::Instance().FollowTargetNpc(npcId);
    });
    return true;
}

// Common part of ShowNpc and ShowNpcAt. A null cell means the place in the NPC's table row;
// otherwise cell points to x and y.
bool CCharaMngForCli::ShowNpcFromRow(int32_t npcId, const int32_t* cell, int32_t directionCode, int32_t motion,
                                     bool alwaysFade) {
    const NpcMasterRecord* row = Npcs().Find(npcId);
    if (row == nullptr) {
        WriteClientLogF(1, 0, "ShowNpc: NPC %d has no table row\n", npcId);
        return false;
    }
    if (ObjectIdToKindMask(npcId) != kKindNpcs) {
        WriteClientLogF(1, 0, "ShowNpc: NPC id %d is not of the kind\n", npcId);
        return false;
    }
    const bool existed = HasNpc(npcId);
    CNPC* npc = GetOrCreateNpc(Map(kNpcs), npcId);
    if (npc == nullptr) return false;
    const NpcSetupRecord setup = SetupOfRow(*row);
    // A given cell sets the NPC up anew even if it is already shown, which is how it moves.
    // Without one, a new NPC takes the row's place and direction, and a present one stays where it
    // is.
    if (cell != nullptr)
        SetUpNpc(npc, setup, cell[0], cell[1], directionCode);
    else if (!existed)
        SetUpNpc(npc, setup, 0, 0, setup.directionCode);
    npc->ReloadModel(0xFFFFFFFFu);
    // Low 16 bits all set mean that no motion was given, so the row's idle motion plays. Both
    // 0xFFFF, as ShowNpc passes, and -1 count as such.
    const int32_t action = (motion & 0xFFFF) == 0xFFFF ? row->idleMotion : motion;
    npc->PlayAction(action, action, true, true, existed);
    npc->Update(0.0f);
    // ShowNpcAt asks for the fade each time, so an NPC moved to another cell fades in there.
    // ShowNpc on a present NPC does not fade it again.
    if (!existed || alwaysFade) npc->StartFade(1, kFadeIn);
    CGroundAttribute::Current().SetCellLayer(npc->GetCellX(), npc->GetCellY(), static_cast<uint32_t>(npcId),
                                             kLayerNpc);
    // Remembers the cell whose layer was just set. DeleteNPCFromSvrOrder goes by this cell and not
    // by the current one, so the entry is found even if the NPC has moved since.
    npc->SetRegisteredCell(npc->GetCellX(), npc->GetCellY());
    // The event navigation marks its target NPC and the open minimap shows
    // the NPC's mark as soon as the NPC stands on the field.
    RunWindowAction("UpdateEventNaviMarks");
    RunWindowAction("ReloadMiniMapIfOpen");
    CWorldNodeManager::Instance().FollowTargetNpc(npcId);
    return true;
}

// With a null cell the direction passed here is not read; the table row's direction is used.
bool CCharaMngForCli::ShowNpc(int32_t npcId) { return ShowNpcFromRow(npcId, nullptr, 0, 0xFFFF, false); }

bool CCharaMngForCli::ShowNpcAt(int32_t npcId, int32_t cellX, int32_t cellY, int32_t directionCode, int32_t motion) {
    // Checks against 0..255 alone. The size of the loaded grid is not looked at, unlike in
    // ValidRecord.
    if (cellX < 0 || cellY < 0 || cellX > kMaxCell || cellY > kMaxCell) {
        WriteClientLogF(1, 0, "ShowNpcAt: NPC %d on cell (%d, %d) off the field, dropped\n", npcId, cellX, cellY);
        return false;
    }
    CCharacter* present = nullptr;
    // An NPC already on that cell is left as it is: no reload, no fade, and the direction and
    // motion of this call are not applied.
    if (FindCharaInMap(Map(kNpcs), npcId, &present) && present->GetCellX() == cellX && present->GetCellY() == cellY)
        return true;
    const int32_t cell[2] = {cellX, cellY};
    return ShowNpcFromRow(npcId, cell, directionCode, motion, true);
}

// Ids of 0 and below are refused and logged before a table lookup. The result is that of ShowNpc.
bool CCharaMngForCli::AppearNpc(int32_t npcId) {
    if (npcId <= 0) {
        WriteClientLogF(1, 0, "Ignore Ev%d, already NPC-Appearing failed\n", npcId);
        return false;
    }
    const bool shown = ShowNpc(npcId);
    WriteClientLogF(1, 0, "npc_appear2: NPC_%d ok\n", npcId);
    return shown;
}

bool CCharaMngForCli::AppearNpcAt(int32_t npcId, int32_t cellX, int32_t cellY, int32_t directionCode,
                                  int32_t motion) {
    if (npcId <= 0) {
        WriteClientLogF(1, 0, "Ignore Ev%d, already NPC-Appearing failed\n", npcId);
        return false;
    }
    const bool shown = ShowNpcAt(npcId, cellX, cellY, directionCode, motion);
    WriteClientLogF(1, 0, "npc_appear3: NPC_%d ok\n", npcId);
    return shown;
}

bool CCharaMngForCli::ChangeNpcFigure(int32_t npcId, int32_t pictureId) {
    CCharacter* found = nullptr;
    if (!FindCharaInMap(Map(kNpcs), npcId, &found)) return false;
    auto* npc = dynamic_cast<CNPC*>(found);
    // NPC and picture are both found before anything changes, so a refused call leaves the old
    // figure whole.
    const CharaPartsDesc* picture = Pictures().Find(static_cast<uint32_t>(pictureId));
    if (npc == nullptr || picture == nullptr) return false;
    // Empties part names 0 to 26 first, so that a part the new picture does not name is not left
    // over from the old one.
    for (int32_t part = 0; part < 27; ++part) npc->AssignPartName(part, "");
    npc->ApplyPartsDesc(*picture, false);
    npc->SetPictEffect(picture->effectId1, true);
    npc->ReloadModel(0xFFFFFFFFu);
    return true;
}

// ---- model caches ----

void CCharaMngForCli::PrepareMonsterModelCache() {
    // ids and charas belong together by index, and the loop ends with the shorter of the two.
    // Entries without a table row or a character are passed over.
    for (size_t i = 0; i < monsterCache_.ids.size() && i < monsterCache_.charas.size(); ++i) {
        const MonsterMasterRecord* row = CharaMonsterTable().Find(monsterCache_.ids[i]);
        CMonster* chara = monsterCache_.charas[i].get();
        if (row == nullptr || chara == nullptr) continue;
        if (const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(row->pictureId)))
            chara->ApplyPartsDesc(*desc, false);
        // Loaded even if the row's picture was not found, with whatever parts the character has by
        // then.
        chara->ReloadModel(0xFFFFFFFFu);
        chara->StopMarkEffect();
    }
    // Set once the pass is over, also when entries were skipped or the cache was empty.
    monsterCache_.state = 2;
}

// The same pass as for monsters, with the rows taken from the combat NPC table.
void CCharaMngForCli::PrepareCombatNpcModelCache() {
    for (size_t i = 0; i < combatNpcCache_.ids.size() && i < combatNpcCache_.charas.size(); ++i) {
        const CombatNpcRecord* row = CombatNpcs().Find(combatNpcCache_.ids[i]);
        CCombatNPC* chara = combatNpcCache_.charas[i].get();
        if (row == nullptr || chara == nullptr) continue;
        if (const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(row->pictureId)))
            chara->ApplyPartsDesc(*desc, false);
        chara->ReloadModel(0xFFFFFFFFu);
        chara->StopMarkEffect();
    }
    combatNpcCache_.state = 2;
}
