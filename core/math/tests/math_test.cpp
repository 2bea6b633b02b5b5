/*
 * Checks the headings, box tests and quaternion conversions against values worked out by hand. Box
 * and TurnedBox build the inputs, and ExpectVec compares vectors with a small tolerance. Many
 * cases come in pairs just inside and just outside a limit, so a wrong half size or comparison
 * shows up. Output arguments are preset to 9 where a function must leave them alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/box_tests.h"
#include "core/math/heading.h"
#include "core/math/quaternion.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kR = 0.70710678f;  // sin 45 = cos 45

// The default axes make an axis-aligned box, so a test spells out axes only where turning or
// scaling matters.
OrientedBox Box(Vector3 centre, Vector3 size, Vector3 a0 = {1, 0, 0}, Vector3 a1 = {0, 1, 0},
                Vector3 a2 = {0, 0, 1}) {
    return OrientedBox{centre, size, {a0, a1, a2}};
}

// A box turned 45 degrees about Y.
OrientedBox TurnedBox(Vector3 centre, Vector3 size) {
    return Box(centre, size, {kR, 0, kR}, {0, 1, 0}, {-kR, 0, kR});
}

// The label tells several checks within one test apart when one fails.
void ExpectVec(const Vector3& v, Vector3 want, const char* what) {
    EXPECT_NEAR(v.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(v.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(v.z, want.z, 1e-5f) << what;
}

TEST(Heading, AnglesAndHeadings) {
    struct Case {
        Vector3 a, b;
        float angle, heading;
    };
    // The heading is 3pi/2 minus the angle, plus a full turn if that is negative. For (1, 0, -1)
    // the angle is 7pi/4, so the heading is -pi/4 + 2pi, again 7pi/4.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 0.0f, 3 * kPi / 2},
        {{0, 0, 1}, {0, 0, 0}, kPi / 2, kPi},
        {{-1, 0, 0}, {0, 0, 0}, kPi, kPi / 2},
        {{0, 0, -1}, {0, 0, 0}, 3 * kPi / 2, 0.0f},
        {{1, 0, -1}, {0, 0, 0}, 7 * kPi / 4, 7 * kPi / 4},
        {{3, 5, 2}, {1, -7, 2}, 0.0f, 3 * kPi / 2},  // height is ignored
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GetHeadingXZ(c.a, c.b, 0), c.angle, 1e-6f) << c.a.x << "," << c.a.z;
        EXPECT_NEAR(GetHeadingXZ(c.a, c.b, 1), c.heading, 1e-6f) << c.a.x << "," << c.a.z;
        float angle = GetHeadingXZ(c.a, c.b, 0);
        // The upper end is excluded: a full turn must come out as 0.
        EXPECT_TRUE(angle >= 0.0f && angle < 2 * kPi);
    }
}

TEST(Heading, EightWayDirection) {
    // The angle plus 22.5 is divided by 45 and truncated towards zero, so 337.5 gives 8, which
    // wraps to 0. Truncation also makes sector 0 wider below zero: -67.4 gives about -0.998 and
    // becomes 0, while -100 gives about -1.7, becomes -1 and wraps to 7.
    const std::pair<float, int> cases[] = {
        {0.0f, 0},   {22.4f, 0}, {22.5f, 1},  {45.0f, 1},  {67.5f, 2},  {180.0f, 4}, {270.0f, 6},
        {337.4f, 7}, {337.5f, 0}, {359.0f, 0}, {-22.4f, 0}, {-30.0f, 0}, {-67.4f, 0}, {-100.0f, 7},
        {720.0f, 0}, {1e30f, 0},  {NAN, 0},    {INFINITY, 0},
    };
    for (auto [angle, want] : cases) EXPECT_EQ(AngleToDirection8(angle), want) << angle;
}

TEST(ObbObb, TouchingCountsAndGapSeparates) {
    OrientedBox a = Box({0, 0, 0}, {1, 1, 1});
    // The half sizes add up to 1, so centres 1 apart just touch.
    EXPECT_TRUE(IntersectObbObb(a, Box({1.0f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(IntersectObbObb(a, Box({1.001f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(IntersectObbObb(a, Box({0, 0, -1.001f}, {1, 1, 1})));
    EXPECT_TRUE(IntersectObbObb(a, Box({0.2f, 0.1f, 0}, {0.1f, 0.1f, 0.1f})));  // inside
    // Scaled axes are normalised: the size alone gives the extent.
    EXPECT_FALSE(IntersectObbObb(a, Box({1.001f, 0, 0}, {1, 1, 1}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4})));
    // A box turned 45 degrees reaches sqrt(2)/2 along X.
    EXPECT_TRUE(IntersectObbObb(a, TurnedBox({1.15f, 0, 0}, {1, 1, 1})));
    // The combined reach along X is 0.5 + 0.707 = 1.207, which lies between the 1.15 above and the
    // 1.25 here.
    EXPECT_FALSE(IntersectObbObb(a, TurnedBox({1.25f, 0, 0}, {1, 1, 1})));
}

TEST(ObbObb, EdgeAxisSeparates) {
    // Two bars with diamond cross-sections, one along X, one along Z above
    // it: their ridges cross at right angles, and only the cross product of
    // the bars' long axes (Y) separates them; every face axis overlaps.
    OrientedBox along_x = Box({0, 0, 0}, {4, 0.2f, 0.2f}, {1, 0, 0}, {0, kR, kR}, {0, -kR, kR});
    OrientedBox along_z = Box({0, 0.3f, 0}, {0.2f, 0.2f, 4}, {kR, kR, 0}, {-kR, kR, 0}, {0, 0, 1});
    // Each diamond reaches 2 * 0.1 * 0.707 = 0.141 along Y, 0.283 together. Centres 0.3 apart are
    // therefore separate, and 0.25 apart they overlap.
    EXPECT_FALSE(IntersectObbObb(along_x, along_z));
    along_z.centre.y = 0.25f;
    EXPECT_TRUE(IntersectObbObb(along_x, along_z));
    // Parallel bars have zero cross products, which never separate.
    EXPECT_TRUE(IntersectObbObb(along_x, Box({0, 0.1f, 0}, {4, 0.2f, 0.2f}, {1, 0, 0}, {0, kR, kR}, {0, -kR, kR})));
}

TEST(SphereObb, ClosestPointAndTouching) {
    OrientedBox box = Box({0, 0, 0}, {1, 1, 1});
    Vector3 closest;
    EXPECT_TRUE(IntersectSphereObb({1.5f, 0, 0}, 1.0f, box, closest));
    ExpectVec(closest, {0.5f, 0, 0}, "face");
    EXPECT_FALSE(IntersectSphereObb({1.5f, 0, 0}, 0.99f, box, closest));
    // The nearest edge point is (0.5, 0.5, 0), at a distance of sqrt(2), about 1.414, which lies
    // between the radii 1.41 and 1.42. The closest point is written on a miss too, as the next
    // check shows.
    EXPECT_FALSE(IntersectSphereObb({1.5f, 1.5f, 0}, 1.41f, box, closest));
    ExpectVec(closest, {0.5f, 0.5f, 0}, "edge");
    EXPECT_TRUE(IntersectSphereObb({1.5f, 1.5f, 0}, 1.42f, box, closest));

    Vector3 p;
    // The offset of 3 projects to 2.12 and -2.12 on the turned axes. Both are clamped to the half
    // size 1, which lands on the corner at sqrt(2) along X.
    ClosestPointOnObb({3, 0, 0}, TurnedBox({0, 0, 0}, {2, 2, 2}), p);
    ExpectVec(p, {std::sqrt(2.0f), 0, 0}, "turned corner");
    ClosestPointOnObb({0.1f, 0.2f, 0.3f}, Box({0, 0, 0}, {1, 1, 1}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}), p);
    ExpectVec(p, {0.1f, 0.2f, 0.3f}, "inside");
}

TEST(ObbPlane, Classify) {
    const Plane ground{{0, 1, 0}, 0.0f};
    // The nonzero d puts this plane at x = 2, so the cases using it catch a wrong sign on d.
    const Plane wall{{1, 0, 0}, 2.0f};
    struct Case {
        OrientedBox box;
        const Plane* plane;
        int want;
    };
    const Case cases[] = {
        {Box({0, 0, 0}, {1, 1, 1}), &ground, 0},
        {Box({0, 0.5f, 0}, {1, 1, 1}), &ground, 0},  // touching
        {Box({0, 0.6f, 0}, {1, 1, 1}), &ground, 1},
        {Box({0, -0.6f, 0}, {1, 1, 1}), &ground, -1},
        {Box({0, 0.6f, 0}, {1, 1, 1}, {kR, kR, 0}, {-kR, kR, 0}, {0, 0, 1}), &ground, 0},
        {Box({2.4f, 0, 0}, {1, 1, 1}), &wall, 0},
        {Box({2.6f, 0, 0}, {1, 1, 1}), &wall, 1},
        {Box({1.4f, 0, 0}, {1, 1, 1}), &wall, -1},
    };
    // The turned box at height 0.6 straddles the ground because it reaches 0.707 down, where the
    // upright one reaches only 0.5.
    for (const Case& c : cases) EXPECT_EQ(ClassifyObbPlane(c.box, *c.plane), c.want) << c.box.centre.x << "," << c.box.centre.y;
}

TEST(RayAabb, HitsAndMisses) {
    const Vector3 lo{-1, -1, -1}, hi{1, 1, 1};
    Vector3 hit{9, 9, 9};
    float distance = 9.0f;
    ASSERT_TRUE(IntersectRayAabb({0, 0, -5}, {0, 0, 1}, lo, hi, hit, distance));
    ExpectVec(hit, {0, 0, -1}, "+Z");
    EXPECT_FLOAT_EQ(distance, 4.0f);

    // Both X and Z are entered at t = 4. The distance is 4 although the path is longer, because
    // the direction is not a unit vector.
    ASSERT_TRUE(IntersectRayAabb({-5, 0.5f, -5}, {1, 0, 1}, lo, hi, hit, distance));
    ExpectVec(hit, {-1, 0.5f, -1}, "diagonal");
    EXPECT_FLOAT_EQ(distance, 4.0f);

    // In the last row X is entered at 4 and Z at 40; by then x is 35, far past the box.
    const struct {
        Vector3 origin, direction;
    } misses[] = {
        {{0, 0, -5}, {0, 0, -1}},  // box behind the ray
        {{0, 5, -5}, {0, 0, 1}},   // passes above
        {{5, 0, 0}, {0, 0, 1}},    // parallel to the slab it is outside of
        {{-5, 0, -5}, {1, 0, 0.1f}},
    };
    for (const auto& m : misses) {
        hit = {9, 9, 9};
        distance = 9.0f;
        EXPECT_FALSE(IntersectRayAabb(m.origin, m.direction, lo, hi, hit, distance));
        ExpectVec(hit, {9, 9, 9}, "untouched on a miss");
        EXPECT_EQ(distance, 9.0f);
    }

    // An origin inside returns true without writing, so a caller must not read hit or distance
    // unless it set them beforehand.
    hit = {9, 9, 9};
    distance = 9.0f;
    EXPECT_TRUE(IntersectRayAabb({0, 0, 0}, {0, 0, 1}, lo, hi, hit, distance));
    ExpectVec(hit, {9, 9, 9}, "inside");
    EXPECT_EQ(distance, 9.0f);
}

TEST(BoxAxes, MostVerticalAxisAndHeight) {
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1})), 1);
    // The third axis points straight down; the sign does not matter, only the size of its Y part.
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0})), 2);
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {kR, kR, 0}, {-kR, kR, 0}, {0, 0, 1})), 0);  // tie
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0})), 0);
    // Normalised first: the long axis with a small slope is the less vertical.
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {10, 1, 0}, {0, 0.2f, 0.1f}, {0, 0, 1})), 1);

    EXPECT_FLOAT_EQ(GetObbHeight(Box({}, {1, 2, 3})), 2.0f);
    EXPECT_FLOAT_EQ(GetObbHeight(Box({}, {1, 2, 3}, {5, 0, 0}, {0, 7, 0}, {0, 0, 9})), 2.0f);
    // Each of the two slanted axes adds 2 * 0.707; the third is level, so its size of 4 adds
    // nothing.
    EXPECT_NEAR(GetObbHeight(Box({}, {2, 2, 4}, {kR, kR, 0}, {-kR, kR, 0}, {0, 0, 1})), 2.0f * std::sqrt(2.0f),
                1e-5f);
}

TEST(Quaternion, RoundTrip) {
    // The cases reach different formulas: the first two have a positive trace, the half turns
    // about X and Z take the branches for x and z, and the last has a trace of exactly 0, which
    // takes the x branch.
    const Quaternion cases[] = {{0, 0, 0, 1}, {0, kR, 0, kR}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const Quaternion& q : cases) {
        Quaternion back = QuaternionFromMatrix(MatrixFromQuaternion(q));
        // A quaternion and its negative describe the same rotation, so the sign is matched through
        // the dot product before comparing.
        float sign = (back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(back.x * sign, q.x, 1e-5f);
        EXPECT_NEAR(back.y * sign, q.y, 1e-5f);
        EXPECT_NEAR(back.z * sign, q.z, 1e-5f);
        EXPECT_NEAR(back.w * sign, q.w, 1e-5f);
    }
}

}  // namespace
