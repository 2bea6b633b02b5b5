/*
 * Tests the bounding box of a model part against six planes that are set globally. A part is
 * hidden only when the planes are set and its box lies wholly outside one of them.
 */
#include "session/model_visibility.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<dxModelPart> Part(Vector3 lo, Vector3 hi) {
    auto part = std::make_unique<dxModelPart>();
    part->boxMin = lo;
    part->boxMax = hi;
    return part;
}

class ModelVisibilityTest : public ::testing::Test {
protected:
    // The planes would otherwise stay set for the tests that follow.
    void TearDown() override { ClearViewFrustum(); }
};

TEST_F(ModelVisibilityTest, BoxAgainstFrustum) {
    // No camera yet: everything counts as visible.
    EXPECT_TRUE(IsModelPartVisible(*Part({-5, 0, 0}, {-4, 1, 1})));

    // The camera sees 0 <= x <= 100 and |y|, |z| <= 100.
    const Plane planes[6] = {{{1, 0, 0}, 0},     {{-1, 0, 0}, -100}, {{0, 1, 0}, -100},
                             {{0, -1, 0}, -100}, {{0, 0, 1}, -100},  {{0, 0, -1}, -100}};
    // A point is inside when its product with the normal is not below the second value: for the
    // second plane -x >= -100, so x <= 100.
    SetViewFrustum(planes);
    struct Case {
        const char* what;
        Vector3 lo, hi;
        bool visible;
    };
    const Case cases[] = {
        {"inside", {1, 0, 0}, {2, 1, 1}, true},
        {"behind the near plane", {-3, 0, 0}, {-2, 1, 1}, false},
        {"straddling a plane", {-1, 0, 0}, {1, 1, 1}, true},
        {"touching a plane", {-1, 0, 0}, {0, 1, 1}, true},
        {"beyond the far plane", {101, 0, 0}, {102, 1, 1}, false},
        {"above the top plane", {1, 101, 0}, {2, 102, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsModelPartVisible(*Part(c.lo, c.hi)), c.visible) << c.what;

    ClearViewFrustum();
    // The same box was hidden above, behind the near plane.
    EXPECT_TRUE(IsModelPartVisible(*Part({-3, 0, 0}, {-2, 1, 1})));
}

}  // namespace
