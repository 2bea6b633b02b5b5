#pragma once
// The engine's matrix, quaternion and intersection math. Matrices are rows
// of four floats and vectors are rows: a point p becomes p x M, the fourth
// row holds the translation, and A x B applies A first (left-handed, as the
// device expects).
#include <array>

#include "core/math/vector_types.h"

// a x b.
Vector3 Vec3Cross(const Vector3& a, const Vector3& b);

// Products and transposes are the device wrapper's routine table (Routines()).

Matrix4 QuaternionToMatrix(const Quaternion& q);
Quaternion MatrixToQuaternion(const Matrix4& m);
// Rotation rows scaled by the scale, the position as the fourth row.
Matrix4 ComposeTransform(const BoneTransform& transform);
// Position, row lengths as scale, and the rotation of the unscaled rows (the
// identity rotation when a scale is 1e-6 or less).
BoneTransform DecomposeMatrix(const Matrix4& m);
// False (out untouched) when the upper 3x3 is singular; out may be m.
bool AffineInverse(Matrix4* out, const Matrix4& m);
// For rotation and translation only.
Matrix4 RigidInverse(const Matrix4& m);
// Along the shorter arc; not renormalised.
Quaternion QuaternionSlerp(const Quaternion& q1, const Quaternion& q2, float f);
Quaternion QuaternionLookRotation(const Vector3& forward, const Vector3& up);

// a x + b y + c z + d = 0.
struct dxPlane {
    float a = 0, b = 0, c = 0, d = 0;
    float Distance(const Vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    Vector3 Normal() const { return {a, b, c}; }
};

struct dxRay {
    Vector3 origin;
    Vector3 direction;  // distances are in units of its length
};

// Faces: 0 z-min, 1 z-max, 2 x-min, 3 x-max, 4 y-max, 5 y-min.
struct dxAABox {
    Vector3 min;
    Vector3 max;

    dxPlane OutwardPlane(int face) const;
    dxPlane InwardPlane(int face) const;
    std::array<dxPlane, 6> OutwardPlanes() const;
    // Half the box's extent along a unit direction; the three axis parts out.
    float ProjectedRadius(const Vector3& direction, Vector3* parts = nullptr) const;
    void Merge(const dxAABox& other);
};

// Also the collision-box record of the geometry files (60 bytes).
struct dxOrientedBox {
    Vector3 centre;
    Vector3 size;  // full sizes along the box's own axes
    Vector3 axis[3];

    // For a point in the box's own frame; bounds included.
    bool ContainsLocalPoint(const Vector3& p, float margin) const;
    float ProjectedRadius(const Vector3& direction, Vector3* parts = nullptr) const;
    std::array<Vector3, 8> Corners() const;
    dxAABox BoundingBox() const;
};
static_assert(sizeof(dxOrientedBox) == 60);

struct dxRayHit {
    Vector3 point;
    float distance = 0.0f;
    int face = -1;  // box tests
    dxPlane plane;  // triangle test
};

// Front faces only (counter-clockwise seen from the normal's side as the
// cross product orders them); a known plane skips computing it. Point and
// distance are written once the plane is hit, even when the point lies outside.
bool IntersectRayTriangle(const dxRay& ray, const Vector3& a, const Vector3& b, const Vector3& c, dxRayHit* hit,
                          const dxPlane* knownPlane = nullptr);
// Where a ray from outside enters the box, or leaves it.
bool IntersectRayBoxEntry(const dxRay& ray, const dxAABox& box, dxRayHit* hit);
bool IntersectRayBoxExit(const dxRay& ray, const dxAABox& box, dxRayHit* hit);

// The rotation by roll about z, then pitch about x, then yaw about y (the
// row-vector order Rz x Rx x Ry), as a unit quaternion.
Quaternion QuaternionYawPitchRoll(float yaw, float pitch, float roll);
// Left-handed view matrix of an eye looking at a point; orthographic
// projection of a width x height box between the two depths.
Matrix4 LookAtMatrixLH(const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix4 OrthoMatrixLH(float width, float height, float nearZ, float farZ);
// The plane through three points (normal along (b - a) x (c - a), unit length).
dxPlane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c);
// Where the line through a and b meets the plane; false when it runs parallel.
bool IntersectPlaneLine(const dxPlane& plane, const Vector3& a, const Vector3& b, Vector3* out);

// A viewport rectangle with its depth range, as projections use it.
struct dxViewportRect {
    float x = 0, y = 0, width = 0, height = 0, minZ = 0, maxZ = 1;
};
// World point to screen (x, y in pixels, z the depth in minZ..maxZ) through
// world x view x projection; w 0 keeps the point at the origin of the clip space.
Vector3 ProjectPoint(const Vector3& point, const dxViewportRect& viewport, const Matrix4& projection,
                     const Matrix4& view, const Matrix4& world);
// Screen point (x, y in pixels, z the depth) back to world space; false when
// the combined matrix cannot be inverted.
bool UnprojectPoint(const Vector3& screen, const dxViewportRect& viewport, const Matrix4& projection,
                    const Matrix4& view, const Matrix4& world, Vector3* out);
// The general 4x4 inverse; false (out untouched) when singular.
bool InvertMatrix(Matrix4* out, const Matrix4& m);
