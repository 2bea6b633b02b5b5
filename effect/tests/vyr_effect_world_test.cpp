// Where the game's effects find their owners and targets in the world: the
// points of a character's body box, a map object that an effect is placed
// by or attached to, and the turn a ground skill object gives its effect.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/tests/chara_effects_fixture.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "effect/vyr_effect.h"
#include "field/field_map.h"
#include "game/ground_skill_objects.h"

namespace vyr_effect_world_tests {

constexpr int32_t kGlowEffect = 1001;
constexpr int32_t kOwnId = 42;
constexpr int32_t kObjectId = 7001;
constexpr float kHalfTurn = 3.14159265f;

class VyrEffectWorldTest : public chara_test::CharaEffectsTest {
protected:
    void SetUp() override {
        CharaEffectsTest::SetUp();
        manager_.Initialize(0);
        CEffectManager::SetGlobal(&manager_);
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(kOwnId, u"Rowan", {}, {}, 0, 0, 0, 5, 5));
        me_ = CCharaMngForCli::Get()->FindChara(kOwnId);
        ASSERT_NE(me_, nullptr);
        me_->SetPosition(100.0f, 0.0f, 200.0f);
        me_->AddCollisionBox(nullptr);  // centre (0, 70, 0), 70 x 140 x 70
        me_->UpdateBodyTransform();
    }
    void TearDown() override {
        CFieldMap::Instance().MapObjects().RemoveAll();
        CCharaMngForCli::Destroy();
        CEffectManager::SetGlobal(nullptr);
        manager_.Finalize();
        CharaEffectsTest::TearDown();
    }
    // A map object whose model stands at the point, turned by direction x 45
    // degrees, with one box of 100 around (0, 50, 0) of the model.
    static CVyrBaseModel& PlaceObject(const Vector3& at, int8_t direction) {
        CMapObjMngForCli& objects = CFieldMap::Instance().MapObjects();
        objects.AddObject(kObjectId, "crate", 1, nullptr, nullptr, 3, 4, 0, direction, 0.0f);
        CVyrBaseModel& model = *objects.Find(kObjectId)->model;
        model.local.position = at;
        model.decomposed.position = at;
        model.world.m[3][0] = at.x, model.world.m[3][1] = at.y, model.world.m[3][2] = at.z;
        dxOrientedBox box;
        box.centre = {0.0f, 50.0f, 0.0f};
        box.size = {100.0f, 100.0f, 100.0f};
        box.axis[0] = {1, 0, 0}, box.axis[1] = {0, 1, 0}, box.axis[2] = {0, 0, 1};
        model.AddCollisionBox(box, 0);
        return model;
    }
    // The node a place key (track type 10) of that kind and sub-kind puts.
    static EffectNode Placed(CVyrEffect& effect, int32_t kind, int32_t subKind) {
        EffectNode node;
        node.position = {-1.0f, -1.0f, -1.0f};
        EffectKey key;
        key.i[0] = kind;
        key.i[3] = subKind;
        effect.PlaceNode(node, key);
        return node;
    }

    CVyrEffectManager manager_;
    CCharacter* me_ = nullptr;
};

TEST_F(VyrEffectWorldTest, AttachmentsOnTheOwnersBodyUseItsFirstBox) {
    CVyrEffect effect;
    effect.owner = kOwnId;
    effect.heightOffset = 5.0f;
    struct Case {
        int32_t subKind;
        float y;
        const char* what;
    } const cases[] = {
        {0, 0.0f + 5.0f, "the character's foot point"},
        {1, 140.0f + 5.0f, "the top of the box: its centre plus half its height"},
        {2, 70.0f + 5.0f, "the box's centre"},
    };
    for (const Case& c : cases) {
        const EffectNode node = Placed(effect, 2, c.subKind);
        EXPECT_FLOAT_EQ(node.position.x, 100.0f) << c.what;
        EXPECT_FLOAT_EQ(node.position.y, c.y) << c.what;
        EXPECT_FLOAT_EQ(node.position.z, 200.0f) << c.what;
    }
    // An owner that is no character: the map object of that id, its point
    // and the top or centre of its box; sub-kind 0 leaves the node alone.
    PlaceObject({600.0f, 0.0f, -300.0f}, 0);
    effect.owner = kObjectId;
    EXPECT_FLOAT_EQ(Placed(effect, 2, 0).position.x, -1.0f);
    const EffectNode top = Placed(effect, 2, 1);
    EXPECT_FLOAT_EQ(top.position.x, 600.0f);
    EXPECT_FLOAT_EQ(top.position.y, 100.0f);
    EXPECT_FLOAT_EQ(top.position.z, -300.0f);
    EXPECT_FLOAT_EQ(Placed(effect, 2, 2).position.y, 50.0f);
    EXPECT_FLOAT_EQ(Placed(effect, 3, 1).position.x, -1.0f) << "a target that is no character places nothing";
    effect.noCull = true;
    EXPECT_FLOAT_EQ(Placed(effect, 2, 1).position.x, -1.0f) << "nor an owner of an effect never culled";
}

TEST_F(VyrEffectWorldTest, AnEffectTargetingAMapObjectStandsOnItAndTurnsWithIt) {
    PlaceObject({600.0f, 0.0f, -300.0f}, 2);
    const Vector3 away{3000.0f, 0.0f, 3000.0f};
    CEffectManager& effects = CEffectManager::Instance();
    const int32_t id = effects.PlayEffectWithTarget(kGlowEffect, &away, kObjectId, kObjectId, 1, -1.0f, true, nullptr);
    for (int i = 0; i < 3; ++i) CEffectManager::Instance().UpdateAll(1.0f / 30.0f);
    CEffect* effect = CEffectManager::Instance().FindEffect(id);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->IsLoaded());
    ASSERT_NE(effect->Root(), nullptr);
    EXPECT_NEAR(effect->Root()->position.x, 600.0f, 1.0f);
    EXPECT_NEAR(effect->Root()->position.z, -300.0f, 1.0f);
    EXPECT_NEAR(effect->Root()->heading, kHalfTurn / 2, 1e-4f) << "direction 2: a quarter turn";
}

TEST_F(VyrEffectWorldTest, AGroundSkillObjectTurnsItsEffectByRadians) {
    const Vector3 at{0.0f, 0.0f, 0.0f};
    const int32_t id = CEffectManager::Instance().PlayEffect(kGlowEffect, &at, 0.0f, true, nullptr);
    CEffect* effect = CEffectManager::Instance().FindEffect(id);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(GetGroundSkillHooks().setHeading);
    GetGroundSkillHooks().setHeading(id, 180.0f);  // direction code 4
    EXPECT_NEAR(effect->heading, kHalfTurn, 1e-4f);
}

}  // namespace vyr_effect_world_tests
