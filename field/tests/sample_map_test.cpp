// The sample map read whole by the field map: ground, mesh, node graph, map
// objects of every version with their models and swap textures, and free
// display objects.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine3d/octree.h"
#include "field/camera.h"
#include "field/map_services.h"
#include "field/node_manager.h"
#include "field/tests/sample_map_fixture.h"
#include "tools/dxg_builder.h"

namespace {

TEST_F(SampleMapTest, TheSampleMapLoadsWithGroundAndObjects) {
    ASSERT_TRUE(Field().SetMap(tools::kSampleMapId, 255, 255, 0));
    ASSERT_TRUE(Field().LoadMap());
    EXPECT_EQ(Field().GroundAttr().Width(), tools::kSampleMapSide);
    EXPECT_GT(Field().NaviMesh().GetHeightAtCell(16, 16), 50.0f);  // the hill
    EXPECT_EQ(CNodeManager::Instance().GetNodeCount(), 8u);
    const CMapObjMngForCli& objects = Field().MapObjects();
    ASSERT_EQ(objects.Objects().size(), 4u);
    for (const auto& [id, object] : objects.Objects()) {
        ASSERT_NE(object.model, nullptr) << id;
        EXPECT_FALSE(object.model->parts.empty()) << id << " " << object.templateName;
    }
    // The crate (version 1 template) blocks its four cells; the sign's end
    // cells stay walkable, its middle blocks.
    EXPECT_FALSE(Field().GroundAttr().IsWalkable(47, 47, true));
    EXPECT_EQ(Field().GroundAttr().GetCell(51, 56)->objectId, 4u);
    EXPECT_TRUE(Field().GroundAttr().IsWalkable(51, 56, true));
    EXPECT_FALSE(Field().GroundAttr().IsWalkable(52, 56, true));
    EXPECT_NE(Field().MapObjects().FindSwapTexture(3, 1), nullptr);
    EXPECT_EQ(Field().FreeDisplay().Count(), 3u);
    // The bonfire by the entry cell is placed, shown at any distance.
    ASSERT_EQ(Field().EnvEffects().Placed().size(), 1u);
    EXPECT_EQ(Field().EnvEffects().Placed()[0].record.effectId, 9932);
    EXPECT_EQ(Field().EnvEffects().Placed()[0].record.alwaysOn, 1);
    // Click-to-move on the sample map goes round the wall.
    RoutePath path;
    CNodeManager::Instance().FindPath(path, RouteCell{20, 32}, RouteCell{44, 32}, false, false, nullptr, false);
    EXPECT_GE(path.size(), 4u);
}

// The mouse's ray picks the ground cell on the navigation mesh; a map whose
// picking octree holds a floor above the ground (a bridge, a roof) picks the
// floor's cell instead.
TEST_F(SampleMapTest, TheMouseRayPicksTheMeshOrThePickingFloor) {
    ASSERT_TRUE(Field().SetMap(tools::kSampleMapId, 255, 255, 0));
    ASSERT_TRUE(Field().LoadMap());
    ASSERT_TRUE(Field().HasGroundPicking());
    int32_t x = 0, y = 0;
    Vector3 point;
    // Cell (40, 40) has its centre at (850, -850).
    ASSERT_TRUE(Field().PickGroundCell({850, 5000, -850}, {0, -1, 0}, 40, 40, &x, &y, &point));
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 40);
    const Vector3 origin{850, 2500, -2950}, slant{0, -1, 1};
    ASSERT_TRUE(Field().PickGroundCell(origin, slant, 40, 40, &x, &y, &point));
    EXPECT_EQ(x, 40);
    EXPECT_LT(y, 40) << "past the floor's cell, on the ground";
    EXPECT_GE(y, 30);

    // A floor at height 400 over x 0..2000, z -2000..0, facing up.
    dxOctree floor;
    const std::vector<uint8_t> quad =
        tools::DxgBuilder::Quad({{{0, 400, -2000}, {2000, 400, -2000}, {0, 400, 0}, {2000, 400, 0}}}).Build();
    std::vector<uint8_t> block = tools::BuildOctreeBlock(2, {0, 1, 2, 3, 4, 5, 6, 7}, std::vector(8, quad));
    const float bounds[6] = {0, 0, -2000, 2000, 1000, 0};
    std::memcpy(block.data() + 8, bounds, sizeof(bounds));
    ASSERT_TRUE(floor.BuildFromData(block));
    SetGroundPickOctree(&floor);
    const bool picked = Field().PickGroundCell(origin, slant, 40, 40, &x, &y, &point);
    SetGroundPickOctree(nullptr);
    ASSERT_TRUE(picked);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 40);
    EXPECT_NEAR(point.y, 400.0f, 0.5f);
    // A ray that misses the floor picks nothing, though the ground lies below.
    SetGroundPickOctree(&floor);
    EXPECT_FALSE(Field().PickGroundCell({-1500, 5000, 1500}, {0, -1, 0}, 40, 40, &x, &y, &point));
    SetGroundPickOctree(nullptr);
    EXPECT_EQ(x, -1);
}

TEST_F(SampleMapTest, TheVariantsHoldTheOlderVersions) {
    ASSERT_TRUE(Field().SetMap(tools::kSampleMapId + 1, 255, 255, 0));
    ASSERT_TRUE(Field().LoadMap());
    EXPECT_EQ(Field().GroundAttr().Width(), tools::kSampleMapSide);  // the ground of the thousand base
    ASSERT_NE(Field().MapObjects().Find(10), nullptr);
    EXPECT_EQ(Field().MapObjects().Find(10)->templateName, "smp_bench");
    EXPECT_EQ(Field().FreeDisplay().Count(), 3u);
    ASSERT_TRUE(Field().SetMap(tools::kSampleMapId + 2, 255, 255, 0));
    ASSERT_TRUE(Field().LoadMap());
    ASSERT_NE(Field().MapObjects().Find(1), nullptr);
    EXPECT_EQ(Field().MapObjects().Find(1)->direction, 4);  // stored 0, turned round
    EXPECT_FALSE(Field().MapObjects().Find(1)->model->parts.empty());
}

}  // namespace

namespace {

// The field camera orbiting the realm's entry cell (50, 50) sees every
// sample object within the map object range.
TEST_F(SampleMapTest, TheEntryCellSeesTheSampleObjects) {
    ASSERT_TRUE(Field().SetMap(tools::kSampleMapId, 255, 255, 0));
    ASSERT_TRUE(Field().LoadMap());
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(3);
    const ::Vector3 me = Field().GroundAttr().CellToWorld(50, 50);
    camera.SetTarget(me);
    camera.SetViewport(640, 480);
    camera.Update();
    MapObjectView view;
    view.camera = &camera;
    view.hasReference = true;
    view.reference = me;
    Field().MapObjects().renderRange = 30;
    Field().MapObjects().Update(0.0f, view);
    EXPECT_EQ(Field().MapObjects().Visible().size(), 4u);
    for (const CMapObject* o : Field().MapObjects().Visible()) EXPECT_EQ(o->visible, 1) << o->id;
    // With a range of one cell nothing is near enough but the sign, whose
    // template (flag 0x80) skips the range test.
    Field().MapObjects().renderRange = 1;
    Field().MapObjects().Update(0.0f, view);
    for (const CMapObject* o : Field().MapObjects().Visible()) EXPECT_EQ(o->visible, o->id == 4 ? 1 : 0) << o->id;
}

}  // namespace
