// Click-to-move over a node graph: reading ".node" files, snapping cells to
// nodes by line tests on the ground grid, and A* over the links.
#include "field/node_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "field/ground_attribute.h"
#include "tools/field_samples.h"

namespace {

using tools::GroundCellDraft;
using tools::RouteNodeDraft;

class NodeManagerTest : public ::testing::Test {
protected:
    // A 20 x 20 walkable grid with a wall in column 10 from row 0 to row 15.
    NodeManagerTest() {
        std::vector<GroundCellDraft> cells(400, GroundCellDraft{0, 0, kGroundWalkable});
        for (int y = 0; y <= 15; ++y) cells[static_cast<size_t>(y * 20 + 10)].flags = 0;
        const std::vector<uint8_t> image = tools::BuildGroundGrid(20, 20, cells);
        ground_.Parse(image.data(), image.size());
        nodes_.SetGround(&ground_);
    }
    void Load(const std::vector<RouteNodeDraft>& nodes) {
        const std::vector<uint8_t> image = tools::BuildRouteNodes(nodes);
        nodes_.LoadNodes(image.data(), image.size());
    }
    std::vector<int32_t> Ids(const RoutePath& path) {
        std::vector<int32_t> ids;
        for (const RouteStep& s : path) ids.push_back(s.nodeId);
        return ids;
    }

    CGroundAttrForCli ground_;
    CNodeManager nodes_;
};

TEST_F(NodeManagerTest, ReadsRecordsAndDropsCutOnes) {
    std::vector<uint8_t> image = tools::BuildRouteNodes({{1, 2, 3, {4, 5}}, {1, 7, 8, {9}}, {2, 0, 0, {1}}});
    EXPECT_TRUE(nodes_.LoadNodes(image.data(), image.size()));
    ASSERT_EQ(nodes_.GetNodeCount(), 2u);
    EXPECT_EQ(nodes_.FindNode(1)->x, 7);  // the later record of an id wins
    EXPECT_EQ(nodes_.FindNode(1)->neighbours, std::vector<int32_t>{9});
    image.resize(image.size() - 4);  // the last record loses its terminator
    EXPECT_FALSE(nodes_.LoadNodes(image.data(), image.size()));
    EXPECT_EQ(nodes_.GetNodeCount(), 1u);
    EXPECT_EQ(nodes_.FindNode(2), nullptr);
}

TEST_F(NodeManagerTest, PathGoesAroundTheWall) {
    Load({{1, 2, 2, {2}}, {2, 2, 18, {1, 3}}, {3, 18, 18, {2, 4}}, {4, 18, 2, {3}}});
    RoutePath path;
    int32_t total = -1;
    nodes_.FindPath(path, RouteCell{3, 3}, RouteCell{17, 3}, true, false, &total, false);
    EXPECT_EQ(Ids(path), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(path.front().legLength, 0);
    EXPECT_EQ(std::next(path.begin())->legLength, 16);
    // 48 cells of links plus the snapping distances (1 and 1).
    EXPECT_EQ(total, 48 + 1 + 1);
}

TEST_F(NodeManagerTest, FirstFoundPathWinsAndUnreachableGoalsFail) {
    // 1 reaches 4 directly (long) and through 2 and 3 (shorter legs): the
    // direct link is seen first when 1 is expanded.
    Load({{1, 2, 2, {2, 4}}, {2, 2, 18, {3}}, {3, 18, 18, {4}}, {4, 18, 2, {}}, {5, 5, 5, {}}});
    RoutePath path;
    nodes_.FindPath(path, RouteCell{2, 2}, RouteCell{18, 2}, true, false, nullptr, false);
    EXPECT_EQ(Ids(path), (std::vector<int32_t>{1, 4}));
    // Node 4 links nowhere: from it nothing is reachable, and with cycles
    // among 1, 2, 3 the search still ends.
    Load({{1, 2, 2, {2}}, {2, 2, 18, {3, 1}}, {3, 18, 18, {1, 2}}, {4, 18, 2, {}}});
    int32_t total = 0;
    nodes_.FindPath(path, RouteCell{18, 2}, RouteCell{2, 2}, true, false, &total, false);
    EXPECT_TRUE(path.empty());
    nodes_.FindPath(path, RouteCell{2, 2}, RouteCell{18, 2}, true, false, &total, false);
    EXPECT_TRUE(path.empty());
}

TEST_F(NodeManagerTest, SnappingTiesAndObstacles) {
    Load({{7, 5, 3, {}}, {6, 5, 7, {}}});
    int32_t d = -1;
    const RouteNode* n = nodes_.FindNearestNode(RouteCell{5, 5}, true, -1, &d);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->id, 6);  // equal distance: the lower id
    EXPECT_EQ(d, 2);
    // Start and goal on the same node: one entry with both snapping lengths.
    RoutePath path;
    int32_t total = -1;
    nodes_.FindPath(path, RouteCell{5, 9}, RouteCell{5, 10}, true, false, &total, false);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path.front(), (RouteStep{6, 5}));
    EXPECT_EQ(total, 0);
    // A goal inside the wall: no line reaches it exactly.
    nodes_.FindPath(path, RouteCell{5, 5}, RouteCell{10, 5}, true, false, &total, false);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(total, CNodeManager::kUnreachable);
}

TEST_F(NodeManagerTest, EventsNearTheLineBlockIt) {
    ground_.GetCell(6, 6)->eventId = 500;
    EXPECT_FALSE(nodes_.IsLineWalkable(RouteCell{2, 5}, RouteCell{9, 5}, -1, true, true));
    EXPECT_TRUE(nodes_.IsLineWalkable(RouteCell{2, 5}, RouteCell{9, 5}, 500, true, true));
    EXPECT_TRUE(nodes_.IsLineWalkable(RouteCell{2, 2}, RouteCell{8, 2}, -1, true, false));
    // A diagonal between two blocked cells touching at a corner: only thin passes.
    ground_.GetCell(3, 2)->flags = 0;
    ground_.GetCell(2, 3)->flags = 0;
    EXPECT_FALSE(nodes_.IsLineWalkable(RouteCell{1, 1}, RouteCell{6, 6}, 0, true, false));
    EXPECT_TRUE(nodes_.IsLineWalkable(RouteCell{1, 1}, RouteCell{6, 6}, 0, true, true));
    EXPECT_EQ(nodes_.SnapToGateCell(RouteCell{2, 2}), (RouteCell{2, 2}));
    ground_.GetCell(4, 1)->eventId = 10000005;
    EXPECT_EQ(nodes_.SnapToGateCell(RouteCell{2, 2}), (RouteCell{4, 1}));
}

TEST(NodeSampleTest, SampleGraphForcesADetour) {
    CGroundAttrForCli ground;
    const std::vector<uint8_t> grid = tools::SampleGroundGrid();
    ASSERT_TRUE(ground.Parse(grid.data(), grid.size()));
    CNodeManager nodes;
    nodes.SetGround(&ground);
    const std::vector<uint8_t> image = tools::BuildRouteNodes(tools::SampleRouteNodes());
    ASSERT_TRUE(nodes.LoadNodes(image.data(), image.size()));
    EXPECT_FALSE(nodes.IsLineWalkable(RouteCell{20, 32}, RouteCell{44, 32}, 0, true, false));
    RoutePath path;
    nodes.FindPath(path, RouteCell{20, 32}, RouteCell{44, 32}, true, false, nullptr, false);
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path.front().nodeId, 1);
    EXPECT_EQ(path.back().nodeId, 4);
}

}  // namespace
