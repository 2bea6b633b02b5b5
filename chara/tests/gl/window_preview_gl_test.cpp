// A window preview drawn by the OpenGL device (Mesa's software rasteriser):
// the equipment window's character lands in the window's render target,
// centred by its camera, and the frame's back buffer stays as it was.
#include <gtest/gtest.h>

#include "app/frame_tick.h"
#include "chara/tests/chara_fixture.h"
#include "chara/window_preview_view.h"
#include "field/camera.h"
#include "platform/gfx/tests/gl/gl_test_device.h"
#include "windows/status/status_previews.h"

namespace window_preview_gl_tests {

using namespace platform::gfx;

constexpr int kSize = 64;
constexpr uint32_t kTargetClear = 0xFF101010;

class WindowPreviewGlTest : public gl_test::OnGlDevice<CharaTest> {
protected:
    void TearDown() override {
        EquipWindowPreviewView(0).Target().Release();
        OnGlDevice<CharaTest>::TearDown();
    }

    // The target's pixel (x, y) copied into memory.
    uint32_t TargetPixel(dxRenderTarget& target, int x, int y) {
        std::shared_ptr<Surface> level0;
        EXPECT_EQ(target.GetTexture()->GetSurfaceLevel(0, &level0), D3D_OK);
        std::shared_ptr<Surface> copy;
        EXPECT_EQ(gl_->CreateImageSurface(kSize, kSize, D3DFMT_A8R8G8B8, &copy), D3D_OK);
        return gl_test::SurfacePixel(*gl_, level0, copy, x, y);
    }
};

TEST_F(WindowPreviewGlTest, TheEquipmentPreviewDrawsItsCharacterIntoItsTarget) {
    RegisterStatusPreviews();
    CPlayer* loaded = AddLoadedPlayer(7);
    ASSERT_NE(loaded, nullptr);
    auto& players = mng_->Map(CCharacterManager::kPlayers);
    mng_->Map(CCharacterManager::kWindowCharas).emplace(320015, std::move(players[7]));
    players.erase(7);
    loaded->SetObjectId(320015);
    loaded->SetPosition(0, 0, 0);
    loaded->SetAlpha(0.5f);  // previews draw opaque
    loaded->Update(0.0f);

    WindowPreviewView& view = EquipWindowPreviewView(0);
    view.camera.Init();
    view.camera.SetMode(kCameraModeManual);
    view.camera.SetViewport(kSize, kSize);
    view.camera.SetEyePosition(0, 82.5f, -1000);
    view.camera.SetOrientation(Quaternion{0, 0, 0, 1});
    ASSERT_TRUE(view.Target().Create(gl_.get(), kSize, kSize, D3DFMT_A8R8G8B8, D3DFMT_D24S8));
    ASSERT_TRUE(view.Target().Begin(gl_.get()));
    ASSERT_EQ(gl_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kTargetClear, 1.0f, 0), D3D_OK);
    view.Target().End(gl_.get());
    ASSERT_EQ(gl_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);

    gl_->BeginScene();
    mng_->DrawWindowPreviews();
    gl_->EndScene();

    // The torso in the middle of the target, the background beside it.
    EXPECT_TRUE(gl_test::Near(TargetPixel(view.Target(), 32, 28), 0xFFE6CCB3)) << std::hex << TargetPixel(view.Target(), 32, 28);
    EXPECT_TRUE(gl_test::Near(TargetPixel(view.Target(), 6, 28), kTargetClear));
    // Nothing reached the frame.
    EXPECT_TRUE(gl_test::Near(Pixel(32, 28), 0xFF000000));
}

}  // namespace window_preview_gl_tests
