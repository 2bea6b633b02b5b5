/*
 * Reads a binary table of effect placements into entries keyed by name, copies them into a list of
 * placed effects, and starts or stops those as the camera's target moves. The list is a copy, so a
 * newly parsed table takes effect only after BuildPlacedList. ClearPlaced has to come before a
 * rebuild, because rebuilding drops the instance numbers needed to stop running effects. Apart
 * from this, the manager keeps environment values by group and slot, and the one applied last is
 * in force.
 */
#include "field/env_effect.h"

#include <cmath>
#include <limits>
#include <span>

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "effect/effect_manager.h"
#include "engine3d/le_read.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "platform/os/file_system.h"

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr int32_t kKindAlwaysOn = 32;
constexpr int32_t kKindNear = 1;
constexpr float kCellUnits = 100.0f;

EnvEffectPlacement ReadPlacement(std::span<const uint8_t> b, bool withAlwaysOn) {
    EnvEffectPlacement p;
    p.effectId = static_cast<int16_t>(le::U16(b, 0));
    // The name field is 16 bytes and may be full with no closing zero, so the scan stops at 16 as
    // well.
    size_t length = 0;
    while (length < 16 && b[2 + length] != 0) ++length;
    p.name.assign(reinterpret_cast<const char*>(b.data() + 2), length);
    p.column = b[18];
    p.row = b[19];
    p.offsetX = static_cast<int16_t>(le::U16(b, 20));
    p.offsetY = static_cast<int16_t>(le::U16(b, 22));
    p.offsetZ = static_cast<int16_t>(le::U16(b, 24));
    // A version 1 record ends at byte 26, so this field may be read only from the 30-byte form.
    if (withAlwaysOn) p.alwaysOn = static_cast<int32_t>(le::U32(b, 26));
    return p;
}

// The centre of the record's cell on the current map's grid ((0, 0) without
// a grid).
Vector3 CellCentre(const EnvEffectPlacement& record) {
    const CGroundAttrForCli& grid = CFieldMap::Instance().GroundAttr();
    if (grid.IsEmpty()) return {};
    return grid.CellToWorld(record.column, record.row);
}

}  // namespace

bool CBaseEnvEffectManager::LoadFile(const std::string& path) {
    std::string bytes;
    // A failed read returns before Parse empties the table, so the earlier entries stay.
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return false;
    Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

bool CBaseEnvEffectManager::Parse(const uint8_t* data, size_t size) {
    entries_.clear();
    if (data == nullptr || size < kHeaderBytes) return false;
    const std::span<const uint8_t> b(data, size);
    const uint32_t version = le::U32(b, 0);
    if (version != 1 && version != 2) return false;
    const size_t stride = version == 1 ? EnvEffectPlacement::kBytesV1 : EnvEffectPlacement::kBytesV2;
    const uint32_t count = le::U32(b, 4);
    size_t at = kHeaderBytes;
    for (uint32_t i = 0; i < count; ++i, at += stride) {
        // The subtraction cannot wrap: each earlier pass proved that its whole record fits, so at
        // never exceeds size.
        if (size - at < stride) return false;  // the count runs past the data
        EnvEffectPlacement p = ReadPlacement(b.subspan(at, stride), version == 2);
        entries_[p.name] = std::move(p);
    }
    return true;
}

void CEnvEffectManager::BuildPlacedList() {
    placed_.clear();
    int32_t index = 0;
    for (const auto& [name, record] : entries_) placed_.push_back({index++, -1, record});
}

void CEnvEffectManager::ClearPlaced() {
    for (PlacedEnvEffect& placed : placed_) {
        if (placed.instance != -1) CEffectManager::Instance().StopEffect(placed.instance);
        placed.instance = -1;
    }
    placed_.clear();
}

int32_t CEnvEffectManager::StartPlacedEffect(const EnvEffectPlacement& record) {
    const Vector3 centre = CellCentre(record);
    // Ground height is taken at the cell's centre, before the record's x and z offsets are added.
    const float ground = CFieldMap::Instance().NaviMesh().GetHeightAt(centre);
    const Vector3 position{centre.x + record.offsetX, ground + record.offsetY, centre.z + record.offsetZ};
    const int32_t kind = record.alwaysOn == 1 ? kKindAlwaysOn : kKindNear;
    return CEffectManager::Instance().PlayEffectForOwner(record.effectId, &position, -1, kind, -1.0f, true, nullptr);
}

void CEnvEffectManager::Update() {
    const Vector3 target = GetMainCamera().GetTargetPtr();
    // The range is counted in cells and turned into world units: 12 cells would give 1200.
    const float range = static_cast<float>(GetRenderRange(2)) * kCellUnits;
    for (PlacedEnvEffect& placed : placed_) {
        if (placed.record.alwaysOn == 1) {
            if (placed.instance == -1) placed.instance = StartPlacedEffect(placed.record);
            // Always-on effects skip the distance test, so Update never stops them.
            continue;
        }
        const Vector3 centre = CellCentre(placed.record);
        // Distance is measured flat, from the cell's centre without the record's offsets.
        const float dx = centre.x - target.x, dz = centre.z - target.z;
        if (std::sqrt(dx * dx + dz * dz) < range) {
            // The -1 test keeps a running effect from being started again on every update.
            if (placed.instance == -1) placed.instance = StartPlacedEffect(placed.record);
        } else if (placed.instance != -1) {
            CEffectManager::Instance().StopEffect(placed.instance);
            placed.instance = -1;
        }
    }
}

void CEnvEffectManager::ResetEnvironmentValues() { slots_.clear(); }

void CEnvEffectManager::ClearEnvironmentValues() {
    slots_.clear();
    inForce_.reset();
}

void CEnvEffectManager::ApplyEnvironmentValue(uint32_t value, int32_t group, int32_t slot) {
    // The slot keeps its own value even after another slot's value comes into force.
    slots_[{group, slot}] = value;
    inForce_ = value;
}

std::optional<uint32_t> CEnvEffectManager::SlotValue(int32_t group, int32_t slot) const {
    const auto it = slots_.find({group, slot});
    if (it == slots_.end()) return std::nullopt;
    return it->second;
}

int32_t CEnvEffectManager::MapKindOfValue(uint32_t value) {
    // Larger values would turn negative in the cast to a map id.
    if (value > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return 0;
    return MapKindOfId(static_cast<int32_t>(value));
}
