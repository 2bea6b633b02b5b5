/*
 * Compares the own player's cell with two lists of rectangles and sends a message when the player
 * steps into one. Event areas are added by key and checked only once SetAreasActive has turned
 * them on; traps are copied from the trap table by LoadTraps, which turns them on itself. Areas
 * share state_, so one area at a time counts as occupied, while a trap depends on nothing but its
 * own stepped flag. In both cases the player's position goes out ahead of the message.
 */
#include "field/event_areas.h"

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "data/misc_tables.h"
#include "effect/effect_manager.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "session/game_send.h"

namespace {

// The world point over a cell's centre, on the mesh.
Vector3 CellCentrePoint(const CGroundAttrForCli& grid, const CNaviMeshForCli& mesh, int32_t x, int32_t y) {
    Vector3 p{};
    const int32_t w = grid.Width(), h = grid.Height();
    if (w > 0 && h > 0) {
        // Cells are 100 units wide and the grid is centred on the origin, with z falling as y
        // grows: on a 256 x 256 grid, cell (0, 0) lies at x = 50 - 12800 = -12750 and z = 12800 -
        // 50 = 12750.
        p.x = static_cast<float>(x) * 100.0f + 50.0f - static_cast<float>(w) * 100.0f * 0.5f;
        p.z = static_cast<float>(h) * 100.0f * 0.5f - (static_cast<float>(y) * 100.0f + 50.0f);
    }
    p.y = mesh.GetHeightAtCell(x, y);
    return p;
}

}  // namespace

int32_t CFieldEvents::AddEventArea(int32_t key, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, int32_t effectId) {
    if (mesh_.Quads().empty()) return 0;
    for (const EventArea& area : areas_) {
        // A key already held keeps its first rectangle and effect.
        if (area.key == key) return 1;
    }
    areas_.push_back({key, x1, y1, x2, y2, effectId, -1, 0});
    return 0;
}

void CFieldEvents::SpawnAreaEffects() {
    CEffectManager& effects = CEffectManager::Instance();
    for (EventArea& area : areas_) {
        if (area.instance > 0 && effects.FindEffect(area.instance) != nullptr) continue;
        const Vector3 a = CellCentrePoint(grid_, mesh_, area.x1, area.y1);
        const Vector3 b = CellCentrePoint(grid_, mesh_, area.x2, area.y2);
        const Vector3 mid{(b.x - a.x) * 0.5f + a.x, (b.y - a.y) * 0.5f + a.y, (b.z - a.z) * 0.5f + a.z};
        area.instance = effects.PlayEffect(area.effectId, &mid, -1.0f, true, nullptr);
    }
}

void CFieldEvents::ClearEventAreas() {
    for (const EventArea& area : areas_) {
        if (area.instance != -1) CEffectManager::Instance().StopEffect(area.instance);
    }
    areas_.clear();
    areasActive_ = false;
    state_ = 0;
}

void CFieldEvents::EventAreaDone(int32_t key) {
    if (!areasActive_) return;
    for (EventArea& area : areas_) {
        if (area.key != key) continue;
        area.entered = 0;
        state_ = -1;
        // Checked at once, so a player still standing inside can be reported again without leaving
        // first.
        CheckEventAreas();
        return;
    }
}

void CFieldEvents::SendOwnPosition() {
    // CheckEventAreas and CheckTraps have ruled out a null player before they call this.
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    const Vector3& p = me->GetPosition();
    SendMove(static_cast<int16_t>(static_cast<int32_t>(p.x)), static_cast<int16_t>(static_cast<int32_t>(p.z)),
             static_cast<int32_t>(me->GetDirection()), 1);
}

void CFieldEvents::CheckEventAreas() {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (!areasActive_ || me == nullptr) return;
    const int32_t x = me->GetCellX(), y = me->GetCellY();
    for (EventArea& area : areas_) {
        if (!Inside(x, y, area.x1, area.y1, area.x2, area.y2)) {
            area.entered = 0;
            // With state_ freed here, an area later in the list can report in the same pass.
            if (state_ == area.key) state_ = -1;
            continue;
        }
        if (state_ == 0) {
            // The area the player stands in when the areas come is not reported.
            state_ = area.key;
            break;
        }
        if (area.entered == 0 && state_ == -1) {
            area.entered = 1;
            SendOwnPosition();
            SendStallMapCheck(area.key);
            state_ = area.key;
        }
    }
    // The player stood in no area on the first pass, so from now on an entry is reported.
    if (state_ == 0 && !areas_.empty()) state_ = -1;
}

// Appends to traps_ and takes all that the table's result list holds, so ClearTraps has to come
// first, as in SetMap.
void CFieldEvents::LoadTraps(int32_t mapKind, int32_t mapId) {
    CTrapInfoContainer& table = CTrapInfoContainer::Instance();
    if (mapKind == kAbyssKind) {
        for (int16_t id : abyssIds_) {
            if (id <= 0) break;
            table.CollectTraps(id, 0);
        }
    } else {
        table.CollectTraps(0, mapId);
    }
    if (table.Result().empty()) return;
    trapsActive_ = true;
    for (const TrapPlacement& t : table.Result()) traps_.push_back({t.values[0], t.values[1], t.values[2], t.values[3], 0});
}

void CFieldEvents::ClearTraps() {
    CTrapInfoContainer::Instance().Result().clear();
    traps_.clear();
    trapsActive_ = false;
}

void CFieldEvents::CheckTraps() {
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    if (!trapsActive_ || me == nullptr) return;
    const int32_t x = me->GetCellX(), y = me->GetCellY();
    for (TrapRect& trap : traps_) {
        if (!Inside(x, y, trap.x1, trap.y1, trap.x2, trap.y2)) {
            trap.stepped = 0;
        } else if (trap.stepped == 0) {
            SendOwnPosition();
            SendStallMapLeave();
            trap.stepped = 1;
        }
    }
}
