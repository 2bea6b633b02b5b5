/*
 * Checks one character draw pass on the recording device: listed models are drawn by ascending
 * distance and the list is emptied, so a second pass draws nothing.
 */
#include "chara/chara_manager.h"

#include <gtest/gtest.h>

#include "engine3d/model.h"
#include "engine3d/model_draw.h"
#include "engine3d/tests/model_fixture.h"

namespace {

using engine_test::ModelTest;

TEST_F(ModelTest, TheCharacterPassDrawsTheListedModelsNearestFirstOnce) {
    dxModel near, far;
    AddLod(near.AddPart("body"), 0, 0.0f, 3, "chara-near");
    AddLod(far.AddPart("body"), 0, 0.0f, 6, "chara-far");
    // The far model is added first, so drawing 3 vertices before 6 can come only from the
    // distances.
    CharaModelDrawList().Add(&far, 80.0f);
    CharaModelDrawList().Add(&near, 8.0f);
    DrawCharacters();
    EXPECT_EQ(DrawnVertexCounts(), (std::vector<uint64_t>{3, 6}));
    EXPECT_EQ(Constants(0, 1), (std::vector<float>{0.0f, 0.5f, 1.0f, 765.01f}));  // the shared constants first
    EXPECT_EQ(CharaModelDrawList().Count(), 0u);  // emptied for the next frame
    device_->ClearCalls();
    DrawCharacters();
    EXPECT_TRUE(DrawnVertexCounts().empty());
}

}  // namespace
