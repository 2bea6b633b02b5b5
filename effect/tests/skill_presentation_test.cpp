// Skill, attack and item results presented on loaded characters: hit
// effects, floating numbers, effect slots by presentation kind, and the hits
// that wait for their attacker.
#include <algorithm>

#include "chara/tests/chara_fixture.h"
#include "effect/effect_manager.h"
#include "effect/hit_effects.h"
#include "effect/skill_presentation.h"
#include "effect/skill_records.h"
#include "effect/tests/test_effect_pack.h"
#include "effect/vyr_effect.h"
#include "game/chat_balloons.h"
#include "game/player_actions.h"

namespace {

class PresentationTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        Reset();
        CEffectManager::SetGlobal(&manager_);
        me_ = AddLoadedPlayer(1);
        other_ = AddLoadedPlayer(2);
        third_ = AddLoadedPlayer(3);
        CCharaMngForCli::SetMyPlayer(me_);
    }
    void TearDown() override {
        SetHitDisplaySuppressedTest(nullptr);
        ClearPendingResults();
        ClearSkillEffectTable();
        CCharaMngForCli::SetMyPlayer(nullptr);
        CEffectManager::SetGlobal(nullptr);
        manager_.Finalize();
        effect_test::ClearTestEffectImages();
        CharaTest::TearDown();
    }
    // A fresh manager (its start reads the pack index) with the test images.
    void Reset() {
        manager_.Initialize(0);
        effect_test::AddTestEffectImages({3320, 8005, 8006, 8011, 8037, 8041, 8042, 8311, 8312, 8313, 8310, 8510, 8511,
                                          501, 502, 503, 504, 505});
    }
    // Effect ids of the live instances, in id order.
    std::vector<int32_t> Played() {
        std::vector<int32_t> out;
        for (int32_t id : manager_.InstanceIds()) out.push_back(manager_.FindEffect(id)->effectId);
        return out;
    }
    std::vector<std::pair<int32_t, float>> Numbers() {
        std::vector<std::pair<int32_t, float>> out;
        for (const PendingNumber& n : manager_.PendingNumbers()) out.emplace_back(n.baseId, n.delay);
        return out;
    }
    CVyrEffectManager manager_;
    CPlayer* me_ = nullptr;
    CPlayer* other_ = nullptr;
    CPlayer* third_ = nullptr;
};

TEST_F(PresentationTest, NumbersFollowTheFlagsEightHundredMillisecondsApart) {
    QueueDamageNumbers(0x1 | 0x2, 10, 20, 0, me_);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int32_t, float>>{{8500, 0.0f}, {8600, 800.0f}}));
    Reset();
    QueueDamageNumbers(0x1 | 0x2, 10, 20, 0, other_);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int32_t, float>>{{8300, 0.0f}, {8600, 800.0f}}));
    Reset();
    QueueDamageNumbers(0x1 | 0x4 | 0x40000, 10, 0, 30, other_);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int32_t, float>>{{8300, 0.0f}, {8700, 800.0f}, {8500, 1600.0f}}));
    Reset();
    QueueDamageNumbers(0x1 | 0x10, 10, 0, 0, other_);
    EXPECT_EQ(Numbers().at(0).first, 8400);
}

TEST_F(PresentationTest, SuppressionHidesNumbersAndSecondEffectsOnly) {
    SetHitDisplaySuppressedTest([] { return true; });
    ShowHitResult(-1, 0x1 | 0x200 | 0x400 | 0x1000 | 0x100, 0, 5, 0, 0, other_, 0, 1);
    EXPECT_TRUE(manager_.PendingNumbers().empty());
    const std::vector<int32_t> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), 8510), 0);  // the 0x200 effect
    EXPECT_EQ(std::count(played.begin(), played.end(), 8312), 0);
    EXPECT_EQ(std::count(played.begin(), played.end(), 8313), 0);
    EXPECT_EQ(std::count(played.begin(), played.end(), 8037), 1);  // first effects still show
    EXPECT_EQ(std::count(played.begin(), played.end(), 8042), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), 8006), 1);
    SetHitDisplaySuppressedTest(nullptr);
    Reset();
    ShowHitResult(-1, 0x200 | 0x10000, 0, 0, 0, 0, me_, 0, 1);
    EXPECT_EQ(Played(), (std::vector<int32_t>{8310, 3320}));  // the own player's row
}

TEST_F(PresentationTest, SkillResultSlotsFollowTheKindAndTheResultBytes) {
    SkillEffectRecord record;
    record.skillId = 77;
    record.key = 1;
    record.kind = 7;
    record.slots = {0, 501, 502, 503, 504, 505, 0, 0, 0, 0};
    SetSkillEffectRecords({record});
    SkillResult result;
    result.skillId = 77;
    result.key = 1;
    result.casterId = 1;
    result.targets = {2, 3, 4};  // 4 is not loaded
    result.results = {0, 1, 0};
    result.d = {0, 0, 0};
    PresentSkillResultEffects(result);
    const std::vector<int32_t> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), 503), 1);  // slot 3 on the caster
    EXPECT_EQ(std::count(played.begin(), played.end(), 505), 1);  // slots 5 and 4 on the first target only
    EXPECT_EQ(std::count(played.begin(), played.end(), 504), 1);
    for (int32_t id : manager_.InstanceIds()) {
        const CEffect* e = manager_.FindEffect(id);
        if (e->effectId == 504) {
            EXPECT_EQ(e->owner, 1);
            EXPECT_EQ(e->target, 2);
        }
    }
}

TEST_F(PresentationTest, TheCasterAsTargetOfSkill2230GetsItsHitButNoTargetEffects) {
    SkillEffectRecord record;
    record.skillId = 2230;
    record.key = 1;
    record.kind = 1;
    record.slots = {0, 0, 0, 0, 0, 505, 0, 0, 0, 0};
    SetSkillEffectRecords({record});
    SkillResult result;
    result.skillId = 2230;
    result.key = 1;
    result.casterId = 2;
    result.targets = {2};
    result.results = {0};
    result.d = {0x1};
    result.a = {42};
    PresentSkillResultEffects(result);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(manager_.PendingNumbers().size(), 1u);
}

TEST_F(PresentationTest, AMissingRecordShowsNothingAndResetsTheOwnPlayer) {
    me_->SetActionState(3);
    SkillResult result;
    result.skillId = 3250;
    result.casterId = 1;
    result.targets = {2};
    result.results = {0};
    SetActionMode(kModeSkillChara);
    SetReservedTargetId(2);
    SetReservedCell(4, 5);
    BeginSkillResult(result);
    EXPECT_EQ(me_->GetActionState(), 0);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(GetActionMode(), kModeNormal) << "the own player's aim ends with the skill";
    EXPECT_EQ(GetPlayerActionState().reservedTargetId, -1);
    EXPECT_EQ(GetPlayerActionState().reservedCellX, -1);
}

TEST_F(PresentationTest, MonstersCallOutTheirSkillAndPlayersDoNot) {
    MonsterRecord monster{10001, 555, 2, 2, 0, 0, 0, 0};
    ASSERT_TRUE(mng_->CreateMonster(monster));
    SkillEffectRecord record;
    record.skillId = 78;
    record.key = 1;
    record.kind = 0;
    record.name = u"Fire Breath";
    SkillEffectRecord silent = record;
    silent.skillId = 79;
    silent.name = u" ";
    SetSkillEffectRecords({record, silent});
    const struct {
        uint32_t caster;
        uint16_t skill;
        bool callsOut;
    } cases[] = {{10001, 78, true}, {2, 78, false}, {10001, 79, false}};
    for (const auto& c : cases) {
        const int32_t before = GetChatBalloonCount();
        SkillResult result;
        result.skillId = c.skill;
        result.key = 1;
        result.casterId = c.caster;
        BeginSkillResult(result);
        EXPECT_EQ(GetChatBalloonCount() - before, c.callsOut ? 1 : 0) << c.caster << " " << c.skill;
        if (c.callsOut) {
            EXPECT_EQ(GetLastChatBalloonText(), u"Fire Breath");
        }
    }
    ClearChatBalloons();
}

TEST_F(PresentationTest, TheAttackerSwingsAndARiderWithoutItsRidePetShowsNothing) {
    const uint32_t target = 2;
    const uint32_t flags = 0x1;
    const int64_t a = 12;
    third_->SetResultPending(true);
    PresentAttackResult(1, 3, &target, 1, &a, nullptr, nullptr, &flags, nullptr, 300, 0, 0, 0);
    EXPECT_FALSE(third_->IsResultPending()) << "a new result ends the attack motion's wait";
    Reset();
    other_->SetRidePetId(300001);  // riding a ride pet that is not loaded
    ASSERT_TRUE(other_->IsRiding());
    const uint32_t mine = 1;
    PresentAttackResult(1, 2, &mine, 0, &a, nullptr, nullptr, &flags, nullptr, 300, 0, 0, 0);
    EXPECT_EQ(PendingHitsOf(2), nullptr);
    EXPECT_TRUE(manager_.PendingNumbers().empty());
    EXPECT_TRUE(Played().empty());
}

TEST_F(PresentationTest, AKind255HitSkipsToTheNextOne) {
    const uint32_t targets[2] = {2, 3};
    const uint32_t flags[2] = {0x1, 0x1};
    const int64_t a[2] = {7, 8};
    PresentAttackResult(2, 1, targets, 0, a, nullptr, nullptr, flags, nullptr, 600, 0, 0, 0);
    const std::deque<PendingHit>* waiting = PendingHitsOf(1);
    ASSERT_NE(waiting, nullptr);
    const size_t before = waiting->size();
    PendingHit skip;
    skip.attackerId = 1;
    skip.kind = 255;
    ShowPendingHit(skip);
    EXPECT_LE(waiting->size(), before);
    FlushPendingResults(1);  // a new result shows everything that waited
    EXPECT_EQ(PendingHitsOf(1), nullptr);
    EXPECT_GE(manager_.PendingNumbers().size(), 1u);
}

TEST(AreaOriginTest, EvenSizesShiftByOne) {
    EXPECT_EQ(GetAreaOriginCell(10, 10, 4), (std::array<int32_t, 2>{9, 9}));
    EXPECT_EQ(GetAreaOriginCell(10, 10, 3), (std::array<int32_t, 2>{9, 9}));
    EXPECT_EQ(GetAreaOriginCell(10, 10, 1), (std::array<int32_t, 2>{10, 10}));
}

TEST(HitTablesTest, SizeFactorAndWeaponRows) {
    EXPECT_FLOAT_EQ(HitSizeFactor(17, 5500.0f), 3.0f);
    EXPECT_FLOAT_EQ(HitSizeFactor(17, 900.0f), 1.0f);
    EXPECT_FLOAT_EQ(HitSizeFactor(3, 5500.0f), 1.0f);
    EXPECT_EQ(WeaponHitEffect(0, 0), 8005);
    EXPECT_EQ(WeaponHitEffect(0, 22), 0);
    EXPECT_EQ(WeaponHitEffect(1, 21), 0);
    EXPECT_EQ(WeaponHitEffect(2, 22), 8052);
    EXPECT_EQ(WeaponHitEffect(3, 27), 8019);
    EXPECT_EQ(WeaponHitEffect(3, 35), 0);
}

}  // namespace
