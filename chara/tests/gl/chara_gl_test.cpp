// A player made from the sample character files and drawn by the character
// pass on the OpenGL device (Mesa's software rasteriser): the skinning shader
// puts the figure where the player stands, checked at probe pixels.
#include <gtest/gtest.h>

#include "chara/tests/chara_fixture.h"
#include "field/camera.h"
#include "platform/gfx/tests/gl/gl_test_device.h"

namespace {

using namespace platform::gfx;

constexpr int kSize = 64;

class CharaGlTest : public CharaTest {
protected:
    std::shared_ptr<Device> CreateDevice() override {
        std::shared_ptr<Device> device;
        if (!gl_test::CreateOffscreenDevice(kSize, surface_, glD3d_, device)) return nullptr;
        EXPECT_EQ(device->CreateImageSurface(kSize, kSize, D3DFMT_X8R8G8B8, &readBack_), D3D_OK);
        gl_ = device;
        return device;
    }
    void TearDown() override {
        readBack_.reset();
        CharaTest::TearDown();
        gl_.reset();
    }
    uint32_t Pixel(int x, int y) { return gl_test::BackBufferPixel(*gl_, readBack_, x, y); }

    std::unique_ptr<EglOffscreenSurface> surface_;
    std::unique_ptr<Direct3D> glD3d_;
    std::shared_ptr<Device> gl_;
    std::shared_ptr<Surface> readBack_;
};

TEST_F(CharaGlTest, ThePlayerIsDrawnWhereItStands) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    // The sample figure stands 165 high on its model's origin, its body
    // within x -31..31; the player stands at x = 300.
    player->SetPosition(300, 0, 0);
    player->Update(0.0f);
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetViewport(kSize, kSize);
    camera.SetEyePosition(300, 82.5f, -1000);  // beyond the camera's near plane (500)
    camera.SetOrientation(Quaternion{0, 0, 0, 1});
    camera.Apply();

    ASSERT_EQ(gl_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    gl_->BeginScene();
    mng_->DrawCharacters(nullptr, nullptr);
    gl_->EndScene();

    // The torso fills the middle; beside the body and between the legs lies
    // the background.
    EXPECT_TRUE(gl_test::Near(Pixel(32, 28), 0xFFE6CCB3));  // the description's diffuse (0.9, 0.8, 0.7)
    EXPECT_TRUE(gl_test::Near(Pixel(6, 28), 0xFF000000));
    EXPECT_TRUE(gl_test::Near(Pixel(32, 52), 0xFF000000));
    // Drawn at the model's origin instead, the figure would stand far left.
    EXPECT_TRUE(gl_test::Near(Pixel(1, 33), 0xFF000000));
}

}  // namespace
