/*
 * Picks the direction of the scene's light from a table and hands the light to the device. The
 * task calls Apply each time it runs; Apply asks GetMapLightDirection for the current map's
 * direction, which answers from a one-entry cache or walks the table's fallback rows, and then
 * writes light 0 and the ambient state.
 */
#include "field/light.h"

#include "data/world_map_tables.h"
#include "engine3d/device_wrapper.h"
#include "field/map_services.h"
#include "platform/gfx/d3d_constants.h"

namespace {

struct DirectionCache {
    int32_t mapId = -1;
    Vector3 direction;
};
DirectionCache g_cache;

const LightDirRecord* FindDirectionRow(int32_t key) {
    const CLightDirContainer& table = CLightDirContainer::Instance();
    // Map 1234 tries rows 1234, 1000 and 0; the integer division drops the last three digits.
    if (const LightDirRecord* row = table.Find(key)) return row;
    if (const LightDirRecord* row = table.Find(key / 1000 * 1000)) return row;
    return table.Find(0);
}

platform::gfx::Vector3 ToDevice(const Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

Vector3 DefaultLightDirection() { return Normalize({0.5f, -0.5f, 1.0f}); }

Vector3 GetMapLightDirection(int32_t mapId, int32_t reset) {
    if (reset) return DefaultLightDirection();
    if (mapId == g_cache.mapId) return g_cache.direction;
    const int32_t display = GetDisplayMapId(mapId);
    const LightDirRecord* row = FindDirectionRow(display > 0 ? display : mapId);
    if (row == nullptr) return DefaultLightDirection();
    // The key is the map asked for, not its display id, so a repeated call needs no lookup at all.
    // Falling back to the default is not kept, so a missing row is searched for again on the next
    // call.
    g_cache = {mapId, Normalize({row->x, row->y, row->z})};
    return g_cache.direction;
}

void ResetLightDirectionCache() { g_cache = {}; }

void CLight::SetDefault() {
    light_ = platform::gfx::Light{};
    light_.type = platform::gfx::D3DLIGHT_DIRECTIONAL;
    light_.diffuse = {0.65f, 0.65f, 0.65f, 0.0f};
    light_.specular = {1.0f, 1.0f, 1.0f, 0.0f};
    light_.ambient = {0.3f, 0.3f, 0.3f, 0.0f};
    light_.direction = ToDevice(DefaultLightDirection());
    ambient_ = kAmbientColour;
}

void CLight::Apply(int32_t reset) {
    light_.direction = ToDevice(GetMapLightDirection(GetCurrentMapId(), reset));
    platform::gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return;
    device->SetLight(0, light_);
    device->LightEnable(0, true);
    SetRenderStateCached(platform::gfx::D3DRS_AMBIENT, ambient_);
}

CLight& GetLight() {
    static CLight light;
    return light;
}

TaskNode* CreateLightTask(TaskNode* parent) {
    const auto exec = [](TaskNode*) -> int32_t {
        GetLight().Apply(0);
        return 0;
    };
    return Task_CreateStarted(parent, kTagPeld, kLightTaskId, exec);
}
