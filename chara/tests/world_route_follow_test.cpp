// The own player on a world route in the client's own world: the search's
// route becomes the gate list the player walks, the gates' cells and maps
// come from the field and the world node table, and the map change hands
// over to the next gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "chara/my_player_route_hooks.h"
#include "chara/tests/chara_view_setup.h"
#include "core/thread/lock_manager.h"
#include "data/monster_npc_tables.h"
#include "data/world_map_tables.h"
#include "field/field_map.h"
#include "field/world_node_manager.h"
#include "tools/field_samples.h"

namespace {

constexpr int32_t kMapA = 10010000;
constexpr int32_t kMapC = 10030000;
constexpr int32_t kGateToC = 10010002;

// Map A: 20 x 20 walkable cells, the gate to map C at (17, 15), a node graph
// from (2, 10) to the gate's side.
class WorldRouteFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        LockManager::Create();
        CFieldMap::Instance().Unload();
        CFieldMap::Instance().SetMap(kMapA, 0, 0, 0);
        std::vector<tools::GroundCellDraft> cells(400, tools::GroundCellDraft{0, 0, 0x2});
        cells[15 * 20 + 17].eventId = kGateToC;
        const std::vector<uint8_t> grid = tools::BuildGroundGrid(20, 20, cells);
        ASSERT_TRUE(CFieldMap::Instance().GroundAttr().Parse(grid.data(), grid.size()));
        const std::vector<uint8_t> nodes = tools::BuildRouteNodes({{1, 2, 10, {2}}, {2, 16, 15, {1}}});
        ASSERT_TRUE(CNodeManager::Instance().LoadNodes(nodes.data(), nodes.size()));
        const std::string world = "10010002,10010000,0,0,0,30001,500\n30001,10030000,0,0,0\n";
        CWorldMapNodeContainer::Instance().Load(world.data(), world.size());
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(7, u"Rowan", {}, {}, 0, 0, 0, 2, 10));
        me_ = CCharaMngForCli::Get()->GetMyPlayerChara();
        me_->SetLive(true);
        me_->SetCellPos(2, 10);
        me_->SetPosition(GetCharaWorld().CellToWorld(2, 10));
        InstallOwnPlayerRouteHooks(true);
        GetCharaWorld().reservedAction = 0;
        GetCharaWorld().reservedTargetId = 0;
    }
    void TearDown() override {
        CCharaMngForCli::Tables().npcTable = nullptr;
        InstallOwnPlayerRouteHooks(false);
        GetCharaWorld().WorldRoute().Clear();
        CWorldNodeManager::Instance().ClearRoute();
        CCharaMngForCli::Destroy();
        CNodeManager::Instance().Clear();
        CFieldMap::Instance().Unload();
        CWorldMapNodeContainer::Instance().Load("", 0);
        LockManager::Destroy();
    }
    CMyPlayerChara* me_ = nullptr;
};

TEST_F(WorldRouteFollowTest, ARouteToAnotherMapWalksToItsGateAndHandsOverOnTheMapChange) {
    ASSERT_TRUE(CWorldNodeManager::Instance().RouteToTarget(kMapC, 0, RouteCell{5, 6}));
    const WorldRouteState& route = GetCharaWorld().WorldRoute();
    EXPECT_EQ(route.gates, (std::vector<int32_t>{kGateToC, 30001}));
    EXPECT_EQ(route.destinationMap, kMapC);
    EXPECT_TRUE(route.finalTarget);
    EXPECT_EQ(GetCharaWorld().GateMapId(30001), kMapC);
    EXPECT_TRUE(me_->IsFollowingRoute()) << "the walk to the gate started";
    EXPECT_EQ(me_->GetGoalCell().x, 17);
    EXPECT_EQ(me_->GetGoalCell().y, 15);

    // The server moves the player through the gate: on map C the next gate
    // is the destination's own node, so the route ends there.
    CFieldMap::Instance().SetMap(kMapC, 0, 0, 0);
    me_->AdvanceWorldRoute(true);
    EXPECT_TRUE(GetCharaWorld().WorldRoute().gates.empty());
}

// The route's final target is an NPC of map C that is not there when the
// player arrives: the player walks to the target cell, and the NPC's
// appearance turns the walk towards it and reserves the talk.
TEST_F(WorldRouteFollowTest, AnNpcTargetThatAppearsOnTheLastMapIsWalkedToAndTalkedTo) {
    constexpr int32_t kNpc = 10000005;
    CNPCContainer npcs;
    const std::string rows = chara_test::CsvRow(
        {{0, "10000005"}, {1, "Keeper"}, {2, "10030000"}, {3, "12"}, {4, "4"}, {9, "9001"}, {10, "1"}}, 20);
    ASSERT_TRUE(npcs.Load(rows.data(), rows.size()));
    CCharaMngForCli::Tables().npcTable = &npcs;
    ASSERT_TRUE(CWorldNodeManager::Instance().RouteToTarget(kMapC, kNpc, RouteCell{5, 6}));
    EXPECT_EQ(GetCharaWorld().WorldRoute().finalTargetId, kNpc);

    // Map C: open ground, its node graph leads from the arrival to the target
    // cell and on.
    CFieldMap::Instance().SetMap(kMapC, 0, 0, 0);
    const std::vector<uint8_t> grid =
        tools::BuildGroundGrid(20, 20, std::vector<tools::GroundCellDraft>(400, tools::GroundCellDraft{0, 0, 0x2}));
    ASSERT_TRUE(CFieldMap::Instance().GroundAttr().Parse(grid.data(), grid.size()));
    const std::vector<uint8_t> nodes = tools::BuildRouteNodes({{1, 2, 10, {2}}, {2, 5, 6, {1, 3}}, {3, 12, 4, {2}}});
    ASSERT_TRUE(CNodeManager::Instance().LoadNodes(nodes.data(), nodes.size()));
    me_->AdvanceWorldRoute(true);
    ASSERT_TRUE(me_->IsFollowingRoute()) << "on to the target cell";
    EXPECT_EQ(me_->GetGoalCell().x, 5);
    EXPECT_NE(GetCharaWorld().reservedAction, 6) << "no NPC to talk to yet";

    ASSERT_TRUE(CCharaMngForCli::Get()->AppearNpc(kNpc));
    EXPECT_EQ(GetCharaWorld().reservedAction, 6);
    EXPECT_EQ(GetCharaWorld().reservedTargetId, kNpc);
    EXPECT_EQ(me_->GetGoalCell().x, 12) << "the walk turns to the NPC";
    EXPECT_EQ(me_->GetGoalCell().y, 4);
    EXPECT_TRUE(CWorldNodeManager::Instance().finalTargetSet);
}

}  // namespace
