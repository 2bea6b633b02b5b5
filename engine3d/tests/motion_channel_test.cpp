/*
 * Drives AnimateChannels over an array of channels bound to one two-bone skeleton and checks the
 * channel times, the bone matrices and the events that come out. The channel tests build a clip,
 * put it in a handle, bind it with SetChannelMotion, set the play flags and then step. Skeleton,
 * channels and recorder keep their state from step to step, so a test clears the recorder where it
 * wants to count afresh. The cache tests need no skeleton and follow names, sizes and eviction
 * through dxMotionCache.
 */
#include "engine3d/motion_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tools/model_samples.h"

namespace {

// Keys at 0 and lastKey ms for the tracks: "root" moves x 0 -> 10.
dxMotionCacheObj* Clip(const std::string& name, float lastKey, std::vector<dxMotionEvent> events = {},
                       std::vector<std::string> tracks = {"root"}, float x0 = 0.0f, uint32_t size = 10) {
    // Returned as a bare pointer; the callers pass it straight to Hold or to the cache's Insert,
    // so it never stays loose in a test.
    auto* entry = new dxMotionCacheObj;
    entry->name = name;
    // Only a figure for the cache's budget; it is not derived from the keys, so the eviction tests
    // can pick round numbers.
    entry->size = size;
    dxMotionData& m = entry->motion;
    EXPECT_TRUE(m.Allocate(tracks, 2));
    m.KeyTimes() = {0.0f, lastKey};
    m.Positions() = {{x0, 0, 0}, {10, 0, 0}};
    m.Rotations() = {{0, 0, 0, 1}};
    m.Scales() = {{1, 1, 1}};
    // Only key 1 is pointed at the second position; key 0 relies on Allocate leaving its indices
    // at 0. Rotation and scale index 0 serve both keys, and all tracks share the same values.
    for (uint32_t t = 0; t < m.TrackCount(); ++t) m.Index(t, 1) = {1, 0, 0};
    m.Events() = std::move(events);
    return entry;
}

// Keeps events in the order they are delivered, so a test can compare order as well as content.
struct Recorder final : dxMotionEventSink {
    void OnMotionEvent(float time, const std::string& text) override { seen.emplace_back(time, text); }
    std::vector<std::pair<float, std::string>> seen;
};

class MotionChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::string> names{"root", "arm"};
        ASSERT_TRUE(skeleton_.InitFromNames(names));
        ASSERT_TRUE(skeleton_.SetBoneRecord(1, {0, 0, 255, 255}));
        skeleton_.AddBoneUse(1);
    }
    dxMHMotionCache Hold(dxMotionCacheObj* entry) {
        dxMHMotionCache h;
        h.Reset(entry);
        return h;
    }
    // Takes seconds, while channel times, key times and event times are in milliseconds:
    // Step(0.7f) moves a playing channel by 700.
    void Step(float seconds, bool events = true) {
        AnimateChannels(channels_, skeleton_, Matrix4{}, seconds, true, events, &recorder_);
    }
    // Reads the x translation, held in the fourth row, of bone 0. It shows the pose of the last
    // Step, so step before reading it.
    float RootX() { return skeleton_.WorldMatrix(0).m[3][0]; }

    dxSkeleton skeleton_;
    std::array<dxMotionChannel, kMotionChannels> channels_;
    Recorder recorder_;
};

TEST_F(MotionChannelTest, LoopWrapsAndReportsEachEventOncePerLap) {
    // "early" is listed last although its time is 100, so the collection cannot lean on a list
    // sorted by time.
    dxMHMotionCache walk = Hold(Clip("WALK", 800, {{0, "start"}, {750, "step"}, {800, "end"}, {100, "early"}}));
    ASSERT_TRUE(SetChannelMotion(channels_[0], skeleton_, 0, walk, 0));
    channels_[0].flags = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;
    Step(0.7f);
    EXPECT_FLOAT_EQ(channels_[0].time, 700.0f);
    EXPECT_NEAR(RootX(), 700.0f / 800.0f * 10.0f, 1e-4f);
    recorder_.seen.clear();
    // From 700 ms by 0.25 s: [700, 950) then, after the wrap, [0, 150).
    Step(0.25f);
    EXPECT_NEAR(channels_[0].time, 150.0f, 1e-3f);
    const std::vector<std::pair<float, std::string>> expected{{750, "step"}, {800, "end"}, {0, "start"}, {100, "early"}};
    EXPECT_EQ(recorder_.seen, expected);
    EXPECT_FALSE(channels_[0].ended);
    // 700 + 250 = 950, less one lap of 800, leaves 150, and the root stands at 1.875.
    EXPECT_NEAR(RootX(), 150.0f / 800.0f * 10.0f, 1e-3f);
    // Another lap to 150 + 800 wraps once more and reports each event once.
    recorder_.seen.clear();
    // The spans are [150, 950), which holds "step" and "end", and [0, 150), which holds "start"
    // and "early".
    Step(0.8f);
    EXPECT_EQ(recorder_.seen.size(), 4u);
}

TEST_F(MotionChannelTest, EventAtPreviousTimeReportedAtNewTimeNot) {
    dxMHMotionCache clip = Hold(Clip("A", 1000, {{100, "at100"}, {200, "at200"}}));
    ASSERT_TRUE(SetChannelMotion(channels_[0], skeleton_, 0, clip, 0));
    channels_[0].flags = dxMotionChannel::kPlaying;
    Step(0.1f);
    EXPECT_TRUE(recorder_.seen.empty());  // [0, 100)
    Step(0.1f);                           // [100, 200)
    ASSERT_EQ(recorder_.seen.size(), 1u);
    EXPECT_EQ(recorder_.seen[0].second, "at100");
    // This step covers [200, 300), where "at200" lies, so the unchanged count comes from the
    // argument and not from an empty span.
    Step(0.1f, false);  // no events asked for
    EXPECT_EQ(recorder_.seen.size(), 1u);
}

TEST_F(MotionChannelTest, LastKeyAtZeroLoopsWithoutDividingByZero) {
    // Both keys lie at 0, so the lap length is 0. Using it as a divisor for the wrap or the key
    // fraction would put a NaN into the time or the matrix.
    dxMHMotionCache still = Hold(Clip("STILL", 0, {{0, "pose"}}));
    ASSERT_TRUE(SetChannelMotion(channels_[0], skeleton_, 0, still, 0));
    channels_[0].flags = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;
    for (int i = 0; i < 3; ++i) Step(0.05f);
    EXPECT_EQ(channels_[0].time, 0.0f);
    EXPECT_TRUE(std::isfinite(RootX()));
    EXPECT_EQ(recorder_.seen.size(), 3u);  // [0, 50) each step, once
}

TEST_F(MotionChannelTest, OnceMotionEndsAndPausedChannelKeepsItsTime) {
    dxMHMotionCache once = Hold(Clip("ONCE", 100));
    ASSERT_TRUE(SetChannelMotion(channels_[1], skeleton_, 1, once, 0));
    channels_[1].flags = dxMotionChannel::kPlaying;
    Step(0.15f);
    EXPECT_TRUE(channels_[1].ended);
    EXPECT_FLOAT_EQ(channels_[1].time, 150.0f);  // keeps growing, sampled at the last key
    EXPECT_NEAR(RootX(), 10.0f, 1e-5f);
    // The flag has to stay set on later steps too, not just on the one that crosses the last key.
    Step(0.1f);
    EXPECT_TRUE(channels_[1].ended);

    dxMHMotionCache again = Hold(Clip("AGAIN", 100));
    ASSERT_TRUE(SetChannelMotion(channels_[1], skeleton_, 1, again, 0));
    EXPECT_FALSE(channels_[1].ended);
    channels_[1].flags = dxMotionChannel::kPlaying | dxMotionChannel::kPaused;
    // The root was left at 10 by the clip before, so reading 0 afterwards proves that the paused
    // channel was sampled at its first key.
    Step(0.05f);
    EXPECT_FLOAT_EQ(channels_[1].time, 0.0f);
    EXPECT_NEAR(RootX(), 0.0f, 1e-5f);  // still sampled and applied
}

TEST_F(MotionChannelTest, LowerChannelsWinPerBone) {
    dxMHMotionCache upper = Hold(Clip("UP", 100, {}, {"arm"}, 5.0f));
    dxMHMotionCache body = Hold(Clip("BODY", 100, {}, {"root", "arm"}, 1.0f));
    ASSERT_TRUE(SetChannelMotion(channels_[0], skeleton_, 0, upper, 0));
    ASSERT_TRUE(SetChannelMotion(channels_[2], skeleton_, 2, body, 0));
    channels_[0].flags = channels_[2].flags = dxMotionChannel::kPlaying;
    Step(0.0f);
    EXPECT_NEAR(RootX(), 1.0f, 1e-5f);                                  // from channel 2
    // The arm's world x includes the root's, 1 + 5 = 6, hence the subtraction. Had channel 2
    // supplied the arm as well, the difference would be 1.
    EXPECT_NEAR(skeleton_.WorldMatrix(1).m[3][0] - RootX(), 5.0f, 1e-5f);  // arm from channel 0
}

TEST_F(MotionChannelTest, TransitionsBlendFromTheRunningPose) {
    dxMHMotionCache a = Hold(Clip("A", 1000, {{10, "a-event"}}));
    dxMHMotionCache b = Hold(Clip("B", 1000, {}, {"root"}, 4.0f));
    dxMHMotionCache c = Hold(Clip("C", 1000, {}, {"root"}, 8.0f));
    ASSERT_TRUE(SetChannelMotion(channels_[0], skeleton_, 0, a, 0));
    channels_[0].flags = dxMotionChannel::kPlaying;
    Step(0.5f);  // A at 500 ms: x = 5
    // The last argument is the blend length in milliseconds. The channel holds B at once, but
    // plays a separate two-key transition from x = 5 to x = 4 before B's own keys.
    ASSERT_TRUE(SetChannelMotion(channels_[0], skeleton_, 0, b, 200));
    EXPECT_EQ(channels_[0].transition.KeyCount(), 2u);
    EXPECT_EQ(channels_[0].time, 0.0f);
    EXPECT_EQ(channels_[0].motion.Get(), b.Get());
    recorder_.seen.clear();
    Step(0.1f);  // half way from 5 to B's first key (4)
    EXPECT_NEAR(RootX(), 4.5f, 1e-4f);
    EXPECT_TRUE(recorder_.seen.empty());  // no events while a transition runs
    // A new motion during the transition blends from the transition's pose.
    ASSERT_TRUE(SetChannelMotion(channels_[0], skeleton_, 0, c, 100));
    // A step of no time shows the start of the new blend: it must equal the pose already on
    // screen, or the root would jump.
    Step(0.0f);
    EXPECT_NEAR(RootX(), 4.5f, 1e-4f);
    // The 1 ms beyond the 100 ms blend is dropped and not carried into C, which is why its time is
    // exactly 0.
    Step(0.101f);  // past the transition: C's own keys from 0
    EXPECT_TRUE(channels_[0].transition.Empty());
    EXPECT_EQ(channels_[0].time, 0.0f);
    EXPECT_NEAR(RootX(), 8.0f, 1e-4f);

    // No handle: false, channel unbound, the motion kept.
    EXPECT_FALSE(SetChannelMotion(channels_[0], skeleton_, 0, dxMHMotionCache(), 0));
    EXPECT_EQ(channels_[0].motion.Get(), c.Get());
    // Blend by the motion's own transition time.
    ASSERT_TRUE(SetChannelMotionBlend(channels_[0], skeleton_, 0, a, true));
    // Clip never sets a transition time, so the motion still has the default one.
    EXPECT_FLOAT_EQ(channels_[0].transition.KeyTimes()[1], dxMotionData::kDefaultTransition);
}

TEST(MotionCacheTest, BudgetEvictsOldestFirstAndHeldMotionsLiveOn) {
    dxMotionCache cache;
    cache.SetLimit(100);
    dxMHMotionCache first = cache.Insert("A", Clip("A", 10, {}, {"root"}, 0, 60));
    // The returned handle is dropped, so B stays findable only because the cache itself holds it.
    cache.Insert("B", Clip("B", 10, {}, {"root"}, 0, 30));
    EXPECT_EQ(cache.Total(), 90u);
    EXPECT_FALSE(cache.Reserve(101));  // more than the limit: nothing evicted
    EXPECT_EQ(cache.Count(), 2u);
    // 90 + 10 = 100 just reaches the limit, which is allowed.
    EXPECT_TRUE(cache.Reserve(10));  // fits
    // 90 + 50 is 40 over the limit. Dropping A leaves 30 + 50 = 80, so eviction stops there.
    // Reserve only makes room: the total stays 30 and does not count the 50.
    EXPECT_TRUE(cache.Reserve(50));  // frees A (60 covers 50), keeps B
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Total(), 30u);
    EXPECT_EQ(cache.Find("a").Get(), nullptr);
    ASSERT_NE(first.Get(), nullptr);  // a holder keeps the evicted motion
    EXPECT_EQ(first->motion.KeyCount(), 2u);
    EXPECT_NE(cache.Find("b").Get(), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Total(), 0u);
    EXPECT_EQ(cache.Count(), 0u);
}

TEST(MotionCacheTest, LoadFromMemoryParsesOnceUnderTheNormalisedName) {
    dxMotionCache cache;
    const std::vector<uint8_t> good = tools::SampleMotionMrb();
    const std::vector<uint8_t> bad{'X', 0, 0, 0};
    dxMHMotionCache a = cache.LoadFromMemory("chara/walk.mrb", good.data(), good.size());
    ASSERT_NE(a.Get(), nullptr);
    EXPECT_EQ(a->name, "CHARA\\WALK.MRB");
    EXPECT_EQ(a->size, good.size());
    EXPECT_EQ(a->motion.KeyCount(), 2u);
    // The name is already cached in its normalised form, so the entry comes back and the bad bytes
    // are not parsed. Under a new name the same bytes give a null handle and add no entry.
    EXPECT_EQ(cache.LoadFromMemory("CHARA\\WALK.MRB", bad.data(), bad.size()).Get(), a.Get());
    EXPECT_EQ(cache.LoadFromMemory("other", bad.data(), bad.size()).Get(), nullptr);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Total(), good.size());
    EXPECT_EQ(cache.Load("missing-without-device").Get(), nullptr);
}

}  // namespace
