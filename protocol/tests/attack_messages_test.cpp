// Attack records through the game receive table: results reach the
// characters' result queues, the own player's charged attack runs its gauge,
// and records about absent characters or cut short are dropped.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_init.h"
#include "app/scene_tasks.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "core/task/task.h"
#include "effect/skill_presentation.h"
#include "game/efi_sprites.h"
#include "game/player_actions.h"
#include "nmw/pack.h"
#include "platform/os/clock.h"
#include "protocol/attack.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "protocol/tests/test_ids.h"

namespace {

using realm::GameRecordWriter;

using protocol_test::kOwnId;

// The gauge, the reserved skill and the reserved target id outlive a test, so they are reset on
// both sides of it. The task tree is built first and killed last, after the own player has been
// released.
class AttackMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGameTasks();
        ResetGauge();
        SetReservedSkill(0);
        SetReservedTargetId(0);
        // Five seconds on the manual clock is what a charge start later stores as startMs 5000.
        clock_.SetSeconds(5.0);
    }
    void TearDown() override {
        ResetGauge();
        SetReservedSkill(0);
        SetReservedTargetId(0);
        ReleaseMyPlayer();
        KillRootTask();
    }
    // GetLongAtkGauge hands out a reference to shared state, so the fields are cleared in place.
    static void ResetGauge() {
        CLongAtkGauge& g = GetLongAtkGauge();
        g.active = false;
        g.targetId = 0;
        g.durationMs = g.startMs = g.elapsedMs = 0;
    }
    // Creates the own player by parsing its entering record instead of building the object by
    // hand. The result is null when there is no character manager, so callers assert on it before
    // use.
    static CMyPlayerChara* EnterOwnPlayer() {
        realm::EnteringCharacter chara;
        chara.objectId = kOwnId;
        Parse(realm::GamePeer::MyCharacterInfoRecord(chara));
        return CCharaMngForCli::Get() ? CCharaMngForCli::Get()->GetMyPlayerChara() : nullptr;
    }
    // A dropped record returns 0 just as a handled one does, so the return value alone does not
    // show that a record took effect; the tests look at the state afterwards.
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    // Writes a list's length ahead of its elements. nmw_pack_length returns how many of the 9
    // bytes it filled, and just those go into the record.
    static void Count(GameRecordWriter& w, int n) {
        uint8_t prefix[9];
        const int size = nmw_pack_length(prefix, sizeof prefix, 0, static_cast<uint32_t>(n));
        w.Raw(prefix, size);
    }
    // The target is a signed value sent as unsigned: -1 goes out as 0xFFFFFFFF and cancels a
    // charge instead of starting one.
    static std::vector<uint8_t> Start(int32_t target, uint32_t ms) {
        return GameRecordWriter(4011).U32(static_cast<uint32_t>(target)).U32(ms).Record();
    }
    // Must stay declared before scoped_, which is built from it: members are destroyed in reverse
    // order, so the clock is still alive when scoped_ goes.
    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
};

TEST_F(AttackMessagesTest, OneTargetResultQueuesTheHitWithoutTheLastField) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    // A kind with the top bit shows nothing, so the hit waits in the queue.
    const auto record = GameRecordWriter(4001)
                            .U32(kOwnId).U32(kOwnId).U8(0x81)
                            .U64(25).U64(3).U64(0x100000007ull)
                            .U32(0x8).U32(600).U32(0xDEADBEEF)
                            .Record();
    EXPECT_EQ(Parse(record), 0);
    const auto* hits = PendingHitsOf(static_cast<int32_t>(kOwnId));
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->size(), 1u);
    const PendingHit& h = hits->front();
    EXPECT_EQ(h.targetId, static_cast<int32_t>(kOwnId));
    EXPECT_EQ(h.a, 25);
    EXPECT_EQ(h.b, 3);
    EXPECT_EQ(h.c, 7) << "low 32 bits";
    EXPECT_EQ(h.flags, 0x8u);
    EXPECT_EQ(h.delay, 600);
    EXPECT_EQ(h.flagByte, 0);
    // This one-target record fills neither trailing field, so both hold -1, unlike the hits of
    // 4002, which take them from the record.
    EXPECT_EQ(h.trailing[0], -1);
    EXPECT_EQ(h.trailing[1], -1);
    EXPECT_EQ(h.zero, 0) << "the last field never reaches the hit";
    // A record cut short is dropped and the connection kept.
    EXPECT_EQ(Parse(GameRecordWriter(4001).U32(kOwnId).U32(kOwnId).U8(1).Record()), 0);
}

// Target i takes element i of each list, and the single delay is divided by the number of targets:
// 900 / 3 = 300 for each hit. The second list ends after one value, so b reads 5, 0, 0.
TEST_F(AttackMessagesTest, ThreeTargetsShareTheDelayAndShortListsReadZero) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    GameRecordWriter w(4002);
    w.U32(kOwnId);
    Count(w, 3);
    // The ids kOwnId + 50 and kOwnId + 51 have not entered, yet their hits are queued too, under
    // the attacker's id.
    w.U32(kOwnId).U32(kOwnId + 50).U32(kOwnId + 51);
    w.U8(0x81);  // a kind that shows nothing: every hit stays queued
    Count(w, 3);
    w.U64(10).U64(20).U64(30);
    Count(w, 1);  // the second list holds one value only
    w.U64(5);
    // The third list is empty, but its length is still written because the fields are read in a
    // fixed order; c then reads 0 for the three hits.
    Count(w, 0);
    Count(w, 3);
    w.U32(1).U32(2).U32(3);
    const uint8_t flags[] = {7, 8, 9};
    w.Bytes(flags, 3);
    // 900 is the delay that gets divided, while the closing 4 and 2 reach the trailing fields of
    // each hit unchanged.
    w.U32(900).U32(0xFFFF).U32(4).U8(2);
    EXPECT_EQ(Parse(w.Record()), 0);
    const auto* hits = PendingHitsOf(static_cast<int32_t>(kOwnId));
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const PendingHit& h = (*hits)[i];
        EXPECT_EQ(h.delay, 300) << i;
        EXPECT_EQ(h.index, static_cast<int32_t>(i));
        EXPECT_EQ(h.a, 10 * static_cast<int32_t>(i + 1));
        EXPECT_EQ(h.b, i == 0 ? 5 : 0) << "a list shorter than the targets reads zero";
        EXPECT_EQ(h.c, 0);
        EXPECT_EQ(h.flags, i + 1);
        EXPECT_EQ(h.flagByte, flags[i]);
        EXPECT_EQ(h.trailing[0], 4);
        EXPECT_EQ(h.trailing[1], 2);
    }
    EXPECT_EQ((*hits)[1].targetId, static_cast<int32_t>(kOwnId + 50));
}

TEST_F(AttackMessagesTest, MoreThanTenTargetsIsDroppedWhole) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    GameRecordWriter w(4002);
    w.U32(kOwnId);
    Count(w, 11);
    for (int i = 0; i < 11; ++i) w.U32(kOwnId);
    EXPECT_EQ(Parse(w.Record()), 0);
    // A present character has a queue even when nothing was stored in it, so the null check and
    // the empty check are separate.
    const auto* hits = PendingHitsOf(static_cast<int32_t>(kOwnId));
    ASSERT_NE(hits, nullptr);
    EXPECT_TRUE(hits->empty());
}

TEST_F(AttackMessagesTest, StanceAndAttackStateValueOnPresentCharactersOnly) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(Parse(GameRecordWriter(4006).U32(kOwnId).U8(1).Record()), 0);
    EXPECT_EQ(Parse(GameRecordWriter(4031).U32(kOwnId).U8(9).Record()), 0);
    EXPECT_EQ(me->GetBattleInfo().battleStance, 1);
    EXPECT_EQ(me->GetBattleInfo().attackStateValue, 9);
    // The records for the absent id carry 0, which differs from the 1 and 9 just stored, so a
    // value landing on the own player would show.
    EXPECT_EQ(Parse(GameRecordWriter(4006).U32(kOwnId + 7).U8(0).Record()), 0);
    EXPECT_EQ(Parse(GameRecordWriter(4031).U32(kOwnId + 7).U8(0).Record()), 0);
    EXPECT_EQ(me->GetBattleInfo().battleStance, 1);
    EXPECT_EQ(me->GetBattleInfo().attackStateValue, 9);
}

// The long-range state decides whether a start is accepted: 1 is a requested charge, 2 a running
// one. In states 0 and 2 the gauge, the state and the reserved target stay as they were; from 1
// the start fills the gauge, reserves the target and moves the state to 2.
TEST_F(AttackMessagesTest, ChargeStartsOnlyWhenRequestedAndPicksTheWeaponMotion) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    for (uint8_t state : {uint8_t{0}, uint8_t{2}}) {
        me->SetLongRangeState(state);
        EXPECT_EQ(Parse(Start(77, 1500)), 0);
        EXPECT_FALSE(GetLongAtkGauge().active) << "state " << int{state};
        EXPECT_EQ(me->GetLongRangeState(), state);
        EXPECT_EQ(GetReservedTargetId(), 0);
    }
    // The weapon type has to be set before the start arrives, since the start picks the motion
    // from it: type 11 gives motion 40.
    me->SetRightWeaponType(11);
    me->SetLongRangeState(1);
    EXPECT_EQ(Parse(Start(77, 1500)), 0);
    const CLongAtkGauge& g = GetLongAtkGauge();
    EXPECT_TRUE(g.active);
    EXPECT_EQ(g.targetId, 77);
    EXPECT_EQ(g.durationMs, 1500u);
    EXPECT_EQ(g.startMs, 5000u);
    EXPECT_EQ(me->GetLongRangeState(), 2);
    EXPECT_EQ(GetReservedTargetId(), 77);
    EXPECT_EQ(me->GetMotion(), 40);
    EXPECT_FALSE(me->IsMotionLooping());

    // A restart 0.6 seconds later moves startMs from 5000 to 5600. g refers to the live gauge, so
    // it shows the change without being fetched again.
    clock_.SetSeconds(5.6);
    EXPECT_EQ(Parse(GameRecordWriter(4018).Record()), 0);
    EXPECT_EQ(g.startMs, 5600u);
    EXPECT_EQ(g.durationMs, 1500u) << "a restart keeps the duration";

    // Motion 3 serves as a marker: it differs from the charge motion 40, so finding it after the
    // cancel shows that the motion was left alone.
    me->PlayMotion(3, false);
    EXPECT_EQ(Parse(Start(-1, 0)), 0);
    EXPECT_FALSE(g.active);
    EXPECT_EQ(me->GetLongRangeState(), 0);
    EXPECT_EQ(me->GetMotion(), 3) << "a cancel plays no motion";
}

TEST_F(AttackMessagesTest, ChargeMotionByWeaponType) {
    struct Case {
        int32_t weapon, motion;
    };
    // Types 9 and 14 lie just outside the range 10 to 13 and get motion 4, as type 0 does.
    for (const Case c : {Case{10, 36}, Case{11, 40}, Case{12, 40}, Case{13, 40}, Case{9, 4}, Case{14, 4}, Case{0, 4}})
        EXPECT_EQ(ChargeMotionOfWeapon(c.weapon), c.motion) << c.weapon;
}

TEST_F(AttackMessagesTest, ChargeEndStandsThePlayerIdleAndClearsTheReservedSkill) {
    SetReservedSkill(12);
    EXPECT_EQ(Parse(GameRecordWriter(4016).U8(0).Record()), 0);
    EXPECT_EQ(GetReservedSkill(), 0) << "also without an own player";

    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // A start is ignored unless the state is 1, so without this line there would be no running
    // charge for 4016 to end.
    me->SetLongRangeState(1);
    EXPECT_EQ(Parse(Start(5, 800)), 0);
    SetReservedSkill(12);
    // Clearing the flag first makes the IsForceMotion check below depend on the charge end itself.
    me->SetForceMotion(false);
    EXPECT_EQ(Parse(GameRecordWriter(4016).U8(3).Record()), 0);
    EXPECT_EQ(me->GetLongRangeState(), 0);
    EXPECT_FALSE(GetLongAtkGauge().active);
    EXPECT_EQ(me->GetMotion(), 1);
    EXPECT_TRUE(me->IsMotionLooping());
    EXPECT_TRUE(me->IsForceMotion()) << "the idle motion is forced over the charge";
    EXPECT_EQ(GetReservedSkill(), 0);
}

}  // namespace
