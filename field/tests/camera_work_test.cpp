// Camera-work texts and the player gliding the main camera through their
// keys on a manual clock.
#include "field/camera_work.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fs/tests/local_files_fixture.h"
#include "field/camera.h"
#include "platform/os/clock.h"
#include "platform/os/file_system.h"
#include "tools/field_env_samples.h"

namespace {

// Key texts and move commands give angles in degrees while the parsed keys and the camera hold
// radians, so the expected values are converted with this.
constexpr float kRadiansPerDegree = 0.017453293f;

TEST(CameraWorkTextTest, LinesReadByTypeAndDamagedOnesDropped) {
    // The field order depends on the type. Type 0 reads target x, y, z, then yaw, pitch, zoom in
    // percent, duration and flags; type 2 puts a character id in place of the three coordinates,
    // so it needs two fields fewer.
    const std::vector<uint8_t> bytes = tools::CameraWorkText({
        "0,100,20,-50,90,30,50,2000,0",
        "",
        "1, 10,20,30,45,-10,100,500,2",
        "2,-1.9,180,20,40,800,1",
        "7,1,2,3,0,0,10,100,0",  // any other type reads as type 0 and keeps its value
        "0,1,2,3",               // too short: dropped
        "x\x7f\xff,1",           // not a number: type 0, too short
        "2,1e80,0,0,0,0,0",      // ids beyond the int range saturate
        "2,-1e80,0,0,0,0,0",
        "2,nan,0,0,0,0,0",
    });
    const CameraWorkKeys keys = ParseCameraWorkText(bytes.data(), bytes.size());
    // Ten lines go in; the empty one and the two short ones leave no key, so later keys move up:
    // the type 7 line becomes index 3 and the three id cases become 4, 5 and 6.
    ASSERT_EQ(keys.size(), 7u);
    EXPECT_EQ(keys[4].charaId, INT32_MAX);
    EXPECT_EQ(keys[5].charaId, INT32_MIN);
    EXPECT_EQ(keys[6].charaId, 0);
    EXPECT_EQ(keys[0].target.x, 100.0f);
    EXPECT_EQ(keys[0].target.z, -50.0f);
    EXPECT_FLOAT_EQ(keys[0].yaw, 90 * kRadiansPerDegree);
    EXPECT_FLOAT_EQ(keys[0].zoom, 0.5f);
    EXPECT_EQ(keys[0].durationMs, 2000);
    EXPECT_EQ(keys[1].type, 1);
    EXPECT_EQ(keys[1].eye.x, 10.0f);
    EXPECT_FLOAT_EQ(keys[1].eyePitch, -10 * kRadiansPerDegree);
    EXPECT_EQ(keys[1].flags, 2);
    EXPECT_EQ(keys[2].charaId, -1) << "truncated";
    EXPECT_FLOAT_EQ(keys[2].zoom, 0.4f);
    EXPECT_EQ(keys[2].durationMs, 800);
    EXPECT_EQ(keys[3].type, 7);
    EXPECT_EQ(keys[3].target.y, 2.0f);

    // Cut to an odd length, a lone mark, nothing: no crash, whole lines only.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 65);
    // The cut falls before the next usable line is complete, so the first line alone yields a key.
    EXPECT_EQ(ParseCameraWorkText(cut.data(), cut.size()).size(), 1u);
    EXPECT_TRUE(ParseCameraWorkText(bytes.data(), 2).empty());
    EXPECT_TRUE(ParseCameraWorkText(nullptr, 0).empty());
}

class CameraWorkPlayTest : public ::testing::Test {
protected:
    // The clock is installed before the player is reset, and the camera gets a known pose. Mode 3
    // and the target at the origin are the state that Stop must bring back and that glides from
    // the camera start at.
    CameraWorkPlayTest() : base_("camera_work") {
        clock_.SetSeconds(50.0);
        platform::SetClock(&clock_);
        CameraWorkPlayer::Reset();
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.SetViewport(640, 480);
        camera.SetMode(3);
        camera.SetTarget(0, 0, 0);
        camera.Update();
    }
    // Stop runs even when an assertion ended the test early, giving the shared camera back. The
    // clock is uninstalled last because clock_ is destroyed right after this body.
    ~CameraWorkPlayTest() override {
        CameraWorkPlayer::Stop();
        CameraWorkPlayer::Reset();
        platform::SetClock(nullptr);
    }
    // One frame of the camera task's camera-work step after ms of time.
    const CameraWorkKey* At(uint32_t ms) {
        // The time is absolute from the 50 s start, not a step: At(1000) followed by At(2000)
        // means 52 s, not 53 s. Advance must run first so that Evaluate works on the segment for
        // that time.
        clock_.SetSeconds(50.0 + ms / 1000.0);
        CameraWorkPlayer::Advance();
        return CameraWorkPlayer::Evaluate();
    }

    vyr_test::TempBaseDirectory base_;
    platform::ManualClock clock_;
};

TEST_F(CameraWorkPlayTest, AFileGlidesThroughItsKeysAndStopRestoresTheCamera) {
    // A key's duration is the time taken to reach it from the key before: 2000 ms to the second
    // key, then 1000 ms more to the third.
    const std::vector<uint8_t> text = tools::CameraWorkText({
        "0,0,0,0,0,30,50,0,0",
        "0,1000,100,0,90,30,50,2000,0",
        "0,1000,100,-1000,90,60,100,1000,0",
    });
    const std::string path = CameraWorkFilePath(31);
    ASSERT_TRUE(platform::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
    CameraWorkKeys keys;
    ASSERT_EQ(ReadCameraWorkFile(path, &keys), 1);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_NE(keys[1].eye.y, 0.0f) << "the eye is completed";

    const float yawBefore = GetMainCamera().GetYaw();
    CameraWorkPlayer::Load(keys, false);
    CameraWorkPlayer::Start(0);
    EXPECT_EQ(GetMainCamera().GetMode(), CameraWorkPlayer::kCameraWorkMode);
    struct Check {
        uint32_t ms;
        float x, z, yawDeg, pitchDeg;
    };
    // Values move linearly within a segment. 1000 ms is half of the first 2000, so x is 500 and
    // yaw 45; 2500 ms is half of the second segment, so z is -500 and pitch 45. At 9000 ms the
    // last key still holds.
    const Check path_[] = {
        {0, 0, 0, 0, 30}, {1000, 500, 0, 45, 30}, {2000, 1000, 0, 90, 30},  // segment 2 begins
        {2500, 1000, -500, 90, 45}, {3000, 1000, -1000, 90, 60}, {9000, 1000, -1000, 90, 60},
    };
    for (const Check& c : path_) {
        const CameraWorkKey* state = At(c.ms);
        ASSERT_NE(state, nullptr) << c.ms;
        EXPECT_NEAR(state->target.x, c.x, 0.5f) << c.ms;
        EXPECT_NEAR(state->target.z, c.z, 0.5f) << c.ms;
        EXPECT_NEAR(state->yaw, c.yawDeg * kRadiansPerDegree, 1e-4f) << c.ms;
        EXPECT_NEAR(state->pitch, c.pitchDeg * kRadiansPerDegree, 1e-4f) << c.ms;
    }
    // Reaching the last key ends the movement but not the hold on the camera; that lasts until
    // Stop.
    EXPECT_FALSE(CameraWorkPlayer::IsRunning()) << "on the last key";
    EXPECT_TRUE(CameraWorkPlayer::IsActive());

    CameraWorkPlayer::Stop();
    EXPECT_FALSE(CameraWorkPlayer::IsActive());
    EXPECT_EQ(GetMainCamera().GetMode(), 3);
    EXPECT_FLOAT_EQ(GetMainCamera().GetYaw(), yawBefore);
    EXPECT_EQ(CameraWorkPlayer::Evaluate(), nullptr);
}

TEST_F(CameraWorkPlayTest, AMoveCommandGlidesFromTheCameraAndYawCrossesZero) {
    GetMainCamera().SetYaw(350 * kRadiansPerDegree);
    CameraMoveCommand move;
    move.type = 0;
    // The numbered values follow the order of a type 0 line: value1 ends up as target x, value4 as
    // the yaw in degrees.
    move.value1 = 400;
    move.value4 = 10;
    move.value5 = 20;
    move.value6 = 50;
    move.durationMs = 2000;
    move.collisionOff = 1;
    CameraWorkPlayer::PlayCameraMove(move, true);
    CameraWorkPlayer::Start(0);
    EXPECT_EQ(GetMainCamera().collisionOff, 1);
    const CameraWorkKey* start = At(0);
    ASSERT_NE(start, nullptr);
    EXPECT_NEAR(start->yaw, 350 * kRadiansPerDegree, 1e-4f);
    const CameraWorkKey* mid = At(1000);
    // The fixture left the target at x 0, so half way to 400 is 200.
    EXPECT_NEAR(mid->target.x, 200.0f, 0.5f);
    // Through 0 (360): 350 + 10 at half way.
    EXPECT_NEAR(std::cos(mid->yaw), 1.0f, 1e-5f);
    EXPECT_NEAR(std::sin(mid->yaw), 0.0f, 1e-3f);
    const CameraWorkKey* end = At(2000);
    EXPECT_NEAR(end->target.x, 400.0f, 0.5f);
    CameraWorkPlayer::Stop();
    EXPECT_EQ(GetMainCamera().collisionOff, 0);
}

TEST_F(CameraWorkPlayTest, OneKeyHoldsAndStopWithoutStartOnlyClearsFlags) {
    GetMainCamera().SetYaw(1.0f);
    // Nothing was started, so there is no saved pose; restoring one anyway would overwrite the yaw
    // just set.
    CameraWorkPlayer::Stop();
    EXPECT_FLOAT_EQ(GetMainCamera().GetYaw(), 1.0f);
    EXPECT_EQ(GetMainCamera().GetMode(), 3);

    CameraWorkKeys keys(1);
    keys[0].target = {10, 0, 20};
    CameraWorkPlayer::Load(keys, false);
    CameraWorkPlayer::Start(0);
    const CameraWorkKey* state = At(0);
    // With no second key there is no segment to run, yet Evaluate keeps returning the single key.
    EXPECT_FALSE(CameraWorkPlayer::IsRunning());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->target.z, 20.0f);
    CameraWorkPlayer::Start(5);  // beyond the keys: nothing
    EXPECT_EQ(CameraWorkPlayer::GetIndex(), 0);
}

}  // namespace
