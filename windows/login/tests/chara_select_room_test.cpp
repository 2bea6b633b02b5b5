// The selection room from the sample files: its stand nodes and its parts
// drawn through the scene camera on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/world_map_tables.h"
#include "engine3d/game_model.h"
#include "engine3d/model_queries.h"
#include "engine3d/render_queue.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/light.h"
#include "windows/login/chara_select_view.h"
#include "windows/login/tests/room_files.h"

namespace {

class CharaSelectRoomTest : public engine_test::EngineTest {
protected:
    CharaSelectRoomTest() {
        files_ = ServeRoomFiles();
    }
    std::shared_ptr<RoomFiles> files_;
};

TEST_F(CharaSelectRoomTest, NodesStandWhereTheSceneExpectsThem) {
    CShadowedModel room;
    ASSERT_TRUE(LoadSelectionRoom(room));
    BoneTransform stand;
    GetModelBoneTransform(stand, room, "stand_point");
    BoneTransform first;
    GetModelBoneTransform(first, room, "s00");
    BoneTransform placeholder;
    GetModelBoneTransform(placeholder, room, "t03");
    EXPECT_NEAR(stand.position.z, -60.0f, 1e-3f);
    EXPECT_NEAR(first.position.x, -330.0f, 1e-3f);
    EXPECT_NEAR(placeholder.position.x, 330.0f, 1e-3f);
    EXPECT_GT(first.rotation.y, 0.0f);  // turned towards the middle
    // Nodes stand in front of the camera, between its planes.
    SetUpSceneView();
    for (const BoneTransform* node : {&stand, &first, &placeholder}) {
        const float distance = node->position.z - kSceneCameraEye.z;
        EXPECT_GT(distance, kSceneCameraNear);
        EXPECT_LT(distance, kSceneCameraFar);
    }
}

TEST_F(CharaSelectRoomTest, CameraLooksDownAtTheRoom) {
    const Quaternion q = SceneCameraOrientation(kSceneCameraEye);
    EXPECT_NEAR(q.x, 0.12524f, 1e-4f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.w, 0.99213f, 1e-4f);

    CShadowedModel room;
    ASSERT_TRUE(LoadSelectionRoom(room));
    SetUpSceneView();
    dxRenderQueue queue;
    ASSERT_TRUE(queue.Reserve(16));
    AddLodPartsToDrawList(queue, SceneCameraEye(), room, true);
    EXPECT_EQ(queue.Count(), 3u);  // floor, wall and the node marks
    device_->ClearCalls();
    queue.Flush(nullptr);
    EXPECT_GE(CallsNamed("DrawIndexedPrimitive").size(), 2u);
}

// The figures stand in the map light: with no row of the map's own, the
// light table's row 0, not the previews' fixed direction.
TEST_F(CharaSelectRoomTest, TheSceneIsLitByTheMapLight) {
    ResetLightDirectionCache();
    const std::string rows = "0,0,-2,0\r\n";
    ASSERT_TRUE(CLightDirContainer::Instance().Load(rows.data(), rows.size()));
    GetLight().SetDefault();
    ApplySceneLight();
    platform::gfx::Light onDevice;
    device_->GetLight(0, &onDevice);
    EXPECT_FLOAT_EQ(onDevice.direction.x, 0.0f);
    EXPECT_FLOAT_EQ(onDevice.direction.y, -1.0f);
    CLightDirContainer::Instance() = CLightDirContainer{};
    ResetLightDirectionCache();
}

}  // namespace
