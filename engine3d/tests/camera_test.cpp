/*
 * Checks the camera's arithmetic: the default lens, projection and frustum, the view derived from
 * position and orientation, rays through screen points, and boxes tested against the frustum
 * planes. Position, orientation and viewport are plain fields, so after changing them a test calls
 * UpdateMatrices before it uses the view, a ray or ApplyCamera. The last test hands the camera to
 * a device and reads the transforms and viewport back.
 */
#include "engine3d/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/tests/engine_fixture.h"

namespace {

using engine_test::EngineTest;

TEST(CameraTest, NewCameraHasTheDefaultLensAndProjection) {
    dxCamera camera;
    // The horizontal half angle is 30 degrees: 1 / tan(30) = 1.7320508. The vertical angle follows
    // from the 640 x 480 shape as 2 * atan(0.75 / 1.7320508) = 0.8172757.
    EXPECT_NEAR(camera.focal, 1.7320508f, 1e-5f);
    EXPECT_NEAR(camera.verticalAngle, 0.8172757f, 1e-5f);
    EXPECT_NEAR(camera.projection.m[0][0], 1.7320508f, 1e-5f);
    // The vertical scale is the horizontal one times width over height: 1.7320508 * 640 / 480.
    EXPECT_NEAR(camera.projection.m[1][1], 2.3094011f, 1e-5f);
    // Far over far minus near, with near 10 and far 10000; the translation term below is this
    // times minus the near distance.
    EXPECT_NEAR(camera.projection.m[2][2], 10000.0f / 9990.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.projection.m[2][3], 1.0f);
    EXPECT_NEAR(camera.projection.m[3][2], -10.0f * 10000.0f / 9990.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera.projection.m[3][3], 0.0f);
    EXPECT_EQ(camera.viewportRecord, (platform::gfx::Viewport{0, 0, 640, 480, 0.0f, 1.0f}));
    // Near plane at z = 10 facing +z, far at 10000 facing -z.
    EXPECT_FLOAT_EQ(camera.frustum[0].Distance({0, 0, 10}), 0.0f);
    EXPECT_FLOAT_EQ(camera.frustum[1].Distance({0, 0, 10000}), 0.0f);
}

TEST(CameraTest, FrustumPlanesHaveTheInsideOnTheirPositiveSide) {
    dxCamera camera;
    const Vector3 inside{0, 0, 100};
    for (const dxPlane& p : camera.frustum) EXPECT_GT(p.Distance(inside), 0.0f);
    // 30 degrees off the axis is the horizontal edge; beyond it is outside.
    EXPECT_LT(camera.frustum[2].Distance({-100, 0, 100}), 0.0f);
    // At depth 100 the side edges lie at 100 * tan(30) = 57.7, so 100 is outside.
    EXPECT_LT(camera.frustum[3].Distance({100, 0, 100}), 0.0f);
    EXPECT_NEAR(camera.frustum[3].Distance({100 * std::tan(0.5236f), 0, 100}), 0.0f, 0.05f);
    // The top and bottom edges are closer, at 100 * 0.75 / 1.732 = 43.3.
    EXPECT_LT(camera.frustum[4].Distance({0, 100, 100}), 0.0f);
    EXPECT_LT(camera.frustum[5].Distance({0, -100, 100}), 0.0f);
}

TEST(CameraTest, ViewIsTheInverseOfThePlacement) {
    dxCamera camera;
    camera.position = {10, 20, 30};
    // The components are x, y, z, w, with sin(45) on the y axis and cos(45) in w, half the turning
    // angle.
    camera.orientation = {0, std::sqrt(0.5f), 0, std::sqrt(0.5f)};  // +90 degrees about y
    camera.UpdateMatrices();
    const Matrix4& v = camera.view;
    // Points are row vectors here, so the translation is taken from row 3 of the matrix.
    auto apply = [&](Vector3 p) {
        return Vector3{p.x * v.m[0][0] + p.y * v.m[1][0] + p.z * v.m[2][0] + v.m[3][0],
                       p.x * v.m[0][1] + p.y * v.m[1][1] + p.z * v.m[2][1] + v.m[3][1],
                       p.x * v.m[0][2] + p.y * v.m[1][2] + p.z * v.m[2][2] + v.m[3][2]};
    };
    const Vector3 origin = apply({10, 20, 30});
    EXPECT_NEAR(Length(origin), 0.0f, 1e-4f);
    // +90 degrees about y takes +z to +x, so the point 5 along world +x is straight ahead.
    const Vector3 front = apply({15, 20, 30});
    EXPECT_NEAR(front.x, 0.0f, 1e-4f);
    EXPECT_NEAR(front.z, 5.0f, 1e-4f);
}

TEST(CameraTest, ScreenPointsBecomeRays) {
    dxCamera camera;
    dxRay centre = camera.ScreenToRay(320, 240, false);
    EXPECT_NEAR(centre.direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.direction.y, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-6f);
    dxRay corner = camera.ScreenToRay(0, 0, false);
    // Screen y grows downward while camera y grows upward, so the top-left pixel gives negative x
    // and positive y.
    EXPECT_LT(corner.direction.x, 0.0f);
    EXPECT_GT(corner.direction.y, 0.0f);
    EXPECT_NEAR(Length(corner.direction), 1.0f, 1e-5f);

    camera.position = {1, 2, 3};
    camera.orientation = {0, std::sqrt(0.5f), 0, std::sqrt(0.5f)};
    camera.UpdateMatrices();
    // With true the ray is in world space: it starts at the camera's position, and the turned
    // camera looks along +x.
    dxRay world = camera.ScreenToRay(320, 240, true);
    EXPECT_NEAR(world.origin.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.origin.y, 2.0f, 1e-4f);
    EXPECT_NEAR(world.origin.z, 3.0f, 1e-4f);
    EXPECT_NEAR(world.direction.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.direction.z, 0.0f, 1e-4f);

    camera.viewport.width = 1;  // half width 0: straight ahead instead of a division by zero
    camera.UpdateMatrices();
    EXPECT_FLOAT_EQ(camera.ScreenToRay(5, 5, false).direction.z, 1.0f);
}

TEST(CameraTest, BoxesAgainstPlanes) {
    dxCamera camera;
    const std::array<dxPlane, 6> world = FrustumToWorld(camera.frustum, camera.view);
    struct Case {
        const char* what;
        dxAABox box;
        bool outside;
    };
    // A box counts as outside only when it lies wholly beyond a plane. The box from z = 5 to 15
    // crosses the near plane at 10 and stays in; the one at the left ends at x = -400, far past
    // the edge near -58.
    const Case cases[] = {
        {"ahead", {{-1, -1, 99}, {1, 1, 101}}, false},
        {"behind", {{-1, -1, -20}, {1, 1, -11}}, true},
        {"straddling the near plane", {{-1, -1, 5}, {1, 1, 15}}, false},
        {"beyond far", {{-1, -1, 10001}, {1, 1, 10002}}, true},
        {"far to the left", {{-500, -1, 99}, {-400, 1, 101}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsBoxOutsidePlanes(world, c.box), c.outside) << c.what;
}

// Unlike the tests above, this one needs the fixture's device, to read back what was set.
class ApplyCameraTest : public EngineTest {};

TEST_F(ApplyCameraTest, SetsViewProjectionAndViewportOnTheDevice) {
    dxCamera camera;
    camera.position = {0, 5, -50};
    camera.viewport = {10, 20, 320, 240};
    camera.UpdateMatrices();
    ApplyCamera(camera);
    platform::gfx::Matrix view, projection;
    ASSERT_EQ(device_->GetTransform(platform::gfx::D3DTS_VIEW, &view), platform::gfx::D3D_OK);
    ASSERT_EQ(device_->GetTransform(platform::gfx::D3DTS_PROJECTION, &projection), platform::gfx::D3D_OK);
    EXPECT_EQ(view, ToDeviceMatrix(camera.view));
    // Without a rotation the view translation is the negated position: (0, 5, -50) becomes (0, -5,
    // 50).
    EXPECT_FLOAT_EQ(view.m[3][1], -5.0f);
    EXPECT_FLOAT_EQ(view.m[3][2], 50.0f);
    EXPECT_EQ(projection, ToDeviceMatrix(camera.projection));
    platform::gfx::Viewport viewport;
    ASSERT_EQ(device_->GetViewport(&viewport), platform::gfx::D3D_OK);
    EXPECT_EQ(viewport, (platform::gfx::Viewport{10, 20, 320, 240, 0.0f, 1.0f}));
}

}  // namespace
