// A map object of the sample map drawn by the map object pass on the OpenGL
// device (Mesa's software rasteriser), checked at probe pixels; faded, it is
// drawn by the translucent pass instead.
#include <gtest/gtest.h>

#include "field/camera.h"
#include "field/tests/sample_map_fixture.h"
#include "platform/gfx/tests/gl/gl_test_device.h"

namespace map_object_gl_tests {

using namespace platform::gfx;

constexpr int kSize = 64;

using MapObjectGlTest = gl_test::OnGlDevice<SampleMapTest>;

TEST_F(MapObjectGlTest, TheCrateIsDrawnOnItsCells) {
    ASSERT_TRUE(Field().SetMap(tools::kSampleMapId, 255, 255, 0));
    ASSERT_TRUE(Field().LoadMap());
    // Crate 1 stands on cells 46..47, 46..47: its box (160 wide, 80 high)
    // is centred on the middle of cell (46, 46), offset by nothing.
    CMapObject* crate = Field().MapObjects().Find(1);
    ASSERT_NE(crate, nullptr);
    const ::Vector3 at = crate->model->local.position;
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetViewport(kSize, kSize);
    camera.SetEyePosition(at.x, at.y + 40.0f, at.z - 1200.0f);
    camera.SetOrientation(Quaternion{0, 0, 0, 1});
    camera.SetTarget(at.x, at.y + 40.0f, at.z - 600.0f);
    camera.Apply();
    MapObjectView view;
    view.camera = &camera;
    view.hasReference = true;
    view.reference = camera.GetTargetPtr();
    CMapObjMngForCli& objects = Field().MapObjects();
    objects.renderRange = 30;
    objects.Update(0.0f, view);
    ASSERT_EQ(crate->visible, 1);
    ASSERT_EQ(crate->faded, 0);

    ASSERT_EQ(gl_->Clear({}, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0), D3D_OK);
    gl_->BeginScene();
    objects.Draw();
    objects.DrawTranslucent();
    gl_->EndScene();
    // The description's diffuse (0.6, 0.4, 0.2) in the middle; the sky beside.
    EXPECT_TRUE(gl_test::Near(Pixel(32, 32), 0xFF996633)) << std::hex << Pixel(32, 32);
    EXPECT_TRUE(gl_test::Near(Pixel(2, 10), 0xFF000000)) << std::hex << Pixel(2, 10);
    EXPECT_GT(objects.RenderQueue().Count(), 0u);
}

}  // namespace map_object_gl_tests
