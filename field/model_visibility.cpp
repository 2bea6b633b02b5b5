/*
 * Tests bounds for visibility: a part's box against the main camera, or a model's collision boxes
 * against six given planes.
 */
#include "field/model_visibility.h"

#include "field/camera.h"

bool IsModelPartInView(const dxModelPart& part) { return GetMainCamera().IsBoundsInView(part.boxMin, part.boxMax); }

bool IsAnyCollisionBoxInFrustum(const std::array<dxPlane, 6>& planes, const dxModel& model) {
    for (uint32_t i = 0; i < model.CollisionBoxCount(); ++i) {
        dxOrientedBox box;
        // A box that cannot be fetched is skipped; the first one in view ends the search.
        if (model.GetCollisionBox(i, &box) && IsBoxInPlanes(planes, box)) return true;
    }
    return false;
}
