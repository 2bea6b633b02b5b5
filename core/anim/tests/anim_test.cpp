/*
 * Checks key lookup, easing, blending, the tracker and the controller on small animations with one
 * float channel. MakeAnimation builds an animation and hands the test one reference, which the
 * test gives back with Release. FloatSet does the blending, so expected outputs can be worked out
 * by hand from the key values and the eased fraction. Several tests also compare reference counts
 * to show who still holds an object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/anim/animation.h"
#include "core/anim/controller.h"
#include "core/anim/ease.h"
#include "core/anim/key_index_set.h"
#include "core/anim/tracker.h"

using namespace vanta;

namespace {

// Blends one float channel; the kind of set a position or opacity key uses.
class FloatSet : public vntKeyIndexSet {
public:
    bool Interpolate(uint32_t from, uint32_t to, float fraction, const vntValueChannelList& channels,
                     void* output) override {
        uint16_t a = 0, b = 0;
        // ValueIndices refuses keys outside the index array, so a and b are used only when both
        // were filled in.
        if (channels.Count() == 0 || !ValueIndices(from, to, a, b)) return false;
        // The cast is unchecked: channel 0 has to be a float channel, and output has to point to a
        // float.
        const auto* channel = static_cast<const vntTValueChannel<float>*>(channels[0]);
        const float* va = channel->At(a);
        const float* vb = channel->At(b);
        // A null here means that the index lies past the channel's values.
        if (va == nullptr || vb == nullptr) return false;
        *static_cast<float*>(output) = *va + (*vb - *va) * fraction;
        return true;
    }
    uint16_t* Init(const char* name, uint32_t count) override { return InitIndices(name, count); }
};

// Builds an animation with the keys at the times, key i holding values[i].
vntAnimation* MakeAnimation(std::initializer_list<float> times, std::initializer_list<float> values,
                            std::initializer_list<int> easing = {}) {
    // The caller receives this one reference. The set made below gets no reference here, so the
    // animation ends up as its only holder.
    auto* animation = new vntAnimation;
    animation->AddRef();
    auto ease = easing.begin();
    // Keys beyond the end of the easing list get type 0, linear.
    for (float t : times) EXPECT_TRUE(animation->AddKey(t, ease != easing.end() ? *ease++ : 0));
    auto* channel = new vntTValueChannel<float>;
    for (float v : values) channel->Values().Append(v);
    // The animation owns the channel from here on, so it is not deleted in the tests.
    animation->AddChannel(channel);
    auto* set = new FloatSet;
    uint16_t* indices = set->Init("value", static_cast<uint32_t>(times.size()));
    // Key i maps to value i, so values needs at least as many entries as times for every key to
    // evaluate.
    for (uint32_t i = 0; i < times.size(); ++i) indices[i] = static_cast<uint16_t>(i);
    animation->AddKeyIndexSet(set);
    return animation;
}

// One lookup: the time asked for and the key pair and fraction expected for it.
struct KeysCase {
    float time;
    uint32_t from, to;
    float fraction;
};

TEST(AnimationFindKeys, KeysAtZeroOneThree) {
    vntAnimation* animation = MakeAnimation({0, 1, 3}, {0, 100, 300});
    // The rows cover a time between keys, the last key, times past it, a time before the first key
    // and times exactly on a key. Time 2 is halfway from 1 to 3, hence 0.5. Time -1 still uses the
    // first pair and gives (-1 - 0) / 1 = -1.
    const KeysCase cases[] = {
        {2.0f, 1, 2, 0.5f}, {3.0f, 2, 2, 0.0f}, {7.0f, 2, 2, 0.0f},
        {-1.0f, 0, 1, -1.0f}, {0.0f, 0, 1, 0.0f}, {0.5f, 0, 1, 0.5f}, {1.0f, 1, 2, 0.0f},
    };
    for (const KeysCase& c : cases) {
        // The odd starting values make an output that FindKeys leaves unwritten show up as a
        // failure.
        uint32_t from = 99, to = 99;
        float fraction = 99.0f;
        ASSERT_TRUE(animation->FindKeys(c.time, from, to, fraction)) << c.time;
        EXPECT_EQ(from, c.from) << c.time;
        EXPECT_EQ(to, c.to) << c.time;
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.time;
    }
    animation->Release();
}

TEST(AnimationFindKeys, SingleKeyAndNoKeys) {
    vntAnimation* single = MakeAnimation({2}, {5});
    // With one key the search loop has no pair to look at, so times before, on and after the key
    // give the same result.
    for (float time : {-10.0f, 2.0f, 100.0f}) {
        uint32_t from = 9, to = 9;
        float fraction = 9.0f;
        ASSERT_TRUE(single->FindKeys(time, from, to, fraction));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 0u);
        EXPECT_EQ(fraction, 0.0f);
    }
    single->Release();

    vntAnimation empty;
    uint32_t from = 0, to = 0;
    float fraction = 0;
    EXPECT_FALSE(empty.HasKeys());
    EXPECT_FALSE(empty.FindKeys(0.0f, from, to, fraction));
    FloatSet set;
    float out = 0;
    // Evaluate fails at the key lookup, before the set is asked for anything.
    EXPECT_FALSE(empty.Evaluate(0.0f, &set, &out));
}

TEST(AnimationKeys, RefusesOutOfOrderTimesAndClampsEasing) {
    vntAnimation animation;
    // The first key may have any time except NaN; its type -4 is stored as 0.
    EXPECT_TRUE(animation.AddKey(1.0f, -4));
    EXPECT_FALSE(animation.AddKey(1.0f, 0));
    EXPECT_FALSE(animation.AddKey(0.5f, 0));
    // A key exists already, so NaN is turned away by the ordering comparison.
    EXPECT_FALSE(animation.AddKey(NAN, 0));
    EXPECT_TRUE(animation.AddKey(2.0f, 12));
    // Two keys were accepted and three refused; equal counts show that the refusals left neither
    // array longer than the other.
    ASSERT_EQ(animation.KeyTimes().Count(), 2u);
    ASSERT_EQ(animation.EaseTypes().Count(), 2u);
    EXPECT_EQ(animation.EaseTypes()[0], 0);
    EXPECT_EQ(animation.EaseTypes()[1], 7);
    EXPECT_EQ(ClampEaseType(3), 3);
}

// One evaluation: the easing type given to the middle key, the time and the expected blend.
struct EvalCase {
    int easeOnKey1;
    float time;
    float expected;
};

// Keys at 0, 1, 3 with values 0, 100, 300; key 0 linear, key 1 eased.
TEST(AnimationEvaluate, InterpolationTable) {
    // From key 1 to key 2 the result is 100 + 200 * eased fraction. Type 4 at 1.5 has fraction
    // 0.25, eased to 0.125, which gives 125. Type 7 at 2.5 has 0.75, eased to 0.9375, which gives
    // 287.5. Step stays at 100 up to 2.9 and reaches 300 only at the last key. The final row lies
    // before key 1, so that key's type has no effect.
    const EvalCase cases[] = {
        {0, 2.0f, 200.0f},   {0, 3.0f, 300.0f},   {0, 9.0f, 300.0f},   {0, -1.0f, -100.0f},
        {0, 0.5f, 50.0f},    {1, 2.9f, 100.0f},   {1, 3.0f, 300.0f},   {2, 2.0f, 150.0f},
        {3, 2.0f, 250.0f},   {4, 1.5f, 125.0f},   {4, 2.5f, 275.0f},   {5, 2.0f, 125.0f},
        {6, 2.0f, 275.0f},   {7, 1.5f, 112.5f},   {7, 2.5f, 287.5f},   {2, 0.5f, 50.0f},
    };
    for (const EvalCase& c : cases) {
        vntAnimation* animation = MakeAnimation({0, 1, 3}, {0, 100, 300}, {0, c.easeOnKey1, 0});
        float out = -1.0f;
        ASSERT_TRUE(animation->Evaluate(c.time, animation->KeyIndexSets()[0], &out))
            << "type " << c.easeOnKey1 << " at " << c.time;
        EXPECT_FLOAT_EQ(out, c.expected) << "type " << c.easeOnKey1 << " at " << c.time;
        animation->Release();
    }
}

TEST(AnimationEvaluate, MissingValuesOrSetFail) {
    vntAnimation* animation = MakeAnimation({0, 1, 3}, {0, 100, 300});
    FloatSet shortSet;  // fewer indices than keys
    // Two indices cover keys 0 and 1 only. Both start at 0, so time 0.5 evaluates, while time 2
    // needs key 2 and fails.
    uint16_t* indices = shortSet.Init("short", 2);
    ASSERT_NE(indices, nullptr);
    float out = 0;
    EXPECT_TRUE(animation->Evaluate(0.5f, &shortSet, &out));
    EXPECT_FALSE(animation->Evaluate(2.0f, &shortSet, &out));
    indices[1] = 40;  // past the channel's values
    EXPECT_FALSE(animation->Evaluate(0.5f, &shortSet, &out));
    EXPECT_FALSE(animation->Evaluate(0.5f, nullptr, &out));
    animation->Release();
}

TEST(AnimationClear, ReleasesSetsAndChannels) {
    vntAnimation* animation = MakeAnimation({0, 1}, {0, 1});
    vntKeyIndexSet* set = animation->KeyIndexSets()[0];
    // The extra reference keeps the set alive through Clear, so its count can still be read
    // afterwards.
    set->AddRef();
    EXPECT_EQ(set->RefCount(), 2);
    animation->Clear();
    EXPECT_EQ(set->RefCount(), 1);
    EXPECT_FALSE(animation->HasKeys());
    EXPECT_EQ(animation->Channels().Count(), 0u);
    EXPECT_EQ(animation->KeyIndexSets().Count(), 0u);
    set->Release();
    animation->Release();
}

TEST(KeyIndexSet, InitAndClear) {
    FloatSet set;
    uint16_t* indices = set.Init("move", 3);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(set.IndexCount(), 3u);
    EXPECT_EQ(set.Name().View(), "move");
    // The indices start at 0, so a key that is not filled in points at the first value.
    EXPECT_EQ(indices[2], 0);
    set.Clear();
    EXPECT_EQ(set.Indices(), nullptr);
    EXPECT_EQ(set.IndexCount(), 0u);
    EXPECT_TRUE(set.Name().IsEmpty());
}

// Gives each test a looping tracker of length 2 standing at 1.5, so that a step of 1 crosses the
// end.
class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture holds one reference to the animation and the tracker adds a second, which
        // the reset test counts.
        animation_ = MakeAnimation({0, 2}, {0, 1});
        tracker_ = new vntTracker(5);
        tracker_->AddRef();
        tracker_->SetAnimation(animation_);
        tracker_->SetLength(2.0f);
        tracker_->SetTime(1.5f);
    }
    void TearDown() override {
        tracker_->Release();
        animation_->Release();
    }
    vntAnimation* animation_ = nullptr;
    vntTracker* tracker_ = nullptr;
};

// A new tracker plays and loops at normal speed and is marked updated, but cannot advance until it
// has an animation.
TEST_F(TrackerTest, NewTrackerValues) {
    vntTracker fresh(7);
    EXPECT_EQ(fresh.Id(), 7);
    EXPECT_FALSE(fresh.HasAnimation());
    EXPECT_EQ(fresh.Speed(), 1.0f);
    EXPECT_EQ(fresh.Flags(), vntTracker::kPlaying | vntTracker::kLooping);
    EXPECT_TRUE(fresh.Updated());
    EXPECT_FALSE(fresh.Ended());
    EXPECT_FALSE(fresh.Advance(1.0f));  // no animation
}

TEST_F(TrackerTest, LoopingWrapsAndNonLoopingEnds) {
    // Looping takes 1.5 + 1 = 2.5 back by the length 2 to 0.5, and the tracker does not count as
    // ended.
    EXPECT_TRUE(tracker_->Advance(1.0f));
    EXPECT_FLOAT_EQ(tracker_->CurrentTime(), 0.5f);
    EXPECT_FALSE(tracker_->Ended());

    // Dropping the looping flag lets the time run past the length; the tracker then reports its
    // end but goes on advancing.
    tracker_->SetFlags(vntTracker::kPlaying);
    tracker_->SetTime(1.5f);
    EXPECT_TRUE(tracker_->Advance(1.0f));
    EXPECT_FLOAT_EQ(tracker_->CurrentTime(), 2.5f);
    EXPECT_FLOAT_EQ(tracker_->Time(), 2.5f);
    EXPECT_TRUE(tracker_->Ended());
    EXPECT_TRUE(tracker_->Advance(1.0f));  // keeps counting after the end
    EXPECT_FLOAT_EQ(tracker_->CurrentTime(), 3.5f);
}

TEST_F(TrackerTest, StepsThatDoNothing) {
    // The mark is set on a new tracker, so it is cleared first; the last check then shows that no
    // refused step set it again.
    tracker_->SetUpdated(false);
    EXPECT_FALSE(tracker_->Advance(0.0000005f));
    EXPECT_FALSE(tracker_->Advance(-1.0f));
    EXPECT_FALSE(tracker_->Advance(NAN));
    // Paused wins over playing when both flags are set; with neither set, the tracker does not
    // advance either.
    tracker_->SetFlags(vntTracker::kPlaying | vntTracker::kPaused);
    EXPECT_FALSE(tracker_->Advance(1.0f));
    tracker_->SetFlags(0);
    EXPECT_FALSE(tracker_->Advance(1.0f));
    EXPECT_EQ(tracker_->CurrentTime(), 1.5f);
    EXPECT_FALSE(tracker_->Updated());
}

TEST_F(TrackerTest, SpeedAndLongSteps) {
    tracker_->SetSpeed(2.0f);
    // Speed multiplies the step, and one step may pass the end several times: 6.5 is three lengths
    // of 2 plus 0.5.
    EXPECT_TRUE(tracker_->Advance(2.5f));  // 1.5 + 5.0 = 6.5 -> 0.5
    EXPECT_FLOAT_EQ(tracker_->CurrentTime(), 0.5f);
}

TEST_F(TrackerTest, LoopOfNoLengthStaysAtStart) {
    // A loop of length 0 has nothing to wrap by, so the time has to come out as 0 and not as NaN.
    tracker_->SetLength(0.0f);
    EXPECT_TRUE(tracker_->Advance(1.0f));
    EXPECT_EQ(tracker_->CurrentTime(), 0.0f);
    EXPECT_FALSE(std::isnan(tracker_->Time()));
}

TEST_F(TrackerTest, ResetDropsAnimation) {
    EXPECT_EQ(animation_->RefCount(), 2);
    tracker_->SetSpeed(3.0f);
    // Reset gives up the animation reference and returns length, time and speed to their starting
    // values.
    tracker_->Reset();
    EXPECT_EQ(animation_->RefCount(), 1);
    EXPECT_FALSE(tracker_->HasAnimation());
    EXPECT_EQ(tracker_->Length(), 0.0f);
    EXPECT_EQ(tracker_->CurrentTime(), 0.0f);
    EXPECT_EQ(tracker_->Speed(), 1.0f);
}

TEST(Controller, StartUpdateEvaluateStop) {
    vntAnimation* animation = MakeAnimation({0, 1, 3}, {0, 100, 300});
    vntKeyIndexSet* set = animation->KeyIndexSets()[0];
    int target = 0;
    auto* controller = new vntController(1, &target);
    controller->AddRef();
    EXPECT_TRUE(IsKindOf(controller->GetTypeInfo(), &kControllerTypeInfo));
    float out = -1;
    // Before Start there is neither a tracker nor a set, so evaluation fails.
    EXPECT_FALSE(controller->EvaluateCurrent(&out));

    // With a null set, Start takes the animation's first one, which is then held by both the
    // animation and the controller.
    ASSERT_TRUE(controller->Start(animation, nullptr));
    ASSERT_NE(controller->Tracker(), nullptr);
    EXPECT_EQ(controller->KeyIndexSet(), set);
    EXPECT_EQ(set->RefCount(), 2);
    EXPECT_EQ(controller->Tracker()->Length(), 3.0f);
    EXPECT_EQ(controller->Tracker()->CurrentTime(), 0.0f);
    EXPECT_EQ(controller->Target(), &target);

    // Time 2 is halfway between the keys at 1 and 3, so the value is 200.
    controller->Update(2.0f);
    ASSERT_TRUE(controller->EvaluateCurrent(&out));
    EXPECT_FLOAT_EQ(out, 200.0f);
    controller->Update(1.5f);  // loops: 3.5 -> 0.5
    ASSERT_TRUE(controller->EvaluateCurrent(&out));
    EXPECT_FLOAT_EQ(out, 50.0f);

    controller->Stop();
    EXPECT_EQ(controller->Tracker(), nullptr);
    EXPECT_EQ(controller->KeyIndexSet(), nullptr);
    // Stop lets go of the set directly and of the animation through the tracker, which leaves the
    // test's own reference.
    EXPECT_EQ(set->RefCount(), 1);
    EXPECT_EQ(animation->RefCount(), 1);
    controller->Update(1.0f);  // idle: nothing happens

    ASSERT_TRUE(controller->Start(animation, nullptr));
    EXPECT_EQ(animation->RefCount(), 2);
    controller->Release();  // the destructor lets go of tracker and set
    EXPECT_EQ(animation->RefCount(), 1);
    EXPECT_EQ(set->RefCount(), 1);
    animation->Release();
}

TEST(Controller, StartWithoutAnySetLeavesControllerUnchanged) {
    vntAnimation* animation = MakeAnimation({0, 1}, {0, 1});
    vntController controller(0, nullptr);
    ASSERT_TRUE(controller.Start(animation, nullptr));
    // These pointers are kept to show that a failed Start replaces neither object.
    vntTracker* tracker = controller.Tracker();
    vntKeyIndexSet* set = controller.KeyIndexSet();

    auto* bare = new vntAnimation;
    bare->AddRef();
    // This animation has a key but no set, so Start has nothing to fall back on when given null.
    bare->AddKey(0.0f, 0);
    EXPECT_FALSE(controller.Start(bare, nullptr));
    EXPECT_FALSE(controller.Start(nullptr, nullptr));
    EXPECT_EQ(controller.Tracker(), tracker);
    EXPECT_EQ(controller.KeyIndexSet(), set);

    // With a set given, an animation without sets (or none at all) plays.
    EXPECT_TRUE(controller.Start(bare, set));
    // The only key is at 0, so the playback has length 0.
    EXPECT_EQ(controller.Tracker()->Length(), 0.0f);
    // Passing the set already in use is allowed, as the new reference is added before the old one
    // is dropped.
    EXPECT_TRUE(controller.Start(nullptr, set));
    EXPECT_FALSE(controller.Tracker()->HasAnimation());
    // The controller lives until the end of the test, so it is stopped here to give up its
    // references before the counts are checked.
    controller.Stop();
    EXPECT_EQ(bare->RefCount(), 1);
    bare->Release();
    animation->Release();
}

}  // namespace
