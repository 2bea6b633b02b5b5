/*
 * Checks the keyframe tracks of scene scripts one by one, without a script or a model. Each test
 * inserts keys into a track and then uses it in one of two ways. Value tracks are asked with
 * Lookup for a pair of keys and a fraction, which Interpolate blends and hands to the target.
 * Event tracks get the new time through TriggerCrossed and fire the keys passed since the previous
 * call, so the order of those calls matters. A recording target stands in for the scene object and
 * keeps what it was told.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "field/scene_script_keys.h"

namespace {

// Records what the tracks do to their owner.
struct Recorder : HscKeyTarget {
    void SetLocalPosition(const Vector3& p) override { position = p; }
    void SetLocalRotation(const Quaternion& q) override { rotation = q; }
    void SetFade(float alpha) override { fade = alpha; }
    void PlayEffect(int32_t effect, int32_t flags, const std::string& slot, const Vector3&) override {
        effects.push_back(effect);
        effectFlags.push_back(flags);
        slots.push_back(slot);
    }
    void PlayAnim(const std::string& name, float) override { motions.push_back(name); }
    // Only the bits in the mask change: with mask 0x4, value 0x4 sets the bit and value 0 clears
    // it, while the other bits stay as they were.
    void SetAnimFlags(int32_t value, int32_t mask) override { animFlags = (animFlags & ~mask) | (value & mask); }

    // No key in these tests uses -7, so a position that was never set can be told from one set to
    // 0.
    Vector3 position{-7, -7, -7};
    Quaternion rotation;
    // Lies outside the 0 to 1 range of the fades, so -1 afterwards proves that SetFade was not
    // called.
    float fade = -1.0f;
    std::vector<int32_t> effects, effectFlags;
    std::vector<std::string> slots, motions;
    int32_t animFlags = 0;
};

// Each key's x is ten times its time, so a blended x shows the time it was taken at: x = 20 means
// time 2.
CHscPosKeyAry PositionsAt(std::initializer_list<float> times) {
    CHscPosKeyAry keys;
    for (float t : times) keys.Insert(HscPosKey{t, t * 10, 0, 0});
    return keys;
}

TEST(SceneScriptKeys, LookupFindsThePairAndFraction) {
    // Insert sorts by time, giving 0, 1, 3; the indices expected below refer to that order.
    const CHscPosKeyAry keys = PositionsAt({3, 0, 1});  // inserted out of order
    struct Case {
        float x;
        int32_t i, j;
        float u;
    };
    // Time 2 lies between keys 1 and 2: (2 - 1) / (3 - 1) = 0.5. Past the end both indices name
    // the last key, before the start i is -1, and an exact hit makes that key the left one with
    // fraction 0.
    for (const Case& c : {Case{2, 1, 2, 0.5f}, Case{5, 2, 2, 0.0f}, Case{-1, -1, 0, 0.0f}, Case{0, 0, 1, 0.0f},
                          Case{1, 1, 2, 0.0f}}) {
        const HscKeyLookup at = keys.Lookup(c.x);
        EXPECT_TRUE(at.found) << c.x;
        EXPECT_EQ(at.i, c.i) << c.x;
        EXPECT_EQ(at.j, c.j) << c.x;
        EXPECT_FLOAT_EQ(at.u, c.u) << c.x;
    }
    // An empty track is the one case that reports nothing found, so the indices must not be used
    // then.
    EXPECT_FALSE(CHscPosKeyAry().Lookup(1).found);
}

TEST(SceneScriptKeys, PositionAndFadeInterpolateAndHoldBeforeTheFirstKey) {
    CHscPosKeyAry positions = PositionsAt({0, 1, 3});
    Recorder target;
    HscKeyLookup at = positions.Lookup(2);
    positions.Interpolate(target, at.i, at.j, at.u);
    EXPECT_FLOAT_EQ(target.position.x, 20.0f);
    at = positions.Lookup(5);
    positions.Interpolate(target, at.i, at.j, at.u);
    EXPECT_FLOAT_EQ(target.position.x, 30.0f);  // the last value holds

    CHscFadeKeyAry fades;
    fades.Insert(HscFadeKey{2, 0.0f});
    fades.Insert(HscFadeKey{4, 1.0f});
    // Time 1 precedes the first key, so i is -1 and Interpolate leaves the target alone.
    at = fades.Lookup(1);
    fades.Interpolate(target, at.i, at.j, at.u);
    EXPECT_FLOAT_EQ(target.fade, -1.0f);  // before 2: unchanged
    at = fades.Lookup(3);
    fades.Interpolate(target, at.i, at.j, at.u);
    EXPECT_FLOAT_EQ(target.fade, 0.5f);
}

TEST(SceneScriptKeys, TriggersCrossedKeysForwardsAndAcrossAWrap) {
    CHscEffectKeyAry keys;
    // The effect number is ten times the key's time, so the recorded list names the keys that
    // fired: 5, 50 and 95.
    for (float t : {0.5f, 5.0f, 9.5f}) keys.Insert(HscEffectKey{t, 0, 0, 0, "", static_cast<int32_t>(t * 10), 0});
    Recorder target;
    keys.TriggerCrossed(target, 5.0f);  // [0, 5): the key at 5 waits for the next call
    EXPECT_EQ(target.effects, (std::vector<int32_t>{5}));
    keys.TriggerCrossed(target, 9.0f);
    EXPECT_EQ(target.effects, (std::vector<int32_t>{5, 50}));
    target.effects.clear();
    // A time lower than the last one is what marks the wrap: 9 to the end fires 95, then 0 to 1
    // fires 5.
    keys.TriggerCrossed(target, 1.0f);  // wrapped on a track of length 10: the old loop's end first
    EXPECT_EQ(target.effects, (std::vector<int32_t>{95, 5}));
    EXPECT_FLOAT_EQ(keys.LastTime(), 1.0f);
}

TEST(SceneScriptKeys, RotationTakesTheShorterArcAndBlendsEqualKeysLinearly) {
    CHscRotKeyAry keys;
    // Sine and cosine of 45 degrees, the y and w of a quarter turn about y.
    const float s = std::sqrt(0.5f);
    keys.Insert(HscRotKey{0, 0, 0, 0, 1, 0});
    keys.Insert(HscRotKey{1, 0, 1, 0, 0, 0});  // a half turn about y
    Recorder target;
    keys.Interpolate(target, 0, 1, 0.5f);
    EXPECT_NEAR(target.rotation.y, s, 1e-5);
    EXPECT_NEAR(target.rotation.w, s, 1e-5);

    // A quaternion and its negative are the same rotation. Blended without turning one sign round,
    // y would come to 0.75 s - 0.25 s = 0.5 s instead of s.
    CHscRotKeyAry flipped;  // the same rotation with the opposite sign goes the short way
    flipped.Insert(HscRotKey{0, 0, s, 0, s, 0});
    flipped.Insert(HscRotKey{1, 0, -s, 0, -s, 0});
    flipped.Interpolate(target, 0, 1, 0.25f);
    EXPECT_NEAR(target.rotation.y, s, 1e-5);
    EXPECT_NEAR(target.rotation.w, s, 1e-5);
    EXPECT_EQ(flipped.GetKey(2), nullptr);
    EXPECT_EQ(flipped.GetKey(-1), nullptr);
}

TEST(SceneScriptKeys, EqualTimesKeepTheirOrderAndMotionKeysSetThePause) {
    CHscAnimKeyAry motions;
    motions.Insert(HscAnimKey{1, "walk", 0.2f, 1});
    // Plays no motion but still counts for the pause: it clears what "walk" set.
    motions.Insert(HscAnimKey{1, "", 0, 0});
    motions.Insert(HscAnimKey{1, "run", 0, 0});
    Recorder target;
    motions.TriggerCrossed(target, 2.0f);
    EXPECT_EQ(target.motions, (std::vector<std::string>{"walk", "run"}));  // an empty name plays nothing
    EXPECT_EQ(target.animFlags, 0);  // the last key cleared the pause
    motions.Clear();
    motions.Insert(HscAnimKey{0, "", 0, 1});
    motions.TriggerCrossed(target, 1.0f);
    EXPECT_EQ(target.animFlags, 0x4);
}

TEST(SceneScriptKeys, KeysWithoutAFiniteTimeAreDropped) {
    CHscFadeKeyAry keys;
    // NaN compares false with every number, so such a key would have no place in the order that
    // Lookup depends on.
    keys.Insert(HscFadeKey{std::nanf(""), 0});
    keys.Insert(HscFadeKey{INFINITY, 0});
    keys.Insert(HscFadeKey{1, 0});
    EXPECT_EQ(keys.Size(), 1u);
}

TEST(SceneScriptKeys, YawPitchRollTurnsAboutTheRightAxes) {
    const float pi = 3.14159265f;
    const Quaternion yaw = HscQuaternionYawPitchRoll(pi / 2, 0, 0);
    EXPECT_NEAR(yaw.y, std::sqrt(0.5f), 1e-5);
    const Quaternion pitch = HscQuaternionYawPitchRoll(0, pi / 2, 0);
    EXPECT_NEAR(pitch.x, std::sqrt(0.5f), 1e-5);
    const Quaternion roll = HscQuaternionYawPitchRoll(0, 0, pi / 2);
    EXPECT_NEAR(roll.z, std::sqrt(0.5f), 1e-5);
    // Two quarter turns make a half turn.
    const Quaternion half = HscQuaternionThen(yaw, yaw);
    // The sign is left open because both signs stand for the same half turn.
    EXPECT_NEAR(std::fabs(half.y), 1.0f, 1e-5);
}

}  // namespace
