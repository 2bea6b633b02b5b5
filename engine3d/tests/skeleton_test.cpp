/*
 * Checks how a skeleton turns named bones, parent links and bound motion poses into world and skin
 * matrices. The fixture builds a two-bone chain; a test then binds channels and counts bone uses
 * before it calls Evaluate with a frame matrix and reads the results. That order matters, because
 * a bone without uses is passed over by Evaluate. The last test works on bare skeletons and covers
 * the limits on names and parent indices.
 */
#include "engine3d/skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/math3d.h"

namespace {

// Only the fourth row is written, so this relies on a default Matrix4 being the identity. Vectors
// are rows here: a product reads left to right, from local space to world.
Matrix4 Translation(float x, float y, float z) {
    Matrix4 m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

void ExpectMatrix(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5f) << i << "," << j;
}

// root <- arm, arm 2 units out along x from the root.
class SkeletonTest : public ::testing::Test {
protected:
    SkeletonTest() {
        const std::vector<std::string> names{"root", "arm"};
        EXPECT_TRUE(skeleton_.InitFromNames(names));
        // The second value is the parent index, so bone 1 hangs from bone 0. Without this call the
        // arm would have parent -1 and ignore the root.
        EXPECT_TRUE(skeleton_.SetBoneRecord(1, {0, 0, 0, 0}));
        // Undoes the arm's bind position of x = 2, taking a vertex from model space into the arm's
        // own space.
        skeleton_.SetInverseBind(1, Translation(-2, 0, 0));
        rootPose_.position = {0, 0, 0};
        armPose_.position = {2, 0, 0};
        armPose_.rotation = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};  // 90 degrees about z
    }
    dxSkeleton skeleton_;
    BoneTransform rootPose_;
    BoneTransform armPose_;
};

TEST_F(SkeletonTest, ATwoBoneChainComposesLocalThenParentThenWorld) {
    // No bone is called "tail", yet the binding still succeeds: tracks without a bone are passed
    // over.
    const dxMotionTrackBinding tracks[] = {{"root", &rootPose_}, {"arm", &armPose_}, {"tail", &rootPose_}};
    ASSERT_TRUE(skeleton_.BindChannel(0, tracks));
    skeleton_.AddBoneUse(1);
    EXPECT_EQ(skeleton_.UseCount(0), 1u);  // ancestors are used with the bone
    skeleton_.Evaluate(Translation(10, 0, 0));
    // The root pose is left out of the product because it sits at the origin. The x translation is
    // 2 + 10 = 12.
    Matrix4 expectedArm = Multiply(ComposeTransform(armPose_), Translation(10, 0, 0));
    ExpectMatrix(skeleton_.WorldMatrix(1), expectedArm);
    EXPECT_NEAR(skeleton_.WorldMatrix(1).m[3][0], 12.0f, 1e-5f);
    ExpectMatrix(skeleton_.SkinMatrix(1), Multiply(Translation(-2, 0, 0), expectedArm));
    // A vertex at the arm's bind position (2, 0, 0) lands on the arm's joint.
    EXPECT_NEAR(skeleton_.SkinMatrix(1).m[3][0] + 2 * skeleton_.SkinMatrix(1).m[0][0], 12.0f, 1e-5f);
    BoneTransform t;
    ASSERT_TRUE(skeleton_.GetBoneTransform(1, &t));
    EXPECT_NEAR(t.position.x, 12.0f, 1e-5f);
    EXPECT_FALSE(skeleton_.GetBoneTransform(2, &t));

    // A bone nobody uses keeps its last matrices.
    skeleton_.RemoveBoneUse(1);
    skeleton_.RemoveBoneUse(1);  // counts never go below 0
    EXPECT_EQ(skeleton_.UseCount(0), 0u);
    // With no uses left the arm keeps x = 12, while the root matrix still follows the new frame to
    // 50.
    skeleton_.Evaluate(Translation(50, 0, 0));
    EXPECT_NEAR(skeleton_.WorldMatrix(1).m[3][0], 12.0f, 1e-5f);
    EXPECT_NEAR(skeleton_.RootMatrix().m[3][0], 50.0f, 1e-5f);
}

TEST_F(SkeletonTest, WithoutMotionsEveryUsedBoneSitsAtTheFrame) {
    skeleton_.AddBoneUse(1);
    skeleton_.rootOffset.position = {0, 1, 0};
    skeleton_.Evaluate(Translation(5, 0, 0));
    // Root offset and frame add up to (5, 1, 0). The arm's own offset of 2 is absent, since it
    // comes from a motion.
    ExpectMatrix(skeleton_.WorldMatrix(1), Translation(5, 1, 0));
    // The skin matrix equals the world matrix here: the inverse bind of -2 is not applied to a
    // bone that no motion drives.
    ExpectMatrix(skeleton_.SkinMatrix(1), Translation(5, 1, 0));
}

TEST_F(SkeletonTest, TheFirstChannelDrivingABoneWins) {
    BoneTransform other;
    other.position = {7, 0, 0};
    const dxMotionTrackBinding rootOnly[] = {{"root", &rootPose_}};
    const dxMotionTrackBinding both[] = {{"root", &rootPose_}, {"arm", &other}};
    skeleton_.AddBoneUse(1);
    ASSERT_TRUE(skeleton_.BindChannel(0, rootOnly));
    ASSERT_TRUE(skeleton_.BindChannel(1, both));
    skeleton_.Evaluate(Matrix4{});
    EXPECT_NEAR(skeleton_.WorldMatrix(1).m[3][0], 7.0f, 1e-5f);  // channel 0 lacks the arm
    const dxMotionTrackBinding arm[] = {{"arm", &armPose_}};
    // Rebinding channel 0 replaces its tracks. It now drives the arm, so its x = 2 beats the 7
    // from channel 1.
    ASSERT_TRUE(skeleton_.BindChannel(0, arm));
    skeleton_.Evaluate(Matrix4{});
    EXPECT_NEAR(skeleton_.WorldMatrix(1).m[3][0], 2.0f, 1e-5f);
    skeleton_.UnbindChannel(0);
    skeleton_.UnbindChannel(1);
    skeleton_.Evaluate(Translation(3, 0, 0));
    ExpectMatrix(skeleton_.WorldMatrix(1), Translation(3, 0, 0));
}

TEST_F(SkeletonTest, AttachPointsUseTheirChainAndCacheTheirMatrix) {
    // A refused attach point must leave the use counts as they were.
    EXPECT_FALSE(skeleton_.AddAttachPoint("hand", "nobody", Matrix4{}));
    EXPECT_EQ(skeleton_.UseCount(0), 0u);
    ASSERT_TRUE(skeleton_.AddAttachPoint("hand", "arm", Translation(1, 0, 0)));
    EXPECT_EQ(skeleton_.UseCount(1), 1u);
    EXPECT_EQ(skeleton_.UseCount(0), 1u);
    skeleton_.Evaluate(Translation(10, 0, 0));
    Matrix4 m;
    ASSERT_TRUE(skeleton_.GetAttachPointMatrix("hand", &m));
    EXPECT_NEAR(m.m[3][0], 11.0f, 1e-5f);
    EXPECT_FALSE(skeleton_.GetAttachPointMatrix("han", &m));  // the whole name must match
    ASSERT_TRUE(skeleton_.FindAttachPoint("hand"));
    EXPECT_FALSE(skeleton_.FindAttachPoint("hand")->stale);
    // Evaluate only marks the cached matrix stale; the next read rebuilds it, giving 1 + 20 = 21.
    skeleton_.Evaluate(Translation(20, 0, 0));
    EXPECT_TRUE(skeleton_.FindAttachPoint("hand")->stale);
    BoneTransform t;
    ASSERT_TRUE(skeleton_.GetAttachPointTransform("hand", &t));
    EXPECT_NEAR(t.position.x, 21.0f, 1e-5f);

    // The copy is read without an Evaluate of its own, so the bone links, attach points and
    // computed matrices must all come across.
    dxSkeleton copy;
    copy.CopyFrom(skeleton_);
    EXPECT_EQ(copy.BoneCount(), 2u);
    EXPECT_EQ(copy.ParentOf(1), 0);
    ASSERT_TRUE(copy.GetAttachPointMatrix("hand", &m));
    EXPECT_NEAR(m.m[3][0], 21.0f, 1e-5f);
}

TEST(SkeletonLimitsTest, NamesAndParentsAreChecked) {
    dxSkeleton s;
    // 255 bones is the most allowed, and repeated names are accepted. One more is refused and also
    // empties the skeleton that was there.
    std::vector<std::string> names(255, "b");
    EXPECT_TRUE(s.InitFromNames(names));
    names.push_back("b");
    EXPECT_FALSE(s.InitFromNames(names));
    EXPECT_EQ(s.BoneCount(), 0u);
    EXPECT_FALSE(s.InitFromNames({}));
    EXPECT_FALSE(s.BindChannel(0, {}));

    const std::vector<std::string> three{"a", "b", "c"};
    ASSERT_TRUE(s.InitFromNames(three));
    EXPECT_TRUE(s.SetBoneRecord(2, {0, 1, 0, 0}));
    // A bone as its own parent or a later bone as parent would make a cycle or an
    // evaluation out of order: refused, the record stays.
    EXPECT_FALSE(s.SetBoneRecord(1, {0, 1, 0, 0}));
    EXPECT_FALSE(s.SetBoneRecord(0, {0, 2, 0, 0}));
    EXPECT_FALSE(s.SetBoneRecord(3, {0, 255, 0, 0}));
    EXPECT_EQ(s.ParentOf(1), -1);
    // Bone 2 counts its parent 1, whose own parent is -1, so the walk stops there and bone 0 stays
    // unused.
    s.AddBoneUse(2);  // ends at the root
    EXPECT_EQ(s.UseCount(0), 0u);
    EXPECT_EQ(s.UseCount(1), 1u);
    EXPECT_EQ(s.FindBone("c"), 2);
    EXPECT_EQ(s.FindBone("d"), -1);
    EXPECT_EQ(s.BoneName(3), nullptr);
}

}  // namespace
