#pragma once
// Intersection and containment tests on oriented and axis-aligned boxes. No
// tolerance is added: touching counts as intersecting.
#include <cstdint>

#include "core/math/vector_types.h"

// The point of the box nearest to p (p itself when inside).
void ClosestPointOnObb(const Vector3& p, const OrientedBox& box, Vector3& out);
// True when the sphere reaches the box; closest gets the box's point nearest
// to the centre.
bool IntersectSphereObb(const Vector3& centre, float radius, const OrientedBox& box, Vector3& closest);
// Separating-axis test over the 15 candidate axes.
bool IntersectObbObb(const OrientedBox& a, const OrientedBox& b);
// 1 when the box lies wholly on the plane's positive side, -1 wholly on the
// negative side, 0 when it straddles the plane.
int32_t ClassifyObbPlane(const OrientedBox& box, const Plane& plane);
// The ray's entry into the box. An origin inside the box gives true at once,
// leaving hit and distance untouched; otherwise they are written only on true.
bool IntersectRayAabb(const Vector3& origin, const Vector3& direction, const Vector3& boxMin,
                      const Vector3& boxMax, Vector3& hit, float& distance);
// The box axis closest to vertical (0 on ties and for a flat box).
int32_t GetMostVerticalAxis(const OrientedBox& box);
// The box's extent along Y.
float GetObbHeight(const OrientedBox& box);
