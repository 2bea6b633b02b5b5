/*
 * Converts between rotations, matrices and bone transforms, intersects rays with boxes and
 * triangles, and maps points to the screen and back. Points are row vectors multiplied from the
 * left, so translation sits in row 3 and world, view and projection apply in that order. Planes
 * carry a normal and an offset, and their signed distance is positive on the side the normal
 * points to; the ray tests depend on that sign.
 */
#include "engine3d/math3d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "core/math/quaternion.h"

namespace {

float Component(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vector3 Row(const Matrix4& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

void SetRow(Matrix4& m, int r, const Vector3& v, float w) {
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
    m.m[r][3] = w;
}

// p x the upper 3x3 of m.
Vector3 Rotate(const Vector3& p, const Matrix4& m) { return Row(m, 0) * p.x + Row(m, 1) * p.y + Row(m, 2) * p.z; }

// The face of each axis a ray along +/- that axis crosses first: {positive, negative}.
struct AxisFaces {
    int positive;
    int negative;
};
// Indexed by axis, with the face numbers of dxAABox::OutwardPlane: a ray towards +x enters through
// face 2 (min.x) and leaves through 3. The y faces are numbered max before min, hence {5, 4}.
constexpr AxisFaces kEntryFaces[3] = {{2, 3}, {5, 4}, {0, 1}};
constexpr AxisFaces kExitFaces[3] = {{3, 2}, {4, 5}, {1, 0}};

bool WithinFace(const dxAABox& box, int axis, const Vector3& p) {
    for (int i = 0; i < 3; ++i) {
        // The point was computed on this axis's plane, so testing this axis could reject a true
        // hit through rounding.
        if (i == axis) continue;
        const float v = Component(p, i);
        if (v < Component(box.min, i) || v > Component(box.max, i)) return false;
    }
    return true;
}

// Tries one candidate face per axis. With x from 2 to 4 and a ray from x = 0 along (1, 0, 0), the
// entry plane gives facing -1 and side 2, so distance 2, counted in lengths of ray.direction.
// Rejected candidates also overwrite distance and point, so hit counts only on true.
template <typename PlaneOf>
bool IntersectRayBoxFaces(const dxRay& ray, const dxAABox& box, const AxisFaces (&faces)[3], PlaneOf planeOf,
                          dxRayHit* hit) {
    for (int axis = 0; axis < 3; ++axis) {
        const float d = Component(ray.direction, axis);
        if (d == 0.0f) continue;
        const int face = d > 0.0f ? faces[axis].positive : faces[axis].negative;
        const dxPlane plane = planeOf(face);
        const float facing = Dot(plane.Normal(), ray.direction);
        const float side = plane.Distance(ray.origin);
        // A negative side means the origin is already past this face, so a ray starting inside the
        // box finds no entry.
        if (!(facing < 0.0f) || side < 0.0f) continue;
        hit->distance = -side / facing;
        hit->point = ray.origin + ray.direction * hit->distance;
        if (WithinFace(box, axis, hit->point)) {
            hit->face = face;
            return true;
        }
    }
    return false;
}

}  // namespace

Vector3 Vec3Cross(const Vector3& a, const Vector3& b) { return Cross(a, b); }

Matrix4 QuaternionToMatrix(const Quaternion& q) { return MatrixFromQuaternion(q); }

Quaternion MatrixToQuaternion(const Matrix4& source) {
    const auto& m = source.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // Here s is twice w and at least 1, so the division stays away from zero. The identity has
    // trace 3, giving s = 2 and w = 1.
    if (trace >= 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        const float r = 0.5f / s;
        return {(m[1][2] - m[2][1]) * r, (m[2][0] - m[0][2]) * r, (m[0][1] - m[1][0]) * r, s * 0.5f};
    }
    // With a negative trace w may be near zero, so the largest diagonal element picks the divisor.
    // A half turn about x has diagonal 1, -1, -1, which gives i = 0, s = 2, x = 1 and w = 0.
    int i = m[1][1] >= m[0][0] ? 1 : 0;
    if (m[2][2] > m[i][i]) i = 2;
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    const float s = std::sqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    const float r = 0.5f / s;
    float q[3];
    q[i] = s * 0.5f;
    q[j] = (m[i][j] + m[j][i]) * r;
    q[k] = (m[i][k] + m[k][i]) * r;
    return {q[0], q[1], q[2], (m[j][k] - m[k][j]) * r};
}

Matrix4 ComposeTransform(const BoneTransform& t) {
    Matrix4 m = QuaternionToMatrix(t.rotation);
    // Scaling rows, not columns, applies the scale along the bone's own axes before the rotation.
    for (int r = 0; r < 3; ++r) SetRow(m, r, Row(m, r) * Component(t.scale, r), 0.0f);
    SetRow(m, 3, t.position, 1.0f);
    return m;
}

BoneTransform DecomposeMatrix(const Matrix4& m) {
    BoneTransform t;
    t.position = Row(m, 3);
    t.scale = {Length(Row(m, 0)), Length(Row(m, 1)), Length(Row(m, 2))};
    // A row of almost no length has no direction to recover, so only position and scale are then
    // taken from the matrix.
    if (t.scale.x > 1e-6f && t.scale.y > 1e-6f && t.scale.z > 1e-6f) {
        Matrix4 unit;
        for (int r = 0; r < 3; ++r) SetRow(unit, r, Row(m, r) * (1.0f / Component(t.scale, r)), 0.0f);
        t.rotation = MatrixToQuaternion(unit);
    } else {
        t.rotation = Quaternion{};
    }
    return t;
}

// Divides the cofactors of the upper 3x3 by its determinant and assumes a last column of 0, 0, 0,
// 1. out may be the same matrix as m and stays untouched on false. The limit is absolute: a
// uniform scale of 0.005 has determinant 1.25e-7 and is refused.
bool AffineInverse(Matrix4* out, const Matrix4& m) {
    const auto& a = m.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (std::fabs(det) <= 1e-6f) return false;
    const float s = 1.0f / det;
    Matrix4 r;
    r.m[0][0] = c00 * s;
    r.m[1][0] = c01 * s;
    r.m[2][0] = c02 * s;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * s;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * s;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * s;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * s;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * s;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * s;
    for (int i = 0; i < 3; ++i) r.m[i][3] = 0.0f;
    // Reads the inverted 3x3 from r, so those entries must be set first.
    SetRow(r, 3, Rotate(Row(m, 3), r) * -1.0f, 1.0f);
    *out = r;
    return true;
}

// The transpose equals the inverse only for a pure rotation; a matrix with scale needs
// AffineInverse.
Matrix4 RigidInverse(const Matrix4& m) {
    Matrix4 r;
    for (int i = 0; i < 3; ++i) SetRow(r, i, {m.m[0][i], m.m[1][i], m.m[2][i]}, 0.0f);
    SetRow(r, 3, Rotate(Row(m, 3), r) * -1.0f, 1.0f);
    return r;
}

Quaternion QuaternionSlerp(const Quaternion& q1, const Quaternion& input, float f) {
    Quaternion q2 = input;
    float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (dot < 0.0f) {
        q2 = {-q2.x, -q2.y, -q2.z, -q2.w};
        dot = -dot;
    }
    float k1 = 1.0f - f;
    float k2 = f;
    // Near parallel the sine approaches zero and rounding could push dot past 1, outside acos, so
    // the linear weights stay. With theta at 45 degrees and f = 0.5, both weights are 0.3827 /
    // 0.7071 = 0.541.
    if (dot < 0.9999f) {
        const float theta = std::acos(dot);
        const float sine = std::sin(theta);
        k1 = std::sin((1.0f - f) * theta) / sine;
        k2 = std::sin(f * theta) / sine;
    }
    return {k1 * q1.x + k2 * q2.x, k1 * q1.y + k2 * q2.y, k1 * q1.z + k2 * q2.z, k1 * q1.w + k2 * q2.w};
}

Quaternion QuaternionLookRotation(const Vector3& forward, const Vector3& up) {
    // Nearly parallel vectors give a cross product too short to normalise well, so up (0, 1, 0) is
    // swapped for (-1, 0, 0). forward must have unit length, since it and yAxis are used
    // unnormalised.
    const Vector3 helper = std::fabs(Dot(forward, up)) > 0.99f ? Vector3{-up.y, -up.z, -up.x} : up;
    const Vector3 xAxis = Normalize(Cross(helper, forward));
    const Vector3 yAxis = Cross(forward, xAxis);
    Matrix4 m;
    SetRow(m, 0, xAxis, 0.0f);
    SetRow(m, 1, yAxis, 0.0f);
    SetRow(m, 2, forward, 0.0f);
    return MatrixToQuaternion(m);
}

// The signs make Distance positive outside the box: with min.x = 2, a point at x = 0 is 2 away
// from face 2. Numbers outside 0 to 4 count as face 5.
dxPlane dxAABox::OutwardPlane(int face) const {
    switch (face) {
        case 0: return {0, 0, -1, min.z};
        case 1: return {0, 0, 1, -max.z};
        case 2: return {-1, 0, 0, min.x};
        case 3: return {1, 0, 0, -max.x};
        case 4: return {0, 1, 0, -max.y};
        default: return {0, -1, 0, min.y};
    }
}

dxPlane dxAABox::InwardPlane(int face) const {
    const dxPlane p = OutwardPlane(face);
    return {-p.a, -p.b, -p.c, -p.d};
}

std::array<dxPlane, 6> dxAABox::OutwardPlanes() const {
    std::array<dxPlane, 6> planes;
    for (int f = 0; f < 6; ++f) planes[f] = OutwardPlane(f);
    return planes;
}

// Half the box's extent along direction, times direction's length; parts receives signed, unhalved
// extents. A 2 x 4 x 6 box along (0, 1, 0) gives parts (0, 4, 0) and returns 2.
float dxAABox::ProjectedRadius(const Vector3& direction, Vector3* parts) const {
    const Vector3 p{direction.x * (max.x - min.x), direction.y * (max.y - min.y), direction.z * (max.z - min.z)};
    if (parts) *parts = p;
    return (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z)) / 2.0f;
}

void dxAABox::Merge(const dxAABox& o) {
    min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)};
    max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)};
}

bool dxOrientedBox::ContainsLocalPoint(const Vector3& p, float margin) const {
    return std::fabs(p.x) <= size.x / 2 + margin && std::fabs(p.y) <= size.y / 2 + margin &&
           std::fabs(p.z) <= size.z / 2 + margin;
}

float dxOrientedBox::ProjectedRadius(const Vector3& direction, Vector3* parts) const {
    const Vector3 p{Dot(direction, axis[0]) * size.x, Dot(direction, axis[1]) * size.y, Dot(direction, axis[2]) * size.z};
    if (parts) *parts = p;
    return (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z)) / 2.0f;
}

std::array<Vector3, 8> dxOrientedBox::Corners() const {
    static constexpr float kSigns[8][3] = {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1},
                                           {-1, 1, 1},  {1, 1, 1},  {1, -1, 1},  {-1, -1, 1}};
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = centre + axis[0] * (kSigns[i][0] * size.x / 2) + axis[1] * (kSigns[i][1] * size.y / 2) +
                     axis[2] * (kSigns[i][2] * size.z / 2);
    }
    return corners;
}

dxAABox dxOrientedBox::BoundingBox() const {
    // Starts inside out so that the first Merge replaces both bounds.
    dxAABox box{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
    for (const Vector3& c : Corners()) box.Merge({c, c});
    return box;
}

bool IntersectRayTriangle(const dxRay& ray, const Vector3& a, const Vector3& b, const Vector3& c, dxRayHit* hit,
                          const dxPlane* knownPlane) {
    dxPlane plane;
    if (knownPlane) {
        plane = *knownPlane;
    } else {
        const Vector3 n = Cross(b - a, c - a);
        if (Dot(n, n) < 1e-6f) return false;
        const Vector3 unit = Normalize(n);
        plane = {unit.x, unit.y, unit.z, -Dot(unit, a)};
    }
    hit->plane = plane;
    const float facing = Dot(plane.Normal(), ray.direction);
    if (facing >= 0.0f) return false;  // back faces and edge-on rays
    const float side = plane.Distance(ray.origin);
    if (side < 0.0f) return false;
    hit->distance = -side / facing;
    hit->point = ray.origin + ray.direction * hit->distance;
    const Vector3 e = b - a;
    const Vector3 f = c - a;
    // Barycentric test with u and v left multiplied by det, which saves a division. det is
    // positive only when the ray meets the front of the winding a, b, c, so a known plane must
    // face the same way. hit is already filled here and counts only on true.
    const Vector3 p = Cross(ray.direction, f);
    const float det = Dot(p, e);
    if (!(det > 0.001f)) return false;
    const Vector3 toOrigin = ray.origin - a;
    const float u = Dot(toOrigin, p);
    if (u < 0.0f || u > det) return false;
    const float v = Dot(ray.direction, Cross(toOrigin, e));
    return v >= 0.0f && u + v <= det;
}

bool IntersectRayBoxEntry(const dxRay& ray, const dxAABox& box, dxRayHit* hit) {
    return IntersectRayBoxFaces(ray, box, kEntryFaces, [&](int f) { return box.OutwardPlane(f); }, hit);
}

bool IntersectRayBoxExit(const dxRay& ray, const dxAABox& box, dxRayHit* hit) {
    return IntersectRayBoxFaces(ray, box, kExitFaces, [&](int f) { return box.InwardPlane(f); }, hit);
}

// Angles are in radians; the result turns by roll about z first, then pitch about x, then yaw
// about y.
Quaternion QuaternionYawPitchRoll(float yaw, float pitch, float roll) {
    const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
    const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
    const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
    return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
}

Matrix4 LookAtMatrixLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 z = Normalize(at - eye);
    const Vector3 x = Normalize(Cross(up, z));
    const Vector3 y = Cross(z, x);
    Matrix4 m;
    const Vector3 axes[3] = {x, y, z};
    for (int c = 0; c < 3; ++c) {
        // The axes go into columns, so that a row vector times the matrix yields its dot product
        // with each axis.
        for (int r = 0; r < 3; ++r) m.m[r][c] = axes[c][r];
        m.m[3][c] = -Dot(axes[c], eye);
    }
    return m;
}

Matrix4 OrthoMatrixLH(float width, float height, float nearZ, float farZ) {
    Matrix4 m;
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = 2.0f / height;
    // Maps nearZ to 0 and farZ to 1: with 1 and 101, z = 51 gives 0.51 - 0.01 = 0.5.
    m.m[2][2] = 1.0f / (farZ - nearZ);
    m.m[3][2] = -nearZ / (farZ - nearZ);
    return m;
}

dxPlane PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 n = Normalize(Cross(b - a, c - a));
    return {n.x, n.y, n.z, -Dot(n, a)};
}

// The line runs on past a and b: for the plane y = 0 with a.y = 2 and b.y = 1 the factor is 2,
// beyond b. A parallel line leaves out untouched.
bool IntersectPlaneLine(const dxPlane& plane, const Vector3& a, const Vector3& b, Vector3* out) {
    const Vector3 d = b - a;
    const float facing = Dot(plane.Normal(), d);
    if (facing == 0.0f) return false;
    *out = a + d * (-plane.Distance(a) / facing);
    return true;
}

namespace {

// out must not be the same array as in, which is still read after out[0] is written.
void TransformRow(const float in[4], const Matrix4& m, float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
}

Matrix4 Combined(const Matrix4& world, const Matrix4& view, const Matrix4& projection) {
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        float wv[4];
        TransformRow(world.m[r], view, wv);
        TransformRow(wv, projection, out.m[r]);
    }
    return out;
}

}  // namespace

Vector3 ProjectPoint(const Vector3& point, const dxViewportRect& viewport, const Matrix4& projection,
                     const Matrix4& view, const Matrix4& world) {
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    float clip[4];
    TransformRow(in, Combined(world, view, projection), clip);
    const float inv = clip[3] != 0.0f ? 1.0f / clip[3] : 0.0f;
    // Screen y grows downwards, hence the minus. In an 800 x 600 viewport at the origin, x = y =
    // 0.5 after the divide lands at (600, 150). Nothing is clipped to the viewport.
    return {viewport.x + (1.0f + clip[0] * inv) * viewport.width * 0.5f,
            viewport.y + (1.0f - clip[1] * inv) * viewport.height * 0.5f,
            viewport.minZ + clip[2] * inv * (viewport.maxZ - viewport.minZ)};
}

bool InvertMatrix(Matrix4* out, const Matrix4& source) {
    // Gauss-Jordan elimination with partial pivoting on [m | I].
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? source.m[r][c] : (c - 4 == r ? 1.0 : 0.0);
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // Even the largest remaining entry is practically zero, so the matrix is singular; out has
        // not been written yet.
        if (std::fabs(a[pivot][col]) < 1e-12) return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            // Copied first, because the loop clears a[r][col] itself while the factor is still
            // needed.
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out->m[r][c] = static_cast<float>(a[r][c + 4]);
    return true;
}

// Runs ProjectPoint backwards; an empty viewport or depth range is refused before it is divided
// by. In the 800 x 600 viewport, screen (600, 150) returns to (0.5, 0.5) before the inverse matrix
// and the divide by p[3]. out is written only on success.
bool UnprojectPoint(const Vector3& screen, const dxViewportRect& viewport, const Matrix4& projection,
                    const Matrix4& view, const Matrix4& world, Vector3* out) {
    Matrix4 inverse;
    if (viewport.width == 0.0f || viewport.height == 0.0f || viewport.maxZ == viewport.minZ ||
        !InvertMatrix(&inverse, Combined(world, view, projection)))
        return false;
    const float in[4] = {(screen.x - viewport.x) * 2.0f / viewport.width - 1.0f,
                         1.0f - (screen.y - viewport.y) * 2.0f / viewport.height,
                         (screen.z - viewport.minZ) / (viewport.maxZ - viewport.minZ), 1.0f};
    float p[4];
    TransformRow(in, inverse, p);
    if (p[3] == 0.0f) return false;
    *out = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
    return true;
}
