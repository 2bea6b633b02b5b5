// The two placement previews the manager keeps: the placing furniture
// (-1000) dressed as the piece about to be placed, and the preview combat
// NPC (-2000) of a guardian skill with its marker; both half transparent,
// pulsing every frame after their kind's update.
#include "chara/chara_furniture_looks.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "data/castle_tables.h"
#include "data/combat_npc_table.h"
#include "data/item_container.h"
#include "data/partner_tables.h"
#include "data/picture_table.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "effect/skill_records.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "chara/mannequin_dress.h"
#include "game/mannequin_store.h"

namespace {

constexpr float kPreviewFadeSeconds = 0.7f;
constexpr float kPreviewAlpha = 0.5f;
// Alpha per second: the way from 0.4 to 0.8 takes 0.16 seconds, a full pulse 0.32.
constexpr float kPulseRate = 2.5f;
constexpr float kPulseHigh = 0.8f;
constexpr float kPulseLow = 0.4f;
constexpr int32_t kGuardianMarkerEffect = 9237;
constexpr int16_t kGuardianSkillKind = 11;

// The table handed to the manager goes first; the shared instance serves when there is none.
const CCombatNPCContainer& CombatNpcRows() {
    const CCombatNPCContainer* table = CCharaMngForCli::Tables().combatNpcTable;
    return table != nullptr ? *table : CCombatNPCContainer::Instance();
}

// A preview made afresh: effects stopped, state reset, live under its id.
void ResetPreview(CClientBaseChara& preview, int32_t id) {
    preview.RemoveAllEffects();
    preview.InitState();
    preview.SetDead(false);
    preview.SetLive(true);
    preview.SetObjectId(static_cast<uint32_t>(id));
}

// Shown half transparent at once (no fade), its pulse from the top.
void ShowPreview(CClientBaseChara& preview, CCharaMngForCli::PreviewPulse& pulse) {
    // The pulse is set back to its defaults, so a new preview does not carry on in the phase of
    // the last one.
    preview.StartFade(0, kPreviewFadeSeconds);
    preview.SetAlpha(kPreviewAlpha);
    pulse = CCharaMngForCli::PreviewPulse{};
}

// The cell one step in the 8-way direction (false for another value).
bool StepCell(int32_t direction, int32_t* x, int32_t* y) {
    // Even directions are straight and odd ones diagonal: 0 steps to y + 1, 2 to x - 1, 4 to y - 1
    // and 6 to x + 1, while 1 combines the steps of 0 and 2.
    static constexpr int32_t kDx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    static constexpr int32_t kDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    // Checked before the tables are read; the cell is left unchanged on false.
    if (direction < 0 || direction > 7) return false;
    *x += kDx[direction];
    *y += kDy[direction];
    return true;
}

}  // namespace

// An unknown item returns before anything is touched, so the preview stays as it was. A failure
// while dressing comes after the reset, when the earlier look is already gone. The position and
// the three values are just passed on to ShowPlacingFurniture.
bool CCharaMngForCli::StartFurniturePlacement(int32_t itemId, int32_t cardId, const Vector3& position, int32_t p1,
                                              int32_t p2, int32_t p3, int32_t ownerValue, int32_t colour) {
    const FurnitureRecord* row = FurnitureLookTables::Rows().Find(itemId);
    if (row == nullptr) return false;
    CFurniture& f = *placementFurniture_;
    ResetPreview(f, kPlacementFurnitureId);
    CFurniture::Values& v = f.GetValues();
    v.itemId = itemId;
    v.cardId = cardId;
    v.ownerValue = ownerValue;
    v.colourNumber = colour;
    const ItemMasterRecord* item = FurnitureLookTables::Items().Find(itemId);
    // The record counts only if it carries the id asked for. Otherwise the kind is 0 and all three
    // flags are cleared; at most one of them is ever set.
    const int32_t kind = item != nullptr && item->id == itemId ? item->kind : 0;
    v.castleFlag = kind == 37 ? 1 : 0;
    v.boothFlag = kind == 40 ? 1 : 0;
    v.attractionFlag = kind == 41 ? 1 : 0;
    if (!DressFurniture(f, *row, FurnitureLookSource{ownerValue, ownerValue, true})) return false;
    ShowPlacingFurniture(position, p1, p2, p3);
    return true;
}

// The mannequin slot's look on the placing furniture: its race, sex, face,
// hair, privileges and scale, then the fourteen equipment pictures and both
// hands' weapons.
bool CCharaMngForCli::StartMannequinPlacement(int32_t index, const Vector3& position, int32_t p1, int32_t p2,
                                              int32_t p3) {
    // Checked before the look is read and the preview reset, so a bad slot changes nothing.
    if (!MannequinStore::ValidSlot(index)) return false;
    const MannequinLook& look = MannequinStore::Instance().Look(index);
    CFurniture& f = *placementFurniture_;
    ResetPreview(f, kPlacementFurnitureId);
    CFurniture::Values& v = f.GetValues();
    // The same furniture object serves ordinary pieces too, so the flags of a booth or attraction
    // placed before must not stay on a mannequin.
    v.boothFlag = v.attractionFlag = 0;
    f.RefreshAuraEffect(true);
    DressMannequinLook(f, look);
    DressMannequinEquipment(f, look);
    // Holds just for the dressing: ShowPlacingFurniture ends by setting the preview's half alpha.
    f.SetAlpha(1.0f);
    f.RefreshPictEffect(true);
    v.stackType = 1;
    v.passMode = 1;
    v.drawPass = 0;
    v.freeRotation = 0;
    ShowPlacingFurniture(position, p1, p2, p3);
    return true;
}

// The dressed placing furniture loaded, standing on the point (its height and
// the three values to the set window), half transparent with its pulse.
void CCharaMngForCli::ShowPlacingFurniture(const Vector3& position, int32_t p1, int32_t p2, int32_t p3) {
    CFurniture& f = *placementFurniture_;
    // The model is loaded before its motion is started, and the piece is placed before the update
    // of zero seconds, so that update already sees the new position. The window callbacks may be
    // unset and are tested first. ShowPreview comes last so that its alpha is the one that stays.
    f.ReloadModel(0xFFFFFFFFu);
    f.PlayMotion(1, true);
    PlaceOnPoint(f, position);
    if (FurnitureWindows().placementHeight) FurnitureWindows().placementHeight(position.y);
    f.Update(0.0f);
    if (FurnitureWindows().placementValues) FurnitureWindows().placementValues(p1, p2, p3);
    ShowPreview(f, furniturePulse_);
}

// The object itself stays with the manager, because UpdateFurniture uses it on every call.
void CCharaMngForCli::EndFurniturePlacement() { placementFurniture_->Release(); }

bool CCharaMngForCli::StartGuardianPreview(int32_t key1, int32_t skillId, int32_t level) {
    const PartnerProtectSkillEntry* entry = CPartnerProtectSkillContainer::Instance().FindEntry(key1, skillId);
    // Both level limits are included. A level inside them but without an entry of its own gives
    // combat NPC 0 below.
    if (entry == nullptr || level < entry->minLevel || level > entry->maxLevel) return false;
    const auto sub = entry->levels.find(level);
    const int32_t combatNpcId = sub != entry->levels.end() ? sub->second.value5 : 0;
    CCombatNPC& npc = *embeddedCombatNpc_;
    ResetPreview(npc, kEmbeddedCombatNpcId);
    const CombatNpcRecord* row = CombatNpcRows().Find(combatNpcId);
    // Without a row or its picture the preview is not dressed or scaled, but the remaining steps
    // still run.
    if (row != nullptr && FurnitureLookTables::Pictures().Find(static_cast<uint32_t>(row->pictureId)) != nullptr) {
        const uint32_t ids[1] = {static_cast<uint32_t>(row->pictureId)};
        npc.ApplyEquipment(ids, 1, false, true, 0, false);
        npc.StartScaleChange(row->scale, 0);
    }
    npc.ReloadModel(0xFFFFFFFFu);
    npc.PlayMotion(1, true);
    npc.Update(0.0f);
    ShowPreview(npc, guardianPulse_);
    guardianBlocked_ = false;
    CEffectManager& effects = CEffectManager::Instance();
    // The old marker must be stopped before its handle is overwritten, or nothing could stop it
    // later. A handle of 0 means there is no marker.
    if (guardianMarker_ > 0) effects.StopEffect(guardianMarker_);
    guardianMarker_ = 0;
    SkillEffectRecord skill;
    if (GetSkillEffectRecord(static_cast<int16_t>(skillId), static_cast<uint8_t>(level), &skill) &&
        skill.kind == kGuardianSkillKind) {
        const int32_t marker =
            effects.PlayEffectWithTarget(kGuardianMarkerEffect, npc.GetPosition(), 0, -1, 1, -1.0f, true, nullptr);
        guardianMarker_ = marker > 0 ? marker : 0;
    }
    // False here means a body without collision boxes. The preview is already shown by then and
    // its marker may be playing, unlike the early false, which changes nothing.
    return npc.GetModel()->CollisionBoxCount() > 0;
}

void CCharaMngForCli::EndGuardianPreview() {
    embeddedCombatNpc_->Release();
    if (guardianMarker_ > 0) CEffectManager::Instance().StopEffect(guardianMarker_);
    guardianMarker_ = 0;
}

// Moves the alpha up and down between the two limits; a preview that is not live is left alone.
void CCharaMngForCli::PulsePreview(CClientBaseChara& preview, PreviewPulse& pulse, float seconds) {
    if (!preview.IsLive()) return;
    preview.FrameUpdate(seconds);
    pulse.alpha += seconds * kPulseRate * static_cast<float>(pulse.direction);
    // Clamping keeps a long frame from overshooting. Rising from 0.79 with 0.016 seconds adds
    // 0.04, and 0.83 becomes 0.8 with the direction turned down.
    if (pulse.alpha > kPulseHigh) {
        pulse.alpha = kPulseHigh;
        pulse.direction = -1;
    } else if (pulse.alpha < kPulseLow) {
        pulse.alpha = kPulseLow;
        pulse.direction = 1;
    }
    preview.SetAlpha(pulse.alpha);
}

void CCharaMngForCli::UpdateFurniture(float seconds) {
    UpdateKind(kFurniture, seconds);
    PulsePreview(*placementFurniture_, furniturePulse_, seconds);
}

// The marker comes last because it is placed from the preview's cell, after the preview's own
// frame update.
void CCharaMngForCli::UpdateCombatNpcs(float seconds) {
    UpdateKind(kCombatNpcs, seconds);
    PulsePreview(*embeddedCombatNpc_, guardianPulse_, seconds);
    UpdateGuardianMarker();
}

// The marker stands on the cell next to the preview in the direction the
// skill's area faces, turned that way.
void CCharaMngForCli::UpdateGuardianMarker() {
    if (guardianMarker_ <= 0) return;
    CEffect* marker = CEffectManager::Instance().FindEffect(guardianMarker_);
    if (marker == nullptr) return;
    const int32_t direction = CFieldMap::Instance().NaviMesh().GetLastAreaDirection();
    int32_t x = embeddedCombatNpc_->GetCellX();
    int32_t y = embeddedCombatNpc_->GetCellY();
    // With a direction outside 0 to 7 the marker stays where it was.
    if (!StepCell(direction, &x, &y)) return;
    const CharaWorld& world = GetCharaWorld();
    Vector3 at{};
    if (world.HasGrid()) {
        // Cells are 100 units wide with their centre at 50, the grid is centred on the world
        // origin, and z runs against y. On a 200 by 200 grid, cell (100, 100) gives x = 10050 -
        // 10000 = 50 and z = 10000 - 10050 = -50.
        at.x = static_cast<float>(x * 100 + 50 - world.GridWidth() * 50);
        at.z = static_cast<float>(world.GridHeight() * 50 - (y * 100 + 50));
    }
    // The height is looked up at the point, so x and z must be set first.
    if (world.HasMesh()) at.y = world.GetHeightAt(at);
    // One direction step is 45 degrees, so direction 3 turns the marker to 135.
    marker->SetRotation(marker->rotation, static_cast<float>(direction) * 45.0f);
    marker->SetPosition(at);
}
