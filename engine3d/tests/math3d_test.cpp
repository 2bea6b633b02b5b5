/*
 * Checks the math helpers against hand-worked numbers: conversions between quaternions and
 * matrices, composing and decomposing bone transforms, inverses, slerp, look rotations, and ray,
 * box and triangle queries. The ExpectNear overloads compare component by component within kEps.
 * Transform sends a point through a matrix, so many checks look at where a point lands and not at
 * matrix elements. That pins down the row-vector, left-handed convention which the expected values
 * rely on.
 */
#include "engine3d/math3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEps = 1e-5f;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

// Compares components, so q and -q count as different here although they are the same rotation.
// Where the sign is free, flip one side first, as the round-trip loop below does.
void ExpectNear(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
    EXPECT_NEAR(a.w, b.w, kEps);
}

void ExpectNear(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], kEps) << i << "," << j;
}

// Applies m to p as a row vector with w taken as 1: the translation is read from row 3, and there
// is no divide by w, so it suits affine matrices only.
Vector3 Transform(const Vector3& p, const Matrix4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// A quaternion holds the sine and cosine of half its angle: 90 degrees gives sin 45 = cos 45 =
// sqrt(0.5).
const float kHalf = std::sqrt(0.5f);
const Quaternion kYaw90{0, kHalf, 0, kHalf};  // 90 degrees about +y

TEST(Math3dTest, RotationsFollowRowVectorsAndTheLeftHand) {
    // Left-handed, row vectors: +90 degrees about y takes +x to -z and +z to +x.
    const Matrix4 m = QuaternionToMatrix(kYaw90);
    ExpectNear(Transform({1, 0, 0}, m), {0, 0, -1});
    ExpectNear(Transform({0, 0, 1}, m), {1, 0, 0});
    ExpectNear(MatrixToQuaternion(m), kYaw90);
    // Each branch of the trace test gives back its quaternion (w >= 0 form).
    for (const Quaternion& q : {Quaternion{1, 0, 0, 0}, Quaternion{0, 1, 0, 0}, Quaternion{0, 0, 1, 0},
                                Quaternion{0.5f, 0.5f, 0.5f, -0.5f}}) {
        // The way back may return -q. For (0.5, 0.5, 0.5, -0.5) the w >= 0 form is (-0.5, -0.5,
        // -0.5, 0.5); the dot product is then -1, and the flip makes the components comparable.
        Quaternion back = MatrixToQuaternion(QuaternionToMatrix(q));
        if ((back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) < 0) back = {-back.x, -back.y, -back.z, -back.w};
        ExpectNear(back, q);
    }
    ExpectNear(Vec3Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
}

TEST(Math3dTest, ComposeScalesRowsThenTranslatesAndDecomposeUndoesIt) {
    BoneTransform t;
    t.position = {1, 2, 3};
    t.rotation = kYaw90;
    t.scale = {2, 3, 4};
    const Matrix4 m = ComposeTransform(t);
    // The point (1, 0, 0) is scaled by 2, turned to (0, 0, -2), then moved.
    ExpectNear(Transform({1, 0, 0}, m), {1, 2, 1});
    const BoneTransform back = DecomposeMatrix(m);
    // Scale comes before rotation, so rows 0 to 2 are the turned axes times their scales: row 0 is
    // (0, 0, -2) with length 2. Row 3 is the position.
    ExpectNear(back.position, t.position);
    ExpectNear(back.scale, t.scale);
    ExpectNear(back.rotation, t.rotation);

    Matrix4 flat = m;
    // With the y row at zero that axis has no direction left. The scale must report exactly 0, and
    // the rotation falls back to the identity.
    flat.m[1][0] = flat.m[1][1] = flat.m[1][2] = 0;
    const BoneTransform degenerate = DecomposeMatrix(flat);
    ExpectNear(degenerate.rotation, Quaternion{});
    EXPECT_EQ(degenerate.scale.y, 0.0f);
}

TEST(Math3dTest, InversesUndoTheirMatrices) {
    BoneTransform t;
    t.position = {4, -5, 6};
    // 120 degrees about (1, 1, 1), since w = cos 60 = 0.5. It permutes the axes, so the different
    // scales end up off the diagonal.
    t.rotation = {0.5f, 0.5f, 0.5f, 0.5f};
    t.scale = {2, 0.5f, 3};
    const Matrix4 m = ComposeTransform(t);
    Matrix4 inverse;
    ASSERT_TRUE(AffineInverse(&inverse, m));
    // A default Matrix4 is the identity.
    ExpectNear(Multiply(m, inverse), Matrix4{});
    Matrix4 inPlace = m;
    // Source and destination are the same matrix here, so the inverse must not read elements it
    // has already overwritten.
    ASSERT_TRUE(AffineInverse(&inPlace, inPlace));
    ExpectNear(inPlace, inverse);

    // The scale goes back to 1 because RigidInverse is checked for rotation and translation only.
    t.scale = {1, 1, 1};
    const Matrix4 rigid = ComposeTransform(t);
    ExpectNear(Multiply(rigid, RigidInverse(rigid)), Matrix4{});

    // The 42 is a marker: a failed inverse must leave its output as it was.
    Matrix4 untouched;
    untouched.m[3][0] = 42;
    Matrix4 singular = m;
    // A zero row makes the determinant 0, so no inverse exists.
    singular.m[2][0] = singular.m[2][1] = singular.m[2][2] = 0;
    EXPECT_FALSE(AffineInverse(&untouched, singular));
    EXPECT_EQ(untouched.m[3][0], 42.0f);
}

TEST(Math3dTest, SlerpTakesTheShorterArc) {
    const Quaternion id{};
    // Halfway to 90 degrees is 45, and half of that is pi/8 = 0.3926991, the angle inside the
    // expected quaternion.
    ExpectNear(QuaternionSlerp(id, kYaw90, 0.5f), Quaternion{0, std::sin(0.3926991f), 0, std::cos(0.3926991f)});
    ExpectNear(QuaternionSlerp(id, kYaw90, 0.0f), id);
    ExpectNear(QuaternionSlerp(id, kYaw90, 1.0f), kYaw90);
    const Quaternion negated{-kYaw90.x, -kYaw90.y, -kYaw90.z, -kYaw90.w};
    // kYaw90 and its negation have dot product -1 but are one rotation, so the shorter arc has
    // length zero and each fraction gives kYaw90 with the first argument's sign.
    for (float f : {0.0f, 0.3f, 1.0f}) ExpectNear(QuaternionSlerp(kYaw90, negated, f), kYaw90);
    // Nearly equal rotations blend linearly instead of dividing by sin(0).
    const Quaternion near{0, 0.001f, 0, 0.9999995f};
    const Quaternion mid = QuaternionSlerp(id, near, 0.5f);
    EXPECT_TRUE(std::isfinite(mid.w));
    EXPECT_NEAR(mid.y, 0.0005f, 1e-6f);
}

TEST(Math3dTest, LookRotationTurnsZOntoForward) {
    const Quaternion q = QuaternionLookRotation({1, 0, 0}, {0, 1, 0});
    ExpectNear(Transform({0, 0, 1}, QuaternionToMatrix(q)), {1, 0, 0});
    ExpectNear(Transform({0, 1, 0}, QuaternionToMatrix(q)), {0, 1, 0});
    // Forward along up: the helper vector is permuted and the result stays a unit rotation.
    const Quaternion up = QuaternionLookRotation({0, 1, 0}, {0, 1, 0});
    EXPECT_NEAR(up.x * up.x + up.y * up.y + up.z * up.z + up.w * up.w, 1.0f, 1e-4f);
    // Only the direction of z is checked, since an up vector along forward leaves the roll
    // undetermined.
    ExpectNear(Transform({0, 0, 1}, QuaternionToMatrix(up)), {0, 1, 0});
}

TEST(Math3dTest, RaysHitOnlyTheFrontOfTrianglesBoundsIncluded) {
    // Normal (B - A) x (C - A) = +z; rays come down from +z.
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    struct Case {
        dxRay ray;
        bool hit;
    };
    const Case cases[] = {
        {{{0.25f, 0.25f, 2}, {0, 0, -1}}, true},
        {{{0, 0, 2}, {0, 0, -1}}, true},         // through a corner
        {{{0.5f, 0, 2}, {0, 0, -1}}, true},      // along an edge
        {{{0.5f, 0.5f, 2}, {0, 0, -1}}, true},   // on the long edge
        {{{0.6f, 0.6f, 2}, {0, 0, -1}}, false},  // outside
        {{{0.25f, 0.25f, -2}, {0, 0, 1}}, false},  // from the back
        {{{0.25f, 0.25f, -2}, {0, 0, -1}}, false},  // origin behind the plane
        {{{0.25f, 0.25f, 2}, {1, 0, 0}}, false},  // parallel
    };
    for (const Case& k : cases) {
        dxRayHit hit;
        EXPECT_EQ(IntersectRayTriangle(k.ray, a, b, c, &hit), k.hit) << k.ray.origin.x << "," << k.ray.origin.y;
    }
    dxRayHit hit;
    // The direction has length 0.5, so covering the 2 units down to the plane takes a distance of
    // 2 / 0.5 = 4.
    ASSERT_TRUE(IntersectRayTriangle({{0.25f, 0.25f, 2}, {0, 0, -0.5f}}, a, b, c, &hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);  // in units of the direction's length
    ExpectNear(hit.point, {0.25f, 0.25f, 0});
    EXPECT_FLOAT_EQ(hit.plane.c, 1.0f);
    // The corners are almost in line: (B - A) x (C - A) is only (0, -1e-4, 0).
    EXPECT_FALSE(IntersectRayTriangle({{0, 0, 2}, {0, 0, -1}}, a, b, {2, 0, 1e-4f}, &hit));  // degenerate
    // The triangle's own plane, z = 0 facing +z, handed in ready-made.
    const dxPlane known{0, 0, 1, 0};
    EXPECT_TRUE(IntersectRayTriangle({{0.2f, 0.2f, 1}, {0, 0, -1}}, a, b, c, &hit, &known));
}

TEST(Math3dTest, BoxRaysEnterAndLeaveByTheRightFaces) {
    const dxAABox box{{-1, -1, -1}, {1, 1, 1}};
    struct Case {
        dxRay ray;
        bool entered;
        int entry;
        int exit;
    };
    // The rows fix the face numbers: 0 and 1 are min z and max z, 2 and 3 are min x and max x, but
    // 4 and 5 are max y and min y, the other way round. A -1 means no such hit.
    const Case cases[] = {
        {{{-5, 0, 0}, {1, 0, 0}}, true, 2, 3},
        {{{5, 0, 0}, {-1, 0, 0}}, true, 3, 2},
        {{{0, 5, 0}, {0, -1, 0}}, true, 4, 5},
        {{{0, -5, 0}, {0, 1, 0}}, true, 5, 4},
        {{{0, 0, -5}, {0, 0, 1}}, true, 0, 1},
        {{{0, 0, 5}, {0, 0, -1}}, true, 1, 0},
        {{{-5, -5, 0}, {1, 1, 0}}, true, 2, 3},  // through an edge: the x face first
        {{{0, 0, 0}, {0, 0, 1}}, false, -1, 1},  // from inside: no entry
        {{{-5, 3, 0}, {1, 0, 0}}, false, -1, -1},
    };
    for (const Case& k : cases) {
        dxRayHit hit;
        EXPECT_EQ(IntersectRayBoxEntry(k.ray, box, &hit), k.entered);
        if (k.entered) {
            EXPECT_EQ(hit.face, k.entry);
        }
        dxRayHit out;
        EXPECT_EQ(IntersectRayBoxExit(k.ray, box, &out), k.exit >= 0);
        if (k.exit >= 0) {
            EXPECT_EQ(out.face, k.exit);
        }
    }
    dxRayHit hit;
    ASSERT_TRUE(IntersectRayBoxEntry({{-5, 0.5f, 0}, {2, 0, 0}}, box, &hit));
    // From x = -5 to the face at -1 is 4 units, and 4 / 2 = 2 in units of the direction's length.
    EXPECT_FLOAT_EQ(hit.distance, 2.0f);
    ExpectNear(hit.point, {-1, 0.5f, 0});
    for (int f = 0; f < 6; ++f) {
        EXPECT_NEAR(box.OutwardPlanes()[f].Distance({0, 0, 0}), -1.0f, kEps) << f;  // the centre is inside every plane
        EXPECT_NEAR(box.InwardPlane(f).Distance({0, 0, 0}), 1.0f, kEps) << f;
    }
}

TEST(Math3dTest, BoxesProjectMergeAndBoundTheirCorners) {
    dxAABox box{{0, 0, 0}, {2, 4, 6}};
    Vector3 parts;
    // The parts are signed size times direction, here 4 x -1 = -4, and the radius is half the sum
    // of their absolute values, 4 / 2 = 2.
    EXPECT_FLOAT_EQ(box.ProjectedRadius({0, -1, 0}, &parts), 2.0f);
    EXPECT_FLOAT_EQ(parts.y, -4.0f);
    box.Merge({{-1, 1, 1}, {1, 5, 1}});
    ExpectNear(box.min, {-1, 0, 0});
    ExpectNear(box.max, {2, 5, 6});

    dxOrientedBox obb{{10, 0, 0}, {2, 4, 6}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};  // turned 90 degrees about z
    // The half sizes are 1, 2 and 3, so this point is a corner, and with a tolerance of 0 it still
    // counts as inside.
    EXPECT_TRUE(obb.ContainsLocalPoint({1, -2, 3}, 0));
    EXPECT_FALSE(obb.ContainsLocalPoint({1.1f, 0, 0}, 0));
    EXPECT_TRUE(obb.ContainsLocalPoint({1.1f, 0, 0}, 0.2f));
    EXPECT_FLOAT_EQ(obb.ProjectedRadius({1, 0, 0}), 2.0f);  // the world x runs along the box's y size
    const auto corners = obb.Corners();
    // Local (-1, 2, -3) along the axes gives -1 x (0, 1, 0) + 2 x (-1, 0, 0) - 3 x (0, 0, 1) =
    // (-2, -1, -3), then the centre adds 10 to x. Corner order matters to callers that index the
    // array.
    ExpectNear(corners[0], {10 - 2, -1, -3});  // (-, +, -)
    ExpectNear(corners[5], {10 - 2, 1, 3});    // (+, +, +)
    const dxAABox bounds = obb.BoundingBox();
    ExpectNear(bounds.min, {8, -1, -3});
    ExpectNear(bounds.max, {12, 1, 3});
}

}  // namespace
