// Skill records through the game receive table: refusals show their texts
// and effect and reset the own player's action state by its rule, results
// are filled in wire order (the own player's wait for a running event),
// ground-cell effects play by layer, and broken records are dropped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "chara/chara_manager.h"
#include "core/thread/job_manager.h"
#include "effect/effect_manager.h"
#include "effect/skill_presentation.h"
#include "services/settings/client_settings.h"
#include "effect/skill_result_record.h"
#include "effect/skill_records.h"
#include "field/ground_attribute.h"
#include "game/ground_skill_objects.h"
#include "game/tests/game_fixture.h"
#include "game/server_events.h"
#include "protocol/skill_use.h"
#include "protocol/tests/effect_messages_fixture.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/realm/field_object_records.h"
#include "tools/realm/player_records.h"
#include "tools/realm/skill_records.h"

namespace {

using protocol_test::kOwnId;

// Sends skill, cell effect, placed effect and item records through the game receive table and
// reads the outcome from live effects, pending numbers, chat and the own player's action state.
// Tests often set that state to 3 beforehand, because its fall to 0 shows that a cast was ended
// and an unchanged 3 that nothing was reached. The client state word decides whether the own
// result is shown at once or queued. It is global like the effect tables and the ground grid, so
// these are set and cleared around the tests that use them.
class SkillUseMessagesTest : public protocol_test::GameMessageTestOn<protocol_test::EffectMessagesTest> {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        // Effects the tests look up by number are registered first, since they are later counted
        // by these ids.
        UseEffects({4000, 7030, 7024, 7025, 7026, 7027, 7028, 7029});
        UseTexts("GAME_SMSG_SKILL_USEERR2,\"Not enough SP\"\nGAME_SMSG_SKILL_USEERR22,\"silent\"\n");
        // Cell effects are placed relative to the middle of the grid, so the size must be known
        // before a record with cells arrives.
        CGroundAttribute::SetGridSize(20, 20);
        ClientStateWord = 0;
    }
    void TearDown() override {
        ClientStateWord = 0;
        CGroundAttribute::SetGridSize(0, 0);
        GameMessageTestOn::TearDown();
    }
    // The caster is the own player, because refusals of other casters leave the own state alone.
    static std::vector<uint8_t> Refusal(int8_t result, uint16_t skill = 10) {
        realm::RealmSkillStart s;
        s.skillId = skill;
        s.result = result;
        s.casterId = kOwnId;
        return realm::SkillStartRecord(s);
    }
    static realm::RealmSkillResult AResult() {
        realm::RealmSkillResult r;
        r.skillId = 3101;
        r.results = {1, 2};
        r.casterId = kOwnId;
        r.extraId = 77;
        r.targets = {10001, 10002};
        r.byte1 = 6;
        r.byte2 = 7;
        // The second value needs 33 bits, so it comes back intact only if the lists are carried as
        // 64-bit numbers. The lists also differ in length, and one is left empty, so a reader that
        // assumes equal lengths would lose its place.
        r.a = {100, 0x1FFFFFFFFull};
        r.b = {5};
        r.d = {0x8, 0x1};
        r.key = 2;
        return r;
    }
};

TEST_F(SkillUseMessagesTest, RefusalsShowTheirTextAndEffect) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    struct Case {
        int8_t result;
        size_t lines;
        size_t effects;
    };
    // Texts and effects are decided separately: -2 gives both, -36 and -65 only the effect, -5
    // neither. -22 stays silent although the table holds a text for it, so its silence comes from
    // a rule and not from a missing line.
    for (const Case c : {Case{-2, 1, 1}, Case{-22, 0, 0}, Case{-5, 0, 0}, Case{-36, 0, 1}, Case{-65, 0, 1}}) {
        ClearChatLogLines();
        CEffectManager::Instance().StopAllEffects();
        // Stopping and sweeping together empty the list, so effects of the case before are not
        // counted again.
        CEffectManager::Instance().SweepDeadEffects();
        EXPECT_EQ(Parse(Refusal(c.result)), 0);
        EXPECT_EQ(ChatTexts().size(), c.lines) << int{c.result};
        EXPECT_EQ(LiveEffects(4000).size(), c.effects) << int{c.result};
    }
    ClearChatLogLines();
    EXPECT_EQ(Parse(Refusal(-2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"Not enough SP"});
    const auto effects = LiveEffects(4000);
    // The last case, -65, left one effect and no sweep came after it; this refusal adds the
    // second, so the newest is at the back.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(CEffectManager::Instance().GetOwner(effects.back()), static_cast<int32_t>(kOwnId));
}

TEST_F(SkillUseMessagesTest, ARefusalResetsTheActionStateUnlessTheCastGoesOn) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    struct Case {
        int32_t state;
        uint16_t skill;
        int32_t after;
    };
    // The state and the skill are looked at together. Skill 3311 keeps state 3 going but not state
    // 4, and state 5 survives even for an ordinary skill. Result -22 is used because it adds no
    // text or effect.
    for (const Case c : {Case{3, 10, 0}, Case{3, 3311, 3}, Case{5, 10, 5}, Case{4, 3311, 0}}) {
        me->SetActionState(c.state);
        EXPECT_EQ(Parse(Refusal(-22, c.skill)), 0);
        EXPECT_EQ(me->GetActionState(), c.after) << c.state << " " << c.skill;
    }
    // Another caster's refusal leaves the own state alone.
    me->SetActionState(3);
    realm::RealmSkillStart other;
    other.result = -2;
    other.casterId = kOwnId + 1;
    EXPECT_EQ(Parse(realm::SkillStartRecord(other)), 0);
    EXPECT_EQ(me->GetActionState(), 3);
}

TEST_F(SkillUseMessagesTest, TheOwnResultWaitsForARunningEventInWireOrder) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    // Only the own player's result is held back while an event runs, so the state word is set
    // before the record is parsed.
    ClientStateWord = kClientStateInEvent;
    EXPECT_EQ(Parse(realm::SkillResultRecord(5015, AResult())), 0);
    DeferredEvent* posted = GetDeferredEventQueue().Front();
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->type, COMM_SELFSKILL);
    SkillResult r;
    // The queue holds the result as plain bytes in a fixed buffer, so it is decoded from the
    // buffer's full size and the lists must carry their own lengths.
    ASSERT_TRUE(DecodeSkillResult(posted->data, sizeof posted->data, &r));
    EXPECT_EQ(r.skillId, 3101);
    EXPECT_EQ(r.key, 2);
    EXPECT_EQ(r.results, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(r.casterId, kOwnId);
    // The sample sets 77, so the 0 shows that the field is left out of this record and filled with
    // a default.
    EXPECT_EQ(r.extraObjectId, 0u) << "5015 carries no extra id";
    EXPECT_EQ(r.targets, (std::vector<uint32_t>{10001, 10002}));
    EXPECT_EQ(r.cellX, 6);
    EXPECT_EQ(r.cellY, 7);
    EXPECT_EQ(r.a, (std::vector<int64_t>{100, 0x1FFFFFFFFll}));
    EXPECT_EQ(r.b, (std::vector<int64_t>{5}));
    EXPECT_TRUE(r.c.empty());
    EXPECT_EQ(r.d, (std::vector<uint32_t>{8, 1}));
    // Its turn in the event shows it: the presentation ends the cast.
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    me->SetActionState(3);
    // The event world is swapped only for this one command, and the old one is put back before
    // anything is checked.
    auto saved = SetEventWorld(std::make_unique<ShellEventWorld>());
    RunEventCommand(COMM_SELFSKILL, posted->data, sizeof posted->data);
    SetEventWorld(std::move(saved));
    EXPECT_EQ(me->GetActionState(), 0);

    // Another caster's result, and the own one outside an event, show now.
    GetDeferredEventQueue().Reset();
    realm::RealmSkillResult other = AResult();
    // The event flag is still set here, so this result is shown at once only because its caster is
    // somebody else.
    other.casterId = kOwnId + 1;
    EXPECT_EQ(Parse(realm::SkillResultRecord(5015, other)), 0);
    // With the flag gone the own result takes the direct way too.
    ClientStateWord = 0;
    EXPECT_EQ(Parse(realm::SkillResultRecord(5015, AResult())), 0);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
}

TEST_F(SkillUseMessagesTest, ResultsReachThePresentationAndBrokenOnesAreDropped) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // Without an effect record the presentation ends the own player's cast.
    for (uint16_t id : {uint16_t{5005}, uint16_t{5010}}) {
        me->SetActionState(3);
        EXPECT_EQ(Parse(realm::SkillResultRecord(id, AResult())), 0);
        EXPECT_EQ(me->GetActionState(), 0) << id;
    }
    // One list at a time goes to 33 entries, first the targets and then the results, so each limit
    // is shown on its own. The record is dropped whole; cutting the list would still have ended
    // the cast and changed state 3.
    realm::RealmSkillResult tooMany = AResult();
    tooMany.targets.assign(33, 10001);
    me->SetActionState(3);
    EXPECT_EQ(Parse(realm::SkillResultRecord(5005, tooMany)), 0);
    tooMany.targets.clear();
    tooMany.results.assign(33, 0);
    EXPECT_EQ(Parse(realm::SkillResultRecord(5010, tooMany)), 0);
    EXPECT_EQ(me->GetActionState(), 3) << "records past their lists never reach the presentation";

    // The cancel record does end the cast, which also shows that the state was free to change all
    // along.
    EXPECT_EQ(Parse(realm::SkillCancelRecord(kOwnId)), 0);
    EXPECT_EQ(me->GetActionState(), 0);
}

TEST_F(SkillUseMessagesTest, CellEffectsPlayByLayerWithinBothCellLists) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    me->SetActionState(3);
    std::array<std::vector<uint8_t>, 7> layers;
    // A code picks the effect: 0 gives 7030, 1 gives 7024, 6 gives 7029, and 255 and 7 give none.
    // Each position in a layer belongs to the cell at the same position in the x and y lists.
    layers[0] = {0, 255, 1};   // 7030 at the first cell, nothing, 7024 at the third
    layers[1] = {6, 6, 6, 6};  // 7029 only at the three cells both lists hold
    layers[2] = {7};           // no effect for 7
    // Four x values meet three y values, so only three cells are complete and the fourth 6 of the
    // second layer has no place to play.
    EXPECT_EQ(Parse(realm::SkillCellEffectsRecord(9, {2, 3, 4, 5}, {2, 3, 4}, layers)), 0);
    EXPECT_EQ(LiveEffects(7030).size(), 1u);
    EXPECT_EQ(LiveEffects(7024).size(), 1u);
    EXPECT_EQ(LiveEffects(7029).size(), 3u);
    EXPECT_EQ(me->GetActionState(), 0);
    float x = 0, y = 0, z = 0;
    CEffectManager::Instance().FindEffect(LiveEffects(7030)[0])->GetPosition(&x, &y, &z);
    // A cell is 100 wide and the effect stands at its middle, with the origin in the centre of the
    // 20-cell grid: 2 * 100 + 50 - 1000 = -750.
    EXPECT_FLOAT_EQ(x, 2 * 100 + 50 - 20 * 50);
    // The z axis runs against the cell rows, so the same cell gives 1000 - 250 = +750.
    EXPECT_FLOAT_EQ(z, 20 * 50 - (2 * 100 + 50));
    EXPECT_EQ(CellLayerEffect(6), 7029);
    EXPECT_EQ(CellLayerEffect(255), -1);
}

// A record of the skill with the slots given (slot 0 first).
SkillEffectRecord SkillRecordOf(uint16_t skill, uint8_t key, int16_t kind, std::array<int32_t, 10> slots) {
    SkillEffectRecord record;
    // The record keeps the id as a signed 16-bit number, so the cast is made explicit.
    record.skillId = static_cast<int16_t>(skill);
    record.key = key;
    record.kind = kind;
    record.slots = slots;
    return record;
}

TEST_F(SkillUseMessagesTest, ASkillStartAimsTheCasterAndItsGaugeFillsOverTheCastTime) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // The key must match as well as the skill id: the record is stored under 3101 and 2, the same
    // pair the start sends.
    SkillEffectRecord record = SkillRecordOf(3101, 2, 0, {0, 7025, 0, 0, 0, 0, 0, 0, 0, 0});
    record.flags = 0x2000;
    SetSkillEffectRecords({record});
    realm::RealmSkillStart start;
    start.skillId = 3101;
    start.key = 2;
    start.casterId = kOwnId;
    start.castTime = 1200;
    start.lastByte = 4;
    EXPECT_EQ(Parse(realm::SkillStartRecord(start)), 0);
    EXPECT_EQ(me->GetActionState(), 3);
    EXPECT_EQ(me->GetActionTargetSkill(), 3101);
    EXPECT_EQ(me->GetActionTargetKey(), 2);
    EXPECT_EQ(me->GetActionTargetFlag(), 1);
    // The gauge runs for the cast time of the message, here 1200, and not for a value from the
    // skill record.
    EXPECT_EQ(me->GetCastGaugeDuration(), 1200u);
    // The final byte of the record ends up second in the pair, behind the 0 the start left at its
    // default.
    EXPECT_EQ(me->GetSkillStartBytes(), (std::array<uint8_t, 2>{0, 4}));
    EXPECT_EQ(LiveEffects(7025).size(), 1u) << "slot 1 on the caster";
    // The fixture's teardown does not clear the skill records, so a test that sets them does it
    // before it ends.
    ClearSkillEffectTable();
}

TEST_F(SkillUseMessagesTest, APlacedEffectGivesTheAreaResultItsSkillsEffects) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // Kind 2: slot 5 on each target, slot 9 on the ground under the placed effect.
    SetSkillEffectRecords({SkillRecordOf(3120, 1, 2, {7030, 0, 0, 0, 0, 7026, 0, 0, 0, 7027})});
    // The placed object has to come first: the area result names only its key, 88001, and the
    // skill 3120 is found through the object.
    EXPECT_EQ(Parse(realm::PlacedEffectRecord(88001, 3120, 6, 6, 0, 1, 0)), 0);
    ASSERT_NE(FindGroundSkillObject(88001), nullptr);
    EXPECT_EQ(Parse(realm::SkillAreaResultRecord(88001, {kOwnId}, {42}, {0x1})), 0);
    ASSERT_EQ(LiveEffects(7026).size(), 1u);
    // The slot 5 effect follows the player that was hit, while slot 9 is played for the ground and
    // is only counted.
    EXPECT_EQ(CEffectManager::Instance().FindEffect(LiveEffects(7026)[0])->target, static_cast<int32_t>(kOwnId));
    EXPECT_EQ(LiveEffects(7027).size(), 1u);
    // The hit's value becomes a number waiting to be shown, one for the single target.
    ASSERT_EQ(CEffectManager::Instance().PendingNumbers().size(), 1u);
    EXPECT_EQ(CEffectManager::Instance().PendingNumbers()[0].number, 42);
    // Once the placed effect left, a result of its key shows the hit alone.
    EXPECT_EQ(Parse(realm::ObjectIdRecord(5030, 88001)), 0);
    EXPECT_EQ(Parse(realm::SkillAreaResultRecord(88001, {kOwnId}, {43}, {0x1})), 0);
    // The count of 7026 stays at 1 since the skill can no longer be looked up, yet the second
    // number, 43, is still queued next to 42.
    EXPECT_EQ(LiveEffects(7026).size(), 1u);
    EXPECT_EQ(CEffectManager::Instance().PendingNumbers().size(), 2u);
    ClearGroundSkillObjects();
    ClearSkillEffectTable();
}

TEST_F(SkillUseMessagesTest, SkillResultsHoldTheTargetsOf5510AndKeepTheVariantOf2133) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // The target must exist as another player, because the hold is a state on that player's
    // object.
    CPlayer* other = AddOtherPlayer(kOwnId + 5);
    ASSERT_NE(other, nullptr);
    // No slots are given, so these two records play no effects and the test looks only at what the
    // skills do to the players.
    SkillEffectRecord variant = SkillRecordOf(2133, 3, 0, {});
    variant.resultMotion = 120;
    SetSkillEffectRecords({SkillRecordOf(5510, 1, 1, {}), variant});
    realm::RealmSkillResult hold;
    hold.skillId = 5510;
    hold.key = 1;
    hold.casterId = kOwnId;
    hold.targets = {kOwnId + 5};
    hold.results = {1};
    EXPECT_EQ(Parse(realm::SkillResultRecord(5005, hold)), 0);
    // The caster is the own player but the hold lands on the target named in the record.
    EXPECT_TRUE(other->IsHitHeld());
    realm::RealmSkillResult turn;
    turn.skillId = 2133;
    turn.key = 3;
    turn.casterId = kOwnId;
    EXPECT_EQ(Parse(realm::SkillResultRecord(5005, turn)), 0);
    // The variant kept is the key of the result, 3, which outlives the message.
    EXPECT_EQ(me->GetSkillVariant(), 3);
    EXPECT_TRUE(me->IsStandingStill());
    ClearSkillEffectTable();
}

TEST_F(SkillUseMessagesTest, AScrollStartsAsASkillAndAnItemHitPlaysTheItemsEffect) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // Column 26 holds the item's effect.
    game_test::LoadItems({{6201, "SCROLL", {}}, {6202, "POTION", {{26, "7028"}}}});
    SetSkillEffectRecords({SkillRecordOf(3130, 2, 3, {})});
    // Builds the item use field by field in wire order, with the own player in both id fields; the
    // skill and key at the end decide how the use is handled.
    auto use = [](uint32_t item, uint32_t castMs, uint16_t skill, uint8_t key) {
        return realm::GameRecordWriter(2501)
            .U32(item).U16(0).U32(kOwnId).U32(castMs).U32(kOwnId).U8(255).U8(255).U16(skill).U8(key)
            .Record();
    };
    EXPECT_EQ(Parse(use(6201, 900, 3130, 2)), 0);
    // This record has kind 3 and puts the player in state 4, where the kind 0 skill started
    // earlier gave state 3.
    EXPECT_EQ(me->GetActionState(), 4) << "the scroll acts as its skill";
    EXPECT_EQ(me->GetActionTargetSkill(), 3130);
    EXPECT_EQ(me->GetCastGaugeDuration(), 900u);

    // The scroll's cast is ended by hand so that the next use starts from rest.
    me->SetActionState(0);
    // Skill 0 means that no skill is attached: the use is kept in the item use state, and the
    // target skill becomes -1.
    EXPECT_EQ(Parse(use(6202, 600, 0, 0)), 0);
    EXPECT_EQ(me->GetItemUseState(), 3);
    EXPECT_EQ(me->GetActionTargetSkill(), -1);
    realm::RealmItemHit hit;
    hit.itemId = 6202;
    hit.userId = kOwnId;
    hit.targets = {kOwnId};
    hit.results = {0};
    // Only the first of the three lists has a value; its 15 is the number the hit shows.
    hit.lists = {{{15}, {}, {}}};
    hit.d = {0x1};
    EXPECT_EQ(Parse(realm::ItemUseHitRecord(2503, hit)), 0);
    // The hit ends the use that was started above, taking the item use state from 3 back to 0.
    EXPECT_EQ(me->GetItemUseState(), 0);
    // The effect comes from column 26 of the item's own row, not from a skill record.
    EXPECT_EQ(LiveEffects(7028).size(), 1u);
    ASSERT_EQ(CEffectManager::Instance().PendingNumbers().size(), 1u);
    EXPECT_EQ(CEffectManager::Instance().PendingNumbers()[0].number, 15);
    ClearSkillEffectTable();
}

}  // namespace

namespace {

using PendingResultsMessagesTest = protocol_test::GameMessageTestOn<protocol_test::EffectMessagesTest>;

// A player leaves while its hit on the own player still waits for its swing:
// the hit is shown as the player goes, not lost with it.
TEST_F(PendingResultsMessagesTest, AHitWaitingOnAnAttackerThatLeavesIsShownAsItGoes) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    constexpr uint32_t kAttacker = protocol_test::kOtherId;
    ASSERT_NE(AddOtherPlayer(kAttacker), nullptr);
    // A kind with the top bit shows nothing at once: the hit waits on the attacker.
    const auto hit = realm::GameRecordWriter(4001)
                         .U32(kAttacker).U32(protocol_test::kOwnId).U8(0x81)
                         .U64(37).U64(0).U64(0)
                         .U32(0x1).U32(600).U32(0)
                         .Record();
    ASSERT_EQ(Parse(hit), 0);
    // Waiting hits are looked up by the attacker, not by the player who was hit, so the leaving
    // player's list is the one to show.
    const auto* waiting = PendingHitsOf(static_cast<int32_t>(kAttacker));
    ASSERT_NE(waiting, nullptr);
    ASSERT_EQ(waiting->size(), 1u);
    // Taken while the hit is still waiting, so the difference at the end belongs to the leaving
    // alone.
    const size_t numbersBefore = CEffectManager::Instance().PendingNumbers().size();

    ASSERT_EQ(Parse(realm::GameRecordWriter(4625).U32(kAttacker).Record()), 0);
    // Queued jobs are run once, so work put off to the job manager is done before the lookup;
    // without a manager this step is skipped.
    if (JobManager* jobs = JobManager::GetInstance()) jobs->Update(true);
    EXPECT_EQ(CCharaMngForCli::Get()->FindOtherPlayer(static_cast<int32_t>(kAttacker)), nullptr);
    const auto& numbers = CEffectManager::Instance().PendingNumbers();
    // The hit has to be shown when its attacker goes, as nobody would be left to swing and release
    // it.
    ASSERT_EQ(numbers.size(), numbersBefore + 1) << "the waiting hit's number";
    EXPECT_EQ(numbers.back().number, 37);
}

}  // namespace
