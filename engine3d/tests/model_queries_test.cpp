/*
 * Checks two queries on a whole model: the world pose of a bone found by name, and the collection
 * of the levels to draw into a render queue. The pose test drives the skeleton from two bound
 * transforms. LodTest builds parts from lists of switch distances, places the model, and compares
 * the queued levels with those expected for each eye position.
 */
#include "engine3d/model_queries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/model.h"
#include "engine3d/render_queue.h"
#include "engine3d/tests/engine_fixture.h"

namespace {

constexpr float kR = 0.70710678f;  // sin 45 = cos 45

void ExpectVec(const Vector3& v, Vector3 want, const char* what) {
    EXPECT_NEAR(v.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(v.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(v.z, want.z, 1e-5f) << what;
}

TEST(BoneTransform, PoseOfNamedBone) {
    dxModel model;
    const std::vector<std::string> names{"root", "hand"};
    ASSERT_TRUE(model.skeleton.InitFromNames(names));
    ASSERT_TRUE(model.skeleton.SetBoneRecord(1, {0, 0, 255, 255}));
    model.skeleton.AddBoneUse(1);
    // The hand sits one up from the root, turned 90 degrees about Y and
    // scaled 1, 2, 3; the root one along x.
    BoneTransform root, hand;
    root.position = {1, 0, 0};
    hand.position = {0, 1, 0};
    hand.rotation = {0, kR, 0, kR};
    hand.scale = {1, 2, 3};
    // Tracks find their bones by name, so each transform drives the bone of the same name.
    const dxMotionTrackBinding tracks[] = {{"root", &root}, {"hand", &hand}};
    ASSERT_TRUE(model.skeleton.BindChannel(0, tracks));
    model.local.position = {10, 0, 0};
    // The world matrix has to be rebuilt from the local transform first, since Evaluate places the
    // bones from the matrix it is given.
    model.UpdateWorldMatrix();
    model.skeleton.Evaluate(model.world);

    BoneTransform pose;
    GetModelBoneTransform(pose, model, "hand");
    // The offsets add up along the chain: model 10 + root 1 along x gives 11, and the hand adds 1
    // along y.
    ExpectVec(pose.position, {11, 1, 0}, "position");
    EXPECT_NEAR(pose.rotation.x, 0.0f, 1e-5f);
    // The returned quaternion may be q or -q, so only the size of y is compared. The product w x y
    // is 0.5 for both forms and would be -0.5 for a turn of -90 degrees.
    EXPECT_NEAR(std::fabs(pose.rotation.y), kR, 1e-5f);
    EXPECT_NEAR(pose.rotation.z, 0.0f, 1e-5f);
    EXPECT_NEAR(pose.rotation.w * pose.rotation.y, 0.5f, 1e-5f);  // same sign: +90 degrees
    ExpectVec(pose.scale, {1, 2, 3}, "scale");

    // The bone's offset is carried through the model's rotation (+90 about y takes +x to -z).
    model.local.position = {0, 0, 0};
    model.local.rotation = {0, kR, 0, kR};
    model.UpdateWorldMatrix();
    model.skeleton.Evaluate(model.world);
    GetModelBoneTransform(pose, model, "root");
    ExpectVec(pose.position, {0, 0, -1}, "turned model");
    ExpectVec(pose.scale, {1, 1, 1}, "turned model scale");

    // Names are case sensitive, and an empty or null name also finds no bone. The pose is filled
    // with fives first, so that a call which left it untouched would show: the result must be the
    // identity.
    for (const char* name : {"Root", "", static_cast<const char*>(nullptr)}) {
        pose.position = {5, 5, 5};
        pose.scale = {5, 5, 5};
        GetModelBoneTransform(pose, model, name);
        ExpectVec(pose.position, {0, 0, 0}, "unknown");
        ExpectVec(pose.scale, {1, 1, 1}, "unknown");
        EXPECT_EQ(pose.rotation.w, 1.0f);
    }
}

class LodTest : public engine_test::EngineTest {
protected:
    void SetUp() override { queue_.Reserve(16); }
    // Each list entry stands for one slot, and a negative entry leaves its slot empty while the
    // index still moves on: {-1, -1, 8} gives a level in slot 2 only.
    dxModelPart* AddPart(std::initializer_list<float> switches, Vector3 lo, Vector3 hi, uint32_t batches = 1) {
        auto part = std::make_unique<dxModelPart>(&model_);
        int i = 0;
        for (float s : switches) {
            if (s >= 0) {
                dxModelLod* lod = part->CreateLod(static_cast<uint32_t>(i));
                lod->switchDistance = s;
                for (uint32_t b = 0; b < batches; ++b) lod->AddBatch();
                lod->material.SetDefaultContext();
            }
            ++i;
        }
        part->boxMin = lo;
        part->boxMax = hi;
        model_.parts.push_back(std::move(part));
        return model_.parts.back().get();
    }
    // The visibility test is installed globally, so it is removed here to keep it out of the next
    // test.
    void TearDown() override { SetModelPartVisibilityTest(nullptr); }

    dxModel model_;
    dxRenderQueue queue_;
};

TEST_F(LodTest, PicksLevelByDistance) {
    model_.local.position = {0, 0, 10};
    model_.UpdateWorldMatrix();
    dxModelPart* a = AddPart({0, 5, 20}, {1, 0, 0}, {2, 1, 1});
    dxModelPart* hidden = AddPart({0}, {1, 0, 0}, {2, 1, 1});
    hidden->flags = dxModelPart::kHidden;
    dxModelPart* c = AddPart({-1, -1, 8}, {-3, 0, 0}, {-2, 1, 1});
    AddPart({15}, {1, 0, 0}, {2, 1, 1});        // too near for any level
    dxModelPart* bare = AddPart({0}, {1, 0, 0}, {2, 1, 1});
    bare->lod[0]->material.context.Release();  // no render context: not queued

    // The eye is 10 from the model's position. Part a has switches 0, 5 and 20, so 10 selects
    // level 1, and c, with only 8 in slot 2, selects level 2.
    AddLodPartsToDrawList(queue_, {0, 0, 0}, model_, false);
    ASSERT_EQ(queue_.Entries().size(), 2u);
    EXPECT_EQ(queue_.Entries()[0].lod, a->lod[1].get());
    EXPECT_EQ(queue_.Entries()[1].lod, c->lod[2].get());

    queue_.Clear();
    AddLodPartsToDrawList(queue_, {0, 0, -15}, model_, false);  // distance 25
    // At 25 the part that starts at 15 joins in, which makes three, and a moves on to its level
    // for 20.
    ASSERT_EQ(queue_.Entries().size(), 3u);
    EXPECT_EQ(queue_.Entries()[0].lod, a->lod[2].get());

    // Only visible parts: the installed test sees parts on the positive x side.
    SetModelPartVisibilityTest([](const dxModelPart& part) { return part.boxMax.x >= 0.0f; });
    queue_.Clear();
    // The last argument turns the visibility test on. Part c has boxMax.x = -2 and drops out,
    // while a stays.
    AddLodPartsToDrawList(queue_, {0, 0, 0}, model_, true);
    ASSERT_EQ(queue_.Entries().size(), 1u);
    EXPECT_EQ(queue_.Entries()[0].lod, a->lod[1].get());

    queue_.Clear();
    // Hiding the model suppresses all its parts, whatever their own flags say.
    model_.flags = dxModel::kHidden;
    AddLodPartsToDrawList(queue_, {0, 0, 0}, model_, false);
    EXPECT_TRUE(queue_.Entries().empty());
}

}  // namespace
