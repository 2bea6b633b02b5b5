// The effect task's share of the placed effects: the skill objects on the
// ground start empty with the task and glide on every frame it runs.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "core/task/task.h"
#include "core/thread/frame_timer.h"
#include "effect/effect_manager.h"
#include "effect/effect_tasks.h"
#include "effect/tests/effect_fixture.h"
#include "game/ground_skill_objects.h"

namespace {

class EffectTaskTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        GroundSkillHooks& h = GetGroundSkillHooks();
        saved_ = h;
        h = GroundSkillHooks{};
        h.hasEffectRecord = [](int16_t skill, int16_t) { return skill == 10; };
        h.gridSize = [] { return std::pair<int32_t, int32_t>{4, 4}; };
        // Handles count up from 1, so the first object a test creates shows effect 1 and the stop
        // of exactly that effect can be checked.
        h.playEffect = [this](int16_t, int16_t, const std::array<float, 3>&) { return nextEffect_++; };
        h.effectExists = [](int32_t) { return true; };
        h.stopEffect = [this](int32_t e) { stopped_.push_back(e); };
        root_ = Task_CreateStarted(nullptr, kTagVyr, 0);
        ASSERT_NE(root_, nullptr);
    }
    void TearDown() override {
        Task_Destroy(root_);
        SetPlacedEffectTable(PlacedEffectTable{});
        ClearGroundSkillObjects();
        GetGroundSkillHooks() = saved_;
        SetFrameDeltaTime(0.0f);
        EffectTest::TearDown();
    }

    GroundSkillHooks saved_;
    TaskNode* root_ = nullptr;
    int32_t nextEffect_ = 1;
    std::vector<int32_t> stopped_;
};

TEST_F(EffectTaskTest, ThePlacedEffectsStartEmptyWithTheTaskAndGlideEveryFrame) {
    // The shell hands the task the ground skill objects.
    SetPlacedEffectTable(PlacedEffectTable{&ClearGroundSkillObjects, &UpdateGroundSkillObjects});
    ASSERT_TRUE(CreateGroundSkillObject(7, 10, 0, 1, 1, 100, 0));  // left from an earlier game
    ASSERT_NE(CreateEffectTask(root_), nullptr);
    EXPECT_EQ(FindGroundSkillObject(7), nullptr) << "the task's start empties the table";
    EXPECT_EQ(stopped_, std::vector<int32_t>{1}) << "and stops the effect it showed";

    ASSERT_TRUE(CreateGroundSkillObject(8, 10, 0, 1, 1, 100, 0));
    // Held by reference so that the later checks read the table's own object after the frames have
    // moved it.
    const GroundSkillObject& object = *FindGroundSkillObject(8);
    EXPECT_FLOAT_EQ(object.position[2], 50.0f);
    MoveGroundSkillObject(8, -50.0f, 80.0f);
    SetFrameDeltaTime(0.1f);
    Task_ExecTree(root_);
    EXPECT_FLOAT_EQ(object.position[2], 60.0f) << "a frame of 0.1 s moves it 10 units towards its target";
    // Two steps of 10 cover the rest, 60 to 70 to 80; the third frame has nothing left to cover
    // and shows that the object does not run past its target.
    for (int32_t frame = 0; frame < 3; ++frame) Task_ExecTree(root_);
    EXPECT_FLOAT_EQ(object.position[2], 80.0f);
    EXPECT_EQ(object.moving, 0) << "it stops at the target";
}

}  // namespace
