// Map objects on the ground grid: footprints, placement failures, registry
// operations, then the frame's culling, range, fading and picking over box
// models seen by a manual camera.
#include "field/map_object_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/task/task.h"
#include "effect/effect_draw.h"
#include "effect/lens_flare.h"
#include "engine3d/game_model.h"
#include "engine3d/octree.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/camera.h"
#include "field/camera_work.h"
#include "field/field_map.h"
#include "field/free_disp_manager.h"
#include "field/ground_attribute.h"
#include "field/map_object_access.h"
#include "field/navigate_mesh.h"
#include "field/field_tasks.h"
#include "field/map_services.h"
#include "field/scene_script.h"
#include "field/sun_visibility.h"
#include "media/sns_manager.h"
#include "services/settings/client_settings.h"
#include "services/loading_state.h"
#include "tools/dxg_builder.h"
#include "tools/field_samples.h"

namespace {

// Every model is one part with a 100-unit collision box on the ground.
void BoxModel(dxModel& model) {
    model.AddPart("box");
    dxOrientedBox box{};
    box.centre = {0, 50, 0};
    box.size = {100, 100, 100};
    box.axis[0] = {1, 0, 0};
    box.axis[1] = {0, 1, 0};
    box.axis[2] = {0, 0, 1};
    model.AddCollisionBox(box, 0);
}

class BoxObjects : public CMapObjMngForCli {
public:
    bool LoadModelDescription(const std::string& name, CVyrBaseModel& model) override {
        ++loads;
        if (name == "MISSING") return false;
        BoxModel(model);
        return true;
    }
    int32_t loads = 0;
};

class MapObjectTest : public engine_test::EngineTest {
protected:
    MapObjectTest() : mesh_(ground_) {
        const std::vector<uint8_t> image = tools::BuildGroundGrid(
            40, 40, std::vector<tools::GroundCellDraft>(1600, tools::GroundCellDraft{0, 0, kGroundWalkable}));
        ground_.Parse(image.data(), image.size());
        mesh_.BuildFromGround();
        MapObjectTemplate t;
        t.name = "wide";
        t.modelName = "WIDE";
        t.width = 3;
        t.depth = 2;
        t.originX = 1;
        t.offsetX = 30;
        t.offsetZ = -20;
        objects_.Templates()["wide"] = t;
        objects_.Templates()["box"] = MapObjectTemplate{.name = "box", .modelName = "BOX", .width = 1, .depth = 1};
    }
    CMapObject& Add(int32_t id, const char* templateName, int32_t x, int32_t y, int8_t direction = 0,
                    int32_t value = 1) {
        objects_.AddObject(id, templateName, 1, &value, nullptr, x, y, 0, direction, 0.0f);
        return *objects_.Find(id);
    }
    // A manual camera at the eye looking at the target.
    MapObjectView Look(const Vector3& eye, const Vector3& target) {
        camera_.SetMode(kCameraModeManual);
        camera_.SetViewport(640, 480);
        camera_.SetEyePosition(eye);
        camera_.SetOrientation(LookAtOrientation(eye, target, {0, 1, 0}));
        camera_.SetTarget(target);
        camera_.Update();
        MapObjectView view;
        view.camera = &camera_;
        view.hasReference = true;
        view.reference = target;
        return view;
    }

    // The field map first: the grid and mesh made after it are the current ones.
    CFieldMap& field_ = CFieldMap::Instance();
    CGroundAttrForCli ground_;
    CNaviMeshForCli mesh_;
    BoxObjects objects_;
    CCamera camera_;
};

TEST_F(MapObjectTest, FootprintsByDirection) {
    struct Case {
        int8_t direction;
        CellRect rect;
    };
    const Case cases[] = {{0, {9, 10, 11, 11}}, {2, {9, 9, 10, 11}}, {4, {9, 9, 11, 10}}, {6, {10, 9, 11, 11}}};
    const MapObjectTemplate& t = objects_.Templates()["wide"];
    for (const Case& c : cases) {
        const CellRect r = t.FootprintRect(10, 10, c.direction);
        EXPECT_EQ(r.left, c.rect.left) << int{c.direction};
        EXPECT_EQ(r.top, c.rect.top) << int{c.direction};
        EXPECT_EQ(r.right, c.rect.right) << int{c.direction};
        EXPECT_EQ(r.bottom, c.rect.bottom) << int{c.direction};
        CMapObject& o = Add(7, "wide", 10, 10, c.direction);
        int32_t marked = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) marked += ground_.GetCell(x, y)->objectId == 7u;
        }
        EXPECT_EQ(marked, 6);
        EXPECT_EQ(ground_.GetCell(c.rect.left, c.rect.top)->objectId, 7u);
        EXPECT_FALSE(ground_.IsWalkable(c.rect.left, c.rect.top, true));  // empty mask: code 0
        EXPECT_TRUE(o.model != nullptr && !o.model->parts.empty());
        objects_.RemoveObject(7);
        EXPECT_TRUE(ground_.IsWalkable(c.rect.left, c.rect.top, true));
    }
    // Flag 0x40: one rectangle for every direction and unturned offsets.
    MapObjectTemplate& fixed = objects_.Templates()["wide"];
    fixed.flags = kTemplateNoRotate;
    const CellRect r = fixed.FootprintRect(10, 10, 6);
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(r.bottom, 11);
}

// The access cell: the walkable cell of the footprint and the ring around
// it nearest to the character (strict walk test; ties in row order). A
// footprint's blocked cells and closed neighbours are passed over; a wide
// object is reached from the side the character stands on.
TEST_F(MapObjectTest, AccessCellIsTheNearestWalkableCellAroundTheFootprint) {
    MapObjectTemplate rope{.name = "fg_rope_01", .modelName = "ROPE", .width = 1, .depth = 1};
    rope.mask.set(0);  // code 1: the rope's own cell stays free
    objects_.Templates()["fg_rope_01"] = rope;
    struct Case {
        const char* name;
        const char* templateName;
        int8_t direction;
        RouteCell from;
        CellRect closed;  // dynamic block bits (left > right: none)
        bool found;
        RouteCell access;
    };
    const Case cases[] = {
        {"a box seen from the east", "box", 0, {15, 10}, {1, 0, 0, 0}, true, {11, 10}},
        {"its east neighbour closed: the first of the tie in row order", "box", 0, {15, 10}, {11, 10, 11, 10}, true,
         {11, 9}},
        {"the whole ring closed", "box", 0, {15, 10}, {9, 9, 11, 11}, false, {}},
        {"a wide object from the south: beside its far row, not its anchor", "wide", 0, {10, 15}, {1, 0, 0, 0},
         true, {10, 12}},
        {"the wide object turned: its footprint turns too", "wide", 2, {10, 15}, {1, 0, 0, 0}, true, {10, 12}},
        {"the wide object from the north", "wide", 0, {10, 3}, {1, 0, 0, 0}, true, {10, 9}},
        {"an unknown template: the object's own cell and its neighbours", "nosuchtemplate", 0, {10, 14},
         {1, 0, 0, 0}, true, {10, 11}},
        {"a rope from its own cell: its free cell", "fg_rope_01", 0, {10, 10}, {1, 0, 0, 0}, true, {10, 10}},
        {"a box in the grid's corner: cells off the grid are never chosen", "box", 0, {-5, -5}, {1, 0, 0, 0},
         true, {1, 0}},
    };
    const AccessCellTest walkable = [this](int32_t x, int32_t y) { return ground_.IsWalkable(x, y, true); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool corner = c.from.x < 0;
        const CMapObject& o = Add(9, c.templateName, corner ? 0 : 10, corner ? 0 : 10, c.direction);
        ground_.ClearDynamicBits();
        if (c.closed.left <= c.closed.right) {
            ground_.SetDynamicBitsRect(c.closed.left, c.closed.top, c.closed.right, c.closed.bottom, 1, true);
        }
        RouteCell access{-1, -1};
        EXPECT_EQ(FindMapObjectAccessCell(objects_, o, c.from, walkable, &access), c.found);
        if (c.found) {
            EXPECT_EQ(access, c.access);
        }
        objects_.RemoveObject(9);
    }
    ground_.ClearDynamicBits();
    EXPECT_TRUE(IsRopeMapObject(Add(10, "fg_rope_01", 5, 5)));
    EXPECT_FALSE(IsRopeMapObject(Add(11, "box", 6, 6)));
}

TEST_F(MapObjectTest, OffsetsTurnWithTheDirection) {
    CMapObject& o = Add(3, "wide", 10, 10, 2);
    const Vector3 centre = ground_.CellToWorld(10, 10);
    EXPECT_FLOAT_EQ(o.model->local.position.x, centre.x - 20.0f);
    EXPECT_FLOAT_EQ(o.model->local.position.z, centre.z - 30.0f);
}

TEST_F(MapObjectTest, FailedPlacementsStayRegisteredWithoutMarks) {
    CMapObject& edge = Add(1, "wide", 39, 39);  // the footprint leaves the grid
    EXPECT_TRUE(edge.model->parts.empty());
    EXPECT_EQ(ground_.GetCell(38, 39)->objectId, 0u);
    EXPECT_EQ(objects_.Find(1), &edge);
    objects_.Templates()["gone"] = MapObjectTemplate{.name = "gone", .modelName = "MISSING", .width = 1, .depth = 1};
    CMapObject& missing = Add(2, "gone", 5, 5);
    EXPECT_TRUE(missing.model->parts.empty());
    Add(4, "nosuchtemplate", 6, 6);
    EXPECT_NE(objects_.Find(4), nullptr);
    objects_.PlaceAgain(99);  // absent: nothing
    // A new object from the server: slot 0 carries the value, slots 1..9 none.
    CMapObject& served = Add(5, "box", 8, 8, 0, 42);
    EXPECT_EQ(served.GetSlotValue(0), 42);
    EXPECT_EQ(*served.GetSlotName(0), "");
    EXPECT_EQ(served.GetSlotValue(1), 0);
    // Templates loaded without keep drop every object.
    const std::vector<uint8_t> otl = tools::BuildTemplates(3, {});
    EXPECT_TRUE(objects_.ParseTemplates(otl.data(), otl.size(), false));
    EXPECT_TRUE(objects_.Objects().empty());
    EXPECT_EQ(ground_.GetCell(8, 8)->objectId, 0u);
}

TEST_F(MapObjectTest, CullingRangeFadingAndPicking) {
    // A row of boxes along +z from the camera target at cell (20, 20).
    for (int32_t i = 0; i < 8; ++i) Add(100 + i, "box", 20, 20 - 2 * i);
    Add(200, "box", 20, 39);  // behind the camera
    const Vector3 target = ground_.CellToWorld(20, 20);
    MapObjectView view = Look(target + Vector3{0, 300, -1500}, target);
    objects_.renderRange = 10;  // 1000 units from the target
    objects_.Update(0.016f, view);
    int32_t shown = 0;
    for (const CMapObject* o : objects_.Visible()) {
        EXPECT_NE(o->id, 200);
        shown += o->visible;
    }
    // Cells 0, 2, 4, 6, 8 and 10 rows away lie within 1000 units.
    EXPECT_EQ(shown, 6);
    // The target on row 10, the eye above row 15: the ray from the target to
    // the eye crosses box 104 (row 12) and rises above box 103 (row 14).
    const Vector3 far = ground_.CellToWorld(20, 10);
    view = Look(far + Vector3{0, 150, -500}, far);
    objects_.renderRange = 30;
    objects_.Update(0.016f, view);
    const CMapObject* between = objects_.Find(104);  // row 12, between the eye and the target (row 10)
    EXPECT_EQ(between->faded, 1);
    EXPECT_EQ(objects_.Find(105)->faded, 1);  // the target lies inside box 105
    EXPECT_EQ(objects_.Find(103)->faded, 0);
    objects_.Draw();
    EXPECT_EQ(objects_.TranslucentCount(), 2u);
    objects_.DrawTranslucent();
    EXPECT_EQ(objects_.TranslucentCount(), 0u);
    // Picking straight down onto box 103, in view in front of the eye.
    const Vector3 above = ground_.CellToWorld(20, 14) + Vector3{0, 500, 0};
    CMapObject* picked = objects_.PickObject(Vector3{0, -1, 0}, above, view);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->id, 103);
    // A state whose slot value is 0 cannot be picked.
    objects_.Find(103)->SetSlotValue(0, 0);
    EXPECT_EQ(objects_.PickObject(Vector3{0, -1, 0}, above, view), nullptr);
}

// A roof of the ground's octree: one quad at height 0 over 0..2000 in x and
// z that faces down, in every leaf.
dxOctree& Roof() {
    static dxOctree tree;
    if (tree.Levels() > 0) return tree;
    const std::vector<uint8_t> roof =
        tools::DxgBuilder::Quad({{{0, 0, 0}, {0, 0, 2000}, {2000, 0, 0}, {2000, 0, 2000}}}).Build();
    std::vector<uint8_t> block = tools::BuildOctreeBlock(2, {0, 1, 2, 3, 4, 5, 6, 7}, std::vector(8, roof));
    const float bounds[6] = {0, -500, 0, 2000, 1500, 2000};
    std::memcpy(block.data() + 8, bounds, sizeof(bounds));
    EXPECT_TRUE(tree.BuildFromData(block));
    return tree;
}

// The lens flare's sun hides behind the ground first, then behind an
// object in view.
TEST_F(MapObjectTest, TheSunHidesBehindTheGroundAndTheObjectsInView) {
    Add(100, "box", 20, 14);
    const Vector3 target = ground_.CellToWorld(20, 14);
    const MapObjectView view = Look(target + Vector3{0, 50, -1000}, target + Vector3{0, 50, 0});
    objects_.renderRange = 30;
    objects_.Update(0.016f, view);
    const Vector3 eye = camera_.GetViewRecord().position;
    const Vector3 throughBox = eye + (target + Vector3{0, 50, 0} - eye) * 30.0f;
    const Vector3 overhead = eye + Vector3{0, 20000, 20000};
    const SunScenery objects{nullptr, &objects_, nullptr, &camera_};
    EXPECT_EQ(SunVisibilityPast(objects, eye, throughBox), -2);
    EXPECT_EQ(SunVisibilityPast(objects, eye, overhead), 1);

    const SunScenery ground{&Roof(), &objects_, nullptr, &camera_};
    EXPECT_EQ(SunVisibilityPast(ground, {1000, -100, 1000}, {-20000, 20000, -20000}), -1) << "under the roof";
    EXPECT_EQ(SunVisibilityPast(ground, {1000, 100, 1000}, {-20000, 20000, -20000}), 1);
    EXPECT_EQ(SunVisibilityPast(ground, eye, throughBox), -2) << "the ground misses, the box does not";
}

// From the field task's start on, the lens flare asks the field's ground.
TEST_F(MapObjectTest, TheFieldTaskHandsTheLensFlareItsSunTest) {
    SetSunBlockTest(nullptr);
    SetGroundPickOctree(&Roof());
    SetEffectCamera({1000, -100, 1000}, {1000, -100, 2000});
    EXPECT_EQ(TestSunVisibility(), 1) << "nothing installed yet";
    TaskNode* root = Task_CreateStarted(nullptr, kTagPeld, 0);
    ASSERT_NE(CreateMapTask(root), nullptr);
    const Vector3 sun = GetLensFlareTable().sun;
    ASSERT_GT(sun.y, 0.0f);
    EXPECT_EQ(TestSunVisibility(), -1) << "the sun overhead, the eye under the roof";
    SetLoadingCompleteQuery([] { return false; });
    EXPECT_EQ(TestSunVisibility(), 1) << "the loading job's map is not read";
    SetLoadingCompleteQuery(nullptr);
    SetEffectCamera({1000, 100, 1000}, {1000, 100, 2000});
    EXPECT_EQ(TestSunVisibility(), 1);
    Task_Destroy(root);
    SetSunBlockTest(nullptr);
    SetGroundPickOctree(nullptr);
    SetEffectCamera({}, {0, 0, 1});
}

TEST_F(MapObjectTest, RopesOfOthersAreNotPickedWhileTheOptionIsSet) {
    objects_.Templates()["fg_rope_01"] = MapObjectTemplate{.name = "fg_rope_01", .modelName = "ROPE", .width = 1, .depth = 1};
    CMapObject& rope = Add(1, "fg_rope_01", 20, 20);
    rope.ownerId = 55;
    const Vector3 target = ground_.CellToWorld(20, 20);
    MapObjectView view = Look(target + Vector3{0, 300, -800}, target);
    objects_.renderRange = 30;
    objects_.Update(0.0f, view);
    view.ropeOwnerOnly = true;
    view.myCharacterId = 7;
    const Vector3 above = target + Vector3{0, 500, 0};
    EXPECT_EQ(objects_.PickObject(Vector3{0, -1, 0}, above, view), nullptr);
    view.myCharacterId = 55;
    EXPECT_EQ(objects_.PickObject(Vector3{0, -1, 0}, above, view), &rope);
    view.ropesHidden = true;  // the hiding rule does not apply to picking
    EXPECT_EQ(objects_.PickObject(Vector3{0, -1, 0}, above, view), &rope);
}

// The game's view carries the hiding rules of the character manager and of
// the posting capture: the manager's bit 0x80 keeps every rope out of the
// pass, and a capture hides the balloons unless the option keeps them.
TEST_F(MapObjectTest, TheGameViewHidesRopesAndBalloonsByTheirRules) {
    ASSERT_TRUE(CCharaMngForCli::Create());
    objects_.Templates()["fg_rope_01"] = MapObjectTemplate{.name = "fg_rope_01", .modelName = "ROPE", .width = 1, .depth = 1};
    Add(1, "fg_rope_01", 20, 20);
    const Vector3 target = ground_.CellToWorld(20, 20);
    objects_.renderRange = 30;
    // The camera's target inside the rope: drawn in the translucent pass.
    objects_.Update(0.0f, Look(target + Vector3{0, 300, -800}, target));
    objects_.Draw();
    EXPECT_EQ(objects_.TranslucentCount(), 1u);
    objects_.DrawTranslucent();
    CCharaMngForCli::Get()->SetHiddenKindMask(0x80);
    EXPECT_TRUE(GameMapObjectView().ropesHidden);
    objects_.Draw();
    EXPECT_EQ(objects_.TranslucentCount(), 0u) << "the hidden rope is drawn";
    CCharaMngForCli::Get()->SetHiddenKindMask(0x40);
    EXPECT_FALSE(GameMapObjectView().ropesHidden);

    int32_t& keep = GetClientSettings().block.OptionValues[54];
    const int32_t keepBefore = keep;
    keep = 0;
    EXPECT_FALSE(GameMapObjectView().interfaceHidden);
    SetPostingCapture(true);
    const MapObjectView capturing = GameMapObjectView();
    EXPECT_TRUE(capturing.interfaceHidden);
    EXPECT_FALSE(capturing.keepBalloons);
    keep = 1;
    EXPECT_TRUE(GameMapObjectView().keepBalloons);
    SetPostingCapture(false);
    keep = keepBefore;
    CCharaMngForCli::Destroy();
}

// A restored device loads the objects round the own player, also while a
// camera work looks elsewhere.
TEST_F(MapObjectTest, FreeDisplayObjectsRestoreRoundTheOwnPlayer) {
    CFreeDispMngForCli::SetModelLoader([](const std::string&, CVyrBaseModel& model) {
        BoxModel(model);
        return true;
    });
    CFreeDispMngForCli free;
    tools::FreeDispItemDraft inside{}, outside{};
    inside.position = {1999, 0, -2000};
    outside.position = {2001, 0, 0};
    const std::vector<uint8_t> mof = tools::BuildFreeDisp(3, false, {{"TREE", {inside, outside}}});
    ASSERT_TRUE(free.LoadFromMemory(mof.data(), mof.size(), false));
    CCharacter me;
    me.SetPosition(0.0f, 0.0f, 0.0f);
    CCharaMngForCli::SetMyPlayer(&me);
    CameraWorkKey away;
    away.eye = {6000, 500, 6000};
    away.target = {5000, 0, 5000};
    CameraWorkPlayer::Load({away}, false);
    CameraWorkPlayer::Start(0);
    ASSERT_TRUE(IsCameraWorkActive());
    EXPECT_TRUE(free.RestoreDeviceObjects());
    EXPECT_FALSE(free.Find(100000)->model.parts.empty());
    EXPECT_TRUE(free.Find(100001)->model.parts.empty());
    CameraWorkPlayer::Stop();
    CameraWorkPlayer::Reset();
    CCharaMngForCli::SetMyPlayer(nullptr);
    EXPECT_TRUE(free.DeleteDeviceObjects());
    EXPECT_TRUE(free.RestoreDeviceObjects());
    EXPECT_FALSE(free.Find(100001)->model.parts.empty()) << "no own player: everything";
    CFreeDispMngForCli::SetModelLoader(nullptr);
}

TEST_F(MapObjectTest, MeshCellsAreDrawnAsQuads) {
    mesh_.DrawCell(3, 4, 0x80FF0000u, true, true);
    mesh_.DrawCell(3, 4, 0xFF00FF00u, false, false);
    mesh_.DrawCell(0, 40, 0xFF00FF00u, true, true);  // below the last row: nothing
    const auto draws = CallsNamed("DrawIndexedPrimitiveUP");
    ASSERT_EQ(draws.size(), 2u);
    ASSERT_EQ(draws[0].vertices.size(), 4u * 16u);
    // The top-left corner of cell (3, 4) at x = (6 - 40) x 50, z = (40 - 8) x 50.
    EXPECT_FLOAT_EQ(Float(draws[0].vertices, 0), -1700.0f);
    EXPECT_FLOAT_EQ(Float(draws[0].vertices, 8), 1600.0f);
    EXPECT_EQ(Word(draws[0].vertices, 12), 0x80FF0000u);
    // Without blending the quad is an outline: wireframe for the draw, solid after.
    const auto fills = CallsNamed("SetRenderState");
    int32_t wire = 0;
    for (const auto& c : fills) wire += c.args.size() == 2 && c.args[0] == platform::gfx::D3DRS_FILLMODE &&
                c.args[1] == platform::gfx::D3DFILL_WIREFRAME;
    EXPECT_EQ(wire, 1);
}

TEST_F(MapObjectTest, StatesAnimateOnTheSharedClock) {
    CMapObject& o = Add(1, "box", 20, 20);
    o.SetSlotCount(3);
    o.SetPeriod(100);
    CMapObject::StateClock() = 250.0f;
    o.AnimateStates();
    EXPECT_EQ(o.GetStateIndex(), 2u);
    CMapObject::StateClock() = 350.0f;
    o.AnimateStates();
    EXPECT_EQ(o.GetStateIndex(), 0u);
}

// Scene-script models: the test's box, drawable at any distance.
struct BoxScriptModels final : HscModelLoader {
    bool LoadModel(dxModel& model, const std::string&) override {
        BoxModel(model);
        dxModelLod* lod = model.parts.front()->CreateLod(0);
        lod->AddBatch();
        lod->material.SetDefaultContext();
        return true;
    }
    bool LoadMotion(const std::string&, dxModel&, float) override { return true; }
};

TEST_F(MapObjectTest, TheSceneryPassDrawsTheMapsSceneScriptModels) {
    BoxScriptModels loader;
    HscScriptList& scripts = HscScriptList::Instance();
    scripts.Clear();
    scripts.SetModelLoader(&loader);
    CHscRootObject* root = scripts.CreateRoot(nullptr);
    ASSERT_EQ(ParseSceneScript(*root, R"(<ROOT><MODEL file="c"/><MODEL file="t" render="toon"/></ROOT>)"), kHscParsed);
    root->SetTime(0);
    scripts.Tick(0.1f);
    CFreeDispMngForCli scenery;
    scenery.Draw();
    // The plain box's part; the toon model waits for the character passes.
    EXPECT_EQ(scenery.RenderQueue().Count(), 1u);
    scripts.Clear();
    scripts.SetModelLoader(nullptr);
}

TEST_F(MapObjectTest, FreeDisplayObjectsGetIdsAndLoadWhenSeen) {
    CFreeDispMngForCli::SetModelLoader([](const std::string& file, CVyrBaseModel& model) {
        if (file == "BROKEN.TXT") return false;
        BoxModel(model);
        return true;
    });
    CFreeDispMngForCli free;
    tools::FreeDispItemDraft near{};
    tools::FreeDispItemDraft deferred{};
    deferred.position = {0, 0, 5000};
    deferred.flags = 1;
    const std::vector<uint8_t> mof = tools::BuildFreeDisp(
        3, false, {{"TREE", {near, near, near}}, {"", {near}}, {"BROKEN", {near, deferred}}});
    ASSERT_TRUE(free.LoadFromMemory(mof.data(), mof.size(), false));
    EXPECT_EQ(free.Count(), 5u);
    ASSERT_NE(free.Find(100000), nullptr);
    EXPECT_EQ(free.Find(100003)->name, "BROKEN");
    EXPECT_EQ(free.Find(100005), nullptr);
    MapObjectView view = Look(Vector3{0, 300, -1500}, Vector3{0, 0, 0});
    free.Update(0.0f, view, 30);
    EXPECT_FALSE(free.Find(100000)->model.parts.empty());
    EXPECT_TRUE(free.Find(100003)->model.parts.empty());  // failed: not drawn, tried again
    EXPECT_EQ(free.Visible().count("TREE"), 3u);
    const std::vector<uint8_t> bad = {9, 0, 0, 0};
    EXPECT_FALSE(free.LoadFromMemory(bad.data(), bad.size(), false));
    EXPECT_EQ(free.Count(), 0u);
    CFreeDispMngForCli::SetModelLoader(nullptr);
}

}  // namespace
