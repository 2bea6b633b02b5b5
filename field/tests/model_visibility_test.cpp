#include "field/model_visibility.h"

#include <gtest/gtest.h>

#include <memory>

#include "field/camera.h"

namespace {

std::unique_ptr<dxModelPart> Part(Vector3 lo, Vector3 hi) {
    auto part = std::make_unique<dxModelPart>();
    part->boxMin = lo;
    part->boxMax = hi;
    return part;
}

class ModelVisibilityTest : public ::testing::Test {
protected:
    void TearDown() override { GetMainCamera().Init(); }
    // The main camera's slot 1 at the point looking along +z (near 10, far
    // 10000, 60 degrees across a 640 x 480 view).
    static void PlaceSlot1(const Vector3& eye) {
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.NextSlot();
        camera.SetMode(kCameraModeManual);
        camera.SetEyePosition(eye);
        camera.SetFov(1.0471976f);
        camera.SetNear(10.0f);
        camera.SetFar(10000.0f);
        camera.SetViewport(640, 480);
        camera.Update();
    }
};

TEST_F(ModelVisibilityTest, PartsAgainstTheCurrentCameraSlot) {
    // Slot 1 stands at x = 100 looking along +z (near 10, far 10000, 60 degrees across).
    PlaceSlot1({100, 0, 0});
    struct Case {
        const char* what;
        Vector3 lo, hi;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", {99, -1, 50}, {101, 1, 52}, true},
        {"behind", {99, -1, -52}, {101, 1, -50}, false},
        {"straddling the near plane", {99, -1, 5}, {101, 1, 15}, true},
        {"beyond the far plane", {99, -1, 10100}, {101, 1, 10200}, false},
        {"off to the side", {400, -1, 50}, {402, 1, 52}, false},
        {"reaching in from the side", {120, -1, 50}, {402, 1, 52}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsModelPartInView(*Part(c.lo, c.hi)), c.visible) << c.what;
    // From the origin the same part lies 63 degrees off the axis.
    PlaceSlot1({0, 0, 0});
    EXPECT_FALSE(IsModelPartInView(*Part({99, -1, 50}, {101, 1, 52})));
}

TEST_F(ModelVisibilityTest, AnyCollisionBoxAgainstPlanes) {
    dxCamera camera;
    const std::array<dxPlane, 6> planes = FrustumToWorld(camera.frustum, camera.view);
    dxModel model;
    EXPECT_FALSE(IsAnyCollisionBoxInFrustum(planes, model));  // no boxes: never in the frustum
    dxOrientedBox box;
    box.size = {2, 2, 2};
    box.axis[0] = {1, 0, 0};
    box.axis[1] = {0, 1, 0};
    box.axis[2] = {0, 0, 1};
    box.centre = {0, 0, -100};  // behind the camera
    model.AddCollisionBox(box, 0);
    model.UpdateWorldMatrix();
    EXPECT_FALSE(IsAnyCollisionBoxInFrustum(planes, model));
    box.centre = {0, 0, 100};
    model.AddCollisionBox(box, 1);
    EXPECT_TRUE(IsAnyCollisionBoxInFrustum(planes, model));
    // The model's world matrix carries its boxes: moved behind, none is in view.
    model.local.position = {0, 0, -500};
    model.UpdateWorldMatrix();
    EXPECT_FALSE(IsAnyCollisionBoxInFrustum(planes, model));
}

}  // namespace
