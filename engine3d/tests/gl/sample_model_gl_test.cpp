// The sample skinned model drawn through the engine by the OpenGL device on
// the software rasteriser, checked at probe pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model.h"
#include "engine3d/model_draw.h"
#include "platform/gfx/egl_offscreen_surface.h"
#include "platform/gfx/gl_direct3d.h"
#include "platform/gfx/tests/gl/gl_test_device.h"
#include "tools/model_samples.h"

namespace sample_model_gl_tests {

using namespace platform;
using namespace platform::gfx;

constexpr int kSize = 64;

using gl_test::Near;

class SampleModelGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_test::CreateOffscreenDevice(kSize, surface_, d3d_, device_));
        ASSERT_TRUE(dxCreateDeviceWrapper(device_));
        ASSERT_EQ(device_->CreateImageSurface(kSize, kSize, D3DFMT_X8R8G8B8, &readBack_), D3D_OK);
    }
    void TearDown() override {
        readBack_.reset();
        dxDestroyDeviceWrapper();
        device_.reset();
    }

    uint32_t Pixel(int x, int y) { return gl_test::BackBufferPixel(*device_, readBack_, x, y); }

    std::unique_ptr<EglOffscreenSurface> surface_;
    std::unique_ptr<Direct3D> d3d_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<Surface> readBack_;
};

TEST_F(SampleModelGlTest, TheSkinnedTriangleLandsOnItsPixels) {
    const std::vector<uint8_t> image = tools::SampleSkinnedModelMrb();
    dxModel model;
    ASSERT_TRUE(GetDeviceWrapper()->modelCache.CloneInto(model, "sample.mrb", image.data(), image.size(),
                                                         dxGeometryOptions{3}));
    // The vertex through the root bone's matrix (c48) and the camera (c8),
    // coloured by the material's diffuse (c15).
    dxMHVSCache shader = dxMHVSCache::Create(7,
                                             "vs.1.1\n"
                                             "m4x3 r0.xyz, v0, c48\n"
                                             "mov r0.w, c0.z\n"
                                             "m4x4 oPos, r0, c8\n"
                                             "mov oD0, c15\n",
                                             BlendDeclaration(), 0);
    ASSERT_NE(shader.Get(), nullptr);
    const std::string text =
        "[Pass0]\nVSEnable = 1\nVertexShader = 7\nRS_Lighting = 0\nRS_CullMode = NONE\n"
        "TSS0_ColorOp = SELECTARG1\nTSS0_ColorArg1 = DIFFUSE\nTSS0_AlphaOp = SELECTARG1\nTSS0_AlphaArg1 = DIFFUSE\n";
    dxHContextCache context = GetDeviceWrapper()->contextCache.LoadFromMemory("gl.ct", text.data(), text.size());
    ASSERT_NE(context.Get(), nullptr);
    dxModelLod* lod = model.parts[0]->Lod(0);
    lod->material.SetContext(context, "gl.ct");
    lod->material.material.diffuse = {1.0f, 0.5f, 0.0f, 1.0f};

    // The triangle (0,0)-(2,0)-(2,1) seen from 3 units in front of its middle.
    dxCamera camera;
    camera.position = {1, 0.5f, -3};
    camera.viewport = {0, 0, kSize, kSize};
    camera.aspect = 1.0f;
    camera.nearZ = 0.5f;
    camera.farZ = 100.0f;
    camera.ComputeLens();
    camera.UpdateMatrices();
    ApplyCamera(camera);
    model.Update(0.0f, true, false);

    ASSERT_EQ(device_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    device_->BeginScene();
    SetCommonShaderConstants(camera.nearZ, camera.farZ);
    ASSERT_TRUE(model.Draw(3.0f, nullptr));
    device_->EndScene();

    // Inside the triangle, near its corner at (2, 0): to the right of and
    // below the centre. Outside: the upper left.
    EXPECT_TRUE(Near(Pixel(46, 36), 0xFFFF8000));
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFF000000));
    EXPECT_TRUE(Near(Pixel(20, 45), 0xFF000000));  // below the hypotenuse's left end
}

}  // namespace sample_model_gl_tests
