// An effect drawn by the OpenGL device on the software rasteriser through
// the effect manager's passes, checked at probe pixels.
#include <gtest/gtest.h>

#include "core/archive/tests/archive_fixture.h"
#include "effect/effect_files.h"
#include "effect/effect_pack.h"
#include "effect/vyr_effect.h"
#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "platform/gfx/egl_offscreen_surface.h"
#include "platform/gfx/gl_direct3d.h"
#include "platform/gfx/tests/gl/gl_test_device.h"
#include "tools/effect_samples.h"

namespace effect_gl_tests {

using namespace platform::gfx;
using gl_test::Near;

constexpr int kSize = 64;

class EffectGlTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        ASSERT_TRUE(gl_test::CreateOffscreenDevice(kSize, surface_, d3d_, device_));
        ASSERT_TRUE(dxCreateDeviceWrapper(device_));
        ASSERT_EQ(device_->CreateImageSurface(kSize, kSize, D3DFMT_X8R8G8B8, &readBack_), D3D_OK);
    }
    void TearDown() override {
        manager_.Finalize();
        SetEffectFileArchive(-1);
        GetEffectPackIndex().records.clear();
        readBack_.reset();
        dxDestroyDeviceWrapper();
        device_.reset();
        ArchiveTest::TearDown();
    }
    uint32_t Pixel(int x, int y) { return gl_test::BackBufferPixel(*device_, readBack_, x, y); }

    std::unique_ptr<EglOffscreenSurface> surface_;
    std::unique_ptr<Direct3D> d3d_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<Surface> readBack_;
    CVyrEffectManager manager_;
};

TEST_F(EffectGlTest, AnAdditiveQuadLandsOnItsPixels) {
    // An opaque red 16 x 16 definition in additive mode, on a node facing the camera.
    tools::EfiImageDraft red{1, 3, 16, 16, {}};
    for (int i = 0; i < 16 * 16; ++i) red.pixels.insert(red.pixels.end(), {0x00, 0x00, 0xFF, 0xFF});
    tools::ArchiveWriter writer;
    const std::vector<uint8_t> definition = tools::BuildEfiDefinition(1, {red});
    writer.Add("RED.EFI", std::span<const uint8_t>(definition));
    WritePair(kEffectArchive, writer);
    ASSERT_TRUE(LoadArchiveIndex(kEffectArchive));
    SetEffectFileArchive(kEffectArchive);
    tools::EffectNodeDraft quad{"quad", "RED.EFI", 0, 30, 0, {0, 0, 0}, 4, 0, 0, {}, {}};
    const tools::EffectNodeDraft root{"root", "", 0, 30, 1, {0, 0, 0}, 4, 0, 0, {}, {quad}};
    manager_.Initialize(0);  // reads the (missing) pack index: serve the image from memory after it
    GetEffectPackIndex().records[5] = {{0, 0}, tools::BuildEffectImage(root)};
    const ::Vector3 origin{};
    const int32_t id = manager_.PlayEffect(5, &origin, -1.0f, true, nullptr);
    ASSERT_GT(id, 0);
    manager_.FindEffect(id)->SetScale({1.5f, 1.5f, 1.5f});  // a 24 x 24 quad

    // The camera 100 units in front of the origin, looking at it.
    dxCamera camera;
    camera.position = {0, 0, -100};
    camera.viewport = {0, 0, kSize, kSize};
    camera.aspect = 1.0f;
    camera.nearZ = 1.0f;
    camera.farZ = 1000.0f;
    camera.ComputeLens();
    camera.UpdateMatrices();
    ApplyCamera(camera);
    manager_.UpdateAll(1.0f / 30.0f);
    const int32_t viewport[4] = {0, 0, kSize, kSize};
    manager_.SetView({0, 0, -100}, {0, 0, 0}, viewport);

    ASSERT_EQ(device_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    device_->BeginScene();
    manager_.Draw(0);
    device_->EndScene();

    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), 0xFFFF0000));  // the quad's middle, added onto black
    EXPECT_TRUE(Near(Pixel(2, 2), 0xFF000000));                  // outside it
    EXPECT_TRUE(Near(Pixel(kSize - 3, kSize / 2), 0xFF000000));
}

}  // namespace effect_gl_tests
