#include "session/model_visibility.h"

namespace {

struct ViewFrustum {
    bool set = false;
    Plane planes[6];
};

ViewFrustum& CurrentFrustum() {
    static ViewFrustum frustum;
    return frustum;
}

}  // namespace

void SetViewFrustum(const Plane (&planes)[6]) {
    ViewFrustum& frustum = CurrentFrustum();
    for (int i = 0; i < 6; ++i) frustum.planes[i] = planes[i];
    frustum.set = true;
}

void ClearViewFrustum() { CurrentFrustum().set = false; }

bool IsModelPartVisible(const dxModelPart& part) {
    const ViewFrustum& frustum = CurrentFrustum();
    if (!frustum.set) return true;
    for (const Plane& plane : frustum.planes) {
        // The box corner farthest along the normal; when even it lies behind
        // the plane the whole box is outside.
        Vector3 far{plane.normal.x >= 0.0f ? part.boxMax.x : part.boxMin.x,
                    plane.normal.y >= 0.0f ? part.boxMax.y : part.boxMin.y,
                    plane.normal.z >= 0.0f ? part.boxMax.z : part.boxMin.z};
        if (Dot(plane.normal, far) - plane.d < 0.0f) return false;
    }
    return true;
}
