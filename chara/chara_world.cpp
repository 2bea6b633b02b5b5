/*
 * Gives the character code one object through which it asks about the map, grid, paths, gates and
 * camera, and forwards those questions to the field, node and camera singletons. GetCharaWorld
 * returns the installed object or a default one. World positions have their origin at the map
 * centre with z growing upwards, while cells count from the top left corner, 100 units each.
 * Journeys across maps are searched by the world node manager and then copied into the route state
 * the player walks.
 */
#include "chara/chara_world.h"

#include <cmath>

#include "services/frame_clock.h"
#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "data/world_map_tables.h"
#include "field/camera.h"
#include "field/castle_models.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"
#include "field/navigate_mesh.h"
#include "field/world_node_manager.h"

namespace {

// Returns a reference to the pointer, so the same function serves reading and installing. As a
// function static it is ready even when called during start-up of other statics.
CharaWorld*& InstalledWorld() {
    static CharaWorld* world = nullptr;
    return world;
}

}  // namespace

// The destination map and the final cell are left as they were; the cell has a meaning only while
// finalTarget is set. An id of -1 stands for none.
void WorldRouteState::Clear() {
    gates.clear();
    continueFlag = false;
    followMode = false;
    finalTarget = false;
    warpSearch = false;
    finalTargetId = -1;
    followMemberId = -1;
}

CharaWorld& GetCharaWorld() {
    static CharaWorld fallback;
    CharaWorld* world = InstalledWorld();
    return world != nullptr ? *world : fallback;
}

// The pointer is not owned: the object must live until another one or null is installed. Null
// brings the default object back.
void SetCharaWorld(CharaWorld* world) { InstalledWorld() = world; }

// The leading colons are needed here and in the next forwarders; without them the method would
// call itself.
int32_t CharaWorld::GetLogicSteps(float* remainder) const { return ::GetLogicSteps(remainder); }

int32_t CharaWorld::GetRenderRange(int32_t kind) const { return ::GetRenderRange(kind); }

int32_t CharaWorld::GetMapKind() const { return ::GetMapKind(::GetCurrentMapId()); }

int32_t CharaWorld::GetCurrentMapId() const { return ::GetCurrentMapId(); }

int32_t CharaWorld::GridWidth() const { return CFieldMap::Instance().GroundAttr().Width(); }

int32_t CharaWorld::GridHeight() const { return CFieldMap::Instance().GroundAttr().Height(); }

RouteCell CharaWorld::WorldToCell(const Vector3& p) const {
    if (!HasGrid()) return RouteCell{0, 0};
    // Cuts the position to hundredths of a unit before the division into cells.
    const float x = static_cast<float>(static_cast<int32_t>(p.x * 100.0f)) * 0.01f;
    const float z = static_cast<float>(static_cast<int32_t>(p.z * 100.0f)) * 0.01f;
    const float w = static_cast<float>(GridWidth()) * 100.0f * 0.5f;
    const float h = static_cast<float>(GridHeight()) * 100.0f * 0.5f;
    // On a grid of 200 by 200 cells the half size is 10000, so x = 250, z = 250 gives 102.5 and
    // 97.5, cell (102, 97). The cast cuts towards zero, so a point less than one cell outside the
    // left or top edge still lands in cell 0; IsXInRange and IsZInRange tell such points apart.
    return RouteCell{static_cast<int32_t>((w + x) * 0.01f), static_cast<int32_t>((h - z) * 0.01f)};
}

Vector3 CharaWorld::CellToWorld(int32_t cellX, int32_t cellY) const {
    if (!HasGrid()) return Vector3{};
    const float w = static_cast<float>(GridWidth()) * 100.0f * 0.5f;
    const float h = static_cast<float>(GridHeight()) * 100.0f * 0.5f;
    // Returns the centre of the cell at height 0, the reverse of WorldToCell: cell (102, 97) on a
    // 200 by 200 grid gives x = 10250 - 10000 = 250 and z = 10000 - 9750 = 250.
    return Vector3{static_cast<float>(cellX) * 100.0f + 50.0f - w, 0.0f,
                   h - (static_cast<float>(cellY) * 100.0f + 50.0f)};
}

bool CharaWorld::IsCellWalkable(int32_t cellX, int32_t cellY, bool strict) const {
    return CFieldMap::Instance().GroundAttr().IsWalkable(cellX, cellY, strict);
}

bool CharaWorld::IsXInRange(float x) const {
    const float half = static_cast<float>(GridWidth()) * 50.0f;
    // The left edge belongs to column 0, while the right edge would already be column GridWidth().
    return x >= -half && x < half;
}

bool CharaWorld::IsZInRange(float z) const {
    const float half = static_cast<float>(GridHeight()) * 50.0f;
    // The open end is the other way round than for x because rows count downwards: z = half is row
    // 0, z = -half would be row GridHeight().
    return z > -half && z <= half;
}

// True says only that the cell exists; its event id can still be 0. On failure the id is 0 as
// well.
bool CharaWorld::GetCellEventId(int32_t cellX, int32_t cellY, int32_t* eventId) const {
    *eventId = 0;
    if (cellX >= GridWidth() || cellY >= GridHeight()) return false;
    const GroundCell* cell = CFieldMap::Instance().GroundAttr().GetCell(cellX, cellY);
    if (cell == nullptr) return false;
    *eventId = static_cast<int32_t>(cell->eventId);
    return true;
}

bool CharaWorld::HasMesh() const { return !CNavigateMesh::Current().Quads().empty(); }

void CharaWorld::CheckFieldAreas(const Vector3& position, int32_t direction) {
    CFieldEvents& events = CFieldMap::Instance().Events();
    events.CheckEventAreas();
    events.CheckTraps();
    // Only the castle's triggers use the position and direction given; they are skipped when no
    // castle models are loaded.
    if (CCastleModelSet* castle = GetCastleModels()) castle->CheckTriggerAreas(position.x, position.y, position.z, direction);
}

float CharaWorld::GetHeightAt(const Vector3& position) const {
    return CNavigateMesh::Current().GetHeightAt(position);
}

int32_t CharaWorld::GetNodeCount() const { return static_cast<int32_t>(CNodeManager::Instance().GetNodeCount()); }

const RouteNode* CharaWorld::FindNode(int32_t id) const { return CNodeManager::Instance().FindNode(id); }

void CharaWorld::FindPath(RouteList* path, RouteCell from, RouteCell to, bool exactGoal) {
    // Read before the search, so that a change afterwards shows that this very call took a detour
    // and not an earlier one.
    const int32_t detours = CWorldNodeManager::Instance().detours;
    CNodeManager::Instance().FindPath(*path, from, to, exactGoal, true, nullptr, true);
    // A goal the node graph cannot reach on this map may be reached through
    // another map: the player then walks the world route the detour found.
    if (CWorldNodeManager::Instance().detours != detours && !CWorldNodeManager::Instance().Route().empty())
        TakeSearchedRoute();
}

bool CharaWorld::IsCellFree(RouteCell cell, int32_t allowedId, int32_t* blockingId) const {
    return CNodeManager::Instance().IsCellFree(cell, allowedId, blockingId);
}

bool CharaWorld::IsLineWalkable(RouteCell from, RouteCell to, int32_t allowedId, bool checkAll, bool thin) const {
    return CNodeManager::Instance().IsLineWalkable(from, to, allowedId, checkAll, thin);
}

int32_t CharaWorld::GetCurrentNode() const { return CNodeManager::Instance().walkingTo; }

void CharaWorld::SetCurrentNode(int32_t id, const Vector3& setOff) {
    // The node and the place where it was chosen are stored together, as one describes the other.
    CNodeManager::Instance().walkingTo = id;
    CNodeManager::Instance().chosenAt = setOff;
}

// Copies the result of the last search into the route state. The search itself is only read, so it
// must have finished before this call.
void CharaWorld::TakeSearchedRoute() {
    const CWorldNodeManager& search = CWorldNodeManager::Instance();
    WorldRouteState& route = WorldRoute();
    // Without the clear the new gates would be appended to those of the old journey.
    route.gates.clear();
    for (const WorldRouteStep& step : search.Route()) route.gates.push_back(step.nodeId);
    route.destinationMap = search.TargetMap();
    route.finalTarget = search.finalTargetSet;
    route.warpSearch = search.snapFinalCell;
    // Without a final target the old cell values stay, and finalTarget, now false, marks them as
    // meaningless.
    if (search.finalTargetSet) {
        route.finalCellX = search.finalTargetCell.x;
        route.finalCellY = search.finalTargetCell.y;
    }
    route.finalTargetId = search.targetNpcId;
    route.followMode = search.traceActive;
    route.followMemberId = search.tracedMemberId;
}

bool CharaWorld::BuildWorldRoute(RouteCell from, int32_t targetMap) {
    // A failed search returns before anything is copied, so the current route stays intact.
    if (!CWorldNodeManager::Instance().SearchRoute(from, targetMap, false, false)) return false;
    // The re-planned route keeps the final target of the journey.
    const WorldRouteState kept = WorldRoute();
    // Overwrites the whole target part of the route, which is why a copy was taken before. The
    // gates, the destination map and the follow fields come from the new search.
    TakeSearchedRoute();
    WorldRoute().finalTarget = kept.finalTarget;
    WorldRoute().finalCellX = kept.finalCellX;
    WorldRoute().finalCellY = kept.finalCellY;
    WorldRoute().finalTargetId = kept.finalTargetId;
    WorldRoute().warpSearch = kept.warpSearch;
    return true;
}

// The three outputs are written only on success; a caller must not read them after false. An exit
// of kind 1 is a character and gives its id, any other kind gives -1.
bool CharaWorld::FindGateCell(int32_t gateId, RouteCell* cell, bool* isCharacter, int32_t* characterId) const {
    CWorldNodeManager& search = CWorldNodeManager::Instance();
    search.CollectExits();  // the exits of the map the player stands on now
    const MapExit* exit = search.FindExit(gateId);
    if (exit == nullptr) return false;
    *cell = RouteCell{exit->x, exit->y};
    *isCharacter = exit->kind == 1;
    *characterId = exit->kind == 1 ? exit->id : -1;
    return true;
}

RouteCell CharaWorld::NearestGateCell(RouteCell cell) const { return CNodeManager::Instance().SnapToGateCell(cell); }

int32_t CharaWorld::GateMapId(int32_t gateId) const {
    const WorldMapNodeRecord* node = CWorldMapNodeContainer::Instance().Find(gateId);
    // An unknown gate gives map 0.
    return node != nullptr ? node->mapId : 0;
}

void CharaWorld::PlayOwnCharaMarkerEffect(int32_t type) { CWorldNodeManager::Instance().PlayOwnCharaMarkerEffect(type); }

// Reports that there is no target cell and leaves the argument untouched.
bool CharaWorld::GetCameraTargetCell(RouteCell*) const { return false; }

bool CharaWorld::GetCameraEye(Vector3* eye) const {
    *eye = GetMainCamera().GetCurrentSlot().view.position;
    return true;
}

bool CharaWorld::IsBoxInView(const dxOrientedBox& box) const { return GetMainCamera().IsBoxInView(box); }

// The key is passed as an argument and not as the format, so a percent sign in it is not taken for
// a directive. The temporary string lives until the call has returned.
void CharaWorld::AddLogText(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }
