/*
 * Answers geometric queries on boxes by projecting them onto axes. The oriented-box functions
 * first normalise the box axes, so only the size field sets the extent. ProjectedRadius gives the
 * half extent along a line for both the box-box and the plane test, and the sphere test builds on
 * the closest point. The ray test stands apart and works on plain minimum and maximum corners.
 */
#include "core/math/box_tests.h"

#include <cmath>

namespace {

struct UnitAxes {
    Vector3 u[3];
};

UnitAxes NormalisedAxes(const OrientedBox& box) {
    return {{Normalize(box.axis[0]), Normalize(box.axis[1]), Normalize(box.axis[2])}};
}

// Half the box's extent when projected on the line l.
float ProjectedRadius(const UnitAxes& axes, const Vector3& size, const Vector3& l) {
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) r += std::fabs(Dot(axes.u[i], l)) * size[i] * 0.5f;
    return r;
}

}  // namespace

void ClosestPointOnObb(const Vector3& p, const OrientedBox& box, Vector3& out) {
    UnitAxes axes = NormalisedAxes(box);
    Vector3 offset = p - box.centre;
    Vector3 q = box.centre;
    // Walks from the centre along each box axis by the point's offset, clamped to the half size.
    // With size 1, an offset of 1.5 becomes 0.5, while 0.2 stays and keeps an inside point where
    // it is.
    for (int i = 0; i < 3; ++i) {
        float half = box.size[i] * 0.5f;
        float s = Dot(axes.u[i], offset);
        if (s > half) s = half;
        if (s < -half) s = -half;
        q = q + axes.u[i] * s;
    }
    out = q;
}

bool IntersectSphereObb(const Vector3& centre, float radius, const OrientedBox& box, Vector3& closest) {
    ClosestPointOnObb(centre, box, closest);
    Vector3 gap = closest - centre;
    // Comparing squares avoids a square root.
    return radius * radius >= Dot(gap, gap);
}

bool IntersectObbObb(const OrientedBox& a, const OrientedBox& b) {
    UnitAxes ua = NormalisedAxes(a);
    UnitAxes ub = NormalisedAxes(b);
    Vector3 candidates[15];
    for (int i = 0; i < 3; ++i) {
        candidates[i] = ua.u[i];
        candidates[3 + i] = ub.u[i];
        // Cross products are left unnormalised: both sides of the later comparison scale with the
        // length of l. Parallel edges give a zero vector, where 0 > 0 is false, so they never
        // separate the boxes.
        for (int j = 0; j < 3; ++j) candidates[6 + i * 3 + j] = Cross(ua.u[i], ub.u[j]);
    }
    Vector3 t = a.centre - b.centre;
    for (const Vector3& l : candidates) {
        float reach = ProjectedRadius(ua, a.size, l) + ProjectedRadius(ub, b.size, l);
        if (std::fabs(Dot(t, l)) > reach) return false;
    }
    return true;
}

int32_t ClassifyObbPlane(const OrientedBox& box, const Plane& plane) {
    float r = ProjectedRadius(NormalisedAxes(box), box.size, plane.normal);
    float s = Dot(plane.normal, box.centre) - plane.d;
    if (s < -r) return -1;
    if (s > r) return 1;
    return 0;
}

bool IntersectRayAabb(const Vector3& origin, const Vector3& direction, const Vector3& boxMin,
                      const Vector3& boxMax, Vector3& hit, float& distance) {
    Vector3 point;
    float entry[3];
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
        // A negative entry marks an axis with no plane to cross: the origin lies within that slab,
        // or the ray runs parallel to it.
        entry[k] = -1.0f;
        float candidate;
        if (origin[k] < boxMin[k]) {
            candidate = boxMin[k];
        } else if (origin[k] > boxMax[k]) {
            candidate = boxMax[k];
        } else {
            continue;
        }
        inside = false;
        point[k] = candidate;
        if (direction[k] != 0.0f) entry[k] = (candidate - origin[k]) / direction[k];
    }
    if (inside) return true;

    // The ray is inside the box only once it has entered the last slab, so the largest entry
    // counts. From (-5, 0.5, -5) along (1, 0, 1) with a box from -1 to 1 the entries are 4, -1 and
    // 4, and the tie keeps X.
    int chosen = 0;
    if (entry[1] > entry[chosen]) chosen = 1;
    if (entry[2] > entry[chosen]) chosen = 2;
    float t = entry[chosen];
    if (t < 0.0f) return false;
    for (int k = 0; k < 3; ++k) {
        // The chosen coordinate already lies exactly on its plane; recomputing it could round it
        // off the face.
        if (k == chosen) continue;
        point[k] = origin[k] + direction[k] * t;
        if (point[k] < boxMin[k] || point[k] > boxMax[k]) return false;
    }
    hit = point;
    // This is a multiple of direction, and a length only when direction is a unit vector.
    distance = t;
    return true;
}

int32_t GetMostVerticalAxis(const OrientedBox& box) {
    UnitAxes axes = NormalisedAxes(box);
    int32_t best = 0;
    float bestY = std::fabs(axes.u[0].y);
    for (int32_t i = 1; i < 3; ++i) {
        float y = std::fabs(axes.u[i].y);
        // The strict comparison keeps the lower index on a tie.
        if (y > bestY) {
            best = i;
            bestY = y;
        }
    }
    return best;
}

float GetObbHeight(const OrientedBox& box) {
    UnitAxes axes = NormalisedAxes(box);
    float height = 0.0f;
    // Uses full sizes, so the sum is the whole height and not half of it.
    for (int i = 0; i < 3; ++i) height += std::fabs(axes.u[i].y) * box.size[i];
    return height;
}
