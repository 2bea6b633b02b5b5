// A player made from the sample character files and drawn by the character
// pass on the OpenGL device (Mesa's software rasteriser): the skinning shader
// puts the figure where the player stands, checked at probe pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/settings/client_settings.h"
#include "chara/tests/chara_fixture.h"
#include "engine3d/draw_list.h"
#include "ui/toolkit/tex_font.h"
#include "field/camera.h"
#include "platform/gfx/tests/gl/gl_test_device.h"

namespace chara_gl_tests {

using namespace platform::gfx;

constexpr int kSize = 64;

using CharaGlTest = gl_test::OnGlDevice<CharaTest>;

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

}  // namespace chara_gl_tests

namespace chara_gl_tests {

constexpr int kPlateSize = 128;

// Two players with their name plates, drawn by the character pass and the 2D
// pass on the OpenGL device.
class CharaPlateGlTest : public CharaTest {
protected:
    std::shared_ptr<Device> CreateDevice() override {
        std::shared_ptr<Device> device;
        if (!gl_test::CreateOffscreenDevice(kPlateSize, surface_, glD3d_, device)) return nullptr;
        EXPECT_EQ(device->CreateImageSurface(kPlateSize, kPlateSize, D3DFMT_X8R8G8B8, &readBack_), D3D_OK);
        gl_ = device;
        return device;
    }
    void SetUp() override {
        CharaTest::SetUp();
        const std::u16string faces[4] = {u"Headless Sans", u"Headless Sans", u"Headless Sans", u"Headless Sans"};
        const int32_t sizes[4] = {12, 12, 12, 12};
        const bool bitmap[4] = {};
        vanta::CreateFontSlots(faces, sizes, bitmap);
        ASSERT_TRUE(GetDrawList2D().Create(1 << 20, 4096));
        GetClientSettings().block.NameType = 0;
    }
    void TearDown() override {
        GetDrawList2D().Release();
        vanta::DestroyFontSlots();
        readBack_.reset();
        CharaTest::TearDown();
        gl_.reset();
    }
    void DrawFrame() {
        for (int32_t slot = 0; slot < 4; ++slot)
            if (CdxTexFont* font = vanta::GetTexFont(slot)) font->UploadPages();
        ASSERT_EQ(gl_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
        gl_->BeginScene();
        mng_->DrawCharacters(nullptr, nullptr);
        DrawNamePlates();
        gl_->EndScene();
    }
    // Pixels of the rectangle that are lit (any channel above 0x60).
    int32_t LitPixels(int x0, int y0, int x1, int y1) {
        int32_t lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = gl_test::BackBufferPixel(*gl_, readBack_, x, y);
                if ((p & 0xFF) > 0x60 || ((p >> 8) & 0xFF) > 0x60 || ((p >> 16) & 0xFF) > 0x60) ++lit;
            }
        return lit;
    }

    std::unique_ptr<EglOffscreenSurface> surface_;
    std::unique_ptr<Direct3D> glD3d_;
    std::shared_ptr<Device> gl_;
    std::shared_ptr<Surface> readBack_;
};

TEST_F(CharaPlateGlTest, TwoPlayersShowTheirNamePlatesOverTheirHeads) {
    CPlayer* left = AddLoadedPlayer(1);
    CPlayer* right = AddLoadedPlayer(2);
    ASSERT_TRUE(left && right);
    left->SetPosition(-150, 0, 0);
    right->SetPosition(150, 0, 0);
    left->Update(0.0f);
    right->Update(0.0f);
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
    mng_->GetMyPlayerChara()->SetPosition(0, 0, -5000);
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetViewport(kPlateSize, kPlateSize);
    camera.SetEyePosition(0, 120, -1400);
    camera.SetOrientation(Quaternion{0, 0, 0, 1});
    camera.Apply();

    DrawFrame();
    DrawFrame();  // the glyphs drawn first are on their pages now
    const auto& plates = mng_->GetDrawnPlates();
    ASSERT_EQ(plates.size(), 2u);
    // Each plate's text lies in a band over its figure: lit pixels there,
    // and none in the band between the two plates above the figures' gap.
    for (const auto& plate : plates) {
        const int x = static_cast<int>(plate.x);
        const int y = static_cast<int>(plate.y);
        EXPECT_GT(LitPixels(std::max(x, 0), std::max(y, 0), std::min(x + 30, kPlateSize), std::min(y + 14, kPlateSize)),
                  3)
            << plate.id;
    }
    EXPECT_EQ(LitPixels(60, 0, 68, static_cast<int>(plates[0].y) - 2), 0);
    // The figures themselves stand below their plates.
    EXPECT_GT(LitPixels(0, static_cast<int>(plates[0].y) + 20, 64, kPlateSize), 20);
}

}  // namespace chara_gl_tests
