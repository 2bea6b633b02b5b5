#include "chara/chara_world.h"

#include <cmath>

#include "app/frame_tick.h"
#include "app/log/log_lines.h"
#include "core/text/text_table.h"
#include "app/ingame_utils.h"
#include "field/camera.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"
#include "field/navigate_mesh.h"

namespace {

CharaWorld*& InstalledWorld() {
    static CharaWorld* world = nullptr;
    return world;
}

}  // namespace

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

void SetCharaWorld(CharaWorld* world) { InstalledWorld() = world; }

float CellDistance(CellPos a, CellPos b) {
    const int32_t dx = a.x - b.x;
    const int32_t dy = a.y - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

int32_t CharaWorld::GetLogicSteps(float* remainder) const { return ::GetLogicSteps(remainder); }

int32_t CharaWorld::GetRenderRange(int32_t kind) const { return ::GetRenderRange(kind); }

int32_t CharaWorld::GetMapKind() const { return ::GetMapKind(::GetCurrentMapId()); }

int32_t CharaWorld::GetCurrentMapId() const { return ::GetCurrentMapId(); }

// The field keeps the grid size to itself; the centre of cell (0, 0) gives it.
int32_t CharaWorld::GridWidth() const {
    float x = 0;
    float z = 0;
    if (!CGroundAttribute::CellToWorld(0, 0, &x, &z)) return 0;
    return static_cast<int32_t>(std::lround((50.0f - x) / 50.0f));
}

int32_t CharaWorld::GridHeight() const {
    float x = 0;
    float z = 0;
    if (!CGroundAttribute::CellToWorld(0, 0, &x, &z)) return 0;
    return static_cast<int32_t>(std::lround((z + 50.0f) / 50.0f));
}

CellPos CharaWorld::WorldToCell(const Vector3& p) const {
    if (!HasGrid()) return CellPos{0, 0};
    const float x = static_cast<float>(static_cast<int32_t>(p.x * 100.0f)) * 0.01f;
    const float z = static_cast<float>(static_cast<int32_t>(p.z * 100.0f)) * 0.01f;
    const float w = static_cast<float>(GridWidth()) * 100.0f * 0.5f;
    const float h = static_cast<float>(GridHeight()) * 100.0f * 0.5f;
    return CellPos{static_cast<int32_t>((w + x) * 0.01f), static_cast<int32_t>((h - z) * 0.01f)};
}

Vector3 CharaWorld::CellToWorld(int32_t cellX, int32_t cellY) const {
    if (!HasGrid()) return Vector3{};
    const float w = static_cast<float>(GridWidth()) * 100.0f * 0.5f;
    const float h = static_cast<float>(GridHeight()) * 100.0f * 0.5f;
    return Vector3{static_cast<float>(cellX) * 100.0f + 50.0f - w, 0.0f,
                   h - (static_cast<float>(cellY) * 100.0f + 50.0f)};
}

bool CharaWorld::IsCellWalkable(int32_t cellX, int32_t cellY, bool) const {
    return cellX >= 0 && cellY >= 0 && cellX < GridWidth() && cellY < GridHeight();
}

bool CharaWorld::IsXInRange(float x) const {
    const float half = static_cast<float>(GridWidth()) * 50.0f;
    return x >= -half && x < half;
}

bool CharaWorld::IsZInRange(float z) const {
    const float half = static_cast<float>(GridHeight()) * 50.0f;
    return z > -half && z <= half;
}

bool CharaWorld::GetCellEventId(int32_t cellX, int32_t cellY, int32_t* eventId) const {
    *eventId = 0;
    return cellX >= 0 && cellY >= 0 && cellX < GridWidth() && cellY < GridHeight();
}

bool CharaWorld::HasMesh() const { return false; }

float CharaWorld::GetHeightAt(const Vector3& position) const {
    return CNavigateMesh::Instance().GetHeightAt(position);
}

int32_t CharaWorld::GetNodeCount() const { return 0; }

const RouteNode* CharaWorld::FindNode(int32_t) const { return nullptr; }

void CharaWorld::FindPath(RouteList* path, CellPos, CellPos, bool) { path->clear(); }

bool CharaWorld::IsCellFree(CellPos cell, int32_t, int32_t* blockingId) const {
    if (blockingId != nullptr) *blockingId = -1;
    return IsCellWalkable(cell.x, cell.y, true);
}

bool CharaWorld::IsLineWalkable(CellPos, CellPos, int32_t, bool, bool) const { return false; }

bool CharaWorld::BuildWorldRoute(CellPos, int32_t) { return false; }

bool CharaWorld::FindGateCell(int32_t, CellPos*, bool*, int32_t*) const { return false; }

CellPos CharaWorld::NearestGateCell(CellPos cell) const { return cell; }

int32_t CharaWorld::GateMapId(int32_t) const { return 0; }

void CharaWorld::PlayOwnCharaMarkerEffect(int32_t) {}

bool CharaWorld::GetCameraTargetCell(CellPos*) const { return false; }

bool CharaWorld::GetCameraEye(Vector3* eye) const {
    *eye = GetMainCamera().GetCurrentSlot().view.position;
    return true;
}

bool CharaWorld::IsBoxInView(const dxOrientedBox& box) const { return GetMainCamera().IsBoxInView(box); }

void CharaWorld::AddLogText(const char* key) { AddLogMessage(-1, LookupTextF("%s", key).c_str()); }
