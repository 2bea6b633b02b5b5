#pragma once
// The field map as the shell's map change and loading job use it. The map
// data load runs on the job thread; everything else on the main thread.
#include <cstdint>
#include <string>

// The map the field is set up for (0 before the first load request).
int32_t GetCurrentMapId();
// The map kind of a map id, by its id ranges.
int32_t GetMapKind(int32_t mapId);

// Sets the field map up for the map (the tile position, or the area, and the
// castle/garden type); the data follows with LoadMapData.
void RequestMapLoad(int32_t mapId, int32_t areaX, int32_t areaY, int32_t flag);
// Loads the current map's data (job thread).
void LoadMapData();
// Releases the map data (map change teardown).
void ReleaseMapData();
// Whether the current map's data is loaded.
bool IsMapDataLoaded();

class dxOctree;
// The field map's ground picking octree (the camera's collision scene), or
// null while no map is loaded. The map load installs it (null removes it).
const dxOctree* GetGroundPickOctree();
void SetGroundPickOctree(const dxOctree* octree);

// The display name of the map (or of its thousand base), empty without one.
std::u16string GetMapNameById(int32_t mapId);

// The display map id of the first map name row of the map, 0 without one.
int32_t GetDisplayMapId(int32_t mapId);
