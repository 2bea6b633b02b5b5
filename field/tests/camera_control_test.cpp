// The camera's collision with the scene, the camera task on a test clock,
// the free camera, the castle flight and the scene light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "app/desktop/desktop.h"
#include "services/settings/client_settings.h"
#include "chara/chara_manager.h"
#include "chara/character.h"
#include "engine3d/game_model.h"
#include "data/world_map_tables.h"
#include "effect/camera_shake.h"
#include "engine3d/octree.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/camera.h"
#include "field/camera_task.h"
#include "field/free_camera.h"
#include "field/light.h"
#include "field/map_services.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/os/clock.h"
#include "tools/dxg_builder.h"
#include "field/tests/angles.h"

namespace {

using field_test::kDeg;
using field_test::kPi;

// A tree over 0..2000 on every axis holding one wall at x = 1500 that faces
// -x and covers y 1000..2000, z 0..1000.
std::vector<uint8_t> WallTree() {
    const tools::DxgBuilder wall =
        tools::DxgBuilder::Quad({{{1500, 1000, 0}, {1500, 2000, 0}, {1500, 1000, 1000}, {1500, 2000, 1000}}});
    std::vector<uint8_t> block = tools::BuildOctreeBlock(2, {1}, {wall.Build()});
    const float bounds[6] = {0, 0, 0, 2000, 2000, 2000};
    std::memcpy(block.data() + 8, bounds, sizeof(bounds));
    return block;
}

class CameraControlTest : public engine_test::EngineTest {
protected:
    CameraControlTest() : scoped_(clock_) {
        GetClientSettings() = ClientSettings{};
        GetMainCamera().Init();
        GetFreeCameraControl().Reset();
        ClearCameraShake();
    }
    ~CameraControlTest() override {
        SetGroundPickOctree(nullptr);
        CCharaMngForCli::SetMyPlayer(nullptr);
        GetMainCamera().Init();
        GetCastleViewFlight().running = 0;
    }
    // The pitch the view shows: the forward axis's drop.
    static float ViewPitch() {
        const Matrix4 axes = QuaternionToMatrix(GetMainCamera().GetViewRecord().orientation);
        return -std::asin(axes.m[2][1]);
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_;
};

// A wall between the target and the eye pulls the eye in front of it; close
// to the target the view of mode 6 flattens.
TEST_F(CameraControlTest, WallPullsTheEyeInAndFlattensTheView) {
    dxOctree scene;
    ASSERT_TRUE(scene.BuildFromData(WallTree()));
    SetGroundPickOctree(&scene);
    CCamera& camera = GetMainCamera();
    const float pitch = 0.3f;
    struct Case {
        float hitDistance;  // from the target to the wall along the line of sight
        float viewShare;    // of the stored pitch
    };
    const Case cases[] = {{400.0f, 0.5f}, {350.0f, 0.0f}, {600.0f, 1.0f}};
    for (const Case& c : cases) {
        camera.Init();
        camera.SetMode(6);  // distance 1500
        camera.SetPitch(pitch);
        camera.SetYaw(1.5f * kPi);  // the eye lies towards +x
        camera.SetTarget({1500.0f - c.hitDistance * std::cos(pitch), 1400.0f, 500.0f});
        camera.SetViewport(640, 480);
        camera.Update();
        const Vector3 eye = camera.GetViewRecord().position;
        EXPECT_NEAR(eye.x, 1500.0f - 50.0f * std::cos(pitch), 0.5f) << c.hitDistance;
        EXPECT_NEAR(Length(eye - camera.GetTargetPtr()), c.hitDistance - 50.0f, 0.5f);
        EXPECT_NEAR(ViewPitch(), pitch * c.viewShare, 1e-3f) << c.hitDistance;
        EXPECT_FLOAT_EQ(camera.GetPitch(), pitch);  // the stored pitch stays
    }
    // Switched off (camera works), and in the castle flight, the eye passes.
    camera.collisionOff = 1;
    camera.Update();
    EXPECT_GT(camera.GetViewRecord().position.x, 1500.0f);
    camera.collisionOff = 0;
    camera.SetMode(14);
    camera.Update();
    EXPECT_GT(camera.GetViewRecord().position.x, 1500.0f);
}

TEST_F(CameraControlTest, TaskFollowsTheOwnPlayerAndTakesScreenAndShake) {
    CCharacter me;
    me.SetPosition(300.0f, 20.0f, -400.0f);
    CCharaMngForCli::SetMyPlayer(&me);
    GetDesktop().SetRect({0, 0, 600, 400});
    SetCameraShake(0.0f, 7.0f);
    CCamera& camera = GetMainCamera();
    camera.SetMode(3);
    CameraTaskExec(nullptr);
    // No model parts yet: 75 above the feet.
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 300.0f);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().y, 95.0f);
    EXPECT_EQ(camera.GetViewportWidth(), 600);
    EXPECT_EQ(camera.GetViewportHeight(), 400);
    EXPECT_FLOAT_EQ(camera.GetCurrentSlot().shakeRight, 7.0f);
    float up = 1, right = 1;
    GetCameraShake(&up, &right);
    EXPECT_EQ(right, 0.0f);  // consumed
    // The device shows the update.
    platform::gfx::Viewport viewport;
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.width, 600u);

    // The right-button drag keeps turning by the speed each frame.
    camera.dragActive = 1;
    camera.yawSpeed = 0.1f;
    const float before = camera.GetYaw();
    CameraTaskExec(nullptr);
    CameraTaskExec(nullptr);
    EXPECT_NEAR(camera.GetYaw(), before + 0.2f, 1e-5f);

    // Without an own player the camera keeps its target but still updates.
    CCharaMngForCli::SetMyPlayer(nullptr);
    camera.dragActive = 0;
    me.SetPosition(0, 0, 0);
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 300.0f);
}

// A character whose model has a part and a collision box 180 high.
void GiveModel(CCharacter& chara) {
    CToonModel* model = chara.GetModel();
    model->AddPart("body");
    dxOrientedBox box;
    box.size = {60, 180, 60};
    box.axis[0] = {1, 0, 0};
    box.axis[1] = {0, 1, 0};
    box.axis[2] = {0, 0, 1};
    model->AddCollisionBox(box, 0);
    model->UpdateWorldMatrix();
}

TEST_F(CameraControlTest, TaskLooksAtAShareOfThePlayersHeight) {
    CCharacter me;
    me.SetPosition(100.0f, 10.0f, 200.0f);
    GiveModel(me);
    CCharaMngForCli::SetMyPlayer(&me);
    GetDesktop().SetRect({0, 0, 600, 400});
    CCamera& camera = GetMainCamera();
    const float scale = me.GetCurrentScale();
    struct Case {
        int32_t mode;
        float share;
    };
    for (const Case c : {Case{3, 0.5f}, Case{6, 0.8f}, Case{13, 0.8f}, Case{24, 0.8f}, Case{2, 0.5f}}) {
        camera.SetMode(c.mode);
        CameraTaskExec(nullptr);
        EXPECT_NEAR(camera.GetTargetPtr().y, 10.0f + scale * 180.0f * c.share, 1e-3f) << c.mode;
        EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 100.0f);
    }
    // The running castle flight takes the look-at point over.
    camera.SetMode(kCameraModeCastleFlight);
    CastleViewFlight& flight = GetCastleViewFlight();
    flight.SelectPreset(0);
    flight.running = 1;
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().z, -11000.0f);
    // The free camera sets its own target: the task leaves it alone.
    SwitchFreeCamera(1);
    camera.SetTarget({5, 5, 5});
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().x, 5.0f);
    SwitchFreeCamera(0);
}

TEST_F(CameraControlTest, TaskIsAStartedFieldTask) {
    TaskNode* root = Task_CreateStarted(nullptr, kTagVyr, 1);
    TaskNode* task = CreateCameraTask(root);
    TaskNode* light = CreateLightTask(root);
    ASSERT_NE(task, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(Task_Find(root->firstChild, kTagPeld, 3), task);
    EXPECT_EQ(Task_Find(root->firstChild, kTagPeld, 4), light);
    EXPECT_TRUE(task->flags & kTaskStarted);
    Task_Destroy(root);
}

TEST_F(CameraControlTest, FreeCameraMovesTurnsAndEases) {
    CCamera& camera = GetMainCamera();
    camera.SetMode(5);
    SwitchFreeCamera(1);
    EXPECT_EQ(camera.GetMode(), kCameraModeFree);
    EXPECT_EQ(GetFreeCameraControl().savedMode, 5);
    FreeCameraControl& free = GetFreeCameraControl();
    camera.SetYaw(0.0f);
    camera.SetTarget({0, 0, 0});
    camera.SetViewport(640, 480);

    // Forward and right: 5 units along forward turned by 45 degrees.
    free.commandBits = kFreeCamForward | kFreeCamRight;
    free.Update(1.0f / 30, false);
    const float step = 5.0f / std::sqrt(2.0f);
    EXPECT_NEAR(camera.GetTargetPtr().x, step, 1e-4f);
    EXPECT_NEAR(camera.GetTargetPtr().z, step, 1e-4f);

    // The first frame with Shift only clears the commands.
    free.commandBits = kFreeCamLeft;
    const float yaw = camera.GetYaw();
    free.Update(1.0f / 30, true);
    EXPECT_EQ(free.commandBits, 0);
    EXPECT_FLOAT_EQ(camera.GetYaw(), yaw);
    free.commandBits = kFreeCamRight | kFreeCamUp;
    const float zoom = camera.GetZoom();
    free.Update(0.5f, true);
    EXPECT_NEAR(camera.GetYaw(), yaw + 0.5f * 5.0f * 0.25f, 1e-5f);
    EXPECT_NEAR(camera.GetZoom(), zoom - 0.5f * 5.0f * 0.05f, 1e-5f);
    EXPECT_EQ(free.commandBits, kFreeCamRight);  // the zoom bit is one step
    // Letting Shift go: the first frame again only clears the commands.
    const Vector3 before = camera.GetTargetPtr();
    free.commandBits = kFreeCamForward;
    free.Update(1.0f / 30, false);
    EXPECT_EQ(free.commandBits, 0);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().z, before.z);

    // Level: pitch 0, the target at the eye's height.
    free.commandBits = kFreeCamLevel;
    free.Update(1.0f / 30, false);
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0.0f);
    EXPECT_EQ(free.commandBits, 0);

    // A new speed eases over 60 frames: 5, 5.067, 5.133, ... 9 on the 61st.
    free.speedTo = 9.0f;
    std::vector<float> speeds;
    for (int i = 0; i < 61; ++i) {
        free.Update(1.0f / 30, false);
        speeds.push_back(free.speedNow);
    }
    EXPECT_FLOAT_EQ(speeds[0], 5.0f);
    EXPECT_NEAR(speeds[1], 5.0667f, 1e-4f);
    EXPECT_NEAR(speeds[2], 5.1333f, 1e-4f);
    EXPECT_LT(speeds[59], 9.0f);
    EXPECT_FLOAT_EQ(speeds[60], 9.0f);

    SwitchFreeCamera(0);
    EXPECT_EQ(camera.GetMode(), 5);
}

TEST_F(CameraControlTest, FreeCameraTiltTurnsTheViewAboutTheEye) {
    CCamera& camera = GetMainCamera();
    SwitchFreeCamera(1);
    camera.SetViewport(640, 480);
    camera.SetPitch(0.2f);
    camera.Update();
    const Vector3 eye = camera.GetViewRecord().position;
    FreeCameraControl& free = GetFreeCameraControl();
    free.commandBits = kFreeCamTiltDown;
    free.Update(1.0f, false);
    EXPECT_NEAR(camera.GetPitch(), 0.2f + 5.0f * 0.05f, 1e-5f);
    EXPECT_EQ(free.commandBits, 0);
    EXPECT_NEAR(Length(camera.GetViewRecord().position - eye), 0.0f, 1e-3f);
    const Vector3 toTarget = camera.GetTargetPtr() - eye;
    EXPECT_NEAR(Length(toTarget), camera.GetDistance(), 0.05f);
    EXPECT_NEAR(-std::asin(toTarget.y / Length(toTarget)), 0.45f, 1e-4f);
}

TEST_F(CameraControlTest, CastleFlightPresetsLegsAndClamp) {
    CastleViewFlight& flight = GetCastleViewFlight();
    flight.presetIndex = -1;
    flight.Step(1.0f);  // no preset yet: nothing to follow
    flight.SelectPreset(2);  // previous right after construction
    EXPECT_EQ(flight.presetIndex, 2);
    CCamera& camera = GetMainCamera();
    camera.SetMode(kCameraModeCastleFlight);
    flight.SelectPreset(0);
    EXPECT_NEAR(camera.GetYaw(), 90 * kDeg, 1e-5f);
    EXPECT_NEAR(camera.GetPitch(), 25 * kDeg, 1e-5f);
    EXPECT_FLOAT_EQ(camera.GetZoom(), 0.25f);
    flight.Step(2.5f);  // first step shows the start
    EXPECT_FLOAT_EQ(flight.position.z, -11000.0f);
    flight.Step(2.5f);
    EXPECT_NEAR(flight.position.z, -11000.0f + 22000.0f * 0.25f, 0.5f);
    flight.SelectPreset(1);
    flight.SelectPreset(1);
    EXPECT_EQ(flight.presetIndex, 2);
    flight.SelectPreset(1);
    EXPECT_EQ(flight.presetIndex, 0);
    // The screen pass starts the next leg once this one is over.
    flight.running = 1;
    DrawCastleFlightScreen(640, 480);
    EXPECT_EQ(flight.presetIndex, 0);
    flight.Step(10.0f);
    DrawCastleFlightScreen(640, 480);
    EXPECT_EQ(flight.presetIndex, 1);
    EXPECT_FLOAT_EQ(flight.remainingMs, 10000.0f);
    flight.running = 0;
    const Vector3 clamped = CastleViewFlight::ClampPosition(4000, 10, -5000);
    EXPECT_FLOAT_EQ(clamped.x, 3250.0f);
    EXPECT_FLOAT_EQ(clamped.y, 10.0f);
    EXPECT_FLOAT_EQ(clamped.z, -4100.0f);

    // The drag does not turn the camera while the flight runs.
    CCharacter me;
    CCharaMngForCli::SetMyPlayer(&me);
    flight.running = 1;
    camera.dragActive = 1;
    camera.yawSpeed = 0.5f;
    const float yaw = camera.GetYaw();
    CameraTaskExec(nullptr);
    EXPECT_FLOAT_EQ(camera.GetYaw(), yaw);
}

TEST_F(CameraControlTest, LightTakesTheMapDirectionAndSetsTheDevice) {
    ResetLightDirectionCache();
    CLightDirContainer& table = CLightDirContainer::Instance();
    const auto load = [&](std::string_view text) { return table.Load(text.data(), text.size()); };
    ASSERT_TRUE(load("0,0,-2,0\r\n10020000,3,0,4\r\n"));
    CLight& light = GetLight();
    light.SetDefault();
    light.Apply(1);  // previews: the default direction
    platform::gfx::Light onDevice;
    device_->GetLight(0, &onDevice);
    const Vector3 standard = DefaultLightDirection();
    EXPECT_FLOAT_EQ(onDevice.direction.x, standard.x);
    EXPECT_FLOAT_EQ(onDevice.diffuse.r, 0.65f);
    EXPECT_FLOAT_EQ(onDevice.specular.g, 1.0f);
    EXPECT_FLOAT_EQ(onDevice.ambient.b, 0.3f);
    bool enabled = false;
    device_->GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);
    uint32_t ambient = 0;
    device_->GetRenderState(platform::gfx::D3DRS_AMBIENT, &ambient);
    EXPECT_EQ(ambient, 0xFF4C4C4Cu);

    // A map without a row of its own takes its thousand base, then row 0.
    const Vector3 family = GetMapLightDirection(10020003, 0);
    EXPECT_FLOAT_EQ(family.x, 0.6f);
    EXPECT_FLOAT_EQ(family.z, 0.8f);
    const Vector3 fallback = GetMapLightDirection(30000005, 0);
    EXPECT_FLOAT_EQ(fallback.y, -1.0f);
    // The last answer is kept: the table is not read again for that map.
    ASSERT_TRUE(load("0,1,0,0\r\n"));
    EXPECT_FLOAT_EQ(GetMapLightDirection(30000005, 0).y, -1.0f);
    // Without any row the default direction, and nothing is kept.
    ASSERT_TRUE(load("5,1,0,0\r\n"));
    EXPECT_FLOAT_EQ(GetMapLightDirection(40000000, 0).x, standard.x);
    ResetLightDirectionCache();
}

}  // namespace
