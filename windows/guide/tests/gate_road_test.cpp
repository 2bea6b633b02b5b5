// A route to another map on the real road: the navigation panel's auto-run
// searches the world route from the meadow to the step's cell on Harrow
// ford; the own player walks to the meadow's gate, steps onto the gate cell
// and reports it (1510 with the gate's id); the realm moves it to the ford
// (4605), whose handler posts the warp; on the ford the map change's end
// hands the route over, and the player walks on to the step's cell. The
// ford's own gate leads back.
#include <gtest/gtest.h>

#include <memory>

#include "app/test_hand/test_hand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "chara/my_player_route_hooks.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "data/guide_farm_tables.h"
#include "data/world_map_tables.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/field_map.h"
#include "field/node_manager.h"
#include "field/tests/field_archives.h"
#include "field/world_node_manager.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "services/log/deferred_event_queue.h"
#include "session/game_send.h"
#include "session/tests/game_peer_connection.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "tools/guide_samples.h"
#include "tools/realm/map_events.h"
#include "tools/realm/map_gates.h"
#include "tools/sample_tables.h"
#include "ui/framework/msg_box.h"
#include "windows/guide/event_navi_store.h"
#include "windows/guide/event_navi_wnd.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/navigation_wnd.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Where the warp the handler posted leads: map id and cell.
struct PostedWarp {
    uint32_t mapId = 0;
    int32_t cellX = -1;
    int32_t cellY = -1;
};

class GateRoadTest : public engine_test::EngineTest {
protected:
    GateRoadTest() : base_("gate_road") {}

    void SetUp() override {
        LockManager::Create();
        // The sample tree's minimap pictures (the meadow's and the ford's).
        tools::ArchiveWriter pictures;
        tools::AddFieldSampleRecords(3, pictures);
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 3, pictures));
        tools::ArchiveWriter tables;
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "mapname.csv") tables.Add(name, std::string_view(text));
        }
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 1, tables));
        CFieldMap::Instance().ClearMapTables();
        CFieldMap::Instance().LoadMapTables();
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "naviinfo.csv") CEventProgressContainer::Instance().Load(text.data(), text.size(), 932);
            if (name == "naviinfo_category.csv") CEventCategoryContainer::Instance().Load(text.data(), text.size(), 932);
            if (name == "worldmap_node.csv") CWorldMapNodeContainer::Instance().Load(text.data(), text.size());
        }
        EnterMap(tools::kSampleMapId, tools::SampleGroundGrid(), tools::SampleRouteNodes());
        hand_ = std::make_unique<test_hand::Hand>();
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 50, 50));
        me_ = CCharaMngForCli::Get()->GetMyPlayerChara();
        me_->SetLive(true);
        PlaceMe(50, 50);
        InstallOwnPlayerRouteHooks(true);
        RegisterMapWindows();
        const std::string texts = tools::GuideSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        EventNaviStore::Instance().Reset();
        ResetEventNaviPlacement();
        ResetNavigationPlacement();
        GetDeferredEventQueue().Reset();
        connection_.Open();
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseMiniMap();
        ResetMiniMapPlacement();
        MiniMapState::Instance().Reset();
        CloseNavigationMiniWnd();
        CloseNavigationWnd(false);
        CloseEventNaviWnd();
        CloseAllMsgBoxes();
        EventNaviStore::Instance().Reset();
        GetDeferredEventQueue().Reset();
        connection_.Close();
        InstallOwnPlayerRouteHooks(false);
        GetCharaWorld().WorldRoute().Clear();
        CWorldNodeManager::Instance().ClearRoute();
        GetTextTable().Clear();
        CCharaMngForCli::Destroy();
        hand_.reset();
        CNodeManager::Instance().Clear();
        CFieldMap::Instance().Unload();
        CFieldMap::Instance().ClearMapTables();
        CWorldMapNodeContainer::Instance().Load("", 0);
        dxMHTexCache::Clear();
        CloseAllArchives();
        LockManager::Destroy();
    }

    // The map's ground and node graph, as the map load reads them from the sample tree.
    static void EnterMap(int32_t mapId, const std::vector<uint8_t>& ground, const std::vector<tools::RouteNodeDraft>& nodes) {
        CFieldMap& field = CFieldMap::Instance();
        field.SetMap(mapId, 255, 255, 0);
        ASSERT_TRUE(field.GroundAttr().Parse(ground.data(), ground.size()));
        const std::vector<uint8_t> graph = tools::BuildRouteNodes(nodes);
        ASSERT_TRUE(CNodeManager::Instance().LoadNodes(graph.data(), graph.size()));
    }
    void PlaceMe(int32_t x, int32_t y) {
        me_->SetCellPos(x, y);
        me_->SetPosition(GetCharaWorld().CellToWorld(x, y));
    }
    // The player's walk ends on a cell: its frame's control step looks at the cell.
    void StepOnto(int32_t x, int32_t y) {
        PlaceMe(x, y);
        me_->UpdateControl();
    }
    // The realm answers the client's records since the last call as it does in
    // play: the guide's requests and the gate cells walked onto.
    std::vector<std::string> RealmAnswers() {
        PollUntil([] { return false; });
        std::vector<std::string> lines;
        const auto& records = connection_.Peer().Log().records;
        for (; answered_ < records.size(); ++answered_) {
            std::string line;
            for (const auto& answer : navi_.Answer(records[answered_], &line)) {
                EXPECT_TRUE(PollUntil([&] { return connection_.Peer().Send(answer); }));
            }
            const std::vector<uint8_t> gate = realm::PassGate(records[answered_], &line);
            if (!gate.empty()) {
                EXPECT_TRUE(PollUntil([&] { return connection_.Peer().Send(gate); }));
            }
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::vector<uint8_t>> Received(uint16_t id) { return connection_.Received(id); }
    // The warp the map change handler left for the event run, taken off the queue.
    static bool TakeWarp(PostedWarp* warp) {
        DeferredEventQueue& queue = GetDeferredEventQueue();
        for (DeferredEvent* e = queue.Front(); e != nullptr; e = queue.Next(e)) {
            if (e->type != COMM_WARP) continue;
            warp->cellX = e->data[1];
            warp->cellY = e->data[2];
            warp->mapId = static_cast<uint32_t>(e->data[8]) | static_cast<uint32_t>(e->data[9]) << 8 |
                          static_cast<uint32_t>(e->data[10]) << 16 | static_cast<uint32_t>(e->data[11]) << 24;
            queue.Finish(e);
            return true;
        }
        return false;
    }
    // The started event of the realm's guide, followed: its panel opens.
    void FollowTheStartedEvent() {
        ToggleEventNaviWnd();
        RealmAnswers();
        ASSERT_TRUE(PollUntil([] { return IsEventNaviWndOpen(); }));
        CEventNaviWnd& list = CEventNaviWnd::Instance();
        hand_->DoubleClick(test_hand::ListRow(list.list, 0));
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        hand_->Click(test_hand::NewestMsgBoxButton(true));
        ASSERT_TRUE(IsNavigationWndOpen());
        RealmAnswers();
        ASSERT_TRUE(PollUntil([] { return EventNaviStore::Instance().naviActive; }));
    }

    vyr_test::TempBaseDirectory base_;
    std::unique_ptr<test_hand::Hand> hand_;
    CMyPlayerChara* me_ = nullptr;
    game_peer_test::GamePeerConnection connection_;
    realm::NaviAnswers navi_;
    size_t answered_ = 0;
};

TEST_F(GateRoadTest, TheNavigationsAutoRunWalksThroughTheGateAndOnToTheStepsCellOnTheFord) {
    FollowTheStartedEvent();
    // The followed step: "Cross to Harrow ford", cell (20, 20) of the ford.
    hand_->Click(CNavigationWnd::Instance().autoRunButton);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const WorldRouteState& route = GetCharaWorld().WorldRoute();
    ASSERT_EQ(route.gates, (std::vector<int32_t>{static_cast<int32_t>(tools::kSampleGateId),
                                                 static_cast<int32_t>(tools::kFordGateId)}));
    EXPECT_EQ(route.destinationMap, tools::kFordMapId);
    EXPECT_TRUE(route.finalTarget);
    ASSERT_TRUE(me_->IsFollowingRoute());
    EXPECT_EQ(me_->GetGoalCell(), (RouteCell{tools::kSampleGateX, tools::kSampleGateY})) << "first to the gate";

    // The walk ends on the gate cell: the client reports the gate, the route
    // waits for the map change.
    StepOnto(tools::kSampleGateX, tools::kSampleGateY);
    const auto events = Received(1510);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Be32(events[0], 2), tools::kSampleGateId);
    EXPECT_TRUE(route.continueFlag) << "the world route goes on";
    const std::vector<std::string> lines = RealmAnswers();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "game server: gate 10010001 passed, to map 10011000 at (6, 50)");
    PostedWarp warp;
    ASSERT_TRUE(PollUntil([&] { return TakeWarp(&warp); })) << "the map change reached the event run";
    EXPECT_EQ(warp.mapId, static_cast<uint32_t>(tools::kFordMapId));
    EXPECT_EQ(warp.cellX, tools::kFordArrivalX);
    EXPECT_EQ(warp.cellY, tools::kFordGateY);

    // The ford is loaded and the player stands on the arrival cell; the map
    // change's end hands the route over: on to the step's cell.
    EnterMap(tools::kFordMapId, tools::FordGroundGrid(), tools::FordRouteNodes());
    PlaceMe(warp.cellX, warp.cellY);
    SendMapEntryComplete();
    me_->AdvanceWorldRoute(true);
    EXPECT_TRUE(GetCharaWorld().WorldRoute().gates.empty()) << "no gate left to pass";
    ASSERT_TRUE(me_->IsFollowingRoute()) << "the walk goes on across the ford";
    EXPECT_EQ(me_->GetGoalCell(), (RouteCell{20, 20}));
    // The ford's minimap: its picture, and the step's target drawn 13 cells
    // above its point (marks are placed from the own point, cell + 1).
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.HasPicture()) << "the ford's picture m011.bmp";
    map.Draw();
    const auto& drawn = map.DrawnMarks();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const MiniMapDrawnMark& m) {
        return m.sprite == 1309 && m.x == 20 + 1 && m.y == 20 - 13 + 1;
    })) << "the navigation target";

    // The ford's west gate leads back to the meadow, beside its east gate.
    me_->StopRouteSearch(true);
    StepOnto(tools::kFordGateX, tools::kFordGateY);
    ASSERT_EQ(Received(1510).size(), 2u);
    EXPECT_EQ(Be32(Received(1510).back(), 2), tools::kFordGateId);
    RealmAnswers();
    ASSERT_TRUE(PollUntil([&] { return TakeWarp(&warp); }));
    EXPECT_EQ(warp.mapId, static_cast<uint32_t>(tools::kSampleMapId));
    EXPECT_EQ(warp.cellX, tools::kMeadowArrivalX);
    EXPECT_EQ(warp.cellY, tools::kSampleGateY);
}

// The realm's gates agree with the sample maps' gate cells, and nothing but
// an event request on a gate moves the character.
TEST(RealmMapGates, TheGatesOfTheSampleMapsAndNothingElseChangeTheMap) {
    const auto gate = realm::FindGatePassage(tools::kSampleGateId);
    ASSERT_TRUE(gate.has_value());
    EXPECT_EQ(gate->toMap, static_cast<uint32_t>(tools::kFordMapId));
    const auto back = realm::FindGatePassage(tools::kFordGateId);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap, static_cast<uint32_t>(tools::kSampleMapId));
    EXPECT_EQ(back->cellX, tools::kMeadowArrivalX);

    const auto request = [](uint16_t id, uint32_t value) {
        return std::vector<uint8_t>{static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id),
                                    static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                    static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value), 0, 0};
    };
    std::string line;
    EXPECT_FALSE(realm::PassGate(request(1510, tools::kSampleGateId), &line).empty());
    EXPECT_FALSE(line.empty());
    const struct {
        std::vector<uint8_t> record;
        const char* what;
    } ignored[] = {
        {request(1510, 10000001), "an NPC's event"},
        {request(1510, 10099001), "an id in the gate range that no map holds"},
        {request(4600, tools::kSampleGateId), "another record"},
        {std::vector<uint8_t>{0x05, 0xE6, 0x00, 0x98}, "a record too short for the id"},
    };
    for (const auto& c : ignored) {
        line.clear();
        EXPECT_TRUE(realm::PassGate(c.record, &line).empty()) << c.what;
        EXPECT_TRUE(line.empty()) << c.what;
    }
}

}  // namespace
