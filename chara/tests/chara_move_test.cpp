// The own player walking: a click-to-move route followed on a test clock
// with a turn at its node, walls met head-on, along and in a long frame,
// event cells, and the other characters' moves (teleports, falls, fades).
#include <gtest/gtest.h>

#include <memory>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/tests/chara_effects_fixture.h"
#include "chara/tests/test_world.h"
#include "data/talewind_tables.h"
#include "field/castle_models.h"
#include "field/ground_model.h"
#include "effect/effect_manager.h"

namespace {

class OwnPlayerMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CCharaMngForCli::Create());
        mng_ = CCharaMngForCli::Get();
        ASSERT_TRUE(mng_->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        me_ = mng_->GetMyPlayerChara();
        ASSERT_NE(me_, nullptr);
        me_->SetLive(true);
        me_->SetRunStyle(false);  // walks: 120 units a second, 4 a frame
        PlaceAt(1, 1);
    }
    void TearDown() override {
        CharaCellWalkableTest() = nullptr;
        CCharaMngForCli::Destroy();
    }

    void PlaceAt(int32_t x, int32_t y) {
        me_->SetPosition(world_.CellToWorld(x, y));
        me_->SetCellPos(x, y);
    }
    // Frames of 1/30 s on the manual clock.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_->AdvanceSeconds(1.0 / 30.0);
            me_->FrameUpdate(1.0f / 30.0f);
        }
    }
    void WalkTowards(int32_t x, int32_t y) {
        const Vector3 t = world_.CellToWorld(x, y);
        me_->MoveTo(static_cast<int16_t>(t.x), static_cast<int16_t>(t.z), -1, 6);
    }

    TestWorld world_{10, 10};
    TestClock clock_;
    CCharaMngForCli* mng_ = nullptr;
    CMyPlayerChara* me_ = nullptr;
};

TEST_F(OwnPlayerMoveTest, ARouteIsWalkedNodeByNodeTurningAtTheNodeAroundAWall) {
    // The wall (columns 3-4, rows 0-5) blocks every straight line to (6, 6)
    // until node 1 at (1, 6): the route goes south to it, then east.
    for (int32_t x = 3; x <= 4; ++x)
        for (int32_t y = 0; y <= 5; ++y) world_.Wall(x, y);
    world_.AddNode(1, 1, 6);
    world_.AddNode(2, 6, 6);
    world_.SetRoute({{1, 5}, {2, 5}});
    me_->StartRoute(RouteCell{6, 6}, false, false);
    ASSERT_TRUE(me_->IsFollowingRoute());
    EXPECT_EQ(me_->GetRoute().size(), 2u) << "the blocked line keeps node 1";
    EXPECT_EQ(me_->GetRemainingRouteLength(), 15);  // 10 in legs, 5 cells to node 1

    Frames(60);  // 2 s south at 120 units a second
    EXPECT_NEAR(me_->GetPosition().x, -350.0f, 0.01f);
    EXPECT_NEAR(me_->GetPosition().z, 350.0f - 240.0f, 0.01f);
    EXPECT_FLOAT_EQ(me_->GetDirection(), 180.0f);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kWalking);
    EXPECT_EQ(me_->GetMotion(), 6);

    Frames(65);  // node 1 is reached in frame 125; the walk turns east
    EXPECT_NEAR(me_->GetPosition().z, -150.0f, 0.01f);
    EXPECT_EQ(me_->GetCellX(), 1);
    EXPECT_EQ(me_->GetCellY(), 6);
    EXPECT_EQ(me_->GetRoute().size(), 1u);
    Frames(1);
    EXPECT_FLOAT_EQ(me_->GetDirection(), 90.0f);
    EXPECT_NEAR(me_->GetPosition().x, -346.0f, 0.01f);

    Frames(125);  // the goal (6, 6) in frame 250
    EXPECT_NEAR(me_->GetPosition().x, 150.0f, 0.01f);
    EXPECT_NEAR(me_->GetPosition().z, -150.0f, 0.01f);
    EXPECT_FALSE(me_->IsFollowingRoute());
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    EXPECT_EQ(me_->GetMotion(), 1);
    EXPECT_EQ(world_.markers[1], 1) << "the end marker";
    EXPECT_TRUE(world_.logTexts.empty()) << "a route that ends at its goal says nothing";
}

TEST_F(OwnPlayerMoveTest, AStraightLineToTheGoalEmptiesTheRoute) {
    world_.AddNode(1, 1, 6);
    world_.AddNode(2, 6, 6);
    world_.SetRoute({{1, 5}, {2, 5}});
    me_->StartRoute(RouteCell{7, 6}, false, false);
    EXPECT_TRUE(me_->GetRoute().empty());
    Frames(1);
    EXPECT_FLOAT_EQ(me_->GetDirection(), 129.0f) << "straight to the goal, 600 east and 500 south";

    // With the line to the goal blocked, only node 1 is cut.
    world_.Wall(7, 5);
    world_.Wall(6, 5);
    PlaceAt(1, 1);
    me_->StartRoute(RouteCell{7, 6}, false, false);
    ASSERT_EQ(me_->GetRoute().size(), 1u);
    EXPECT_EQ(me_->GetRoute().front().nodeId, 2);
}

// A route to a character to talk to ends at the nearest cell within three
// cells of it that a straight line reaches, not on the character's cell.
TEST_F(OwnPlayerMoveTest, ARouteToTalkToACharacterEndsWithinReachOfIt) {
    CharaCellWalkableTest() = [](int32_t x, int32_t y) { return GetCharaWorld().IsCellWalkable(x, y, false); };
    CMonster* npc = mng_->GetOrCreateMonster(mng_->Map(CCharacterManager::kMonsters), 10001);
    ASSERT_NE(npc, nullptr);
    npc->SetLive(true);
    world_.AddNode(1, 4, 2);
    world_.SetRoute({{1, 3}});
    world_.reservedAction = 6;
    world_.reservedTargetId = 10001;
    me_->StartRoute(RouteCell{8, 1}, false, false);
    ASSERT_TRUE(me_->IsFollowingRoute());
    EXPECT_TRUE(me_->GetRoute().empty()) << "a straight line to the goal";
    Frames(150);
    EXPECT_EQ(me_->GetCellX(), 5) << "three cells short of the character";
    EXPECT_EQ(me_->GetCellY(), 1);
    EXPECT_FLOAT_EQ(me_->GetPosition().x, world_.CellToWorld(5, 1).x);
    EXPECT_FALSE(me_->IsFollowingRoute());
}

TEST_F(OwnPlayerMoveTest, RoutesRefuseWithoutNodesAndStopWithAMessageOnReturnToIdle) {
    me_->StartRoute(RouteCell{6, 6}, false, false);
    EXPECT_FALSE(me_->IsFollowingRoute());
    EXPECT_EQ(world_.logTexts, std::vector<std::string>{"GAME_ROUTESEARCH_ERROR3"});

    world_.AddNode(1, 1, 6);
    world_.Wall(1, 3);  // blocks the shortcut to the goal
    world_.SetRoute({{1, 5}});
    me_->StartRoute(RouteCell{6, 6}, false, false);
    ASSERT_TRUE(me_->IsFollowingRoute());
    me_->ReturnToIdle();
    EXPECT_FALSE(me_->IsFollowingRoute());
    EXPECT_EQ(world_.logTexts.back(), "GAME_ROUTESEARCH_STOP");
    EXPECT_EQ(world_.markers[2], 1);

    world_.WorldRoute().followMode = true;  // following a member keeps the route
    me_->StartRoute(RouteCell{6, 6}, false, false);
    me_->ReturnToIdle();
    EXPECT_TRUE(me_->IsFollowingRoute());
}

TEST_F(OwnPlayerMoveTest, AWallMetHeadOnStopsTheWalkAtTheCellCentre) {
    for (int32_t y = 0; y < 10; ++y) world_.Wall(4, y);
    WalkTowards(7, 1);
    Frames(120);
    EXPECT_FLOAT_EQ(me_->GetPosition().x, -150.0f) << "the centre of cell (3, 1)";
    EXPECT_FLOAT_EQ(me_->GetPosition().z, 350.0f);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
}

TEST_F(OwnPlayerMoveTest, AWalkIntoAWallAtAnAngleSlidesAlongIt) {
    for (int32_t y = 0; y < 10; ++y) world_.Wall(4, y);
    PlaceAt(3, 8);
    WalkTowards(9, 2);  // north-east, into the wall
    Frames(40);
    EXPECT_FLOAT_EQ(me_->GetPosition().x, -150.0f);
    EXPECT_GT(me_->GetPosition().z, -350.0f + 60.0f) << "it keeps going north along the wall";
    EXPECT_NE(me_->GetMoveMode(), CClientBaseChara::kStanding);
}

TEST_F(OwnPlayerMoveTest, ACornerBlockedInBothAxesStops) {
    world_.Wall(2, 1);
    world_.Wall(1, 0);
    world_.Wall(2, 0);
    WalkTowards(3, 0);  // north-east into the corner
    Frames(60);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
    EXPECT_EQ(me_->GetCellX(), 1);
    EXPECT_EQ(me_->GetCellY(), 1);
}

TEST_F(OwnPlayerMoveTest, ALongFrameStopsAtTheLastWalkableSubStep) {
    world_.Wall(4, 1);  // a one-cell wall
    me_->SetRunStyle(true);
    WalkTowards(8, 1);
    world_.steps = 0;
    world_.remainder = 2.0f;  // 660 units in one call
    clock_->AdvanceSeconds(2.0);
    me_->FrameUpdate(2.0f);
    EXPECT_LT(me_->GetPosition().x, -100.0f) << "not over the wall";
    EXPECT_EQ(me_->GetCellX(), 3);
}

TEST_F(OwnPlayerMoveTest, AStepThatPassesTheTargetEndsExactlyOnIt) {
    const Vector3 start = me_->GetPosition();
    me_->MoveTo(static_cast<int16_t>(start.x + 10), static_cast<int16_t>(start.z), -1, 6);
    Frames(3);
    EXPECT_FLOAT_EQ(me_->GetPosition().x, start.x + 10);
    EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
}

TEST(CellConversion, WorldOriginAndCellCentresOnA40By30Grid) {
    TestWorld world(40, 30);
    const RouteCell origin = world.WorldToCell(Vector3{0, 0, 0});
    EXPECT_EQ(origin.x, 20);
    EXPECT_EQ(origin.y, 15);
    const Vector3 c = world.CellToWorld(20, 15);
    EXPECT_FLOAT_EQ(c.x, 50.0f);
    EXPECT_FLOAT_EQ(c.z, -50.0f);
    TestWorld none(0, 0);
    EXPECT_EQ(none.WorldToCell(Vector3{500, 0, 500}).x, 0);
}

// ---- the other characters ----

// On castle and garden maps the walk also meets the ground's own castle or
// garden parts of that map kind: a box of such a part across the way stops a
// head-on walk before it; the same box on a part of another kind's list is
// walked through.
TEST_F(OwnPlayerMoveTest, TheCastleAndGardenPartsOfTheMapKindStopTheWalk) {
    CGroundModelForCli* const previous = GetGroundModel();
    CGroundModelForCli ground;
    SetGroundModelInstance(&ground);
    struct Case {
        int32_t kind;
        bool garden;
        int32_t part;
        bool blocks;
    };
    const Case cases[] = {
        {9, true, 8, true},    {9, true, 7, true},     {9, true, 12, false},  {10, true, 12, true},
        {10, true, 8, false},  {12, false, 1, true},   {12, false, 0, false}, {13, false, 2, true},
        {13, false, 3, true},  {13, false, 1, false},  {14, false, 4, true},  {15, false, 5, true},
        {15, false, 4, false},
    };
    dxCollisionBox wall;
    wall.box.centre = world_.CellToWorld(3, 1);  // x -100, between (1, 1) and (6, 1)
    wall.box.size = Vector3{40.0f, 200.0f, 400.0f};
    wall.box.axis[0] = Vector3{1, 0, 0};
    wall.box.axis[1] = Vector3{0, 1, 0};
    wall.box.axis[2] = Vector3{0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " part " << c.part);
        world_.mapKind = c.kind;
        dxModel& part = c.garden ? static_cast<dxModel&>(ground.GetGardenModels().GetPart(c.part))
                                 : static_cast<dxModel&>(ground.GetCastleModels().GetPart(c.part));
        part.collisionBoxes = {wall};
        PlaceAt(1, 1);
        WalkTowards(6, 1);
        Frames(200);
        if (c.blocks) {
            EXPECT_LT(me_->GetPosition().x, wall.box.centre.x - 20.0f) << "stopped before the box";
            EXPECT_EQ(me_->GetMoveMode(), CClientBaseChara::kStanding);
        } else {
            EXPECT_NEAR(me_->GetPosition().x, world_.CellToWorld(6, 1).x, 0.5f) << "walked through";
        }
        part.collisionBoxes.clear();
    }
    SetGroundModelInstance(previous);
}

class CharaMoveTest : public chara_test::CharaEffectsTest {
protected:
    void SetUp() override {
        CharaEffectsTest::SetUp();
        chara_.SetObjectId(10001);
        chara_.SetLive(true);
        chara_.SetPosition(world_.CellToWorld(2, 2));
        chara_.SetCellPos(2, 2);
    }
    TestWorld world_{10, 10};
    TestClock clock_;
    CClientBaseChara chara_;
};

TEST_F(CharaMoveTest, ATeleportLandsAtTheTargetAndFadesIn) {
    const Vector3 t = world_.CellToWorld(7, 7);
    chara_.MoveTo(static_cast<int16_t>(t.x), static_cast<int16_t>(t.z), 45, 13);
    EXPECT_FLOAT_EQ(chara_.GetPosition().x, t.x);
    EXPECT_EQ(chara_.GetCellX(), 7);
    EXPECT_EQ(chara_.GetCellY(), 7);
    EXPECT_EQ(chara_.GetFadeMode(), 1);
    EXPECT_FLOAT_EQ(chara_.GetFadeValue(), 0.0f);
    chara_.UpdateFade(0.35f);
    EXPECT_NEAR(chara_.GetFadeValue(), 0.5f, 1e-5f) << "over 0.7 s";
    EXPECT_FLOAT_EQ(chara_.GetDirection(), 45.0f);
}

TEST_F(CharaMoveTest, AFallRunsToTheCellThenDropsAndLeavesAfter5000Units) {
    chara_.SetDirection(30.0f);
    chara_.StartFall(true, 4, 2);
    EXPECT_EQ(chara_.GetLeavingState(), CClientBaseChara::kFallRequested);
    EXPECT_FLOAT_EQ(chara_.GetDirection(), 30.0f) << "kind 8 keeps the facing";
    for (int i = 0; i < 60 && chara_.GetLeavingState() == CClientBaseChara::kFallRequested; ++i)
        chara_.FrameUpdate(1.0f / 30.0f);
    ASSERT_EQ(chara_.GetLeavingState(), CClientBaseChara::kFalling);
    int frames = 0;
    while (chara_.IsLive() && frames < 200) {
        chara_.FrameUpdate(1.0f / 30.0f);
        ++frames;
    }
    EXPECT_FALSE(chara_.IsLive());
    // 100 x 4.9 x t^2 exceeds 5000 first for t above 3.194 s: the frame that
    // passes it removes the character.
    EXPECT_GT(chara_.GetFallTime(), 3.194f);
    EXPECT_LT(chara_.GetFallTime(), 3.194f + 1.0f / 30.0f);
}

TEST_F(CharaMoveTest, ADeadCharacterThatFadesOutLeavesWithoutEffects) {
    chara_.SetDead(true);
    chara_.SetPictEffect(1001, true);
    ASSERT_GT(chara_.GetPictEffectId(), 0);
    chara_.StartFade(2, 0.5f);
    chara_.UpdateFade(0.4f);
    EXPECT_TRUE(chara_.IsLive());
    chara_.UpdateFade(0.2f);
    EXPECT_FALSE(chara_.IsLive());
    EXPECT_EQ(chara_.GetPictEffectId(), -1);
    EXPECT_FLOAT_EQ(chara_.GetFadeValue(), 0.0f);
}

// The aura of a race's first privilege is the effect the reward table names
// in the race's section; a privilege without a row shows none.
TEST_F(CharaMoveTest, TheAuraComesFromTheRewardTable) {
    GetTalewindRewardTable() = TalewindRewardTable{};
    const std::string rewards = "TW,0,0\n4,0,77\nTW,0,0\n5,0,1001\n";
    ASSERT_TRUE(LoadTalewindRewardTable(GetTalewindRewardTable(), rewards.data(), rewards.size()));
    chara_.GetBaseInfo().race = 1;
    chara_.GetBaseInfo().privileges[0] = 5;
    chara_.RefreshAuraEffect(true);
    EXPECT_GT(chara_.GetAuraEffectId(), 0);
    chara_.RefreshAuraEffect(false);
    EXPECT_EQ(chara_.GetAuraEffectId(), -1);
    chara_.GetBaseInfo().privileges[0] = 4;  // a row of section 0 only
    chara_.RefreshAuraEffect(true);
    EXPECT_EQ(chara_.GetAuraEffectId(), -1);
    GetTalewindRewardTable() = TalewindRewardTable{};
}

TEST_F(CharaMoveTest, OnASlideMapAMoveOfUnderAFifthOfAUnitEndsThere) {
    world_.mapKind = 9;
    world_.steps = 0;
    world_.remainder = 0.0005f;  // 0.145 units: walking 120 a second, 2.4 times for the long way
    const Vector3 t = world_.CellToWorld(6, 2);
    chara_.MoveTo(static_cast<int16_t>(t.x), static_cast<int16_t>(t.z), -1, 6);
    chara_.FrameUpdate(0.0005f);
    EXPECT_EQ(chara_.GetMoveMode(), CClientBaseChara::kStanding);
    EXPECT_TRUE(chara_.HasArrived());
}

TEST_F(CharaMoveTest, PendingHitsQueueInOrderAndAnEmptyQueueGivesTheDefault) {
    EXPECT_EQ(chara_.GetCurrentHit().delay, 2000) << "before any hit the attack motion keeps its speed";
    PendingHit first;
    first.targetId = 1;
    first.delay = 1000;
    PendingHit second = first;
    second.delay = 500;
    chara_.QueuePendingHit(first);
    chara_.QueuePendingHit(second);
    EXPECT_EQ(chara_.GetCurrentHit().delay, 1000);
    chara_.PopPendingHit();
    EXPECT_EQ(chara_.GetFrontPendingHit().delay, 500);
    chara_.PopPendingHit();
    EXPECT_TRUE(chara_.HasNoPendingHit());
    EXPECT_EQ(chara_.GetFrontPendingHit().kind, 255);
    EXPECT_EQ(chara_.GetCurrentHit().delay, 500) << "the last hit shown times the motion";
}

}  // namespace
