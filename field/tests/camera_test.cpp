/*
 * Pins the camera's numbers: slot defaults, zoom and pitch rules per mode, the orbit, timed turns,
 * shake, picking, visibility and the shadow view. Most tests set a mode and its inputs, call
 * Update, and then read the view record, the matrices or the recording device. The mode comes
 * first because zoom and pitch are interpreted by it. Tests that go through WorldToScreen use the
 * shared main camera, the others a camera of their own. A second fixture works without a device
 * and feeds Init an option file from a temporary archive.
 */
#include "field/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "services/settings/client_settings.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "engine3d/tests/engine_fixture.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "tools/archive_writer.h"
#include "field/tests/angles.h"

namespace {

namespace fs = std::filesystem;
using field_test::kDeg;
using field_test::kPi;

// The main camera fresh for each test, on the recording device.
class CameraTest : public engine_test::EngineTest {
protected:
    CameraTest() {
        // The settings are global, so flags that one test raises, such as 0x400000 for the shake,
        // would otherwise reach the next.
        GetClientSettings() = ClientSettings{};
        camera_.Init();
    }
    // Slot set-up of an orbiting field camera on a 640 x 480 view.
    void Orbit(int32_t mode, const Vector3& target, float yaw, float pitch) {
        // The mode has to precede the pitch, since SetPitch clamps by the current mode: 0.2 stays
        // 0.2 in mode 20 but becomes 0.349 in mode 2.
        camera_.SetMode(mode);
        camera_.SetTarget(target);
        camera_.SetYaw(yaw);
        camera_.SetPitch(pitch);
        camera_.SetViewport(640, 480);
    }
    platform::gfx::Matrix DeviceTransform(uint32_t type) {
        platform::gfx::Matrix m;
        device_->GetTransform(type, &m);
        return m;
    }

    CCamera camera_;
};

TEST_F(CameraTest, InitSetsEverySlotToTheDefaultSetUp) {
    for (int32_t i = 0; i < CCamera::kSlotCount; ++i) {
        const CameraSlot& slot = camera_.GetCurrentSlot();
        EXPECT_EQ(slot.mode, 2);
        EXPECT_FLOAT_EQ(slot.distance, 2200.0f);
        // 20 degrees, which is also the lowest pitch mode 2 allows.
        EXPECT_FLOAT_EQ(slot.pitch, 0.34906587f);
        EXPECT_FLOAT_EQ(slot.zoom, 1.0f);  // no "defaultoption.csv"
        EXPECT_FLOAT_EQ(slot.target.y, 75.0f);
        EXPECT_FLOAT_EQ(slot.view.fieldOfView, 24.0f * kDeg);
        EXPECT_FLOAT_EQ(slot.view.nearZ, 500.0f);
        EXPECT_FLOAT_EQ(slot.view.farZ, 20000.0f);
        EXPECT_EQ(slot.view.viewport.width, 1);
        // The field-of-view rule: aspect 1 gives equal angles.
        EXPECT_NEAR(slot.view.verticalAngle, 24.0f * kDeg, 1e-6f);
        camera_.NextSlot();
    }
}

TEST_F(CameraTest, NextSlotStopsAtTheLastSlotAndInitGoesBack) {
    // Leaves a 5 in slot 0, so that the 2 read at the end proves Init rewrote the slot and did not
    // merely return to it.
    camera_.SetMode(5);
    // 40 steps are more than there are slots; the surplus calls must stay on the last one.
    for (int i = 0; i < 40; ++i) camera_.NextSlot();
    EXPECT_EQ(camera_.GetCurrentSlotIndex(), CCamera::kSlotCount - 1);
    camera_.SetMode(9);  // slot 31 only
    // A push from the last slot has nowhere to go, so the mode just set must still read back.
    camera_.PushSlot();
    EXPECT_EQ(camera_.GetMode(), 9);
    camera_.Init();
    EXPECT_EQ(camera_.GetCurrentSlotIndex(), 0);
    EXPECT_EQ(camera_.GetMode(), 2);
}

// Distance, field of view and clip planes follow from mode and zoom together. In mode 3 the zoom
// is held to 0..1 and the distance runs from 1000 to 4300, so 1.5 gives 4300 and -1 gives 1000.
// Mode 2 at 0.5 lies halfway between 1000 and 2200, at 1600.
TEST_F(CameraTest, ZoomFormulasOfTheModes) {
    struct Case {
        int32_t mode;
        float zoom;
        float distance, fovDeg, nearZ, farZ;
    };
    const Case cases[] = {
        {3, 1.5f, 4300.0f, 20.0f, 500.0f, 25600.0f},  // clamped to 1
        {3, -1.0f, 1000.0f, 24.0f, 100.0f, 15000.0f},
        {2, 0.5f, 1600.0f, 24.0f, 300.0f, 17500.0f},
        {4, 0.5f, 1400.0f, 19.5f, 275.0f, 22800.0f},
        {6, 1.0f, 1500.0f, 45.0f, 50.0f, 50000.0f},
        {14, 0.0f, 10750.0f, 45.0f, 50.0f, 50000.0f},
        {17, 1.0f, 4300.0f, 20.0f, 500.0f, 25600.0f},
        {19, 1.0f, 250.0f, 45.0f, 45.0f, 45000.0f},
        {25, 0.5f, 575.0f, 45.0f, 50.0f, 75000.0f},
        {24, 0.5f, 2700.0f, 45.0f, 50.0f, 50000.0f},  // partner-protect state 0
    };
    for (const Case& c : cases) {
        camera_.Init();
        camera_.SetMode(c.mode);
        camera_.SetZoom(c.zoom);
        const CameraSlot& slot = camera_.GetCurrentSlot();
        EXPECT_NEAR(slot.distance, c.distance, 1e-2f) << c.mode;
        EXPECT_NEAR(slot.view.fieldOfView, c.fovDeg * kDeg, 1e-5f) << c.mode;
        EXPECT_NEAR(slot.view.nearZ, c.nearZ, 1e-2f) << c.mode;
        EXPECT_NEAR(slot.view.farZ, c.farZ, 1e-1f) << c.mode;
    }
    // Modes 0, 16 and 27 only keep the zoom.
    for (int32_t mode : {0, 16, 27}) {
        // A fresh Init makes 2200 and 500 the values these modes have to leave alone.
        camera_.Init();
        camera_.SetMode(mode);
        camera_.SetZoom(0.3f);
        EXPECT_FLOAT_EQ(camera_.GetZoom(), 0.3f);
        EXPECT_FLOAT_EQ(camera_.GetDistance(), 2200.0f) << mode;
        EXPECT_FLOAT_EQ(camera_.GetViewRecord().nearZ, 500.0f) << mode;
    }
}

// The radian literals are easier to check in degrees: 0.34906587 is 20, 1.553343 is 89 and
// 0.0017453293 is 0.1. Each row gives one input beyond a limit, or one inside the range that must
// pass unchanged.
TEST_F(CameraTest, PitchLimitsOfTheModes) {
    struct Case {
        int32_t mode;
        float in;
        float out;
    };
    const Case cases[] = {
        {2, 0.2f, 0.34906587f}, {2, 1.4f, 1.293157f},    {20, 0.2f, 0.2f},        {20, 1.4f, 1.4f},
        {6, -1.0f, -20 * kDeg}, {6, 1.6f, 1.553343f},     {15, 0.1f, 30 * kDeg},  {18, -2.0f, -1.553343f},
        {21, -1.0f, -45 * kDeg}, {22, -1.0f, 0.0f},       {17, 0.0f, 0.0017453293f},
    };
    for (const Case& c : cases) {
        camera_.SetMode(c.mode);
        camera_.SetPitch(c.in);
        EXPECT_NEAR(camera_.GetPitch(), c.out, 1e-6f) << c.mode << " " << c.in;
    }
    // The restricted-angle setting narrows mode 6.
    GetClientSettings().block.SettingsFlags |= 0x80000;
    camera_.SetMode(6);
    camera_.SetPitch(-1.0f);
    // The same input stopped at -20 degrees in the table above; with the flag set the lower limit
    // is +20.
    EXPECT_NEAR(camera_.GetPitch(), 20 * kDeg, 1e-6f);
    // The monster guide's mode looks only from above while its preview
    // shows a material.
    SetGuideMaterialQuery([] { return true; });
    camera_.SetMode(21);
    camera_.SetPitch(-1.0f);
    EXPECT_NEAR(camera_.GetPitch(), 0.0f, 1e-6f);
    // The query is installed globally and would outlast this test. With it gone the same input
    // reaches -45 degrees again.
    SetGuideMaterialQuery(nullptr);
    camera_.SetPitch(-1.0f);
    EXPECT_NEAR(camera_.GetPitch(), -45 * kDeg, 1e-6f);
}

// The sky flag matters only for some kinds: 1 and 4 both turn into mode 6 and 12 goes from mode 3
// to 12, while 9 stays at 7 and 17 at 24.
TEST(CameraModeForMap, KindsAndTheSkyFlag) {
    struct Case {
        int32_t kind;
        bool sky;
        int32_t mode;
    };
    const Case cases[] = {{1, false, 3}, {3, false, 2},  {4, false, 4},  {7, false, 2},   {9, false, 7},
                          {10, false, 8}, {14, false, 15}, {17, false, 24}, {12, false, 3}, {1, true, 6},
                          {4, true, 6},  {9, true, 7},   {12, true, 12}, {17, true, 24}};
    for (const Case& c : cases) EXPECT_EQ(CameraModeForMapKind(c.kind, c.sky), c.mode) << c.kind << " " << c.sky;
}

TEST_F(CameraTest, YawWrapsOnceIntoOneTurn) {
    camera_.SetYaw(-0.1f);
    EXPECT_NEAR(camera_.GetYaw(), 2 * kPi - 0.1f, 1e-5f);
    camera_.SetYaw(13.0f);
    // Only one turn is taken off: 13.0 becomes about 6.717, still above a full turn of 6.283.
    EXPECT_NEAR(camera_.GetYaw(), 13.0f - 2 * kPi, 1e-5f);
    // The heading turns the yaw by its change and wraps it.
    camera_.SetYaw(0.0f);
    camera_.SetHeading(180);
    EXPECT_NEAR(camera_.GetYaw(), kPi, 1e-5f);
    // From 180 to -90 the heading changes by -270 degrees, so the yaw goes from 180 to -90 and
    // wraps to 270. The heading itself is kept unwrapped.
    camera_.SetHeading(-90);
    EXPECT_NEAR(camera_.GetYaw(), 1.5f * kPi, 1e-5f);
    EXPECT_EQ(camera_.GetHeading(), -90);
}

TEST_F(CameraTest, UpdateOrbitsTheTargetAndSetsTheDeviceTransforms) {
    Orbit(3, {100, 0, 200}, 30 * kDeg, 40 * kDeg);
    camera_.SetZoom(0.0f);  // distance 1000
    camera_.Update();
    const dxCamera& view = camera_.GetViewRecord();
    const float d = 1000.0f;
    // The eye sits behind the target against the viewing direction, raised by the pitch. With
    // these angles it lies at about (-283.0, 642.8, -463.4).
    EXPECT_NEAR(view.position.x, 100 - d * std::cos(40 * kDeg) * std::sin(30 * kDeg), 1e-2f);
    EXPECT_NEAR(view.position.y, d * std::sin(40 * kDeg), 1e-2f);
    EXPECT_NEAR(view.position.z, 200 - d * std::cos(40 * kDeg) * std::cos(30 * kDeg), 1e-2f);
    // The target lies straight ahead at the distance in view space.
    const Matrix4& m = camera_.GetViewMatrix();
    const Vector3 t{100, 0, 200};
    for (int c = 0; c < 3; ++c) {
        // Points are row vectors here, so each component uses a column of the matrix and the
        // translation sits in row 3.
        const float v = t.x * m.m[0][c] + t.y * m.m[1][c] + t.z * m.m[2][c] + m.m[3][c];
        EXPECT_NEAR(v, c == 2 ? d : 0.0f, 1e-2f) << c;
    }
    // The device got the view, the projection and the viewport.
    const platform::gfx::Matrix deviceView = DeviceTransform(platform::gfx::D3DTS_VIEW);
    const platform::gfx::Matrix deviceProj = DeviceTransform(platform::gfx::D3DTS_PROJECTION);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(deviceView.m[r][c], m.m[r][c]);
            EXPECT_FLOAT_EQ(deviceProj.m[r][c], camera_.GetProjMatrix().m[r][c]);
        }
    // Horizontal field of view 24 degrees: x scale is its half-angle cotangent.
    EXPECT_NEAR(camera_.GetProjMatrix().m[0][0], 1.0f / std::tan(12 * kDeg), 1e-4f);
    // The vertical scale is the horizontal one times width over height: about 4.705 times 4/3
    // gives 6.273, which keeps pixels square.
    EXPECT_NEAR(camera_.GetProjMatrix().m[1][1], 1.0f / std::tan(12 * kDeg) * 640.0f / 480.0f, 1e-4f);
    platform::gfx::Viewport viewport;
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.width, 640u);
    EXPECT_EQ(viewport.height, 480u);
}

TEST_F(CameraTest, ManualModeKeepsTheEyeAndOrientationItIsGiven) {
    camera_.SetMode(kCameraModeManual);
    camera_.SetViewport(640, 480);
    camera_.SetEyePosition({0, 175, -650});
    // In this mode the orientation is not derived from a target, so the test computes one that
    // looks from the eye at (0, 1, 0).
    camera_.SetOrientation(LookAtOrientation({0, 175, -650}, {0, 1, 0}, {0, 1, 0}));
    camera_.Update();
    EXPECT_FLOAT_EQ(camera_.GetViewRecord().position.y, 175.0f);
    // The look-at point projects to the centre of the screen.
    const Vector3 screen = ProjectPoint({0, 1, 0}, {0, 0, 640, 480, 0, 1}, camera_.GetProjMatrix(),
                                        camera_.GetViewMatrix(), Matrix4{});
    EXPECT_NEAR(screen.x, 320.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 240.0f, 1e-2f);
}

TEST_F(CameraTest, TimedTurnTakesTheShortWayAndEndsByItself) {
    // Turns are timed by the platform clock; a manual one makes the halfway point exact.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    Orbit(3, {0, 0, 0}, 350 * kDeg, 0.5f);
    // From 350 to 10 degrees the short way is 20 degrees forward through 0, not 340 back through
    // 180.
    camera_.StartTurn(1, 10 * kDeg, CCamera::kTurnMs);
    EXPECT_NEAR(camera_.GetYaw(), 10 * kDeg, 1e-5f);  // stored at once
    // GetYaw already holds the end angle, so the angle on show is measured from the eye-to-target
    // vector after an Update.
    const auto shownYaw = [&] {
        camera_.Update();
        const Vector3 toTarget = camera_.GetTargetPtr() - camera_.GetViewRecord().position;
        return std::atan2(toTarget.x, toTarget.z);
    };
    clock.AdvanceMilliseconds(100);
    EXPECT_NEAR(shownYaw(), 0.0f, 1e-3f);  // half way is 0 degrees, not 180
    clock.AdvanceMilliseconds(100);
    EXPECT_NEAR(shownYaw(), 10 * kDeg, 1e-3f);
    // The opposite direction shows the end direction at once.
    camera_.StartTurn(1, 190 * kDeg, CCamera::kTurnMs);
    clock.AdvanceMilliseconds(50);
    // 190 lies exactly opposite 10, so neither way is shorter and nothing is interpolated, even 50
    // ms in. atan2 reports 190 as -170, hence the absolute value.
    EXPECT_NEAR(std::fabs(shownYaw()), 170 * kDeg, 1e-3f);
}

// The factor falls in a straight line from 1 at distance 600 to 0 at 8000, a slope of 1/7400. At
// 4300 that is 1 - 3700/7400 = 0.5, at 7500 about 0.068. It is not clamped, so callers must expect
// negative values farther out.
TEST_F(CameraTest, CameraDistanceFactorFollowsTheDistance) {
    struct Case {
        int32_t mode;
        float zoom;
        float factor;
    };
    // Distances 600, 4300 and 7500.
    const Case cases[] = {{4, 0.0f, 1.0f}, {3, 1.0f, 0.5f}, {18, 1.0f, 1.0f - 6900.0f * 0.00013513514f}};
    for (const Case& c : cases) {
        camera_.SetMode(c.mode);
        camera_.SetZoom(c.zoom);
        camera_.SetViewport(640, 480);
        // The factor is read through a free function without a camera argument, so it reflects the
        // camera updated last.
        camera_.Update();
        EXPECT_NEAR(GetCameraDistanceFactor(), c.factor, 1e-4f) << c.mode;
    }
    camera_.SetMode(14);  // 20000 units away: beyond 8000
    camera_.SetZoom(1.0f);
    camera_.Update();
    EXPECT_LT(GetCameraDistanceFactor(), 0.0f);
}

TEST_F(CameraTest, ShakeMovesTheEyeAlongTheCameraAxesUnlessSwitchedOff) {
    Orbit(3, {0, 0, 0}, 0.0f, 0.0f);
    camera_.SetPitch(20 * kDeg);
    camera_.Update();
    const Vector3 still = camera_.GetViewRecord().position;
    // The first argument is the offset upwards, the second the one to the right.
    camera_.SetShakeOffset(0.0f, 10.0f);
    camera_.Update();
    EXPECT_NEAR(camera_.GetViewRecord().position.x - still.x, 10.0f, 1e-3f);  // yaw 0: right is +x
    GetClientSettings().block.SettingsFlags |= 0x400000;
    camera_.Update();
    // The offset is still stored; the flag only keeps it out of the view. Returning to the still
    // position also shows that Update rebuilds the eye each time instead of adding to the previous
    // one.
    EXPECT_NEAR(camera_.GetViewRecord().position.x, still.x, 1e-3f);
}

// Every screen point's picking ray, followed out to a depth, projects back
// onto the same pixel; points behind the eye project outside the depth range.
TEST_F(CameraTest, PickRaysAndWorldToScreenMeetOnTheScreen) {
    GetMainCamera().Init();
    // WorldToScreen takes no camera and projects through the main one, so the rays must come from
    // it too.
    CCamera& main = GetMainCamera();
    main.SetMode(3);
    main.SetTarget({500, 0, -200});
    main.SetYaw(1.0f);
    main.SetPitch(0.6f);
    main.SetViewport(640, 480);
    main.Update();
    struct Point {
        int32_t x, y;
    };
    const Point points[] = {{320, 240}, {0, 0}, {639, 479}, {0, 479}, {639, 0}, {100, 400}};
    for (const Point& p : points) {
        // True asks for the ray in world space; the centre check below passes false for view
        // space.
        const dxRay ray = main.MakeRay(p.x, p.y, true);
        for (float depth : {600.0f, 5000.0f}) {
            const Vector3 world = ray.origin + Normalize(ray.direction) * depth;
            const Vector3 screen = WorldToScreen(world);
            EXPECT_NEAR(screen.x, static_cast<float>(p.x), 0.05f) << p.x << "," << p.y << " at " << depth;
            EXPECT_NEAR(screen.y, static_cast<float>(p.y), 0.05f) << p.x << "," << p.y << " at " << depth;
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_LT(screen.z, 1.0f);
        }
        const Vector3 behind = ray.origin - Normalize(ray.direction) * 300.0f;
        // Dividing by a negative view depth still yields plausible x and y for such a point, so z
        // above 1 is what tells a caller to drop it.
        EXPECT_GT(WorldToScreen(behind).z, 1.0f);
    }
    // The view-space ray of the centre runs straight ahead.
    const dxRay centre = main.GetPickRay(320, 240, false);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    // The main camera is shared by the whole test program and must not keep this set-up.
    main.Init();
}

TEST_F(CameraTest, AnEmptyScreenKeepsTheMatricesFinite) {
    camera_.SetMode(3);
    camera_.SetViewport(0, 0);
    camera_.Update();
    for (const auto& row : camera_.GetProjMatrix().m)
        for (float v : row) EXPECT_TRUE(std::isfinite(v));
    // A zero size is raised to 1, which keeps the aspect ratio, and with it the projection, free
    // of a division by zero.
    EXPECT_EQ(camera_.GetViewportWidth(), 1);
}

TEST_F(CameraTest, WorldToScreenWithoutDeviceIsTheOrigin) {
    // Removes the device the fixture made; the zeros below are the fallback result, not a
    // projected position.
    dxDestroyDeviceWrapper();
    const Vector3 screen = WorldToScreen({1, 2, 3});
    EXPECT_EQ(screen.x, 0.0f);
    EXPECT_EQ(screen.y, 0.0f);
    EXPECT_EQ(screen.z, 0.0f);
}

TEST_F(CameraTest, VisibilityTestsAgainstTheFrustum) {
    // Looking along +z from the origin, 45 degrees across, near 50, far 50000.
    camera_.SetMode(kCameraModeManual);
    // Manual mode takes these three as given instead of deriving them from a zoom.
    camera_.SetFov(45 * kDeg);
    camera_.SetNear(50.0f);
    camera_.SetFar(50000.0f);
    camera_.SetViewport(640, 480);
    camera_.Update();
    struct Case {
        const char* what;
        Vector3 centre;
        float half;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 1000}, 10, true},
        {"behind", {0, 0, -1000}, 10, false},
        {"straddling the near plane", {0, 0, 45}, 10, true},
        {"beyond the far plane", {0, 0, 50100}, 10, false},
        {"off to the right", {1000, 0, 1000}, 10, false},
        {"reaching in from the right", {1000, 0, 1000}, 700, true},
        {"above", {0, 1000, 1000}, 10, false},
    };
    // At z = 1000 the view reaches 1000 * tan(22.5 degrees), about 414, to the right. A centre at
    // x = 1000 is then about 541 from the right plane: half size 10 stays outside, 700 reaches in.
    // The sphere, the bounds and the oriented box must agree on every row.
    for (const Case& c : cases) {
        EXPECT_EQ(camera_.IsSphereVisible(c.centre, c.half), c.visible) << c.what;
        const Vector3 h{c.half, c.half, c.half};
        EXPECT_EQ(camera_.IsBoundsInView(c.centre - h, c.centre + h), c.visible) << c.what;
        dxOrientedBox box;
        box.centre = c.centre;
        // An oriented box stores full edge lengths, so the half size is doubled.
        box.size = h * 2.0f;
        box.axis[0] = {1, 0, 0};
        box.axis[1] = {0, 1, 0};
        box.axis[2] = {0, 0, 1};
        EXPECT_EQ(camera_.IsBoxInView(box), c.visible) << c.what;
    }
    const std::array<dxPlane, 6> planes = camera_.TransformFrustumPlanes();
    // Plane 0 is the near plane, so a point at z = 50 lies on it. Distances are positive on the
    // inner side.
    EXPECT_NEAR(planes[0].Distance({0, 0, 50}), 0.0f, 1e-3f);
    EXPECT_GT(planes[1].Distance({0, 0, 100}), 0.0f);
}

TEST_F(CameraTest, ShadowCameraLooksDownOnTheFocus) {
    Orbit(3, {0, 0, 0}, 0.0f, 0.5f);
    camera_.Update();
    camera_.SetupShadowCamera({0, 0, 0}, nullptr);
    // The focus lies ahead of the light eye on the view axis.
    const Matrix4& v = camera_.shadowView;
    // View-space z of the focus. As the focus is the origin, only the translation term remains.
    const float depth = 0 * v.m[0][2] + 0 * v.m[1][2] + 0 * v.m[2][2] + v.m[3][2];
    EXPECT_GT(depth, 50.0f);
    EXPECT_LT(depth, 10000.0f);
    EXPECT_NEAR(camera_.shadowProj.m[0][0], camera_.shadowProj.m[1][1], 1e-6f);  // a square box
    // The focus must lie on the inner side of every shadow plane, or its own shadow would be
    // culled.
    for (const dxPlane& p : camera_.shadowPlanes) EXPECT_GT(p.Distance({0, 0, 0}), 0.0f);
    Vector3 point{0, 0, 0};
    camera_.LiftShadowFocus(&point);
    EXPECT_GT(point.y, 0.0f);
    // The lift also shifts the point sideways, by the cosine of the yaw in x, and not only
    // upwards.
    EXPECT_NEAR(point.x, 1.0f, 1e-4f);  // cos(yaw 0)
    // A null point must be accepted; the test passes if the call simply returns.
    camera_.LiftShadowFocus(nullptr);
}

// The start zoom comes from the option defaults of the table archive.
class CameraZoomFileTest : public ::testing::Test {
protected:
    CameraZoomFileTest() : base_("camzoom") { LockManager::Create(); }
    ~CameraZoomFileTest() override { LockManager::Destroy(); }
    // Builds a table archive holding only the option file, at the paths the loader expects, and
    // loads it as archive 1. It returns void because a failing ASSERT leaves just the function it
    // stands in.
    void WriteOptions(std::string_view options) {
        tools::ArchiveWriter writer;
        writer.Add("defaultoption.csv", options, true);
        const fs::path index = base_.root() / platform::NativePath(GetArchiveHeaderName(1));
        const fs::path records = base_.root() / platform::NativePath(GetArchiveDataName(1));
        fs::create_directories(index.parent_path());
        fs::create_directories(records.parent_path());
        ASSERT_TRUE(writer.Write(index.string(), records.string()));
        ASSERT_TRUE(LoadArchiveIndex(1));
    }
    // TearDown runs before the fixture's destructor, so the archive is released while the lock
    // manager and the temporary directory still exist.
    void TearDown() override { GetArchive(1)->Release(); }
    vyr_test::TempBaseDirectory base_;
};

TEST_F(CameraZoomFileTest, CamZoomIsAPercentage) {
    WriteOptions("[Env]\r\nCamZoom=50\r\n");
    CCamera camera;
    camera.Init();
    // The file is applied to every slot, not just the current one: 50 percent reads back as 0.5
    // throughout.
    for (int32_t i = 0; i < CCamera::kSlotCount; ++i, camera.NextSlot()) EXPECT_FLOAT_EQ(camera.GetZoom(), 0.5f);
    WriteOptions("[Env]\r\nCamZoom=\"half\"\r\n");  // not a number: the default stays
    // This camera still holds 0.5 from the first file, so reading 1.0 shows that Init restores the
    // default when the value cannot be parsed.
    camera.Init();
    EXPECT_FLOAT_EQ(camera.GetZoom(), 1.0f);
}

}  // namespace
