// The own player's move reports over 127.0.0.1, read back by the local
// realm's game peer: a report every 600 ms while walking (one per cell and
// sector), the report on arrival, and the event start of an event cell.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/desktop/desktop.h"
#include "chara/chara_manager.h"
#include "chara/chara_mng_services.h"
#include "chara/my_player.h"
#include "chara/tests/test_world.h"
#include "field/ground_attribute.h"
#include "game/player_actions.h"
#include "game/save_point_prompt.h"
#include "services/log/deferred_event_queue.h"
#include "services/window_registry.h"
#include "nmw/core.h"
#include "nmw/tcp.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "session/tests/game_peer_connection.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::PollUntil;

struct MoveReport {
    int16_t x, z, direction, code;
};

class OwnPlayerReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetDesktop().SetCreated(false);
        connection_.Open();
        if (HasFatalFailure()) return;

        // The sender drops a report of the cell and sector it sent last by
        // the field's grid: the same size as the test's.
        CGroundAttribute::SetGridSize(10, 10);
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        me_ = CCharaMngForCli::Get()->GetMyPlayerChara();
        me_->SetLive(true);
        me_->SetRunStyle(true);  // reports code 7
        me_->SetPosition(world_.CellToWorld(2, 5));
        me_->SetCellPos(2, 5);
    }
    void TearDown() override {
        CCharaMngForCli::Destroy();
        CGroundAttribute::SetGridSize(0, 0);
        connection_.Close();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_->AdvanceSeconds(1.0 / 30.0);
            me_->FrameUpdate(1.0f / 30.0f);
        }
    }
    // Every record of an id the peer has read, once count of them arrived.
    std::vector<std::vector<uint8_t>> Received(uint16_t id, size_t count) {
        std::vector<std::vector<uint8_t>> out;
        PollUntil([&] {
            out.clear();
            for (const auto& r : connection_.Peer().Log().records)
                if (r.size() >= 2 && Be16(r, 0) == id) out.push_back(r);
            return out.size() >= count;
        });
        return out;
    }
    static MoveReport Report(const std::vector<uint8_t>& r) {
        return MoveReport{static_cast<int16_t>(Be16(r, 2)), static_cast<int16_t>(Be16(r, 4)),
                          static_cast<int16_t>(Be16(r, 6)), static_cast<int16_t>(Be16(r, 8))};
    }

    TestWorld world_{10, 10};
    TestClock clock_;
    game_peer_test::GamePeerConnection connection_;
    CMyPlayerChara* me_ = nullptr;
};

TEST_F(OwnPlayerReportTest, AWalkReportsItsCellEvery600MsAndOnArrival) {
    const Vector3 goal = world_.CellToWorld(7, 5);  // 500 units east: 1.52 s running
    me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
    Frames(60);
    SendActionEnd();  // a barrier: the reports before it have arrived with it
    Received(4050, 1);
    const auto reports = Received(4600, 4);
    ASSERT_GE(reports.size(), 4u);
    // The first frame reports the cell it stands in; then every 600 ms.
    const MoveReport first = Report(reports[0]);
    EXPECT_EQ(first.x, -250);
    EXPECT_EQ(first.z, -50);
    EXPECT_EQ(first.direction, 90);
    EXPECT_EQ(first.code, 7);
    const MoveReport second = Report(reports[1]);
    EXPECT_EQ(second.x, -50) << "about 200 units on after 600 ms: cell (4, 5)";
    const MoveReport last = Report(reports.back());
    EXPECT_EQ(last.x, 250) << "the arrival report at the goal's cell";
    EXPECT_EQ(last.z, -50);
    EXPECT_EQ(reports.size(), 4u) << "at 0, 600 and 1200 ms, and on arrival";
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    EXPECT_EQ(me_->GetLastSentCellX(), 7);
}

TEST_F(OwnPlayerReportTest, EnteringAnEventCellStopsAndStartsTheEventOnce) {
    world_.Event(4, 5, 7);
    world_.Event(5, 5, 7);
    const Vector3 goal = world_.CellToWorld(8, 5);
    me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
    Frames(30);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding) << "stopped on the event cell";
    EXPECT_EQ(me_->GetCellX(), 4);
    EXPECT_EQ(me_->GetLastEventArea(), 7);
    const auto events = Received(1510, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][2] << 24 | events[0][3] << 16 | events[0][4] << 8 | events[0][5], 7);

    // On to the next cell of the same event: no second start.
    me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
    Frames(20);
    me_->SetStatusWord(0, 0x200000);  // out of body: stops but starts nothing
    world_.Event(8, 5, 9);
    me_->MoveTo(static_cast<int16_t>(goal.x), static_cast<int16_t>(goal.z), -1, 7);
    Frames(40);
    EXPECT_EQ(me_->GetLastEventArea(), 9);
    // A record sent after them arrives after them: then count the starts.
    SendActionEnd();
    Received(4050, 1);
    EXPECT_EQ(Received(1510, 1).size(), 1u);
}

// The own character's death ends what it was doing: the targeting mode, the
// attack wait and the marked target, any running event with its queued
// commands and the login stamp windows; the return-to-save-point prompt is
// due, and the server hears 4050.
TEST_F(OwnPlayerReportTest, DeathEndsPendingActionsAndEventsAndTellsTheServer) {
    int32_t stampCloses = 0;
    GameWindowEntry stamp;
    stamp.name = "EveryDayStampWin";
    stamp.close = [&stampCloses] { ++stampCloses; };
    RegisterGameWindow(std::move(stamp));
    SetActionMode(kModeItemChara);
    SetAwaitingAttackResult(1);
    SetMarkedTarget(10001);
    const uint32_t id = 42;
    PostDeferredEvent(1, &id, sizeof id);
    ASSERT_EQ(GetDeferredEventQueue().WaitingCount(), 1u);
    SetPlayerMotionFlags(6, 0, 0);

    std::array<uint32_t, CClientBaseChara::kStatusWords> words{};
    words[0] = CClientBaseChara::kStatusDead;
    me_->OnStatusChanged(words);
    ASSERT_TRUE(me_->IsDead());

    EXPECT_EQ(GetActionMode(), kModeNormal);
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
    EXPECT_EQ(GetMarkedTargetId(), -1);
    EXPECT_TRUE(IsReturnToSavePointTimerRunning());
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
    EXPECT_EQ(GetPlayerMotionFlags(0), 0u);
    EXPECT_EQ(stampCloses, 1);
    EXPECT_EQ(Received(4050, 1).size(), 1u);
    UnregisterGameWindow("EveryDayStampWin");
}

// Cancelling the own player's action, or its item use, forgets the reserved
// target and cell and leaves the targeting mode.
TEST_F(OwnPlayerReportTest, CancellingAnActionOrItemUseForgetsTheReservedTarget) {
    const std::pair<const char*, void (CMyPlayerChara::*)()> cases[] = {
        {"CancelAction", &CMyPlayerChara::CancelAction},
        {"ClearItemUse", &CMyPlayerChara::ClearItemUse},
    };
    for (const auto& [name, cancel] : cases) {
        SetActionMode(kModeSkillGround);
        SetReservedTargetId(10001);
        SetReservedCell(3, 4);
        (me_->*cancel)();
        const PlayerActionState& s = GetPlayerActionState();
        EXPECT_EQ(GetActionMode(), kModeNormal) << name;
        EXPECT_EQ(GetReservedTargetId(), -1) << name;
        EXPECT_EQ(GetCharaWorld().reservedTargetId, -1) << name;
        EXPECT_EQ(s.reservedCellX, -1) << name;
        EXPECT_EQ(s.reservedCellY, -1) << name;
    }
}

}  // namespace
