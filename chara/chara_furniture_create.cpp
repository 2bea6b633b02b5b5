// Furniture characters from their placements: the castle, booths,
// attraction units, farm plots, the NPC at a booth and every placed piece,
// dressed from the furniture, item, monster and NPC tables, and their look
// changes.
#include "chara/chara_furniture_looks.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "core/fs/client_log.h"
#include "data/castle_tables.h"
#include "data/monster_npc_tables.h"
#include "effect/effect_manager.h"
#include "field/castle_lists.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"

namespace {

// Builds furniture characters in the manager's furniture map and dresses them again later. The
// create calls share one path: check the id, get or create the piece, reset it, fill in values and
// look, then reload the model, start the motion, place it and fade it in. The look calls need a
// piece that is already in the map and end in ShowAgain, which leaves its position and motion
// request alone. Because a create call can meet an existing piece, ResetFurniture has to run
// before any value is written.
constexpr float kFadeInSeconds = 0.7f;
constexpr int32_t kBoothShownEffect = 8015;

// A fresh or refreshed piece: its effects stopped (before the state reset
// forgets their instances), its state reset, its models let go, live.
void ResetFurniture(CFurniture& furniture, int32_t id, bool live) {
    furniture.RemoveAllEffects();
    furniture.InitState();
    furniture.Release();
    furniture.SetDead(false);
    furniture.SetLive(live);
    furniture.SetObjectId(static_cast<uint32_t>(id));
}

// On the point (its cell, position and move target) turned on the angles.
void PlaceFurniture(CFurniture& furniture, const Vector3& at, float angleX, float direction, float angleZ) {
    PlaceOnPoint(furniture, at);
    furniture.SetAngleX(angleX);
    furniture.SetDirection(direction);
    furniture.SetAngleZ(angleZ);
    // The rotation is built from the same three angles that were just stored; change one without
    // the other and the stored angles no longer describe how the piece stands.
    furniture.SetCharaRotation(PlacementRotation(angleX, direction, angleZ), false);
}

// The model reloaded, the action played, stood on the point facing the
// direction (angles X and Z 0) and faded in.
void StandAndFadeIn(CFurniture& furniture, int16_t x, int16_t y, int16_t z, int16_t direction, int16_t motion) {
    furniture.ReloadModel(0xFFFFFFFFu);
    furniture.PlayAction(motion, 1, true, false, false);
    PlaceFurniture(furniture, Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, 0,
                   direction, 0);
    // An update of zero seconds brings the piece up to date with its new model and place before
    // the fade starts, without moving time on.
    furniture.Update(0.0f);
    furniture.StartFade(1, kFadeInSeconds);
}

void ShowAgain(CFurniture& furniture) {
    furniture.ReloadModel(0xFFFFFFFFu);
    furniture.Update(0.0f);
    furniture.StartFade(1, kFadeInSeconds);
}

// Object ids at or below 0 are no pieces (the placing furniture and the
// preview combat NPC have the negative ones).
bool ValidFurnitureId(const char* what, int32_t id) {
    if (id > 0) return true;
    WriteClientLogF(1, 0, "%s: object id %d is no furniture, record dropped\n", what, id);
    return false;
}

}  // namespace

CFurniture* CCharaMngForCli::FurnitureInMap(int32_t id) const {
    CCharacter* found = nullptr;
    // Null both for an id that is not in the map and for an entry that is not a CFurniture.
    return FindCharaInMap(Map(kFurniture), id, &found) ? dynamic_cast<CFurniture*>(found) : nullptr;
}

bool CCharaMngForCli::CreateFurniture(const FurniturePlacementRecord& p) {
    if (!ValidFurnitureId("CreateFurniture", p.objectId)) return false;
    CFurniture* furniture = GetOrCreateInMap<CFurniture>(Map(kFurniture), p.objectId);
    if (furniture == nullptr) return false;
    // Wipes the state, so every value and look below must be set after it.
    ResetFurniture(*furniture, p.objectId, true);
    furniture->SetName(p.name);
    CFurniture::Values& v = furniture->GetValues();
    v.itemId = p.itemId;
    v.colourNumber = p.colour;
    v.cardId = p.cardOrMonsterId;
    v.ownerValue = p.ownerValue;
    ApplyFurnitureKind(*furniture, p.itemId);
    // The flag is read after ApplyFurnitureKind has handled the item, so keep that order. A later
    // castle overwrites the remembered one.
    if (v.castleFlag != 0) castleMemory_ = CastleMemory{p.itemId, p.placed, p.x, p.z, p.direction};
    float angleX = p.angleX;
    float angleZ = p.angleZ;
    if (const FurnitureRecord* row = FurnitureLookTables::Rows().Find(p.itemId)) {
        // With value12 at 0 the piece stands upright: angles 15, 90, 5 become 0, 90, 0, the
        // direction being kept. An item without a row keeps its angles and is placed without
        // DressFurniture.
        if (row->value12 == 0) angleX = angleZ = 0;
        FurnitureLookSource source;
        source.expansionKey = p.objectId;
        source.unitKey = p.objectId;
        if (!DressFurniture(*furniture, *row, source)) return false;
    }
    furniture->ReloadModel(0xFFFFFFFFu);
    furniture->PlayAction(p.motion, 1, true, false, false);
    v.motionId = p.motion;
    PlaceFurniture(*furniture, Vector3{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)},
                   angleX, p.direction, angleZ);
    furniture->Update(0.0f);
    furniture->StartFade(1, kFadeInSeconds);
    // Any nonzero number is stored as 1.
    v.placed = p.placed != 0 ? 1 : 0;
    RefreshFurnitureList();
    return true;
}

bool CCharaMngForCli::CreateFurnitureNpc(int32_t id, int32_t npcId, int16_t x, int16_t y, int16_t z,
                                         int16_t direction, int16_t motion, int32_t placed) {
    if (!ValidFurnitureId("CreateFurnitureNpc", id)) return false;
    CFurniture* furniture = GetOrCreateInMap<CFurniture>(Map(kFurniture), id);
    if (furniture == nullptr) return false;
    // With npcId 0 the piece is still created and placed, but not live, so that
    // SetFurnitureNpcLook can dress it later under the same id.
    ResetFurniture(*furniture, id, npcId > 0);
    furniture->SetName(u"");
    CFurniture::Values& v = furniture->GetValues();
    v.ownerValue = 0;
    v.rideable = 0;
    v.boothFlag = 1;
    v.passMode = 1;
    furniture->SetFindableWhileInactive(true);
    // Names left from an earlier look would otherwise remain beside those of the new one, or on a
    // piece that gets no NPC at all.
    furniture->ClearPartNames();
    if (npcId > 0) ApplyFurnitureNpcRow(*furniture, npcId);
    StandAndFadeIn(*furniture, x, y, z, direction, motion);
    v.placed = placed != 0 ? 1 : 0;
    return true;
}

bool CCharaMngForCli::CreateFarmPlot(int32_t id, int32_t pictureId, int16_t x, int16_t y, int16_t z,
                                     int16_t direction, int16_t motion) {
    if (!ValidFurnitureId("CreateFarmPlot", id)) return false;
    CFurniture* furniture = GetOrCreateInMap<CFurniture>(Map(kFurniture), id);
    if (furniture == nullptr) return false;
    // A plot without a picture stays in the map with its place and id but is not live.
    ResetFurniture(*furniture, id, pictureId > 0);
    furniture->SetName(u"");
    CFurniture::Values& v = furniture->GetValues();
    v.ownerValue = 0;
    v.rideable = 0;
    furniture->ClearPartNames();
    if (pictureId > 0) FurnitureLookTables::ApplyPicture(*furniture, pictureId);
    StandAndFadeIn(*furniture, x, y, z, direction, motion);
    return true;
}

void CCharaMngForCli::SetAttractionLook(int32_t id, int32_t pictureId) {
    CFurniture* furniture = FurnitureInMap(id);
    if (furniture == nullptr) return;
    furniture->ClearPartNames();
    // A picture of 1 or more is used as given. Below that, an attraction falls back to the picture
    // of its unit level, and any other piece is switched off while staying in the map.
    if (pictureId >= 1) {
        furniture->SetLive(true);
        FurnitureLookTables::ApplyPicture(*furniture, pictureId);
    } else if (furniture->GetValues().attractionFlag != 0) {
        furniture->SetLive(true);
        FurnitureLookTables::ApplyPicture(*furniture, UnitLevelPicture(id));
    } else {
        furniture->SetLive(false);
    }
    ShowAgain(*furniture);
}

void CCharaMngForCli::SetBoothLook(int32_t id, int32_t pictureId) {
    CFurniture* furniture = FurnitureInMap(id);
    if (furniture == nullptr) return;
    // If the requested picture cannot be applied, the booth shows the default one.
    if (!FurnitureLookTables::ApplyPicture(*furniture, pictureId))
        FurnitureLookTables::ApplyPicture(*furniture, kBoothDefaultPicture);
    ShowAgain(*furniture);
    Vector3 at = furniture->GetPosition();
    // Only the local copy is lowered or raised to the walkable ground, so the effect plays there
    // and the booth itself does not move.
    at.y = CNavigateMesh::Current().GetHeightAt(at);
    CEffectManager::Instance().PlayEffect(kBoothShownEffect, &at, -1.0f, true, nullptr);
}

void CCharaMngForCli::SetFurnitureNpcLook(int32_t id, int32_t npcId) {
    CFurniture* furniture = FurnitureInMap(id);
    if (furniture == nullptr) return;
    furniture->ClearPartNames();
    // Switches the piece off for npcId 0 and on again for a later NPC, which is why it is set on
    // every call.
    furniture->SetLive(npcId > 0);
    if (npcId > 0) ApplyFurnitureNpcRow(*furniture, npcId);
    ShowAgain(*furniture);
}

void CCharaMngForCli::ApplyFurnitureNpcRow(CFurniture& furniture, int32_t npcId) {
    const NpcMasterRecord* row = FurnitureLookTables::Npcs().Find(npcId);
    // An unknown NPC changes nothing, so the caller's cleared part names stay empty.
    if (row == nullptr) return;
    FurnitureLookTables::ApplyPicture(furniture, row->pictureId);
    // The row's scale is passed on as it stands, not in thousandths as in the appearance record.
    // The idle motion goes into the normal table of the right hand.
    furniture.StartScaleChange(row->scale, 0);
    furniture.SetRightWeaponMotionTable(0, row->idleMotion);
}

void CCharaMngForCli::RefreshFurnitureList() {
    // The hook is optional; without a window that set it, nothing happens.
    if (FurnitureWindows().refreshList) FurnitureWindows().refreshList();
}
