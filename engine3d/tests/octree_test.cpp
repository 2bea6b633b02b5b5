/*
 * Exercises the octree in its two forms: one made by Create and filled through Insert and Remove,
 * and one built from a data block by BuildFromData. An inserted box goes to an octant chosen by
 * its largest extent and its centre, and nests there under boxes that hold it. The visibility
 * tests then pass a camera's frustum and view to CollectVisible, which hands the user pointers of
 * what it finds to a callback. Those pointers refer to local ints, so the ints must live as long
 * as the walk. The data tests send rays from leaf to leaf through the neighbour links.
 */
#include "engine3d/octree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "engine3d/camera.h"
#include "tools/dxg_builder.h"

namespace {

// The second argument is half the side, so Cube(c, 10000) is a box 20000 wide.
dxAABox Cube(Vector3 centre, float half) {
    return {{centre.x - half, centre.y - half, centre.z - half}, {centre.x + half, centre.y + half, centre.z + half}};
}

// Gives each test a fresh tree with a root 128000 wide and 4 levels, depths 0 to 3. Octant sides
// halve from level to level: 128000, 64000, 32000 and 16000. The expected depths below rest on
// these numbers.
class OctreeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tree_.Create(Cube({0, 0, 0}, 64000), 4)); }
    dxOctree tree_;
};

TEST_F(OctreeTest, PlacesBoxesByTheirLargestExtent) {
    struct Case {
        const char* what;
        dxAABox box;
        int32_t depth;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The depth is floor(log2(128000 / largest extent)), kept within 0 to 3. A 20000-unit box
    // gives 6.4 and so depth 2; a 1-unit box would give 16 and is held at 3; a 200000-unit box
    // gives less than 1 and stays in the root. Extents of zero or infinity have no usable ratio
    // and go to the root too. On the upper corner the centre divides to cell 8 of cells 0 to 7, so
    // it has to be taken into the last cell.
    const Case cases[] = {
        {"1-unit box", Cube({100, 100, 100}, 0.5f), 3},
        {"20000-unit box: floor(log2(6.4))", Cube({100, 100, 100}, 10000), 2},
        {"centre outside the root", Cube({70000, 0, 0}, 1), 0},
        {"a point", {{5, 5, 5}, {5, 5, 5}}, 0},
        {"an infinite box", {{-inf, 0, 0}, {inf, 1, 1}}, 0},
        {"larger than the root", Cube({0, 0, 0}, 100000), 0},
        {"on the root's upper corner", Cube({64000, 64000, 64000}, 0.5f), 3},
    };
    for (const Case& c : cases) {
        dxGOctant* o = tree_.Locate(c.box);
        ASSERT_NE(o, nullptr) << c.what;
        EXPECT_EQ(o->depth, c.depth) << c.what;
        const Vector3 centre = (c.box.min + c.box.max) * 0.5f;
        // Boxes that fall back to the root are left out, since their centre may lie outside it or
        // not be a number. The comparisons allow equality because a centre may sit exactly on an
        // octant's face.
        if (c.depth > 0) {
            EXPECT_LE(o->box.min.x, centre.x) << c.what;
            EXPECT_GE(o->box.max.x, centre.x) << c.what;
            EXPECT_GE(o->box.max.z, centre.z) << c.what;
        }
    }
    // 10 x 10 x 20: placed by z (128000 / 20 = 6400, level 3), 20 x 20 x 10 by x or y.
    EXPECT_EQ(tree_.Locate({{0, 0, 0}, {10, 10, 20}})->depth, 3);
    // Placed by x or y: 128000 / 8000 = 16 asks for level 4, which is held at the deepest, 3.
    EXPECT_EQ(tree_.Locate({{0, 0, 0}, {8000, 8000, 20}})->depth, 3);
    // Only y is large here: 128000 / 20000 = 6.4, so level 2 whatever the small x and z.
    EXPECT_EQ(tree_.Locate({{0, 0, 0}, {20, 20000, 10}})->depth, 2);
}

TEST_F(OctreeTest, EmptyAndRefusedTrees) {
    dxOctree empty;
    dxHGOctObject handle;
    EXPECT_EQ(empty.Locate(Cube({0, 0, 0}, 1)), nullptr);
    // Without octants there is nowhere to put the box, so the handle has to stay empty.
    empty.Insert(handle, Cube({0, 0, 0}, 1), nullptr);
    EXPECT_EQ(handle.Get(), nullptr);
    dxOctreeHit hit;
    // A marker value: a pick that finds nothing must leave the caller's hit as it was.
    hit.distance = 42.0f;
    EXPECT_FALSE(empty.RayPickNearest({{0, 0, 0}, {1, 0, 0}}, &hit));
    EXPECT_FLOAT_EQ(hit.distance, 42.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Refused in turn: no levels, one level too many, an infinite side and a side of zero length.
    // Levels() stays 0 after them.
    EXPECT_FALSE(empty.Create(Cube({0, 0, 0}, 10), 0));
    EXPECT_FALSE(empty.Create(Cube({0, 0, 0}, 10), dxOctree::kMaxLevels + 1));
    EXPECT_FALSE(empty.Create({{-inf, -1, -1}, {inf, 1, 1}}, 2));
    EXPECT_FALSE(empty.Create({{0, 0, 0}, {0, 1, 1}}, 2));
    EXPECT_EQ(empty.Levels(), 0);
}

TEST_F(OctreeTest, TreeShapeChildBoxesAndGrids) {
    std::vector<dxGOctant*> all;
    tree_.CollectOctants(all);
    // Create builds the full tree at once: each level has eight times the octants of the one
    // above, 585 in all.
    EXPECT_EQ(all.size(), 1u + 8u + 64u + 512u);
    const dxGOctant* root = tree_.Root();
    // Child 0: x low, y high, z low; child 7: x high, y low, z high.
    EXPECT_FLOAT_EQ(root->children[0]->box.max.x, 0.0f);
    EXPECT_FLOAT_EQ(root->children[0]->box.min.y, 0.0f);
    EXPECT_FLOAT_EQ(root->children[0]->box.max.z, 0.0f);
    EXPECT_FLOAT_EQ(root->children[7]->box.min.x, 0.0f);
    EXPECT_FLOAT_EQ(root->children[7]->box.max.y, 0.0f);
    EXPECT_FLOAT_EQ(root->children[7]->box.min.z, 0.0f);
    // The grid finds the octant containing the centre, at every level.
    for (const dxGOctant* o : all) {
        if (o->depth == 0) continue;
        const float half = (o->box.max.x - o->box.min.x) / 2.0f;
        // The cube is made slightly smaller than its octant so that rounding cannot tip the level.
        // At depth 3 the extent is 15984 and 128000 / 15984 is just over 8, whose log2 stays above
        // 3; a ratio a hair under 8 would give depth 2.
        EXPECT_EQ(tree_.Locate(Cube((o->box.min + o->box.max) * 0.5f, half * 0.999f))->depth, o->depth);
    }
}

TEST_F(OctreeTest, InsertNestsAndRemoveKeepsTheChildren) {
    int a = 1, b = 2, c = 3;
    dxHGOctObject outer, inner, innermost;
    // On x the boxes span 90 to 110, 95 to 105 and 100 to 102, each inside the one before, so
    // inserting them from large to small builds a chain of three.
    tree_.Insert(outer, Cube({100, 100, 100}, 10), &a);
    tree_.Insert(inner, Cube({100, 100, 100}, 5), &b);
    tree_.Insert(innermost, Cube({101, 100, 100}, 1), &c);
    ASSERT_NE(outer.Get(), nullptr);
    // Kept in a local because the outer handle, the way to it here, is emptied by the removal
    // below.
    dxGOctant* octant = outer.Get()->octant;
    ASSERT_EQ(octant, inner.Get()->octant);  // all three small enough for depth 3
    ASSERT_EQ(octant, innermost.Get()->octant);
    EXPECT_EQ(octant->count, 3);
    EXPECT_EQ(inner.Get()->node->Parent(), outer.Get()->node);
    EXPECT_EQ(innermost.Get()->node->Parent(), inner.Get()->node);

    tree_.Remove(outer);
    EXPECT_EQ(outer.Get(), nullptr);  // the handle refers to nothing
    EXPECT_EQ(octant->count, 2);
    ASSERT_NE(inner.Get(), nullptr);
    // The removed box's child moves up to the octant's object root, while the pair below keeps its
    // own link.
    EXPECT_EQ(inner.Get()->node->Parent(), &octant->objectRoot);
    EXPECT_EQ(innermost.Get()->node->Parent(), inner.Get()->node);
    tree_.Remove(outer);  // a second removal does nothing
    EXPECT_EQ(octant->count, 2);
}

TEST_F(OctreeTest, PruneKeepsThePathToObjects) {
    int a = 1;
    dxHGOctObject handle;
    tree_.Insert(handle, Cube({100, 100, 100}, 0.5f), &a);
    // Drops octants with no objects in or below them. The object's own octant stays in place, so
    // the handle's pointer to it still holds afterwards.
    tree_.Prune();
    std::vector<dxGOctant*> all;
    tree_.CollectOctants(all);
    EXPECT_EQ(all.size(), 4u);  // root, then one octant per level down to the object
    EXPECT_EQ(tree_.Locate(Cube({100, 100, 100}, 0.5f)), handle.Get()->octant);
    // A pruned place yields null and not the nearest octant left above it, so callers of Locate
    // must check the result after a prune.
    EXPECT_EQ(tree_.Locate(Cube({-100, 100, 100}, 0.5f)), nullptr);  // its octant was pruned
    tree_.Remove(handle);
    tree_.Prune();
    // Once the last object is gone the root goes as well, which leaves the tree as if Create had
    // never been called.
    EXPECT_EQ(tree_.Levels(), 0);
    EXPECT_EQ(tree_.Root(), nullptr);
}

// Collects the ids that CollectVisible reports, in the order of its calls. Add is static so that
// it can be passed as a plain function pointer; the list travels in the context argument. Ids are
// appended, so a test clears them between walks.
struct Seen {
    std::vector<int> ids;
    static void Add(void* user, void* context) {
        static_cast<Seen*>(context)->ids.push_back(*static_cast<int*>(user));
    }
};

TEST_F(OctreeTest, CollectsWhatTheCameraSees) {
    dxCamera camera;  // at the origin looking along +z
    int ids[] = {0, 1, 2, 3, 4};
    const dxAABox boxes[] = {
        Cube({0, 0, 500}, 5),      // ahead
        Cube({0, 0, -500}, 5),     // behind
        Cube({2000, 0, 500}, 5),   // far to the right
        Cube({0, 0, 20000}, 5),    // beyond the far plane
        Cube({0, 0, 5}, 20),       // straddling the near plane
    };
    std::vector<dxHGOctObject> handles(5);
    for (int i = 0; i < 5; ++i) tree_.Insert(handles[i], boxes[i], &ids[i]);
    Seen seen;
    tree_.CollectVisible(camera.frustum, camera.view, Seen::Add, &seen);
    // The comparison includes the order, so box 0 has to be reported before box 4.
    EXPECT_EQ(seen.ids, (std::vector<int>{0, 4}));

    // Turned around, the one behind comes into view. The box across the
    // near plane is placed by its centre in an octant wholly behind the
    // camera, which culls it with the octant.
    camera.orientation = {0, 1, 0, 0};
    // Brings the frustum and view in line with the new orientation; both are handed to the next
    // walk.
    camera.UpdateMatrices();
    seen.ids.clear();
    tree_.CollectVisible(camera.frustum, camera.view, Seen::Add, &seen);
    EXPECT_EQ(seen.ids, (std::vector<int>{1}));
}

TEST_F(OctreeTest, OccludersHideWhatLiesBehindThem) {
    dxCamera camera;
    int ahead = 7, beside = 8;
    dxHGOctObject a, b;
    tree_.Insert(a, Cube({0, 0, 500}, 5), &ahead);
    // Seen from the origin, the quad's edge at x = 50, z = 100 projects to x = 250 at z = 500.
    // This box starts at x = 265 and so stays clear of the shadow.
    tree_.Insert(b, Cube({270, 0, 500}, 5), &beside);  // beyond the quad's shadow (250)
    // A quad at z = 100 from -50 to 50 facing the camera.
    dxOccluder wall;
    // The corners run row by row, left to right and top to bottom, not around the outline.
    wall.corners = {Vector3{-50, 50, 100}, Vector3{50, 50, 100}, Vector3{-50, -50, 100}, Vector3{50, -50, 100}};
    // The plane's value at a point is 100 - z: zero on the quad, 100 at the camera's origin and
    // negative for the box behind it.
    wall.plane = {0, 0, -1, 100};
    tree_.Occluders().push_back(wall);
    Seen seen;
    tree_.CollectVisible(camera.frustum, camera.view, Seen::Add, &seen);
    EXPECT_EQ(seen.ids, (std::vector<int>{8}));
    // The walk decides whether an occluder counts for its camera. IsBoxOccluded takes no camera,
    // so it is asked after a walk and answers for that viewpoint.
    EXPECT_TRUE(tree_.Occluders()[0].active);
    EXPECT_TRUE(tree_.IsBoxOccluded(Cube({0, 0, 500}, 5)));
    EXPECT_FALSE(tree_.IsBoxOccluded(Cube({0, 0, 50}, 5)));  // in front of the quad

    // With the switch off the same camera sees both boxes, which shows that the quad alone had
    // hidden the first.
    tree_.occlusionEnabled = false;
    seen.ids.clear();
    tree_.CollectVisible(camera.frustum, camera.view, Seen::Add, &seen);
    EXPECT_EQ(seen.ids.size(), 2u);

    // Seen from behind, the quad hides nothing.
    tree_.occlusionEnabled = true;
    camera.position = {0, 0, 1000};
    camera.orientation = {0, 1, 0, 0};
    camera.UpdateMatrices();
    seen.ids.clear();
    tree_.CollectVisible(camera.frustum, camera.view, Seen::Add, &seen);
    // From z = 1000 the plane's value is 100 - 1000 = -900, so the camera is on the back of the
    // quad.
    EXPECT_FALSE(tree_.Occluders()[0].active);
    EXPECT_EQ(seen.ids.size(), 2u);
}

// Copies the float's bytes, which works at any offset, aligned or not. The four bytes must already
// exist in b.
void PutFloat(std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

// A 2-level tree over 0..2 on every axis: eight unit leaves. Leaf numbers
// follow the child order, so leaf 1 is x 1..2, y 1..2, z 0..1.
std::vector<uint8_t> TwoLevelBlock(const std::vector<uint32_t>& cells, const std::vector<std::vector<uint8_t>>& images) {
    std::vector<uint8_t> block = tools::BuildOctreeBlock(2, cells, images);
    // The block keeps the box's lower corner in bytes 8 to 19 and the upper one in bytes 20 to 31,
    // as three floats each.
    for (int i = 0; i < 3; ++i) PutFloat(block, 8 + 4 * i, 0.0f);
    for (int i = 0; i < 3; ++i) PutFloat(block, 20 + 4 * i, 2.0f);
    return block;
}

// A wall at x = x0 facing -x, covering y 1..2, z 0..1.
std::vector<uint8_t> Wall(float x0) {
    return tools::DxgBuilder::Quad({{{x0, 1, 0}, {x0, 2, 0}, {x0, 1, 1}, {x0, 2, 1}}}).Build();
}

TEST(OctreeDataTest, RaysPickThroughNeighbourLinks) {
    dxOctree tree;
    // Leaf 0 (x 0..1) is empty, leaf 1 (x 1..2) holds a wall at x = 1.5.
    ASSERT_TRUE(tree.BuildFromData(TwoLevelBlock({1}, {Wall(1.5f)})));
    // Leaf 1 is the one cell set in the block, so there is a single geometry set for the whole
    // tree.
    std::vector<dxOctGeomSet*> sets;
    tree.CollectLeafGeometry(sets);
    ASSERT_EQ(sets.size(), 1u);
    const dxGOctant* leaf0 = tree.Root()->children[0].get();
    EXPECT_EQ(leaf0->neighbours[3], tree.Root()->children[1].get());  // x-max
    EXPECT_EQ(tree.Root()->children[1]->neighbours[2], leaf0);        // x-min
    EXPECT_EQ(leaf0->neighbours[2], nullptr);                          // border

    dxOctreeHit hit;
    // The ray starts in empty leaf 0 and meets the wall only after crossing into leaf 1 at x = 1,
    // so the pick depends on the link between them.
    ASSERT_TRUE(tree.RayPickNearest({{0.25f, 1.5f, 0.5f}, {1, 0, 0}}, &hit));
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-5f);  // measured from the shared face at x = 1
    // Starting outside the root and entering it.
    ASSERT_TRUE(tree.RayPickNearest({{-3.0f, 1.5f, 0.5f}, {1, 0, 0}}, &hit));
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-5f);

    struct Miss {
        const char* what;
        dxOctreeRay ray;
    };
    // The third value limits the ray's length, counted from its own start: 0.25 + 1.0 reaches x =
    // 1.25, short of the wall at 1.5, though the wall is just 0.5 from the shared face. Likewise
    // 2.0 from x = -3 ends at -1, outside the root.
    const Miss misses[] = {
        {"pointing away from the root", {{-3.0f, 1.5f, 0.5f}, {-1, 0, 0}}},
        {"shorter than the way to the root", {{-3.0f, 1.5f, 0.5f}, {1, 0, 0}, 2.0f}},
        {"shorter than the way to the wall", {{0.25f, 1.5f, 0.5f}, {1, 0, 0}, 1.0f}},
        {"past the wall's edge", {{0.25f, 0.5f, 0.5f}, {1, 0, 0}}},
        {"from behind (back face)", {{1.9f, 1.5f, 0.5f}, {-1, 0, 0}}},
    };
    for (const Miss& m : misses) EXPECT_FALSE(tree.RayPickNearest(m.ray, &hit)) << m.what;
}

// Each damaged block must be refused and leave no levels, and the same tree object must still
// accept a good block afterwards.
TEST(OctreeDataTest, DamagedBlocksLeaveTheTreeEmpty) {
    dxOctree tree;
    std::vector<uint8_t> block = TwoLevelBlock({1}, {Wall(1.5f)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flagged = block;
    flagged[4] = 1;
    std::vector<uint8_t> cut = block;
    cut.resize(cut.size() - 10);
    // Two cells are marked as filled but one image follows, so the second cell has nothing to
    // read.
    std::vector<uint8_t> missing = TwoLevelBlock({1, 2}, {Wall(1.5f)});
    std::vector<uint8_t> deep = block;
    deep[32] = 9;
    const Case cases[] = {{"value at byte 4", flagged}, {"cut image", cut}, {"fewer images than cells", missing},
                          {"too deep", deep}, {"too short", std::vector<uint8_t>(20, 0)},
                          {"mask past the block", std::vector<uint8_t>(block.begin(), block.begin() + 44)}};
    for (const Case& c : cases) {
        EXPECT_FALSE(tree.BuildFromData(c.bytes)) << c.what;
        EXPECT_EQ(tree.Levels(), 0) << c.what;
    }
    EXPECT_TRUE(tree.BuildFromData(block));
}

TEST_F(OctreeTest, TraverseStopsAndSkips) {
    int visited = 0;
    // A result of 1 from the callback leads on to the octant's children and 0 skips them. The root
    // and its eight children make 9 visits, and skipping does not count as stopping: the whole
    // walk still returns 1.
    const int result = tree_.Root()->Traverse(
        [](dxGOctant* o, void* data) {
            ++*static_cast<int*>(data);
            return o->depth == 0 ? 1 : 0;  // the root's children only
        },
        &visited);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(visited, 9);
    visited = 0;
    // The third visit returns a negative value, which ends the walk there. Traverse reports -1 for
    // it, not the callback's own -5.
    EXPECT_EQ(tree_.Root()->Traverse(
                  [](dxGOctant*, void* data) { return ++*static_cast<int*>(data) == 3 ? -5 : 1; }, &visited),
              -1);
    EXPECT_EQ(visited, 3);
}

}  // namespace
