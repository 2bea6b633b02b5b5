// The server's event commands on the shell's world: the warp (the pending map
// change, the own player's stop, the fade, the loading picture, the
// server-change flight on garden maps), the server change and event effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "app/event_world.h"
#include "app/map_change.h"
#include "app/server_change.h"
#include "app/tests/scene_test_support.h"
#include "chara/my_player.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "effect/vyr_effect.h"
#include "field/camera.h"
#include "field/camera_work.h"
#include "field/field_map.h"
#include "field/map_services.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "services/log/deferred_event_queue.h"
#include "services/settings/client_settings.h"

namespace {

constexpr int32_t kFieldMap = 10020001;   // kind 1
constexpr int32_t kGardenMap = 70000001;  // kind 9
constexpr int32_t kDestination = 10030002;
// Bit of the global ClientStateWord that a warp sets while its map change is pending. The fixture
// clears it before and after each test, because the word outlives the fixture.
constexpr uint32_t kMapChangeBit = 0x4;

// Values for one warp record. The defaults describe a plain warp: 0xFF in both picture bytes means
// no picture cell, and zero flags ask for neither the return motion nor the flight. A test names
// just the fields it varies.
struct Warp {
    uint8_t cellX = 5, cellY = 6, direction = 2, picture = 3, pictureX = 0xFF, pictureY = 0xFF;
    uint32_t returnFlag = 0;
    uint32_t warpKind = 0;
};

class EventWorldTest : public scene_test::SceneTest {
protected:
    EventWorldTest() {
        // The world installed before the test is taken out and kept in previous_, which owns it
        // until the destructor hands it back.
        previous_ = SetEventWorld(nullptr);
        InstallShellEventWorld();
        CCharaMngForCli::SetMyPlayer(&me_);
        RequestMapLoad(kFieldMap, 0xff, 0, 0);
        // Cleared after the load request, so that the bit a test finds later was set by its own
        // warp.
        ClientStateWord &= ~kMapChangeBit;
    }
    ~EventWorldTest() override {
        // me_ is a member and is destroyed after this body, so the manager has to drop its pointer
        // first.
        CCharaMngForCli::SetMyPlayer(nullptr);
        SetEventWorld(std::move(previous_));
        CancelMapChange();
        SetReservedSkill(0);
        SetAwaitingAttackResult(0);
        ClientStateWord &= ~kMapChangeBit;
        CFieldMap::Instance().ClearTileGrid();
    }
    // The warp record as the map-change message queues it.
    static void RunWarp(const Warp& w) {
        // Record layout: byte 0 is 1, bytes 1 to 7 hold the cell, direction and picture values
        // with a closing 0, and bytes 8 to 19 hold three 32-bit words. The return flag therefore
        // starts at byte 12 and the warp kind at byte 16.
        std::array<uint8_t, 20> r{};
        r[0] = 1;
        const uint8_t bytes[7] = {w.cellX, w.cellY, w.direction, w.picture, w.pictureX, w.pictureY, 0};
        std::copy(std::begin(bytes), std::end(bytes), r.begin() + 1);
        const uint32_t words[3] = {static_cast<uint32_t>(kDestination), w.returnFlag, w.warpKind};
        for (size_t i = 0; i < 3; ++i) {
            // Low byte first: the destination 10030002 is 0x00990BB2 and is written as B2 0B 99
            // 00.
            for (size_t b = 0; b < 4; ++b) r[8 + 4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
        }
        RunEventCommand(COMM_WARP, r.data(), r.size());
    }
    // Null when there is no game task or when it has no child with this id, so a test can use it
    // to check for presence and absence alike.
    TaskNode* GameChild(int32_t id) const {
        TaskNode* game = GetGameTask();
        return game ? Task_Find(game->firstChild, kTagPeld, id) : nullptr;
    }

    CMyPlayerChara me_;
    std::unique_ptr<EventWorld> previous_;
};

TEST_F(EventWorldTest, WarpStopsThePlayerAndFadesOutToThePendingMap) {
    me_.MoveTo(900, 900, -1, 6);  // walking
    ASSERT_EQ(me_.GetMotion(), 6);
    // Each of these states starts away from its idle value. Otherwise the checks for idle after
    // the warp would pass even if the warp reset nothing.
    me_.SetLongRangeState(1);
    SetReservedSkill(120, 3);
    SetAwaitingAttackResult(1);
    SetReservedAction(kReserveMelee);
    RunWarp(Warp{.pictureX = 3, .pictureY = 4});

    const MapChangeRequest& change = GetMapChange();
    EXPECT_EQ(change.state, 1);
    EXPECT_EQ(change.mapId, kDestination);
    EXPECT_EQ(change.cellX, 5);
    EXPECT_EQ(change.cellY, 6);
    EXPECT_EQ(ClientStateWord & kMapChangeBit, kMapChangeBit);
    EXPECT_EQ(me_.GetMotion(), 1) << "the player stands idle";
    EXPECT_EQ(me_.GetLongRangeState(), 0);
    EXPECT_EQ(GetReservedSkill(), 0);
    EXPECT_EQ(GetAwaitingAttackResult(), 0);
    EXPECT_EQ(GetReservedAction(), kReserveNone);
    ASSERT_NE(CFieldMap::Instance().GetTileEntry(3, 4), nullptr);
    EXPECT_EQ(CFieldMap::Instance().GetTileEntry(3, 4)->mapId, kDestination) << "the loading picture's cell";
    EXPECT_EQ(GetDesktop().GetFadeMode(), 2);
    EXPECT_NEAR(GetDesktop().GetFadeRemaining(), 0.3f, 1e-4f);

    // No picture cell empties the loading picture grid.
    desktop_test::EndDesktopFade();
    // The picture bytes are 0xFF here. Cell (3, 4) still has an entry from the first warp, and its
    // map id going back to 0 shows that the grid was emptied.
    RunWarp(Warp{});
    EXPECT_EQ(CFieldMap::Instance().GetTileEntry(3, 4)->mapId, 0);
}

TEST_F(EventWorldTest, ReturnWarpOnAFieldMapLeavesWithItsMotionOverALongerFade) {
    RunWarp(Warp{.returnFlag = 1});
    EXPECT_EQ(me_.GetMotion(), 10);
    EXPECT_FALSE(me_.IsMotionLooping());
    EXPECT_NEAR(GetDesktop().GetFadeRemaining(), 5.0f, 1e-4f);

    // Elsewhere than on a field map the return flag changes nothing.
    desktop_test::EndDesktopFade();
    RequestMapLoad(kDestination + 20000000, 0xff, 0, 0);  // kind 3
    // Motion 10 is still set from the first warp, so the player is put back to motion 1 to show
    // that the second warp leaves it alone.
    me_.PlayMotion(1, true);
    RunWarp(Warp{.returnFlag = 1});
    EXPECT_EQ(me_.GetMotion(), 1);
    EXPECT_NEAR(GetDesktop().GetFadeRemaining(), 0.3f, 1e-4f);
}

TEST_F(EventWorldTest, AFallingPlayerKeepsItsStateAndTheScreenDoesNotFade) {
    me_.SetLeavingState(CClientBaseChara::kFalling);
    // The same warp would play motion 10 and fade for 5 seconds on this field map if the player
    // were not falling.
    RunWarp(Warp{.returnFlag = 1});
    EXPECT_EQ(GetDesktop().GetFadeMode(), 0);
    EXPECT_EQ(GetMapChange().state, 1) << "the map change is pending all the same";
    me_.SetLeavingState(CClientBaseChara::kLeavingNone);
}

TEST_F(EventWorldTest, ServerChangeWarpOnAGardenFliesTheCameraInsteadOfFading) {
    RequestMapLoad(kGardenMap, 0xff, 0, 0);
    RunWarp(Warp{.warpKind = 1});
    EXPECT_NE(GameChild(kServerChangeEffectTaskId), nullptr);
    EXPECT_EQ(GetMapChange().changeMode, 1) << "the map change waits for the flight";
    EXPECT_FALSE(IsServerChangeEffectDone());
    // The flight's task is killed and a frame run before the second half, which expects to find no
    // such task under the game task.
    KillServerChangeEffectTask();
    Frame();

    RequestMapLoad(kFieldMap, 0xff, 0, 0);  // not a garden: a plain warp
    desktop_test::EndDesktopFade();
    RunWarp(Warp{.warpKind = 1});
    EXPECT_EQ(GameChild(kServerChangeEffectTaskId), nullptr);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 2);
}

TEST_F(EventWorldTest, ServerOrderedServerChangeKeepsThePlayerLoggedIn) {
    const int32_t words[4] = {0, 7, 0, 0};
    RunEventCommand(COMM_SVRCHG, reinterpret_cast<const uint8_t*>(words), sizeof words);
    EXPECT_TRUE(IsServerChangeInProgress());
    EXPECT_NE(GameChild(kServerChangeTaskId), nullptr);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 2) << "the change fades out first";
    // The in-progress state follows the task: once the task is killed and a frame has run, it
    // reads false without another call.
    Task_Kill(GameChild(kServerChangeTaskId));
    Frame();
    EXPECT_FALSE(IsServerChangeInProgress());
}

// The event's end gives the camera back: a camera work the event left
// running stops and the camera returns to its own mode and view.
TEST_F(EventWorldTest, TheEventEndStopsTheCameraWork) {
    CCamera& camera = GetMainCamera();
    const int32_t mode = camera.GetMode();
    const float yaw = camera.GetYaw();
    CameraWorkKey key;
    // The key's yaw is 1.0 away from the camera's own, so a camera left at the work's view would
    // fail the yaw check below.
    key.yaw = yaw + 1.0f;
    key.zoom = 1.0f;
    CameraWorkPlayer::Load(CameraWorkKeys{key, key}, false);
    CameraWorkPlayer::Start(0);
    ASSERT_TRUE(CameraWorkPlayer::IsActive());
    GetEventWorld().ResetEventView();
    EXPECT_FALSE(CameraWorkPlayer::IsActive());
    EXPECT_EQ(camera.GetMode(), mode);
    EXPECT_FLOAT_EQ(camera.GetYaw(), yaw);
    CameraWorkPlayer::Reset();
}

TEST_F(EventWorldTest, EventEffectsEndWithTheMapAndOnlyRepeatingOnesKeepTheirKey) {
    auto* effects = dynamic_cast<CVyrEffectManager*>(CEffectManager::Global());
    ASSERT_NE(effects, nullptr);
    effect_test::AddTestEffectImages({4100});
    const auto run = [](const std::vector<int32_t>& words) {
        RunEventCommand(COMM_EFFECT, reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4);
    };
    // The effect manager is global and may already hold effects, so counts and ids are compared
    // with what was there before.
    const size_t kept = effects->EventEffectCount();
    const std::vector<int32_t> before = effects->InstanceIds();
    run({0, 4100, 2, 3, 0, 100, 10, 0, 5});  // plays once: not kept under its key
    EXPECT_EQ(effects->EventEffectCount(), kept);
    ClientStateWord |= kClientStateInEvent;  // a command is waited for
    // This command differs from the first in its eighth word alone, 1 instead of 0, which makes
    // the effect repeat and be kept under its key.
    run({0, 4100, 2, 3, 0, 100, 10, 1, 5});
    ClientStateWord &= ~kClientStateInEvent;
    EXPECT_EQ(effects->EventEffectCount(), kept + 1);
    std::vector<int32_t> ids;
    for (int32_t id : effects->InstanceIds()) {
        if (std::find(before.begin(), before.end(), id) == before.end()) ids.push_back(id);
    }
    // The ids come in the manager's order, the single effect first and the repeating one second.
    // The group checks below depend on that.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(effects->FindEffect(ids[0])->group, 0);
    EXPECT_EQ(effects->FindEffect(ids[1])->group, 1);

    // Both effects must die here, including the single one that EventEffectCount never counted.
    ReleaseMapEffects();  // the map change's teardown
    for (int32_t id : ids) {
        EXPECT_EQ(effects->FindEffect(id)->kindFlags, 0u);
        EXPECT_TRUE(effects->FindEffect(id)->IsDead()) << "an event effect outlived its map";
    }
    effect_test::ClearTestEffectImages();
}

}  // namespace
