#include <gtest/gtest.h>

#include <cmath>

#include "core/math/box_tests.h"
#include "core/math/heading.h"
#include "core/math/model_math.h"
#include "core/math/quaternion.h"
#include "engine3d/model.h"
#include "session/model_visibility.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kR = 0.70710678f;  // sin 45 = cos 45

OrientedBox Box(Vector3 centre, Vector3 size, Vector3 a0 = {1, 0, 0}, Vector3 a1 = {0, 1, 0},
                Vector3 a2 = {0, 0, 1}) {
    return OrientedBox{centre, size, {a0, a1, a2}};
}

// A box turned 45 degrees about Y.
OrientedBox TurnedBox(Vector3 centre, Vector3 size) {
    return Box(centre, size, {kR, 0, kR}, {0, 1, 0}, {-kR, 0, kR});
}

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
        EXPECT_TRUE(angle >= 0.0f && angle < 2 * kPi);
    }
}

TEST(Heading, EightWayDirection) {
    const std::pair<float, int> cases[] = {
        {0.0f, 0},   {22.4f, 0}, {22.5f, 1},  {45.0f, 1},  {67.5f, 2},  {180.0f, 4}, {270.0f, 6},
        {337.4f, 7}, {337.5f, 0}, {359.0f, 0}, {-22.4f, 0}, {-30.0f, 0}, {-67.4f, 0}, {-100.0f, 7},
        {720.0f, 0}, {1e30f, 0},  {NAN, 0},    {INFINITY, 0},
    };
    for (auto [angle, want] : cases) EXPECT_EQ(AngleToDirection8(angle), want) << angle;
}

TEST(ObbObb, TouchingCountsAndGapSeparates) {
    OrientedBox a = Box({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(IntersectObbObb(a, Box({1.0f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(IntersectObbObb(a, Box({1.001f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(IntersectObbObb(a, Box({0, 0, -1.001f}, {1, 1, 1})));
    EXPECT_TRUE(IntersectObbObb(a, Box({0.2f, 0.1f, 0}, {0.1f, 0.1f, 0.1f})));  // inside
    // Scaled axes are normalised: the size alone gives the extent.
    EXPECT_FALSE(IntersectObbObb(a, Box({1.001f, 0, 0}, {1, 1, 1}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4})));
    // A box turned 45 degrees reaches sqrt(2)/2 along X.
    EXPECT_TRUE(IntersectObbObb(a, TurnedBox({1.15f, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(IntersectObbObb(a, TurnedBox({1.25f, 0, 0}, {1, 1, 1})));
}

TEST(ObbObb, EdgeAxisSeparates) {
    // Two bars with diamond cross-sections, one along X, one along Z above
    // it: their ridges cross at right angles, and only the cross product of
    // the bars' long axes (Y) separates them; every face axis overlaps.
    OrientedBox along_x = Box({0, 0, 0}, {4, 0.2f, 0.2f}, {1, 0, 0}, {0, kR, kR}, {0, -kR, kR});
    OrientedBox along_z = Box({0, 0.3f, 0}, {0.2f, 0.2f, 4}, {kR, kR, 0}, {-kR, kR, 0}, {0, 0, 1});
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
    EXPECT_FALSE(IntersectSphereObb({1.5f, 1.5f, 0}, 1.41f, box, closest));
    ExpectVec(closest, {0.5f, 0.5f, 0}, "edge");
    EXPECT_TRUE(IntersectSphereObb({1.5f, 1.5f, 0}, 1.42f, box, closest));

    Vector3 p;
    ClosestPointOnObb({3, 0, 0}, TurnedBox({0, 0, 0}, {2, 2, 2}), p);
    ExpectVec(p, {std::sqrt(2.0f), 0, 0}, "turned corner");
    ClosestPointOnObb({0.1f, 0.2f, 0.3f}, Box({0, 0, 0}, {1, 1, 1}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}), p);
    ExpectVec(p, {0.1f, 0.2f, 0.3f}, "inside");
}

TEST(ObbPlane, Classify) {
    const Plane ground{{0, 1, 0}, 0.0f};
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
    for (const Case& c : cases) EXPECT_EQ(ClassifyObbPlane(c.box, *c.plane), c.want) << c.box.centre.x << "," << c.box.centre.y;
}

TEST(RayAabb, HitsAndMisses) {
    const Vector3 lo{-1, -1, -1}, hi{1, 1, 1};
    Vector3 hit{9, 9, 9};
    float distance = 9.0f;
    ASSERT_TRUE(IntersectRayAabb({0, 0, -5}, {0, 0, 1}, lo, hi, hit, distance));
    ExpectVec(hit, {0, 0, -1}, "+Z");
    EXPECT_FLOAT_EQ(distance, 4.0f);

    ASSERT_TRUE(IntersectRayAabb({-5, 0.5f, -5}, {1, 0, 1}, lo, hi, hit, distance));
    ExpectVec(hit, {-1, 0.5f, -1}, "diagonal");
    EXPECT_FLOAT_EQ(distance, 4.0f);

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

    hit = {9, 9, 9};
    distance = 9.0f;
    EXPECT_TRUE(IntersectRayAabb({0, 0, 0}, {0, 0, 1}, lo, hi, hit, distance));
    ExpectVec(hit, {9, 9, 9}, "inside");
    EXPECT_EQ(distance, 9.0f);
}

TEST(BoxAxes, MostVerticalAxisAndHeight) {
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1})), 1);
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0})), 2);
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {kR, kR, 0}, {-kR, kR, 0}, {0, 0, 1})), 0);  // tie
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0})), 0);
    // Normalised first: the long axis with a small slope is the less vertical.
    EXPECT_EQ(GetMostVerticalAxis(Box({}, {1, 1, 1}, {10, 1, 0}, {0, 0.2f, 0.1f}, {0, 0, 1})), 1);

    EXPECT_FLOAT_EQ(GetObbHeight(Box({}, {1, 2, 3})), 2.0f);
    EXPECT_FLOAT_EQ(GetObbHeight(Box({}, {1, 2, 3}, {5, 0, 0}, {0, 7, 0}, {0, 0, 9})), 2.0f);
    EXPECT_NEAR(GetObbHeight(Box({}, {2, 2, 4}, {kR, kR, 0}, {-kR, kR, 0}, {0, 0, 1})), 2.0f * std::sqrt(2.0f),
                1e-5f);
}

Matrix4 Rows(Vector3 r0, Vector3 r1, Vector3 r2, Vector3 t) {
    Matrix4 m;
    const Vector3 rows[4] = {r0, r1, r2, t};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] = rows[r][c];
    return m;
}

TEST(Quaternion, RoundTrip) {
    const Quaternion cases[] = {{0, 0, 0, 1}, {0, kR, 0, kR}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const Quaternion& q : cases) {
        Quaternion back = QuaternionFromMatrix(MatrixFromQuaternion(q));
        float sign = (back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w) < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(back.x * sign, q.x, 1e-5f);
        EXPECT_NEAR(back.y * sign, q.y, 1e-5f);
        EXPECT_NEAR(back.z * sign, q.z, 1e-5f);
        EXPECT_NEAR(back.w * sign, q.w, 1e-5f);
    }
}

TEST(BoneTransform, PoseOfNamedBone) {
    dxModel model;
    model.world = Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0});
    // Turned 90 degrees about Y (X goes to -Z), scaled 1, 2, 3, one up.
    model.bones.push_back({"hand", Rows({0, 0, -1}, {0, 2, 0}, {3, 0, 0}, {0, 1, 0})});
    model.bones.push_back({"head", Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0})});

    BoneTransform pose;
    GetModelBoneTransform(pose, model, "hand");
    ExpectVec(pose.position, {10, 1, 0}, "position");
    EXPECT_NEAR(pose.rotation.x, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(pose.rotation.y), kR, 1e-5f);
    EXPECT_NEAR(pose.rotation.z, 0.0f, 1e-5f);
    EXPECT_NEAR(pose.rotation.w * pose.rotation.y, 0.5f, 1e-5f);  // same sign: +90 degrees
    ExpectVec(pose.scale, {1, 2, 3}, "scale");

    // The bone's offset is carried through the model's rotation.
    model.world = Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0});
    GetModelBoneTransform(pose, model, "head");
    ExpectVec(pose.position, {0, 0, -1}, "turned model");
    ExpectVec(pose.scale, {1, 1, 1}, "turned model scale");

    for (const char* name : {"Head", "", static_cast<const char*>(nullptr)}) {
        pose.position = {5, 5, 5};
        pose.scale = {5, 5, 5};
        GetModelBoneTransform(pose, model, name);
        ExpectVec(pose.position, {0, 0, 0}, "unknown");
        ExpectVec(pose.scale, {1, 1, 1}, "unknown");
        EXPECT_EQ(pose.rotation.w, 1.0f);
    }
}

class LodTest : public ::testing::Test {
protected:
    dxModelPart* AddPart(std::initializer_list<float> switches, Vector3 lo, Vector3 hi, uint32_t primitives = 1) {
        auto part = std::make_unique<dxModelPart>();
        int i = 0;
        for (float s : switches) {
            if (s >= 0) part->lod[i] = std::make_unique<dxMesh>(dxMesh{s, primitives});
            ++i;
        }
        part->boxMin = lo;
        part->boxMax = hi;
        model_.parts.push_back(std::move(part));
        return model_.parts.back().get();
    }
    void TearDown() override { ClearViewFrustum(); }

    dxModel model_;
    dxRenderQueue queue_;
};

TEST_F(LodTest, PicksLevelByDistance) {
    model_.position = {0, 0, 10};
    dxModelPart* a = AddPart({0, 5, 20}, {1, 0, 0}, {2, 1, 1});
    dxModelPart* hidden = AddPart({0}, {1, 0, 0}, {2, 1, 1});
    hidden->flags = dxModelPart::kHidden;
    dxModelPart* c = AddPart({-1, -1, 8}, {-3, 0, 0}, {-2, 1, 1});
    AddPart({15}, {1, 0, 0}, {2, 1, 1});        // too near for any level
    AddPart({0}, {1, 0, 0}, {2, 1, 1}, 0);      // no geometry

    AddLodPartsToDrawList(queue_, {0, 0, 0}, model_, false);
    ASSERT_EQ(queue_.Entries().size(), 2u);
    EXPECT_EQ(queue_.Entries()[0], a->lod[1].get());
    EXPECT_EQ(queue_.Entries()[1], c->lod[2].get());

    queue_.Clear();
    AddLodPartsToDrawList(queue_, {0, 0, -15}, model_, false);  // distance 25
    ASSERT_EQ(queue_.Entries().size(), 3u);
    EXPECT_EQ(queue_.Entries()[0], a->lod[2].get());

    // Only visible parts: the camera sees x >= 0.
    const Plane planes[6] = {{{1, 0, 0}, 0},     {{-1, 0, 0}, -100}, {{0, 1, 0}, -100},
                             {{0, -1, 0}, -100}, {{0, 0, 1}, -100},  {{0, 0, -1}, -100}};
    SetViewFrustum(planes);
    queue_.Clear();
    AddLodPartsToDrawList(queue_, {0, 0, 0}, model_, true);
    ASSERT_EQ(queue_.Entries().size(), 1u);
    EXPECT_EQ(queue_.Entries()[0], a->lod[1].get());

    queue_.Clear();
    model_.flags = dxModel::kHidden;
    AddLodPartsToDrawList(queue_, {0, 0, 0}, model_, false);
    EXPECT_TRUE(queue_.Entries().empty());
}

}  // namespace
