// Event areas and traps walked through by the own player, read back by the
// local realm's game peer over 127.0.0.1; ground picking against the mesh.
#include "field/event_areas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/desktop/desktop.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/tests/test_world.h"
#include "data/misc_tables.h"
#include "field/castle_models.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "session/tests/game_peer_connection.h"
#include "tools/field_samples.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::PollUntil;

constexpr uint16_t kAreaEnter = 8852;
constexpr uint16_t kTrapStep = 8860;
constexpr uint16_t kMove = 4600;
constexpr uint16_t kBarrier = 4050;


// A flat grid of width x height cells and the mesh built on it.
struct FlatGround {
    FlatGround(uint16_t width, uint16_t height) {
        const std::vector<uint8_t> bytes =
            tools::BuildGroundGrid(width, height, std::vector<tools::GroundCellDraft>(size_t{width} * height));
        grid.Parse(bytes.data(), bytes.size());
        mesh.BuildFromGround();
    }
    CGroundAttrForCli grid;
    CNaviMeshForCli mesh{grid};
};

class EventAreaRealmTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetDesktop().SetCreated(false);
        connection_.Open();
        if (HasFatalFailure()) return;
        CGroundAttribute::SetGridSize(10, 10);
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        me_ = CCharaMngForCli::Get()->GetMyPlayerChara();
        me_->SetLive(true);
        me_->SetRunStyle(true);
        me_->SetPosition(world_.CellToWorld(1, 5));
        me_->SetCellPos(1, 5);
    }
    void TearDown() override {
        events_.ClearEventAreas();
        events_.ClearTraps();
        CCharaMngForCli::Destroy();
        CGroundAttribute::SetGridSize(0, 0);
        connection_.Close();
    }
    // Frames of the test clock: the player moves, then its cell is checked.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_->AdvanceSeconds(1.0 / 30.0);
            me_->FrameUpdate(1.0f / 30.0f);
            events_.CheckEventAreas();
            events_.CheckTraps();
        }
    }
    void WalkTo(int32_t x, int32_t y, int frames) {
        const Vector3 goal = world_.CellToWorld(x, y);
        me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
        Frames(frames);
    }
    // The records of an id the peer read before the barrier sent now.
    std::vector<std::vector<uint8_t>> ReceivedBeforeBarrier(uint16_t id) {
        const size_t barriers = Count(kBarrier) + 1;
        SendActionEnd();
        PollUntil([&] { return Count(kBarrier) >= barriers; });
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : connection_.Peer().Log().records)
            if (r.size() >= 2 && Be16(r, 0) == id) out.push_back(r);
        return out;
    }
    size_t Count(uint16_t id) const {
        size_t n = 0;
        for (const auto& r : connection_.Peer().Log().records) n += r.size() >= 2 && Be16(r, 0) == id;
        return n;
    }

    TestWorld world_{10, 10};
    TestClock clock_;
    FlatGround ground_{10, 10};
    CFieldEvents events_{ground_.grid, ground_.mesh};
    game_peer_test::GamePeerConnection connection_;
    CMyPlayerChara* me_ = nullptr;
};

TEST_F(EventAreaRealmTest, AnAreaIsReportedOncePerEntryAndNotWhereThePlayerStood) {
    ASSERT_EQ(events_.AddEventArea(300, 4, 4, 5, 6, 0), 0);
    EXPECT_EQ(events_.AddEventArea(300, 0, 0, 1, 1, 0), 1);  // the key exists
    ASSERT_EQ(events_.AddEventArea(301, 0, 4, 1, 6, 0), 0);  // where the player stands
    events_.SetAreasActive(true);
    Frames(1);
    EXPECT_EQ(events_.AreaState(), 301) << "the first check takes the player's area unreported";

    WalkTo(8, 5, 60);  // through 300 (cells 4 and 5) and out
    EXPECT_EQ(me_->GetCellX(), 8);
    auto entries = ReceivedBeforeBarrier(kAreaEnter);
    ASSERT_EQ(entries.size(), 1u) << "one message for cells 4 and 5 of one entry";
    EXPECT_EQ(Be16(entries[0], 2), 300);
    EXPECT_EQ(events_.AreaState(), -1);

    WalkTo(4, 5, 60);  // back in: a new entry
    entries = ReceivedBeforeBarrier(kAreaEnter);
    ASSERT_EQ(entries.size(), 2u);
    // The own position goes before each report.
    const auto& log = connection_.Peer().Log().records;
    for (size_t i = 1; i < log.size(); ++i) {
        if (Be16(log[i], 0) == kAreaEnter) {
            EXPECT_EQ(Be16(log[i - 1], 0), kMove);
        }
    }
    // The server is done with it: reported again at once while inside.
    events_.EventAreaDone(300);
    EXPECT_EQ(ReceivedBeforeBarrier(kAreaEnter).size(), 3u);
}

TEST_F(EventAreaRealmTest, OverlappingAreasReportOnlyAfterTheStateFallsBack) {
    events_.AddEventArea(1, 3, 4, 6, 6, 0);
    events_.AddEventArea(2, 5, 4, 8, 6, 0);
    events_.SetAreasActive(true);
    Frames(1);
    EXPECT_EQ(events_.AreaState(), -1);
    WalkTo(5, 5, 60);  // into 1, then into 2 while 1 is named
    auto entries = ReceivedBeforeBarrier(kAreaEnter);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Be16(entries[0], 2), 1);
    EXPECT_EQ(events_.AreaState(), 1);
    WalkTo(7, 5, 60);  // out of 1: the state falls back and 2 is reported
    entries = ReceivedBeforeBarrier(kAreaEnter);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Be16(entries[1], 2), 2);
    EXPECT_EQ(events_.AreaState(), 2);
}

TEST_F(EventAreaRealmTest, TrapsAreInclusiveAndSteppedOncePerVisit) {
    const std::string csv = "0,10010000,3,4,4,6\r\n12,0,6,4,6,6\r\n7,0,0,0,9,9\r\n";
    ASSERT_TRUE(CTrapInfoContainer::Instance().Load(csv.data(), csv.size()));
    events_.SetAbyssTrapIds({12, 0, 7});
    events_.LoadTraps(CFieldEvents::kAbyssKind, 10010000);
    ASSERT_EQ(events_.Traps().size(), 1u) << "the ids stop at the first 0: only trap 12";
    EXPECT_TRUE(events_.TrapsActive());
    WalkTo(8, 5, 60);  // cell 6 is the trap's only column
    EXPECT_EQ(ReceivedBeforeBarrier(kTrapStep).size(), 1u);
    WalkTo(6, 4, 30);  // (6, 4): its edge, from outside: stepped again
    EXPECT_EQ(ReceivedBeforeBarrier(kTrapStep).size(), 2u);
    WalkTo(6, 6, 30);  // along the trap: no new step
    EXPECT_EQ(ReceivedBeforeBarrier(kTrapStep).size(), 2u);
    CTrapInfoContainer::Instance().Result().clear();
}

// The map change collects the new map's traps from the trap table (and
// drops the old map's): the walk onto one reports it.
TEST_F(EventAreaRealmTest, TheMapChangeLoadsTheTrapsOfTheNewMap) {
    // Map ids of this test's own: the trap table only grows.
    const std::string csv = "0,10030000,3,4,4,6\r\n0,10040000,0,0,9,9\r\n";
    ASSERT_TRUE(CTrapInfoContainer::Instance().Load(csv.data(), csv.size()));
    CFieldMap& field = CFieldMap::Instance();
    field.SetMap(10040000, 255, 255, 0);
    field.SetMap(10030000, 255, 255, 0);
    CFieldEvents& events = field.Events();
    ASSERT_EQ(events.Traps().size(), 1u) << "only the new map's trap";
    EXPECT_TRUE(events.TrapsActive());
    const std::vector<uint8_t> bytes =
        tools::BuildGroundGrid(10, 10, std::vector<tools::GroundCellDraft>(size_t{10} * 10));
    ASSERT_TRUE(field.GroundAttr().Parse(bytes.data(), bytes.size()));
    field.NaviMesh().BuildFromGround();
    const Vector3 goal = world_.CellToWorld(8, 5);
    me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
    for (int i = 0; i < 60; ++i) {
        clock_->AdvanceSeconds(1.0 / 30.0);
        me_->FrameUpdate(1.0f / 30.0f);
    }
    EXPECT_EQ(ReceivedBeforeBarrier(kTrapStep).size(), 1u);
    field.Unload();
    EXPECT_FALSE(events.TrapsActive());
    CTrapInfoContainer::Instance().Result().clear();
}

// The own player's position update checks the field's own areas: a walk
// alone reports the area it enters.
TEST_F(EventAreaRealmTest, TheOwnPlayersWalkChecksTheFieldsAreas) {
    CFieldMap& field = CFieldMap::Instance();
    const std::vector<uint8_t> bytes =
        tools::BuildGroundGrid(10, 10, std::vector<tools::GroundCellDraft>(size_t{10} * 10));
    ASSERT_TRUE(field.GroundAttr().Parse(bytes.data(), bytes.size()));
    field.NaviMesh().BuildFromGround();
    CFieldEvents& events = field.Events();
    ASSERT_EQ(events.AddEventArea(500, 4, 4, 5, 6, 0), 0);
    events.SetAreasActive(true);
    const Vector3 goal = world_.CellToWorld(8, 5);
    me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
    for (int i = 0; i < 60; ++i) {
        clock_->AdvanceSeconds(1.0 / 30.0);
        me_->FrameUpdate(1.0f / 30.0f);
    }
    const auto entries = ReceivedBeforeBarrier(kAreaEnter);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Be16(entries[0], 2), 500);
    events.ClearEventAreas();
    field.NaviMesh().Clear();
    field.GroundAttr().Reset();
}

TEST_F(EventAreaRealmTest, CastleTriggerAreasReportEachEntryOnce) {
    constexpr uint16_t kTriggerEnter = 8262;
    CCastleModelSet castle;
    const Vector3 centre = world_.CellToWorld(5, 5);
    castle.AddTriggerArea(61, 0, static_cast<int16_t>(centre.x), static_cast<int16_t>(centre.z), 120);
    ASSERT_EQ(castle.TriggerAreas().size(), 1u);
    EXPECT_FALSE(castle.TriggerAreas()[0].inside) << "the player starts at (1, 5)";
    const auto walk = [&](int32_t x, int32_t y, int frames) {
        const Vector3 goal = world_.CellToWorld(x, y);
        me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
        for (int i = 0; i < frames; ++i) {
            clock_->AdvanceSeconds(1.0 / 30.0);
            me_->FrameUpdate(1.0f / 30.0f);
            const Vector3& p = me_->GetPosition();
            castle.CheckTriggerAreas(p.x, p.y, p.z, static_cast<int32_t>(me_->GetDirection()));
        }
    };
    walk(5, 5, 60);  // in, and standing inside
    auto entries = ReceivedBeforeBarrier(kTriggerEnter);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(game_peer_test::Be32(entries[0], 2), 61u);
    EXPECT_EQ(castle.GetLastTriggerKey(), 61);
    walk(8, 5, 60);  // out
    EXPECT_EQ(ReceivedBeforeBarrier(kTriggerEnter).size(), 1u);
    walk(5, 5, 60);  // in again
    EXPECT_EQ(ReceivedBeforeBarrier(kTriggerEnter).size(), 2u);
    const auto& log = connection_.Peer().Log().records;
    for (size_t i = 1; i < log.size(); ++i) {
        if (Be16(log[i], 0) == kTriggerEnter) {
            EXPECT_EQ(Be16(log[i - 1], 0), kMove);
        }
    }
    castle.RemoveTriggerArea(61);
    castle.RemoveTriggerArea(61);  // no such area any more: nothing
    EXPECT_TRUE(castle.TriggerAreas().empty());
}

TEST(GroundPickTest, TheRayPicksTheCellUnderItNearestTheCentre) {
    FlatGround ground(12, 12);
    int32_t x = 0, y = 0;
    Vector3 point;
    // Straight down onto cell (7, 3): x = 7 * 100 + 50 - 600, z = 600 - 350.
    ASSERT_TRUE(ground.mesh.PickCell(6, 6, 127, {150.0f, 1000.0f, 250.0f}, {0, -1, 0}, &x, &y, &point));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 3);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    EXPECT_FLOAT_EQ(point.x, 150.0f);
    // Outside the mesh: nothing, and the outputs say so.
    EXPECT_FALSE(ground.mesh.PickCell(6, 6, 127, {5000.0f, 1000.0f, 0}, {0, -1, 0}, &x, &y, &point));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    CGroundAttrForCli emptyGrid;
    CNaviMeshForCli empty(emptyGrid);
    EXPECT_FALSE(empty.PickCell(0, 0, 127, {0, 10, 0}, {0, -1, 0}, &x, &y, nullptr));
}

TEST(GroundPickTest, ScreenCentreRayLooksAlongTheView) {
    Matrix4 projection;
    projection.m[0][0] = 2.0f;
    projection.m[1][1] = 2.0f;
    Matrix4 view;  // the eye at (0, 0, -500) looking down +z
    view.m[3][2] = 500.0f;
    Vector3 origin, direction;
    ScreenPointToRay(320, 240, 640, 480, projection, view, &origin, &direction);
    EXPECT_FLOAT_EQ(origin.z, -500.0f);
    EXPECT_FLOAT_EQ(direction.x, 0.0f);
    EXPECT_FLOAT_EQ(direction.z, 1.0f);
    ScreenPointToRay(640, 0, 640, 480, projection, view, &origin, &direction);
    EXPECT_FLOAT_EQ(direction.x, 0.5f);
    EXPECT_FLOAT_EQ(direction.y, 0.5f);
}

}  // namespace
