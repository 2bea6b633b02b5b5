/*
 * Checks the motion data by itself, without channels or a skeleton: finding the key pair for a
 * time, sampling a track between those keys, collecting events, building transitions and reading
 * motions from MRB images. Values are stored once and reached through an index per track and key,
 * so many cases damage an index or a table and expect a refusal. The path through the data is
 * FindKeys, which turns a time into two keys and a fraction, and then Sample, which turns these
 * into a bone transform.
 */
#include "engine3d/motion_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/mrb_builder.h"

namespace {

// Sine and cosine of 45 degrees: a quaternion holds half the angle, so a quarter turn has this
// value in both its axis part and w.
const float kSqrtHalf = std::sqrt(0.5f);

// Two keys at 0 and 100 ms for the tracks given: x moves 0 -> 10, a quarter turn about y.
dxMotionData TwoKeyMotion(std::vector<std::string> tracks, float x1 = 10.0f) {
    dxMotionData m;
    EXPECT_TRUE(m.Allocate(tracks, 2));
    m.KeyTimes() = {0.0f, 100.0f};
    m.Positions() = {{0, 0, 0}, {x1, 0, 0}};
    m.Rotations() = {{0, 0, 0, 1}, {0, kSqrtHalf, 0, kSqrtHalf}};
    m.Scales() = {{1, 1, 1}, {3, 3, 3}};
    // Key 0 keeps the zero indices from Allocate. All tracks read the same values, so tests tell
    // tracks apart by name and motions by x1.
    for (uint32_t t = 0; t < m.TrackCount(); ++t) m.Index(t, 1) = {1, 1, 1};
    m.Events() = {{0.0f, "start"}, {50.0f, "step"}, {100.0f, "end"}};
    EXPECT_TRUE(m.Validate());
    return m;
}

TEST(MotionDataTest, KeysAreFoundBetweenTimes) {
    dxMotionData m;
    const std::vector<std::string> tracks{"root"};
    ASSERT_TRUE(m.Allocate(tracks, 3));
    m.KeyTimes() = {0.0f, 100.0f, 300.0f};
    struct Case {
        float time;
        uint32_t a, b;
        float f;
    };
    // A time exactly on a key starts the next span with fraction 0. Past the last key both indices
    // name it, so the pose holds. Before the first key the fraction is not clamped: -50 in a span
    // of 100 gives -0.5.
    const Case cases[] = {{0, 0, 1, 0}, {50, 0, 1, 0.5f}, {100, 1, 2, 0}, {200, 1, 2, 0.5f},
                          {300, 2, 2, 0}, {999, 2, 2, 0}, {-50, 0, 1, -0.5f}};
    for (const Case& c : cases) {
        dxMotionKeys k;
        ASSERT_TRUE(m.FindKeys(c.time, &k));
        EXPECT_EQ(k.a, c.a) << c.time;
        EXPECT_EQ(k.b, c.b) << c.time;
        EXPECT_FLOAT_EQ(k.fraction, c.f) << c.time;
    }
    dxMotionData single;
    ASSERT_TRUE(single.Allocate(tracks, 1));
    dxMotionKeys k;
    // With one key there is no span to divide by, so both indices are 0 whatever the time.
    ASSERT_TRUE(single.FindKeys(40, &k));
    EXPECT_EQ(k.a, 0u);
    EXPECT_EQ(k.b, 0u);
    EXPECT_FALSE(dxMotionData().FindKeys(0, &k));
    EXPECT_FALSE(m.Allocate(tracks, 2));  // already has keys
    EXPECT_FALSE(dxMotionData().Allocate(tracks, 0));
}

TEST(MotionDataTest, SamplesBlendValuesAndRefuseIndicesPastThem) {
    dxMotionData m = TwoKeyMotion({"root"});
    BoneTransform t;
    ASSERT_TRUE(m.Sample(0, {0, 1, 0.5f}, &t));
    EXPECT_FLOAT_EQ(t.position.x, 5.0f);
    EXPECT_FLOAT_EQ(t.scale.y, 2.0f);
    // Half of the quarter turn is 45 degrees, stored as the sine of 22.5 degrees, or 0.3926991
    // radians.
    EXPECT_NEAR(t.rotation.y, std::sin(0.3926991f), 1e-5f);
    // The shorter arc: a negated end rotation gives the same blend.
    m.Rotations()[1] = {0, -kSqrtHalf, 0, -kSqrtHalf};
    BoneTransform shorter;
    ASSERT_TRUE(m.Sample(0, {0, 1, 0.5f}, &shorter));
    EXPECT_NEAR(shorter.rotation.y, t.rotation.y, 1e-5f);
    EXPECT_NEAR(shorter.rotation.w, t.rotation.w, 1e-5f);

    m.Index(0, 1).rotation = 2;  // past the two rotations
    EXPECT_FALSE(m.Validate());
    // Three refusals follow: a value index past its table, track 1 of a one-track motion, and key
    // 2 of two.
    EXPECT_FALSE(m.Sample(0, {0, 1, 0.5f}, &t));
    EXPECT_FALSE(m.Sample(1, {0, 1, 0.5f}, &t));
    EXPECT_FALSE(m.Sample(0, {0, 2, 0.5f}, &t));
    // The index is mended first, so that the falling times alone make Validate fail.
    m.Index(0, 1).rotation = 1;
    m.KeyTimes() = {100.0f, 0.0f};
    EXPECT_FALSE(m.Validate());  // falling key times
}

TEST(MotionDataTest, EventsFallIntoHalfOpenSpans) {
    const dxMotionData m = TwoKeyMotion({"root"});
    std::vector<const dxMotionEvent*> out;
    // A span of no length holds nothing, not even the event at exactly 50.
    EXPECT_FALSE(m.CollectEvents(50, 50, &out));
    EXPECT_TRUE(m.CollectEvents(0, 100, &out));
    ASSERT_EQ(out.size(), 2u);  // the event at 100 is left for the next span
    EXPECT_EQ(out[0]->name, "start");
    EXPECT_EQ(out[1]->name, "step");
}

TEST(MotionDataTest, TransitionsBlendTheCommonTracks) {
    const dxMotionData from = TwoKeyMotion({"root", "arm", "leg"});
    const dxMotionData to = TwoKeyMotion({"leg", "tail", "root"}, 40.0f);
    dxMotionData blend;
    ASSERT_TRUE(blend.BuildTransition(from, 50.0f, to, 250.0f));
    // Only names found in both motions remain, in the order of the first one. Track 1 is therefore
    // "leg", which is track 2 in one source and track 0 in the other.
    ASSERT_EQ(blend.TrackNames(), (std::vector<std::string>{"root", "leg"}));
    EXPECT_EQ(blend.KeyCount(), 2);
    EXPECT_EQ(blend.KeyTimes(), (std::vector<float>{0.0f, 250.0f}));
    EXPECT_TRUE(blend.Events().empty());
    EXPECT_TRUE(blend.Validate());
    BoneTransform start, end;
    ASSERT_TRUE(blend.Sample(1, {0, 0, 0}, &start));
    ASSERT_TRUE(blend.Sample(1, {1, 1, 0}, &end));
    EXPECT_FLOAT_EQ(start.position.x, 5.0f);  // from's pose at 50 ms
    // With x1 = 40 in the target, a 0 here can only come from its first key, not its last.
    EXPECT_FLOAT_EQ(end.position.x, 0.0f);    // to's first pose

    // Unlike Allocate, BuildTransition may be called on data that already has keys. A zero
    // duration or no shared track fails, and the old transition is gone afterwards.
    EXPECT_FALSE(blend.BuildTransition(from, 50.0f, to, 0.0f));
    EXPECT_FALSE(blend.BuildTransition(from, 50.0f, TwoKeyMotion({"wing"}), 100.0f));
    EXPECT_TRUE(blend.Empty());

    // More than 256 common tracks: the tables grow.
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i) many.push_back("bone" + std::to_string(i));
    const dxMotionData wide = TwoKeyMotion(many);
    ASSERT_TRUE(blend.BuildTransition(wide, 100.0f, wide, 10.0f));
    EXPECT_EQ(blend.TrackCount(), 300u);
    ASSERT_TRUE(blend.Sample(299, {0, 1, 1.0f}, &end));
    // Blends from x = 10 at 100 ms to x = 0 at the first key; fraction 1 reads the far end, on the
    // last of the 300 tracks.
    EXPECT_FLOAT_EQ(end.position.x, 0.0f);

    dxMotionData copy;
    copy.CopyFrom(from);
    EXPECT_EQ(copy.TrackNames(), from.TrackNames());
    ASSERT_TRUE(copy.Sample(2, {0, 1, 1.0f}, &end));
    EXPECT_FLOAT_EQ(end.position.x, 10.0f);
}

}  // namespace

namespace {

using tools::MrbBuilder;

// The motion is the only chunk, so a failed load can only be due to it.
MrbBuilder WithMotion(const MrbBuilder::Motion& motion) {
    MrbBuilder b;
    b.chunks.push_back(MrbBuilder::MotionChunk(motion));
    return b;
}

MrbBuilder::Motion WaveMotion() {
    MrbBuilder::Motion wave;
    wave.name = "wave";
    wave.tracks = {"arm"};
    wave.keyTimes = {0, 1000};
    wave.positions = {{2, 0, 0}};
    wave.rotations = {{0, 0, 0, 1}, {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)}};
    wave.scales = {{1, 1, 1}};
    // Indexed by track, then key, then position, rotation and scale index. Key 1 differs from key
    // 0 only in its rotation.
    wave.keys = {{{0, 0, 0}, {0, 1, 0}}};
    return wave;
}

TEST(MotionChunkTest, TheSampleMotionReadsAndSamples) {
    dxMotionData motion;
    std::string error;
    ASSERT_TRUE(motion.LoadFromMemory(MrbBuilder::SkinnedTriangle().Build(), &error)) << error;
    EXPECT_EQ(motion.name, "wave");
    ASSERT_EQ(motion.KeyCount(), 2);
    EXPECT_EQ(motion.TrackNames(), (std::vector<std::string>{"arm"}));
    EXPECT_EQ(motion.KeyTimes()[1], 1000.0f);
    ASSERT_EQ(motion.Events().size(), 1u);
    EXPECT_EQ(motion.Events()[0].name, "half");
    EXPECT_EQ(motion.Events()[0].time, 500.0f);
    EXPECT_EQ(motion.transitionTime, dxMotionData::kDefaultTransition);
    dxMotionKeys keys;
    ASSERT_TRUE(motion.FindKeys(500.0f, &keys));
    BoneTransform pose;
    ASSERT_TRUE(motion.Sample(0, keys, &pose));
    EXPECT_NEAR(pose.rotation.z, std::sin(3.14159265f / 8), 1e-5f);  // half of a quarter turn
    EXPECT_FALSE(motion.LoadFromMemory(MrbBuilder::SkinnedTriangle().Build()));  // it has keys
}

TEST(MotionChunkTest, ImagesWithoutMotionsOrWithDamagedOnesLeaveItEmpty) {
    dxMotionData motion;
    MrbBuilder none;
    none.chunks.push_back(MrbBuilder::BoxChunk({MrbBuilder::Box{}}));
    // Having no motion counts as success, so a caller must ask Empty() to learn whether there is
    // anything to play.
    EXPECT_TRUE(motion.LoadFromMemory(none.Build()));
    EXPECT_TRUE(motion.Empty());

    struct Case {
        const char* what;
        MrbBuilder::Motion motion;
    };
    std::vector<Case> cases;
    MrbBuilder::Motion m = WaveMotion();
    m.keys[0][1][1] = 2;
    cases.push_back({"rotation index past the values", m});
    // The key table still has one track, so the second name has no keys behind it.
    m = WaveMotion();
    m.tracks.push_back("leg");
    cases.push_back({"more names than tracks", m});
    m = WaveMotion();
    m.keyTimes = {1000, 0};
    cases.push_back({"falling key times", m});
    m = WaveMotion();
    m.scales.clear();
    cases.push_back({"no scale values", m});
    for (const Case& c : cases) {
        std::string error;
        // One object serves all cases. A refused load must leave it empty, or the next load would
        // fail merely because keys are present, as would the good one after the loop.
        EXPECT_FALSE(motion.LoadFromMemory(WithMotion(c.motion).Build(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(motion.Empty()) << c.what;
    }
    MrbBuilder::Motion timed = WaveMotion();
    timed.transition = 350;
    ASSERT_TRUE(motion.LoadFromMemory(WithMotion(timed).Build()));
    EXPECT_EQ(motion.transitionTime, 350.0f);
}

}  // namespace
