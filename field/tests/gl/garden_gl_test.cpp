// The sample flying garden drawn by the ground pass on the OpenGL device
// (Mesa's software rasteriser), checked at probe pixels: the island, its
// floor and the sails on its rim. With VYR_GARDEN_SCREENSHOT set the frame
// is also written as a PNG file.
#include <gtest/gtest.h>

#include "engine3d/device_wrapper.h"
#include "field/camera.h"
#include "field/ground_model.h"
#include "field/light.h"
#include "field/tests/gl/gl_screenshot.h"
#include "field/tests/sample_map_fixture.h"
#include "platform/gfx/tests/gl/gl_test_device.h"
#include "tools/castle_samples.h"

namespace garden_gl_tests {

using namespace platform::gfx;

constexpr int kSize = 128;

class GardenGlTest : public gl_test::OnGlDevice<SampleMapTest, kSize> {
protected:
    void SetUp() override {
        gl_test::OnGlDevice<SampleMapTest, kSize>::SetUp();
        std::string error;
        ASSERT_TRUE(tools::WriteCastleGardenSampleModels(root_.string(), &error)) << error;
        GetDeviceWrapper()->SetBasePath((root_ / "data").string());
        Field().Create();
    }
    static int R(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
    static int G(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
    static int B(uint32_t c) { return static_cast<int>(c & 0xFF); }
    static bool Green(uint32_t c) { return G(c) > R(c) + 30 && G(c) > B(c) + 30; }
    static bool Brown(uint32_t c) { return R(c) > G(c) + 15 && G(c) > B(c) + 10 && R(c) > 60; }
    static bool Pale(uint32_t c) { return R(c) > 150 && G(c) > 150 && B(c) > 130 && R(c) - B(c) < 50; }
};

TEST_F(GardenGlTest, TheIslandItsFloorAndItsSailsAreDrawnByTheGroundPass) {
    ASSERT_TRUE(Field().SetMap(tools::kSampleGardenMapId, 255, 255, 1));
    ASSERT_TRUE(Field().LoadMap());
    CGroundModelForCli* ground = Field().GetGroundModel();
    ASSERT_NE(ground, nullptr);
    ground->Update(0.0f);
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetViewport(kSize, kSize);
    const ::Vector3 eye{0.0f, 1800.0f, -3000.0f};
    const ::Vector3 at{0.0f, 0.0f, 0.0f};
    camera.SetEyePosition(eye);
    camera.SetOrientation(LookAtOrientation(eye, at, ::Vector3{0, 1, 0}));
    camera.SetTarget(at.x, at.y, at.z);
    camera.Apply();

    ASSERT_EQ(gl_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    gl_->BeginScene();
    GetLight().Apply(1);
    ground->Draw();
    gl_->EndScene();
    field_test::WriteScreenshotIfAsked("VYR_GARDEN_SCREENSHOT", kSize, [this](int x, int y) { return Pixel(x, y); });
    // Lit by the scene light: the green floor in the middle, the brown
    // island's front face below it, the pale sails on the rim, the empty
    // sky in the corner.
    EXPECT_TRUE(Green(Pixel(64, 64))) << std::hex << Pixel(64, 64);
    int islandRows = 0, sailPixels = 0;
    for (int y = 0; y < kSize; ++y) {
        islandRows += Brown(Pixel(64, y));
        for (int x = 0; x < kSize; ++x) sailPixels += Pale(Pixel(x, y));
    }
    EXPECT_GT(islandRows, 3) << "the island's face below the floor";
    EXPECT_GT(sailPixels, 20) << "the six sails on the rim";
    EXPECT_TRUE(gl_test::Near(Pixel(2, 2), 0xFF000000)) << std::hex << Pixel(2, 2);
}

}  // namespace garden_gl_tests
