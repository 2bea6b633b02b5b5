// A character's shadow on the sample map's terrain, on the OpenGL device
// (Mesa's software rasteriser): the shadow pass draws the figure's
// silhouette into the terrain's shadow texture, and the ground pass
// multiplies the lit ground by it, so the ground in the figure's shadow is
// darker than the ground beside it and beyond it. With VYR_SHADOW_SCREENSHOT
// set the frame is also written as a PNG file.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "chara/chara_model_world.h"
#include "chara/chara_pass_hooks.h"
#include "engine3d/device_wrapper.h"
#include "field/camera.h"
#include "field/ground_model.h"
#include "field/light.h"
#include "field/tests/gl/gl_screenshot.h"
#include "field/tests/sample_map_fixture.h"
#include "platform/gfx/tests/gl/gl_test_device.h"

namespace {

using namespace platform::gfx;

constexpr int kSize = 128;

class ShadowGlTest : public gl_test::OnGlDevice<SampleMapTest, kSize> {
protected:
    void SetUp() override {
        gl_test::OnGlDevice<SampleMapTest, kSize>::SetUp();
        std::string error;
        ASSERT_TRUE(tools::WriteFieldSampleModels(root_.string(), &error)) << error;
        GetDeviceWrapper()->SetBasePath((root_ / "data").string());
        Field().Create();
        InstallCharaModelWorld(true);
    }
    void TearDown() override {
        InstallCharaModelWorld(false);
        if (CGroundModelForCli* ground = Field().GetGroundModel()) ground->ReleaseTargets();
        gl_test::OnGlDevice<SampleMapTest, kSize>::TearDown();
    }
    // Mean of the three channels over a square of the picture (its part
    // inside the picture; -1 for none).
    double Brightness(int cx, int cy, int half) {
        double sum = 0;
        int n = 0;
        for (int y = std::max(cy - half, 0); y <= std::min(cy + half, kSize - 1); ++y) {
            for (int x = std::max(cx - half, 0); x <= std::min(cx + half, kSize - 1); ++x) {
                const uint32_t c = Pixel(x, y);
                sum += ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3.0;
                ++n;
            }
        }
        return n == 0 ? -1.0 : sum / n;
    }
};

TEST_F(ShadowGlTest, TheFiguresShadowDarkensTheGroundOnTheSideAwayFromTheLight) {
    ASSERT_TRUE(Field().SetMap(tools::kSampleMapId, 255, 255, 1));
    ASSERT_TRUE(Field().LoadMap());
    CGroundModelForCli* ground = Field().GetGroundModel();
    ASSERT_NE(ground, nullptr);
    ASSERT_TRUE(ground->HasTerrain());
    CPlayer* figure = AddLoadedPlayer(1);
    ASSERT_NE(figure, nullptr);
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
    mng_->GetMyPlayerChara()->SetPosition(0, 0, 0);
    figure->SetPosition(0, 0, 0);
    figure->Update(0.0f);
    mng_->SetShadowType(2);  // silhouettes

    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetViewport(kSize, kSize);
    const ::Vector3 eye{0.0f, 900.0f, -900.0f};
    const ::Vector3 at{0.0f, 0.0f, 0.0f};
    camera.SetEyePosition(eye);
    camera.SetOrientation(LookAtOrientation(eye, at, ::Vector3{0, 1, 0}));
    camera.SetTarget(at.x, at.y, at.z);
    camera.Apply();

    // The light stands high behind the figure: the shadow falls towards the
    // camera, over the ground in front of the feet.
    const ::Vector3 light{0.0f, 1000.0f, 700.0f};
    ASSERT_EQ(gl_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    gl_->BeginScene();
    ASSERT_TRUE(mng_->RenderShadowMap(TerrainShadowTarget(), &light));
    GetLight().Apply(1);
    ground->Draw();
    mng_->DrawCharacters(nullptr, nullptr);
    gl_->EndScene();
    field_test::WriteScreenshotIfAsked("VYR_SHADOW_SCREENSHOT", kSize, [this](int x, int y) { return Pixel(x, y); });

    // The torso's shadow lies about 70 units in front of the feet (the
    // head's reaches about 140); beside it and beyond its end the ground of
    // the same terrain tile is lit.
    const auto brightness = [&](float x, float z) {
        const ::Vector3 p = WorldToScreen({x, 0.0f, z});
        EXPECT_TRUE(p.x >= 1 && p.x < kSize - 1 && p.y >= 1 && p.y < kSize - 1) << p.x << ", " << p.y;
        return Brightness(static_cast<int>(p.x), static_cast<int>(p.y), 1);
    };
    const double shaded = brightness(8.0f, -70.0f);
    const double beside = brightness(90.0f, -70.0f);
    const double beyond = brightness(8.0f, -230.0f);
    EXPECT_GT(beside, 20.0) << "the lit ground is drawn";
    EXPECT_GT(beyond, 20.0) << "the lit ground is drawn";
    EXPECT_LT(shaded, beside * 0.8) << "shadow " << shaded << " against the ground beside it " << beside;
    EXPECT_LT(shaded, beyond * 0.8) << "shadow " << shaded << " against the ground beyond it " << beyond;
}

}  // namespace
