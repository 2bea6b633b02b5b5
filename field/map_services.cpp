/*
 * Puts free functions over the CFieldMap singleton for map changes, map data and names. The only
 * state kept here is a pointer that overrides the field map's own ground picking octree.
 */
#include "field/map_services.h"

#include "field/field_map.h"

int32_t GetCurrentMapId() { return CFieldMap::Instance().GetCurrentMapId(); }

int32_t GetMapKind(int32_t mapId) { return MapKindOfId(mapId); }

void RequestMapLoad(int32_t mapId, int32_t areaX, int32_t areaY, int32_t flag) {
    CFieldMap::Instance().SetMap(mapId, areaX, areaY, flag);
}

void LoadMapData() { CFieldMap::Instance().LoadMap(); }
void ReleaseMapData() { CFieldMap::Instance().ReleaseData(); }
bool IsMapDataLoaded() { return CFieldMap::Instance().IsDataLoaded(); }

namespace {
const dxOctree* g_groundPickOctree = nullptr;
}  // namespace

// An installed octree wins over the field map's own, and installing null brings that one back. The
// pointer is borrowed: nothing here deletes it.
const dxOctree* GetGroundPickOctree() {
    return g_groundPickOctree != nullptr ? g_groundPickOctree : CFieldMap::Instance().GetPickOctree();
}
void SetGroundPickOctree(const dxOctree* octree) { g_groundPickOctree = octree; }

int32_t GetDisplayMapId(int32_t mapId) { return CFieldMap::Instance().GetDisplayMapId(mapId); }

std::u16string GetMapNameById(int32_t mapId) { return CFieldMap::Instance().GetMapName(mapId); }
