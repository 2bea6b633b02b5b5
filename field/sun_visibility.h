#pragma once
// Whether the sun of the lens flare shows past the field's scenery: the
// ground first (its picking octree), then the map objects and the free
// display objects in view. The field installs it into the lens flare when
// its task starts.
#include <cstdint>

#include "core/math/vector_types.h"

class CCamera;
class CFreeDispMngForCli;
class CMapObjMngForCli;
class dxOctree;

// What stands between the eye and the sun: 1 nothing, -1 the ground (a
// ray of at most 50000 units from the eye towards the sun meets the
// octree; no octree, no ground), -2 a map object or free display object in
// view of the camera.
struct SunScenery {
    const dxOctree* ground = nullptr;
    const CMapObjMngForCli* objects = nullptr;
    const CFreeDispMngForCli* freeDisplay = nullptr;
    const CCamera* camera = nullptr;
};
int32_t SunVisibilityPast(const SunScenery& scenery, const Vector3& eye, const Vector3& sun);

// The same over the current field and the main camera; 1 while the map
// loads.
int32_t FieldSunVisibility(const Vector3& eye, const Vector3& sun);
void InstallFieldSunVisibility();
