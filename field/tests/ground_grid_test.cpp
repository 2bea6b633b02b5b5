// The ground attribute grid read from ".map" images built by the sample
// tools, and the navigation mesh built on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/thread/lock_manager.h"
#include "data/story_tables.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "tools/field_samples.h"

namespace {

using tools::GroundCellDraft;

// A w x h grid of walkable cells of the given file height.
std::vector<GroundCellDraft> Flat(int w, int h, int16_t height, uint32_t flags = kGroundWalkable) {
    // Cells are stored row by row, so in a grid of width w the cell (x, y) is element y * w + x.
    // The tests below rely on this order when they patch one cell.
    return std::vector<GroundCellDraft>(static_cast<size_t>(w * h), GroundCellDraft{0, height, flags});
}

// Keeps the parse result instead of asserting it, so a test can also work with a grid whose image
// was refused. The callers pass a temporary image that is gone once the constructor returns, so
// whatever the ground answers later must come from its own storage.
struct Grid {
    explicit Grid(const std::vector<uint8_t>& image) { ok = ground.Parse(image.data(), image.size()); }
    CGroundAttrForCli ground;
    bool ok = false;
};

TEST(GroundGridTest, ReadsHeaderAndCells) {
    std::vector<GroundCellDraft> cells = Flat(3, 2, 0);
    // Element 4 of a grid 3 wide is row 1, column 1 (1 * 3 + 1), which is the cell all the checks
    // below read.
    cells[4] = GroundCellDraft{40000001, 1000, kGroundWalkable | kGroundStrictClosed};
    Grid g(tools::BuildGroundGrid(3, 2, cells));
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.ground.Width(), 3);
    EXPECT_EQ(g.ground.Height(), 2);
    const GroundCell* c = g.ground.GetCell(1, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->height, 5000);  // file units of 5
    EXPECT_EQ(c->eventId, 40000001u);
    // The image carries no footprint. A freshly read cell starts at 1, the open value, as
    // LayersAndFootprints shows that a 0 closes the cell to the strict test.
    EXPECT_EQ(c->footprint, 1);
    EXPECT_TRUE(g.ground.IsSpecialAreaCell(1, 1));
    // Flag 0x8000000 closes the cell to the strict test only.
    EXPECT_TRUE(g.ground.IsWalkable(1, 1, false));
    EXPECT_FALSE(g.ground.IsWalkable(1, 1, true));
    // Column 3 is the first one past a width of 3 and -1 the first before it. Both answer "not
    // walkable" rather than reading a neighbouring row.
    EXPECT_FALSE(g.ground.IsWalkable(3, 0, false));
    EXPECT_FALSE(g.ground.IsWalkable(-1, 0, false));
}

TEST(GroundGridTest, ShortImagesAreRefused) {
    const std::vector<uint8_t> image = tools::BuildGroundGrid(4, 4, Flat(4, 4, 1));
    struct Case {
        size_t size;
        bool ok;
    };
    // No header; header only with cells promised; one cell short; whole.
    for (const Case& c : {Case{48, false}, Case{49, false}, Case{image.size() - 1, false}, Case{image.size(), true}}) {
        CGroundAttrForCli ground;
        EXPECT_EQ(ground.Parse(image.data(), c.size), c.ok) << c.size;
        // A refused parse may keep the cells it has read, but the count must not pass the 4 * 4 =
        // 16 the header promised.
        EXPECT_LE(ground.CellCount(), 16u);
    }
    // A header promising 65535 x 65535 cells with none after it.
    std::vector<uint8_t> huge = tools::BuildGroundGrid(0xFFFF, 0xFFFF, {});
    // 65535 * 65535 is 4294836225, which fits in 32 unsigned bits but not in a signed int. The
    // parser has to refuse the size against the bytes present instead of reserving or reading that
    // many cells.
    CGroundAttrForCli ground;
    EXPECT_FALSE(ground.Parse(huge.data(), huge.size()));
}

TEST(GroundGridTest, EmptyGridAnswersNothing) {
    CGroundAttrForCli ground;
    // Both start at 7 so that the zeros expected below prove the call wrote them.
    int32_t x = 7, y = 7;
    ground.WorldToCell(Vector3{500, 0, 500}, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(ground.IsWalkable(0, 0, false));
    EXPECT_FALSE(ground.IsSpecialAreaCell(0, 0));
    // With no columns the grid has a half width of 0, and the edge itself counts as inside: 0.0
    // passes, 0.5 does not.
    EXPECT_TRUE(ground.IsInsideX(0.0f));
    EXPECT_FALSE(ground.IsInsideX(0.5f));
    const Vector3 p = ground.CellToWorld(3, 3);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST(GroundGridTest, PositionsConvertBothWays) {
    Grid g(tools::BuildGroundGrid(10, 8, Flat(10, 8, 0)));
    // Cells are 100 units wide and the grid is centred on the origin, with rows running towards
    // lower z. For 10 x 8, column 2 gives (2 - 5) * 100 + 50 = -250 and row 3 gives (4 - 3) * 100
    // - 50 = 50.
    const Vector3 centre = g.ground.CellToWorld(2, 3);
    EXPECT_EQ(centre.x, -250.0f);
    EXPECT_EQ(centre.z, 50.0f);
    int32_t x = 0, y = 0;
    g.ground.WorldToCell(centre, &x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    // Less than a cell outside the low x edge and the high z edge truncates
    // to column 0 and row 0.
    g.ground.WorldToCell(Vector3{-530.0f, 0, 430.0f}, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(GroundGridTest, LayersAndFootprints) {
    Grid g(tools::BuildGroundGrid(4, 4, Flat(4, 4, 0)));
    // The rectangle spans columns -2 to 1 and rows 1 to 9, and is clipped to columns 0 to 1 and
    // rows 1 to 3 of the grid. That puts (0, 3) inside it and (2, 1) just outside.
    g.ground.SetRectLayer(-2, 1, 1, 9, 77, kLayerObject);
    EXPECT_EQ(g.ground.GetCell(0, 3)->objectId, 77u);
    EXPECT_EQ(g.ground.GetCell(2, 1)->objectId, 0u);
    std::deque<uint8_t> codes{0, 1, 0};
    // The number of codes is checked before anything is taken from the queue, so a refused call
    // leaves all three in place and the test can top the queue up and try again.
    EXPECT_FALSE(g.ground.SetRectFootprint(0, 0, 1, 1, codes, kLayerFootprint));  // 4 cells, 3 codes
    EXPECT_EQ(codes.size(), 3u);
    codes.push_back(1);
    // The codes 0, 1, 0, 1 are laid with x running fastest, so (0, 0) takes the first and (1, 0)
    // the second. Laid column by column, (1, 0) would have received the third code, 0.
    EXPECT_TRUE(g.ground.SetRectFootprint(0, 0, 1, 1, codes, kLayerFootprint));
    EXPECT_EQ(g.ground.GetCell(0, 0)->footprint, 0);
    EXPECT_EQ(g.ground.GetCell(1, 0)->footprint, 1);
    EXPECT_FALSE(g.ground.IsWalkable(0, 0, true));
    g.ground.SetCellLayer(0, 0, 77, kLayerObject);
    // Taking an object off its layer also reopens the footprint of the cells that carried its id,
    // here (0, 0) from 0 back to 1. It covers the whole grid, so the cells of the earlier
    // rectangle lose the id 77 as well.
    g.ground.RemoveFromLayer(77, kLayerObject);
    EXPECT_EQ(g.ground.GetCell(0, 0)->footprint, 1);
    EXPECT_EQ(g.ground.GetCell(0, 3)->objectId, 0u);
    // The NPC layer holds a list of ids per cell, so a second NPC joins the first, and a removal
    // takes out one id and leaves the other.
    g.ground.SetCellLayer(1, 1, 5, kLayerNpc);
    g.ground.SetCellLayer(1, 1, 6, kLayerNpc);
    EXPECT_EQ(g.ground.GetCell(1, 1)->npcIds.size(), 2u);
    g.ground.RemoveFromLayer(5, kLayerNpc);
    EXPECT_EQ(g.ground.GetCell(1, 1)->npcIds.size(), 1u);
}

TEST(GroundGridTest, DynamicBitsAndWalls) {
    Grid g(tools::BuildGroundGrid(20, 20, Flat(20, 20, 0)));
    // The line runs along the diagonal two steps to each side of (10, 10), from (8, 8) to (12,
    // 12). Between each pair of diagonal cells it also fills the one at (x + 1, y), so nothing can
    // slip through a corner: 5 diagonal cells and 4 joining ones make 9.
    g.ground.SetDynamicBitsLine(10, 10, 2, 1, 1, true);
    const std::pair<int, int> set[] = {{10, 10}, {11, 11}, {11, 10}, {9, 9}, {10, 9},
                                       {12, 12}, {12, 11}, {8, 8},   {9, 8}};
    // Counting over the whole grid catches stray cells, which checking the nine expected ones
    // alone would miss.
    int32_t count = 0;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) count += g.ground.DynamicBits(x, y) != 0;
    }
    EXPECT_EQ(count, 9);
    for (const auto& [x, y] : set) EXPECT_EQ(g.ground.DynamicBits(x, y), 1u) << x << "," << y;
    // A dynamic bit closes a cell even to the loose test, unlike the file's strict flag or a
    // footprint of 0, which are checked with the strict test.
    EXPECT_FALSE(g.ground.IsWalkable(10, 10, false));
    // Corners far outside the grid are clipped, so one call with a large rectangle clears the bit
    // everywhere.
    g.ground.SetDynamicBitsRect(-5, -5, 100, 100, 1, false);
    EXPECT_TRUE(g.ground.IsWalkable(10, 10, false));

    // A file event id is planted inside the coming wall, because adding a wall overwrites it and
    // removing the wall does not bring it back.
    g.ground.GetCell(3, 3)->eventId = 123;
    g.ground.AddWall(2, 2, 4, 4, 999, 0);
    EXPECT_EQ(g.ground.GetCell(3, 3)->eventId, 999u);
    // A wall is found by all four of its corners. One differing row, 5 instead of 4, matches
    // nothing and leaves the list as it was.
    g.ground.RemoveWall(2, 2, 4, 5);  // no such wall
    EXPECT_EQ(g.ground.Walls().size(), 1u);
    g.ground.RemoveWall(2, 2, 4, 4);
    EXPECT_EQ(g.ground.GetCell(3, 3)->eventId, 0u);  // not the file's value
    EXPECT_TRUE(g.ground.Walls().empty());
}

// A wall laid round the own player counts as the event it stands in: the
// next step inside the wall starts nothing, a wall elsewhere leaves it alone.
TEST(GroundGridTest, AWallRoundTheOwnPlayerIsTheEventItStandsIn) {
    Grid g(tools::BuildGroundGrid(20, 20, Flat(20, 20, 0)));
    ASSERT_TRUE(CCharaMngForCli::Create());
    // AddWall looks the own player up through the character manager, so the manager and the player
    // have to exist, and the player needs a cell, before a wall is laid.
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    me->SetCellPos(3, 3);
    g.ground.AddWall(10, 10, 12, 12, 555, 0);
    EXPECT_EQ(me->GetLastEventArea(), 0);
    g.ground.AddWall(2, 2, 4, 4, 999, 0);
    EXPECT_EQ(me->GetLastEventArea(), 999);
    g.ground.ClearWalls();
    CCharaMngForCli::Destroy();
}

TEST(GroundGridTest, CellAreasLayTheirAttributeAndOverlapsSurviveARemoval) {
    Grid g(tools::BuildGroundGrid(20, 20, Flat(20, 20, 0)));
    // The first area covers cells 2 to 5 and the second 4 to 8 on both axes. They share 4 to 5,
    // which makes (5, 5) the cell that tells which area wins and what is left after a removal.
    g.ground.AddCellArea(5, 5, 2, 2, 6, 0);  // corners in either order
    g.ground.AddCellArea(4, 4, 8, 8, 7, 0);
    EXPECT_EQ(g.ground.CellAreaAttribute(2, 2), 6u);
    EXPECT_EQ(g.ground.CellAreaAttribute(5, 5), 7u) << "the later area wins where they overlap";
    EXPECT_EQ(g.ground.CellAreaAttribute(9, 9), 0u);
    EXPECT_TRUE(g.ground.IsWalkable(5, 5, true)) << "an area leaves the file's flags alone";
    EXPECT_FALSE(g.ground.RemoveCellArea(2, 2, 5, 5)) << "corners are matched as sent";
    // Removing the area has to lay the remaining ones again and not just zero its cells: (5, 5)
    // goes back to 6, while (6, 6), covered by the removed area alone, falls to 0.
    EXPECT_TRUE(g.ground.RemoveCellArea(4, 4, 8, 8));
    EXPECT_EQ(g.ground.CellAreaAttribute(5, 5), 6u) << "the area still recorded keeps its cells";
    EXPECT_EQ(g.ground.CellAreaAttribute(6, 6), 0u);
    ASSERT_EQ(g.ground.CellAreas().size(), 1u);
    g.ground.ClearCellAreas();
    EXPECT_EQ(g.ground.CellAreaAttribute(3, 3), 0u);
    EXPECT_TRUE(g.ground.CellAreas().empty());
}

TEST(GroundGridTest, CellAreasStayInsideAGridCutShort) {
    // The header promises 300 x 300 cells; the file holds two rows of them.
    std::vector<uint8_t> image = tools::BuildGroundGrid(300, 2, Flat(300, 2, 0));
    // Bytes 38 and 39 hold the row count, low byte first. 300 is 0x012C, so they become 0x2C and
    // 0x01, and the header now claims 90000 cells while 600 follow.
    image[38] = 300 & 0xFF;
    image[39] = 300 >> 8;
    Grid g(image);
    EXPECT_FALSE(g.ok);
    // The corners lie far outside the grid and one is close to the largest int, so they must be
    // clipped before any loop or index arithmetic. The area may reach only cells that were read:
    // (299, 1) is the last of the 600, and (0, 2) would be element 600.
    g.ground.AddCellArea(-100000, -100000, 0x7FFFFFF0, 0x7FFFFFF0, 9, 0);
    EXPECT_EQ(g.ground.CellAreaAttribute(299, 1), 9u);
    EXPECT_EQ(g.ground.CellAreaAttribute(0, 2), 0u) << "no cell was read there";
    EXPECT_EQ(g.ground.CellAreaAttribute(-1, 0), 0u);
}

TEST(NavigateMeshTest, HeightsOfCornersAndEdges) {
    CGroundAttrForCli ground;
    // The mesh takes the ground by reference and reads it when it is built. The ground is
    // therefore declared first, so that it outlives the mesh, and can be parsed after the mesh is
    // constructed.
    CNaviMeshForCli mesh(ground);
    EXPECT_EQ(mesh.GetHeightAt(Vector3{0, 0, 0}), 0.0f);  // nothing built
    // 2 x 2: one walkable cell at height 10 (file 2), three unwalkable at 50.
    std::vector<GroundCellDraft> cells = Flat(2, 2, 10, 0);
    cells[0] = GroundCellDraft{0, 2, kGroundWalkable};
    const std::vector<uint8_t> image = tools::BuildGroundGrid(2, 2, cells);
    ASSERT_TRUE(ground.Parse(image.data(), image.size()));
    mesh.BuildFromGround();
    // 2 x 2 cells have 3 x 3 corners, numbered row by row: 4 is the centre corner and 8 the last
    // one. A corner takes its height from the walkable cells that touch it, and from unwalkable
    // ones only when there is no walkable one.
    ASSERT_EQ(mesh.Vertices().size(), 9u);
    EXPECT_FLOAT_EQ(mesh.Vertices()[4].y, 10.0f);  // the centre corner: walkable cells only
    EXPECT_FLOAT_EQ(mesh.Vertices()[8].y, 50.0f);  // touched by one unwalkable cell
    EXPECT_FLOAT_EQ(mesh.Vertices()[4].x, 0.0f);
    EXPECT_FLOAT_EQ(mesh.Vertices()[0].z, 100.0f);
    // Just outside the low x edge: column 0 by truncation, missed, 0.
    EXPECT_EQ(mesh.GetHeightAt(Vector3{-130.0f, 0, -50.0f}), 0.0f);
    // Corner 4 of this cell is at 10 and the other three are at 50. Halfway between corners 5 and
    // 7 the height is 50, while halfway between 4 and 8 it would be 30, so the result depends on
    // which way the quad is split.
    EXPECT_FLOAT_EQ(mesh.GetHeightAtCell(1, 1), 50.0f);
    mesh.Clear();
    EXPECT_EQ(mesh.GetHeightAtCell(1, 1), 0.0f);
}

TEST(NavigateMeshTest, RayStartsAtTruncatedHeight) {
    CGroundAttrForCli ground;
    CNaviMeshForCli mesh(ground);
    const std::vector<uint8_t> image = tools::BuildGroundGrid(4, 4, Flat(4, 4, 20));  // 100 units
    ASSERT_TRUE(ground.Parse(image.data(), image.size()));
    mesh.BuildFromGround();
    EXPECT_FLOAT_EQ(mesh.GetHeightAt(Vector3{10.0f, 150.9f, 10.0f}), 100.0f);
    // On the diagonal of a quad (triangle A answers).
    EXPECT_FLOAT_EQ(mesh.GetHeightAt(Vector3{-150.0f, 0.0f, 150.0f}), 100.0f);
    // Ground more than 20000 above the query is not found.
    EXPECT_EQ(mesh.GetHeightAt(Vector3{10.0f, -25000.0f, 10.0f}), 0.0f);
}

TEST(NavigateMeshTest, SampleHillSlopesUpTowardsItsTop) {
    CGroundAttrForCli ground;
    CNaviMeshForCli mesh(ground);
    const std::vector<uint8_t> image = tools::SampleGroundGrid();
    ASSERT_TRUE(ground.Parse(image.data(), image.size()));
    mesh.BuildFromGround();
    const float top = mesh.GetHeightAtCell(16, 16), flank = mesh.GetHeightAtCell(24, 16);
    EXPECT_GT(top, flank);
    EXPECT_GT(flank, mesh.GetHeightAtCell(40, 40));
}

}  // namespace

namespace {

TEST(NavigateMeshTest, OversizedGridGetsNoMesh) {
    CGroundAttrForCli ground;
    CNaviMeshForCli mesh(ground);
    // The cells have a file height of 4, which is 20 units, so a height of 0 below can only mean
    // that no mesh was built. The ground itself still parses at this size.
    const std::vector<uint8_t> image = tools::BuildGroundGrid(300, 2, Flat(300, 2, 4));
    ASSERT_TRUE(ground.Parse(image.data(), image.size()));
    mesh.BuildFromGround();
    EXPECT_TRUE(mesh.Quads().empty());
    EXPECT_EQ(mesh.GetHeightAtCell(1, 1), 0.0f);
}

}  // namespace

namespace {

TEST(GroundGridTest, StoryWallsCloseCellsToTheStrictTestOnStoryMaps) {
    LockManager::Create();
    // The row's first number is the key that SetStoryWallKey selects below, and the rest closes
    // cell (2, 3) but not (1, 1).
    const std::string walls = "7,3,3,2,2,0\n";
    ASSERT_TRUE(CStoryFieldWallContainer::Instance().Load(walls.data(), walls.size()));
    Grid g(tools::BuildGroundGrid(4, 4, Flat(4, 4, 0)));
    g.ground.SetStoryWallKey(7);
    EXPECT_TRUE(g.ground.IsWalkable(2, 3, true));  // not a story-field map
    // The walls count only while the current map is a story-field map. The same cell is therefore
    // asked before and after this call, with the key and the walls already in place both times.
    CFieldMap::Instance().SetMap(120000000, 255, 255, 0);
    EXPECT_FALSE(g.ground.IsWalkable(2, 3, true));
    EXPECT_TRUE(g.ground.IsWalkable(2, 3, false));
    EXPECT_TRUE(g.ground.IsWalkable(1, 1, true));
    // The field map is shared by the whole test program, so the story map is unloaded here, while
    // the lock manager still exists.
    CFieldMap::Instance().Unload();
    LockManager::Destroy();
}

}  // namespace
