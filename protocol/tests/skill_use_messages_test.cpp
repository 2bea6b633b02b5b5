// Skill records through the game receive table: refusals show their texts
// and effect and reset the own player's action state by its rule, results
// are filled in wire order (the own player's wait for a running event),
// ground-cell effects play by layer, and broken records are dropped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "services/settings/client_settings.h"
#include "effect/skill_result_record.h"
#include "field/ground_attribute.h"
#include "game/server_events.h"
#include "protocol/skill_use.h"
#include "protocol/tests/effect_messages_fixture.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/realm/skill_records.h"

namespace {

using protocol_test::kOwnId;

class SkillUseMessagesTest : public protocol_test::GameMessageTestOn<protocol_test::EffectMessagesTest> {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        UseEffects({4000, 7030, 7024, 7025, 7026, 7027, 7028, 7029});
        UseTexts("GAME_SMSG_SKILL_USEERR2,\"Not enough SP\"\nGAME_SMSG_SKILL_USEERR22,\"silent\"\n");
        CGroundAttribute::SetGridSize(20, 20);
        ClientStateWord = 0;
    }
    void TearDown() override {
        ClientStateWord = 0;
        CGroundAttribute::SetGridSize(0, 0);
        GameMessageTestOn::TearDown();
    }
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
    for (const Case c : {Case{-2, 1, 1}, Case{-22, 0, 0}, Case{-5, 0, 0}, Case{-36, 0, 1}, Case{-65, 0, 1}}) {
        ClearChatLogLines();
        CEffectManager::Instance().StopAllEffects();
        CEffectManager::Instance().SweepDeadEffects();
        EXPECT_EQ(Parse(Refusal(c.result)), 0);
        EXPECT_EQ(ChatTexts().size(), c.lines) << int{c.result};
        EXPECT_EQ(LiveEffects(4000).size(), c.effects) << int{c.result};
    }
    ClearChatLogLines();
    EXPECT_EQ(Parse(Refusal(-2)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"Not enough SP"});
    const auto effects = LiveEffects(4000);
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
    ClientStateWord = kClientStateInEvent;
    EXPECT_EQ(Parse(realm::SkillResultRecord(5015, AResult())), 0);
    DeferredEvent* posted = GetDeferredEventQueue().Front();
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->type, COMM_SELFSKILL);
    SkillResult r;
    ASSERT_TRUE(DecodeSkillResult(posted->data, sizeof posted->data, &r));
    EXPECT_EQ(r.skillId, 3101);
    EXPECT_EQ(r.key, 2);
    EXPECT_EQ(r.results, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(r.casterId, kOwnId);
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
    auto saved = SetEventWorld(std::make_unique<ShellEventWorld>());
    RunEventCommand(COMM_SELFSKILL, posted->data, sizeof posted->data);
    SetEventWorld(std::move(saved));
    EXPECT_EQ(me->GetActionState(), 0);

    // Another caster's result, and the own one outside an event, show now.
    GetDeferredEventQueue().Reset();
    realm::RealmSkillResult other = AResult();
    other.casterId = kOwnId + 1;
    EXPECT_EQ(Parse(realm::SkillResultRecord(5015, other)), 0);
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
    realm::RealmSkillResult tooMany = AResult();
    tooMany.targets.assign(33, 10001);
    me->SetActionState(3);
    EXPECT_EQ(Parse(realm::SkillResultRecord(5005, tooMany)), 0);
    tooMany.targets.clear();
    tooMany.results.assign(33, 0);
    EXPECT_EQ(Parse(realm::SkillResultRecord(5010, tooMany)), 0);
    EXPECT_EQ(me->GetActionState(), 3) << "records past their lists never reach the presentation";

    EXPECT_EQ(Parse(realm::SkillCancelRecord(kOwnId)), 0);
    EXPECT_EQ(me->GetActionState(), 0);
}

TEST_F(SkillUseMessagesTest, CellEffectsPlayByLayerWithinBothCellLists) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    me->SetActionState(3);
    std::array<std::vector<uint8_t>, 7> layers;
    layers[0] = {0, 255, 1};   // 7030 at the first cell, nothing, 7024 at the third
    layers[1] = {6, 6, 6, 6};  // 7029 only at the three cells both lists hold
    layers[2] = {7};           // no effect for 7
    EXPECT_EQ(Parse(realm::SkillCellEffectsRecord(9, {2, 3, 4, 5}, {2, 3, 4}, layers)), 0);
    EXPECT_EQ(LiveEffects(7030).size(), 1u);
    EXPECT_EQ(LiveEffects(7024).size(), 1u);
    EXPECT_EQ(LiveEffects(7029).size(), 3u);
    EXPECT_EQ(me->GetActionState(), 0);
    float x = 0, y = 0, z = 0;
    CEffectManager::Instance().FindEffect(LiveEffects(7030)[0])->GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 2 * 100 + 50 - 20 * 50);
    EXPECT_FLOAT_EQ(z, 20 * 50 - (2 * 100 + 50));
    EXPECT_EQ(CellLayerEffect(6), 7029);
    EXPECT_EQ(CellLayerEffect(255), -1);
}

}  // namespace
