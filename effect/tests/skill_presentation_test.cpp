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
#include "data/item_container.h"
#include "game/chat_balloons.h"
#include "game/ground_skill_objects.h"
#include "game/tests/game_fixture.h"
#include "game/player_actions.h"
#include "services/settings/client_settings.h"

namespace {

// Presents skill, attack, area and item results on three loaded players and checks what becomes
// visible: effects started, numbers queued and the characters' own state. The functions under test
// find a skill's record in a global table and the manager through a global pointer, so a test sets
// its records first, presents a result and then reads the outcome through Played, Numbers or the
// pending list. Player 1 is the own player, whose digits and effects differ from those of 2 and 3.
// Global state a test changes must be put back, or the next one inherits it.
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
        ClearSkillEffectTable();
        // The global pointers are cleared before the manager is finalised and the characters are
        // taken down, so that they do not point at either afterwards.
        CCharaMngForCli::SetMyPlayer(nullptr);
        CEffectManager::SetGlobal(nullptr);
        manager_.Finalize();
        effect_test::ClearTestEffectImages();
        CharaTest::TearDown();
    }
    // A fresh manager (its start reads the pack index) with the test images.
    void Reset() {
        // Initialize also drops the instances and pending numbers of a manager already in use,
        // which is what lets a test start its next case from nothing. The images must be added
        // after it, as it reads the index they are put into.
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
    // Bit 0x1 queues the first amount and bit 0x2 the second. Who is hit picks the digits: the
    // first amount uses 8500 on the own player and 8300 on another.
    QueueDamageNumbers(0x1 | 0x2, 10, 20, 0, me_);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int32_t, float>>{{8500, 0.0f}, {8600, 800.0f}}));
    Reset();
    QueueDamageNumbers(0x1 | 0x2, 10, 20, 0, other_);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int32_t, float>>{{8300, 0.0f}, {8600, 800.0f}}));
    Reset();
    // The delay follows the place in the queue and not the bit: 0x4 comes second here and waits
    // 800, as 0x2 did above, and the third number waits 2 x 800 = 1600.
    QueueDamageNumbers(0x1 | 0x4 | 0x40000, 10, 0, 30, other_);
    EXPECT_EQ(Numbers(), (std::vector<std::pair<int32_t, float>>{{8300, 0.0f}, {8700, 800.0f}, {8500, 1600.0f}}));
    Reset();
    // Bit 0x10 queues no number of its own here to come first; it changes the digits of the first
    // amount from 8300 to 8400.
    QueueDamageNumbers(0x1 | 0x10, 10, 0, 0, other_);
    EXPECT_EQ(Numbers().at(0).first, 8400);
}

TEST_F(PresentationTest, SuppressionHidesNumbersAndSecondEffectsOnly) {
    SetHitDisplaySuppressedTest([] { return true; });
    // Bit 0x1 would queue a number without the suppression, so the empty list below is its doing.
    // The other bits ask for first and second effects together, to show that only the second ones
    // are held back.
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
    // Bit 0x200 shows 8310 on the own player, where another character gets 8510. With the
    // suppression lifted it appears again.
    EXPECT_EQ(Played(), (std::vector<int32_t>{8310, 3320}));  // the own player's row
}

TEST_F(PresentationTest, SkillResultSlotsFollowTheKindAndTheResultBytes) {
    SkillEffectRecord record;
    record.skillId = 77;
    record.key = 1;
    record.kind = 7;
    // Each filled slot has its own effect number, so a number found among the played ones tells
    // which slot it came from. 0 leaves a slot empty.
    record.slots = {0, 501, 502, 503, 504, 505, 0, 0, 0, 0};
    SetSkillEffectRecords({record});
    SkillResult result;
    result.skillId = 77;
    result.key = 1;
    result.casterId = 1;
    result.targets = {2, 3, 4};  // 4 is not loaded
    // A result byte of 0 means the target was reached and 1 that it was not. Of the three targets
    // only character 2 is both reached and loaded, so it alone gets target effects.
    result.results = {0, 1, 0};
    result.d = {0, 0, 0};
    PresentSkillResultEffects(result);
    const std::vector<int32_t> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), 503), 1);  // slot 3 on the caster
    EXPECT_EQ(std::count(played.begin(), played.end(), 505), 1);  // slots 5 and 4 on the first target only
    EXPECT_EQ(std::count(played.begin(), played.end(), 504), 1);
    for (int32_t id : manager_.InstanceIds()) {
        const CEffect* e = manager_.FindEffect(id);
        // Slot 4's effect runs between two characters: it belongs to the caster and aims at the
        // target.
        if (e->effectId == 504) {
            EXPECT_EQ(e->owner, 1);
            EXPECT_EQ(e->target, 2);
        }
    }
}

TEST_F(PresentationTest, SkillHitsPlayTheTargetsReactionByTheResultFlags) {
    SkillEffectRecord record;
    record.skillId = 78;
    record.key = 1;
    record.kind = 0;
    SetSkillEffectRecords({record});
    SkillResult result;
    result.skillId = 78;
    result.key = 1;
    result.casterId = 1;
    result.targets = {2, 3};
    result.results = {0, 0};
    result.d = {0x1, 0x1 | 0x8};  // a flinch; the same with the no-reaction bit
    // Taken before the result, because the check is that this motion stays, whatever it was.
    const int32_t before = third_->GetMotion();
    PresentSkillResultEffects(result);
    // Motion 31 is the flinch. Both targets were reached and both have bit 0x1, so bit 0x8 alone
    // keeps the third player from moving.
    EXPECT_EQ(other_->GetMotion(), 31);
    EXPECT_EQ(third_->GetMotion(), before);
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
    // The caster is also the only target, which is the case this skill treats in its own way.
    result.casterId = 2;
    result.targets = {2};
    result.results = {0};
    result.d = {0x1};
    result.a = {42};
    PresentSkillResultEffects(result);
    // Kind 1 plays slot 5 on a target for other skills, as skill 77 does in the hit event test, so
    // 505 is left out on purpose here. The hit itself still counts and queues its number for 42.
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(manager_.PendingNumbers().size(), 1u);
}

// With the option that shows garden ropes only to their owners, skill 3250's
// ground effects show for the own player's casts only; other skills and the
// option off show every cast's.
TEST_F(PresentationTest, TheRopeOptionKeepsSkill3250sGroundEffectsToTheOwnCasts) {
    const uint32_t before = GetClientSettings().block.SettingsFlags;
    struct Case {
        int32_t skill;
        bool ownerOnly;
        uint32_t caster;
        size_t plays;
    } cases[] = {{3250, false, 2, 1}, {3250, true, 2, 0}, {3250, true, 1, 1}, {3251, true, 2, 1}};
    for (const Case& c : cases) {
        Reset();
        SkillEffectRecord record;
        record.skillId = static_cast<uint16_t>(c.skill);
        record.key = 1;
        record.kind = 10;  // slot 5 at the ground cell
        record.slots = {0, 0, 0, 0, 0, 505, 0, 0, 0, 0};
        SetSkillEffectRecords({record});
        // One bit is changed on the saved word, so the other options keep their values in every
        // case.
        GetClientSettings().block.SettingsFlags =
            c.ownerOnly ? (before | kSettingsGardenRopeDisp) : (before & ~kSettingsGardenRopeDisp);
        SkillResult result;
        result.skillId = static_cast<uint16_t>(c.skill);
        result.key = 1;
        result.casterId = c.caster;
        // The result has no targets; the cell alone places the effect.
        result.cellX = 4;
        result.cellY = 5;
        PresentSkillResultEffects(result);
        const std::vector<int32_t> played = Played();
        EXPECT_EQ(static_cast<size_t>(std::count(played.begin(), played.end(), 505)), c.plays)
            << c.skill << (c.ownerOnly ? " owner only, caster " : " every cast, caster ") << c.caster;
    }
    GetClientSettings().block.SettingsFlags = before;
}

TEST_F(PresentationTest, AMissingRecordShowsNothingAndResetsTheOwnPlayer) {
    me_->SetActionState(3);
    SkillResult result;
    // No record was set for this skill, so there is nothing to present.
    result.skillId = 3250;
    result.casterId = 1;
    result.targets = {2};
    result.results = {0};
    SetActionMode(kModeSkillChara);
    SetReservedTargetId(2);
    SetReservedCell(4, 5);
    // The skill must end even so: otherwise the own player would stay in action state 3 with a
    // target and a cell still reserved.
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
    // Copied from the first record so that the two differ in number and name only.
    SkillEffectRecord silent = record;
    silent.skillId = 79;
    silent.name = u" ";
    SetSkillEffectRecords({record, silent});
    // The second and third rows each differ from the first in one thing: a player as the caster,
    // or a name that is just a space.
    const struct {
        uint32_t caster;
        uint16_t skill;
        bool callsOut;
    } cases[] = {{10001, 78, true}, {2, 78, false}, {10001, 79, false}};
    for (const auto& c : cases) {
        // Balloons stay from one case to the next, so each case checks the growth and not the
        // total.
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
    // Set before the attack, so the check below shows that starting a new swing leaves the
    // character waiting and does not clear it for good.
    third_->SetResultPending(true);
    // The arrays run parallel to the targets. Those with nothing to report are passed as null, and
    // the attack still presents.
    PresentAttackResult(1, 3, &target, 1, &a, nullptr, nullptr, &flags, nullptr, 300, 0, 0, 0);
    EXPECT_EQ(third_->GetMotion(), 27) << "kind byte 1 swings with motion 27";
    EXPECT_TRUE(third_->IsResultPending()) << "the new swing waits for its hits";
    Reset();
    // Riding is decided by the number alone, so the character counts as riding although no such
    // pet is loaded. The attack is then dropped whole: no hit waits, no number is queued and no
    // effect plays.
    other_->SetRidePetId(300001);  // riding a ride pet that is not loaded
    ASSERT_TRUE(other_->IsRiding());
    const uint32_t mine = 1;
    PresentAttackResult(1, 2, &mine, 0, &a, nullptr, nullptr, &flags, nullptr, 300, 0, 0, 0);
    EXPECT_TRUE(other_->HasNoPendingHit());
    EXPECT_TRUE(manager_.PendingNumbers().empty());
    EXPECT_TRUE(Played().empty());
}

TEST_F(PresentationTest, AKind255HitSkipsToTheNextOne) {
    const uint32_t targets[2] = {2, 3};
    const uint32_t flags[2] = {0x1, 0x1};
    const int64_t a[2] = {7, 8};
    PresentAttackResult(2, 1, targets, 0, a, nullptr, nullptr, flags, nullptr, 600, 0, 0, 0);
    // Points at the attacker's live queue, so its size can be read again after the next call.
    const std::deque<PendingHit>* waiting = PendingHitsOf(1);
    ASSERT_NE(waiting, nullptr);
    const size_t before = waiting->size();
    PendingHit skip;
    skip.attackerId = 1;
    // Kind 255 carries no hit to show; it only moves the attacker's queue on.
    skip.kind = 255;
    ShowPendingHit(skip);
    // The queue must not grow from the skip. How many hits leave it is not fixed here.
    EXPECT_LE(waiting->size(), before);
    FlushPendingResults(1);  // a new result shows everything that waited
    EXPECT_TRUE(me_->HasNoPendingHit());
    EXPECT_GE(manager_.PendingNumbers().size(), 1u);
}

// A record of the skill with the slots 1 to 9 given (slot 0 stays empty).
SkillEffectRecord RecordOf(int16_t skill, uint8_t key, int16_t kind, std::array<int32_t, 10> slots = {}) {
    SkillEffectRecord record;
    record.skillId = skill;
    record.key = key;
    record.kind = kind;
    record.slots = slots;
    return record;
}

TEST_F(PresentationTest, ASkillStartAimsTheCasterFillsItsGaugeAndKeepsItsLastByte) {
    SkillEffectRecord aimed = RecordOf(80, 1, 3);
    aimed.flags = 0x2000;
    SetSkillEffectRecords({aimed, RecordOf(81, 2, 3)});
    // The first row starts a skill and gives action state 3, the second starts an item's skill and
    // gives 4. Only the first row's record has flag 0x2000, hence the flags 1 and 0.
    const struct {
        uint16_t skill;
        uint8_t key;
        bool item;
        int32_t state, flag;
    } cases[] = {{80, 1, false, 3, 1}, {81, 2, true, 4, 0}};
    for (const auto& c : cases) {
        // Both bytes start at a value that is not expected afterwards, so the check proves that
        // both are written: the first becomes 0 and the second the start's last byte, 9.
        other_->SetSkillStartBytes(7, 7);
        other_->SetResultPending(true);
        SkillStart start;
        start.skillId = c.skill;
        start.key = c.key;
        start.casterId = 2;
        start.castTime = 1500;
        start.lastByte = 9;
        PresentSkillStart(start, c.item);
        EXPECT_EQ(other_->GetActionState(), c.state) << c.skill;
        EXPECT_EQ(other_->GetActionTargetSkill(), c.skill);
        EXPECT_EQ(other_->GetActionTargetKey(), c.key);
        EXPECT_EQ(other_->GetActionTargetFlag(), c.flag) << "the record's flag 0x2000";
        EXPECT_EQ(other_->GetCastGaugeDuration(), 1500u);
        EXPECT_EQ(other_->GetSkillStartBytes(), (std::array<uint8_t, 2>{0, 9}));
        EXPECT_FALSE(other_->IsResultPending());
    }
    // Without a record only the own player's state goes back.
    me_->SetActionState(3);
    SkillStart unknown;
    unknown.skillId = 99;
    unknown.casterId = 1;
    unknown.castTime = 800;
    PresentSkillStart(unknown, false);
    EXPECT_EQ(me_->GetActionState(), 0);
    // The gauge stays empty although the start gave 800: without a record there is no cast to
    // show.
    EXPECT_EQ(me_->GetCastGaugeDuration(), 0u);
}

// The start effect (slot 2) goes where the first set target bit says; a
// caster that is not there for bit 1 means no start effect at all.
TEST_F(PresentationTest, TheFirstTargetBitPlacesTheStartEffect) {
    SkillEffectRecord record = RecordOf(82, 1, 7, {0, 0, 502, 0, 0, 0, 0, 0, 0, 0});
    // Bit 1 places the effect at the caster and is looked at before bit 2. With both set and
    // caster 50 absent there is no fallback to bit 2, so nothing plays. Bit 2 alone does not need
    // the caster, and the effect appears.
    const struct {
        uint8_t targetFlags;
        uint32_t caster;
        size_t played;
    } cases[] = {{1 | 2, 2, 1}, {1 | 2, 50, 0}, {2, 50, 1}};
    for (const auto& c : cases) {
        Reset();
        record.targetFlags = c.targetFlags;
        SetSkillEffectRecords({record});
        SkillStart start;
        start.skillId = 82;
        start.key = 1;
        start.casterId = c.caster;  // 50 is not loaded
        start.targetId = 3;
        PresentSkillStart(start, false);
        const std::vector<int32_t> played = Played();
        EXPECT_EQ(static_cast<size_t>(std::count(played.begin(), played.end(), 502)), c.played)
            << int(c.targetFlags) << " " << c.caster;
    }
}

TEST_F(PresentationTest, Skill2133KeepsItsKeyAsTheVariantAndStandsItsUserStill) {
    // The two records agree in key and motion, so any difference in the outcome comes from the
    // skill number itself.
    SkillEffectRecord variant = RecordOf(2133, 3, 0);
    variant.resultMotion = 120;
    SkillEffectRecord other = RecordOf(2184, 3, 0);
    other.resultMotion = 120;
    SetSkillEffectRecords({variant, other});
    SkillResult result;
    result.skillId = 2184;
    result.key = 3;
    result.casterId = 2;
    BeginSkillResult(result);
    EXPECT_EQ(other_->GetSkillVariant(), 0);
    EXPECT_FALSE(other_->IsStandingStill());
    // The other skill runs first, because the variant and the standing still set by 2133 would
    // otherwise still be there when it is checked.
    result.skillId = 2133;
    BeginSkillResult(result);
    EXPECT_EQ(other_->GetSkillVariant(), 3);
    EXPECT_TRUE(other_->IsStandingStill());
    EXPECT_EQ(other_->GetActionState(), 0) << "a locked result motion leaves the user idle";
}

TEST_F(PresentationTest, Skill5510HoldsEveryTargetHitOrNot) {
    SetSkillEffectRecords({RecordOf(5510, 1, 1), RecordOf(5511, 1, 1)});
    SkillResult result;
    result.skillId = 5511;
    result.key = 1;
    result.casterId = 1;
    result.targets = {2, 3};
    // Player 2 is reached and player 3 is missed.
    result.results = {0, 1};
    PresentSkillResultEffects(result);
    // The ordinary skill goes first: a hold left by 5510 would hide that 5511 sets none.
    EXPECT_FALSE(other_->IsHitHeld());
    result.skillId = 5510;
    PresentSkillResultEffects(result);
    EXPECT_TRUE(other_->IsHitHeld());
    EXPECT_TRUE(third_->IsHitHeld()) << "a target the skill missed is held too";
    EXPECT_FALSE(me_->IsHitHeld());
}

TEST_F(PresentationTest, AnAreaResultTakesItsSkillFromThePlacedEffect) {
    // Kind 2 shows slot 5 on each target and slot 9 on the ground under the
    // placed effect; kind 9 shows slot 3.
    SetSkillEffectRecords({RecordOf(90, 2, 2, {501, 0, 0, 0, 0, 505, 0, 0, 0, 504}), RecordOf(91, 1, 9, {501, 0, 0, 503})});
    // The area result names only the placed effect's id. The skill and key come from the object,
    // here skill 90 with key 2, and lead to the record to show.
    ASSERT_TRUE(CreateGroundSkillObject(7001, 90, 2, 3, 3, 0, 0));
    ASSERT_TRUE(CreateGroundSkillObject(7002, 91, 1, 4, 4, 0, 0));
    const uint32_t targets[2] = {2, 3};
    const uint32_t flags[2] = {0x1, 0x1};
    const int64_t a[2] = {11, 12};
    // Counts over all that has played so far. There is no reset between the three results, so the
    // expected numbers add up.
    auto count = [this](int32_t effect) {
        const std::vector<int32_t> played = Played();
        return std::count(played.begin(), played.end(), effect);
    };
    PresentAreaResult(7001, targets, 2, a, nullptr, nullptr, flags);
    EXPECT_EQ(count(505), 2);
    EXPECT_EQ(count(504), 1) << "the ground effect under the placed effect";
    EXPECT_EQ(manager_.PendingNumbers().size(), 2u);
    PresentAreaResult(7002, targets, 1, a, nullptr, nullptr, flags);
    // The result has a single target, and slot 3 plays twice for it.
    EXPECT_EQ(count(503), 2) << "kind 9's slot 3: the hit's own effect and the area's target effect";
    PresentAreaResult(7999, targets, 2, a, nullptr, nullptr, flags);  // no placed effect: the hits alone
    // Object 7999 does not exist, so no record is found and the count stays at the 2 from the
    // first result.
    EXPECT_EQ(count(505), 2);
    // The hits count even without the object: 2 + 1 + 2 = 5 numbers.
    EXPECT_EQ(manager_.PendingNumbers().size(), 5u);
    // The placed objects are global and the fixture does not clear them.
    ClearGroundSkillObjects();
}

TEST_F(PresentationTest, AnItemResultPlaysTheItemsEffectOnEachTargetItReached) {
    game_test::LoadItems({{6101, "DART", {{26, "502"}}}});  // column 26: the item's effect
    other_->SetItemUseState(3);
    ItemUseResult result;
    result.kind = 2;
    result.itemId = 6101;
    result.userId = 2;
    result.targets = {1, 3};
    // Player 1 is reached and player 3 is not, so 3 gets neither the effect nor a number.
    result.results = {0, 1};
    result.a = {40, 50};
    result.d = {0x1, 0x1};
    PresentItemUseResult(&result);
    EXPECT_EQ(other_->GetItemUseState(), 0) << "the user's item action ends";
    std::vector<int32_t> owners;
    for (int32_t id : manager_.InstanceIds()) {
        const CEffect* e = manager_.FindEffect(id);
        // Collects the target of each effect, in the order of the instance ids and so in the order
        // they were started.
        if (e->effectId == 502) owners.push_back(e->target);
    }
    EXPECT_EQ(owners, (std::vector<int32_t>{2, 1})) << "kind 2 on the user, then the target the item reached";
    ASSERT_EQ(manager_.PendingNumbers().size(), 1u);
    EXPECT_EQ(manager_.PendingNumbers().front().baseId, 8500) << "the own player's digits";
    // A null result is accepted and answered with 1.
    EXPECT_EQ(PresentItemUseResult(nullptr), 1);
}

TEST_F(PresentationTest, TheHitEventShowsTheFirstWaitingHitAsTheAttackersAndMovesOn) {
    PendingHit first;
    first.attackerId = 2;
    first.kind = 0;
    first.targetId = 1;
    first.a = 30;
    first.flags = 0x1;
    PendingHit second = first;
    second.targetId = 3;
    second.a = 31;
    // The order of queueing is the order of showing, which the owners 1 and 3 below confirm.
    other_->QueuePendingHit(first);
    other_->QueuePendingHit(second);
    other_->SetResultPending(true);
    other_->OnHitEvent(0.0f, false);
    ASSERT_EQ(manager_.PendingNumbers().size(), 2u) << "the first hit at the event, the next one at once (no HIT event)";
    EXPECT_EQ(manager_.PendingNumbers()[0].owner, 1);
    EXPECT_EQ(manager_.PendingNumbers()[1].owner, 3);
    EXPECT_TRUE(other_->HasNoPendingHit());
    // The current hit is the one shown last, not the one the event began with.
    EXPECT_EQ(other_->GetCurrentHit().targetId, 3);

    // A result motion at its event shows its waiting skill result.
    SetSkillEffectRecords({RecordOf(77, 1, 1, {0, 0, 0, 0, 0, 505})});
    SkillResult result;
    result.skillId = 77;
    result.key = 1;
    result.casterId = 2;
    result.targets = {3};
    result.results = {0};
    // The result is only stored here. Nothing of it shows until the hit event comes while the
    // character is in action state 5.
    other_->PendSkillResult(result);
    other_->SetActionState(5);
    other_->OnHitEvent(0.0f, false);
    EXPECT_EQ(other_->PendingSkillResultCount(), 0u);
    // Showing the result also ends the action, so a second event would find neither a waiting
    // result nor state 5.
    EXPECT_EQ(other_->GetActionState(), 0);
    const std::vector<int32_t> played = Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), 505), 1);
}

TEST_F(PresentationTest, AHitOnTheLockedAttackTargetClearsTheReservedSkill) {
    const struct {
        uint32_t locked;
        int32_t marked;
        int32_t reservedAfter;
    } cases[] = {{2, -1, 0}, {3, 2, 7}};
    // The hit lands on player 2. In the first row 2 is the locked target, and the reserved skill 7
    // goes to 0. In the second row 2 is only marked while 3 is locked, and the reservation stays.
    for (const auto& c : cases) {
        SetCurrentAttackTarget(c.locked);
        GetPlayerActionState().markedTargetId = c.marked;
        SetReservedSkill(7);
        ShowHitResult(1, 0x8000, 0, 0, 0, 0, other_, 0, 1);
        EXPECT_EQ(GetPlayerActionState().reservedSkill, c.reservedAfter) << c.locked;
    }
    // The player's action state is global, so the target, mark and reservation are put back by
    // hand.
    SetCurrentAttackTarget(0);
    GetPlayerActionState().markedTargetId = -1;
    SetReservedSkill(0);
}

TEST(AreaOriginTest, EvenSizesShiftByOne) {
    // The origin lies (size - 1) / 2 cells before the given one, rounded down. Size 4 gives 10 - 1
    // = 9 and covers 9 to 12, so cell 10 is its second; size 3 covers 9 to 11 with 10 in the
    // middle.
    EXPECT_EQ(GetAreaOriginCell(10, 10, 4), (std::array<int32_t, 2>{9, 9}));
    EXPECT_EQ(GetAreaOriginCell(10, 10, 3), (std::array<int32_t, 2>{9, 9}));
    EXPECT_EQ(GetAreaOriginCell(10, 10, 1), (std::array<int32_t, 2>{10, 10}));
}

TEST(HitTablesTest, SizeFactorAndWeaponRows) {
    // The same 5500 gives 3 with 17 and 1 with 3, so the first argument decides whether the size
    // counts. With 17 a small 900 still gives 1.
    EXPECT_FLOAT_EQ(HitSizeFactor(17, 5500.0f), 3.0f);
    EXPECT_FLOAT_EQ(HitSizeFactor(17, 900.0f), 1.0f);
    EXPECT_FLOAT_EQ(HitSizeFactor(3, 5500.0f), 1.0f);
    EXPECT_EQ(WeaponHitEffect(0, 0), 8005);
    // 0 means no effect for this pair. The same column can be filled in another row: 22 has none
    // in row 0 but 8052 in row 2.
    EXPECT_EQ(WeaponHitEffect(0, 22), 0);
    EXPECT_EQ(WeaponHitEffect(1, 21), 0);
    EXPECT_EQ(WeaponHitEffect(2, 22), 8052);
    EXPECT_EQ(WeaponHitEffect(3, 27), 8019);
    EXPECT_EQ(WeaponHitEffect(3, 35), 0);
}

}  // namespace
