// World routes over a small world node table: map A (the current map) with
// two gate cells, map B behind the first gate and map C reached from both.
#include "field/world_node_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "core/thread/lock_manager.h"
#include "data/world_map_tables.h"
#include "field/field_map.h"
#include "tools/field_samples.h"

namespace {

constexpr int32_t kMapA = 10010000;
constexpr int32_t kMapB = 10020000;
constexpr int32_t kMapC = 10030000;

class WorldRouteTest : public ::testing::Test {
protected:
    WorldRouteTest() {
        LockManager::Create();
        CFieldMap::Instance().Unload();
        CFieldMap::Instance().SetMap(kMapA, 0, 0, 0);
        // 20 x 20 walkable cells, gates at (18, 5) and (18, 15).
        std::vector<tools::GroundCellDraft> cells(400, tools::GroundCellDraft{0, 0, 0x2});
        cells[5 * 20 + 18].eventId = 10010001;
        cells[15 * 20 + 18].eventId = 10010002;
        cells[15 * 20 + 17].eventId = 10010002;  // the same gate again: the first cell in row order counts
        const std::vector<uint8_t> grid = tools::BuildGroundGrid(20, 20, cells);
        CFieldMap::Instance().GroundAttr().Parse(grid.data(), grid.size());
        const std::vector<uint8_t> nodes =
            tools::BuildRouteNodes({{1, 2, 10, {2, 3}}, {2, 16, 5, {1}}, {3, 16, 15, {1}}});
        CNodeManager::Instance().LoadNodes(nodes.data(), nodes.size());
        LoadWorld("10010001,10010000,0,0,0,20001,100\n"
                  "10010002,10010000,0,0,0,30001,500\n"
                  "20001,10020000,0,0,0,30001,200\n"
                  "30001,10030000,0,0,0\n");
        ClearChatLogLines();
    }
    ~WorldRouteTest() override {
        CWorldNodeManager::Instance().ClearRoute();
        CNodeManager::Instance().Clear();
        CFieldMap::Instance().GroundAttr().Reset();
        CFieldMap::Instance().Unload();
        LoadWorld("");
        LockManager::Destroy();
    }
    static void LoadWorld(const std::string& text) { CWorldMapNodeContainer::Instance().Load(text.data(), text.size()); }
    static std::vector<int32_t> Ids(const WorldRoute& route) {
        std::vector<int32_t> ids;
        for (const WorldRouteStep& s : route) ids.push_back(s.nodeId);
        return ids;
    }
    CWorldNodeManager& manager_ = CWorldNodeManager::Instance();
};

TEST_F(WorldRouteTest, ExitsInRowOrder) {
    manager_.CollectExits();
    ASSERT_EQ(manager_.Exits().size(), 2u);
    const MapExit* gate = manager_.FindExit(10010002);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->x, 17);
    EXPECT_TRUE(manager_.IsWorldNodeMap(kMapB));
    EXPECT_FALSE(manager_.IsWorldNodeMap(0));
}

TEST_F(WorldRouteTest, RouteToAnotherMap) {
    ASSERT_TRUE(manager_.SearchRoute(RouteCell{2, 10}, kMapC, true, true));
    // Without world-map positions every estimate is the same; the highest
    // node id is expanded first and reaches map C at once.
    EXPECT_EQ(Ids(manager_.Route()), (std::vector<int32_t>{10010002, 30001}));
    EXPECT_EQ(manager_.Route().front().linkValue, 1);
    EXPECT_EQ(manager_.TargetMap(), kMapC);
    EXPECT_EQ(CWorldNodeManager::RouteLength(manager_.Route()), 500);
    EXPECT_GT(manager_.RouteCost(), 500);  // the walk to the gate is in the cost
}

TEST_F(WorldRouteTest, ErrorsAndUnreachableMaps) {
    EXPECT_FALSE(manager_.SearchRoute(RouteCell{2, 10}, kMapA, true, true));  // the current map
    EXPECT_FALSE(manager_.SearchRoute(RouteCell{2, 10}, 13010000, true, true));  // another world number
    EXPECT_FALSE(manager_.SearchRoute(RouteCell{2, 10}, 10090000, true, true));  // no node in that map
    EXPECT_EQ(GetChatLogLines().size(), 3u);
    EXPECT_FALSE(manager_.SearchRoute(RouteCell{2, 10}, 10090000, false, true));
    EXPECT_EQ(GetChatLogLines().size(), 3u);
    // Links that lead round in a cycle end the search too.
    LoadWorld("10010001,10010000,0,0,0,20001,1\n20001,10020000,0,0,0,20002,1\n"
              "20002,10020000,0,0,0,20001,1,10010001,1\n");
    EXPECT_FALSE(manager_.SearchRoute(RouteCell{2, 10}, kMapC, false, true));
    EXPECT_TRUE(manager_.Route().empty());
}

TEST(WorldRouteShortening, LinksSkipEntries) {
    const std::string table = "1,5,0,0,0,2,1,3,1\n2,5,0,0,0,3,1\n3,5,0,0,0,4,1\n";
    CWorldMapNodeContainer::Instance().Load(table.data(), table.size());
    WorldRoute route{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    CWorldNodeManager::ShortenRoute(route);
    EXPECT_EQ(route, (WorldRoute{{1, 1}, {3, 1}, {4, 1}}));
    const std::string withD = "1,5,0,0,0,2,1,3,1,4,1\n";
    CWorldMapNodeContainer::Instance().Load(withD.data(), withD.size());
    route = {{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    CWorldNodeManager::ShortenRoute(route);
    EXPECT_EQ(route, (WorldRoute{{1, 1}, {4, 1}}));
    CWorldMapNodeContainer::Instance().Load(nullptr, 0);
}

}  // namespace
