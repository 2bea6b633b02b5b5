/*
 * Decides whether scenery hides the sun from an eye point. SunVisibilityPast tests whatever
 * scenery it is handed and stops at the first blocker. FieldSunVisibility fills that bundle from
 * the live field, and InstallFieldSunVisibility registers it as the lens flare's callback.
 */
#include "field/sun_visibility.h"

#include "effect/lens_flare.h"
#include "engine3d/octree.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/free_disp_manager.h"
#include "field/map_object_manager.h"
#include "field/map_services.h"
#include "services/loading_state.h"

namespace {

constexpr float kSunRayLength = 50000.0f;

}  // namespace

int32_t SunVisibilityPast(const SunScenery& scenery, const Vector3& eye, const Vector3& sun) {
    const Vector3 toSun = sun - eye;
    const float distance = Length(toSun);
    // An eye exactly at the sun has no direction, so the ray and its division by the distance are
    // skipped.
    if (scenery.ground != nullptr && distance > 0.0f) {
        dxOctreeHit hit;
        const dxOctreeRay ray{eye, toSun * (1.0f / distance), kSunRayLength, 0};
        if (scenery.ground->RayPickNearest(ray, &hit)) return -1;
    }
    // The object tests need a camera, so without one only the ground can hide the sun.
    if (scenery.camera == nullptr) return 1;
    if (scenery.objects != nullptr && scenery.objects->IsSightBlocked(eye, sun, *scenery.camera)) return -2;
    if (scenery.freeDisplay != nullptr && scenery.freeDisplay->IsSightBlocked(eye, sun, *scenery.camera)) return -2;
    return 1;
}

int32_t FieldSunVisibility(const Vector3& eye, const Vector3& sun) {
    // While the loading job fills the map, its ground and objects are not
    // the main thread's to read.
    if (!IsLoadingComplete()) return 1;
    CFieldMap& field = CFieldMap::Instance();
    const SunScenery scenery{GetGroundPickOctree(), &field.MapObjects(), &field.FreeDisplay(), &GetMainCamera()};
    return SunVisibilityPast(scenery, eye, sun);
}

void InstallFieldSunVisibility() { SetSunBlockTest(&FieldSunVisibility); }
