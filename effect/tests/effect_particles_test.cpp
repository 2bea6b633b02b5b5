// The particle pool: fixed slots, spawn order, life, fading and emitter shapes.
#include <gtest/gtest.h>

#include "effect/effect.h"
#include "effect/effect_context.h"
#include "effect/effect_particles.h"
#include "tools/effect_samples.h"

namespace {

// A track record of an emitted (kind 0) or converging (kind 1) block.
EffectTrackRecord Track(int32_t type, const tools::EffectTrackDraft& draft) {
    // The type comes from the argument and the rest from the draft's words; the type and time
    // window the draft also carries are not copied into the record.
    EffectTrackRecord r;
    r.type = type;
    // Each word is a byte offset and a 32-bit value, stored low byte first. The value 0x00FF8000
    // at offset 116 becomes the bytes 00 80 FF 00 at 116 to 119.
    for (const auto& [at, v] : draft.words)
        for (int b = 0; b < 4; ++b) r.bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    return r;
}

// The offsets are written as 32 plus a position inside the particle block, so the life bounds land
// at 108 and 112. Both are in frames, 30 to the second.
tools::EffectTrackDraft Emitted(int32_t lifeLo, int32_t lifeHi) {
    tools::EffectTrackDraft t{TRACK_PARTICLE, 0, 30, {}, {}};
    t.I(32 + 76, lifeLo).I(32 + 80, lifeHi).F(32 + 20, 2.0f).I(32 + 84, static_cast<int32_t>(0x00FF8000));
    return t;
}

class ParticlePoolTest : public ::testing::Test {
protected:
    // A fixed seed gives every test the same random sequence, whichever tests ran before it.
    void SetUp() override { SeedEffectRandom(7); }
    EffectNode node;
    EffectParticlePool pool;
};

TEST_F(ParticlePoolTest, The2049thParticleIsNotCreatedAndFreedSlotsQueueAtTheBack) {
    const EffectTrackRecord track = Track(TRACK_PARTICLE, Emitted(30, 31));
    // One spawn more than there are slots: the last finds the free queue empty and is dropped
    // without disturbing a live particle.
    for (size_t i = 0; i < EffectParticlePool::kSlots + 1; ++i) pool.SpawnEmitParticle(track, node, {}, nullptr);
    EXPECT_EQ(pool.ActiveCount(), EffectParticlePool::kSlots);
    EXPECT_EQ(pool.FreeCount(), 0u);
    // Besides emptying the pool, the reset has to put the queue back in order from slot 0, because
    // the slot numbers below count from there.
    pool.Reset();
    // Three live particles; the first dies; the next spawn takes slot 3, not 0.
    const EffectTrackRecord shortLived = Track(TRACK_PARTICLE, Emitted(1, 1));
    pool.SpawnEmitParticle(shortLived, node, {}, nullptr);
    pool.SpawnEmitParticle(track, node, {}, nullptr);
    pool.SpawnEmitParticle(track, node, {}, nullptr);
    // Life bounds of 1 and 1 give one frame, so a single step of 1/30 s ends the first particle
    // and leaves the other two.
    pool.Update(1.0f / 30.0f);
    ASSERT_EQ(pool.ActiveCount(), 2u);
    pool.SpawnEmitParticle(track, node, {}, nullptr);
    EXPECT_EQ(pool.Active().back(), 3);
    // Slot 0 is back in the queue, so only slots 1, 2 and 3 are missing from it.
    EXPECT_EQ(pool.FreeCount(), EffectParticlePool::kSlots - 3);
}

// The upper bound is not reached: 30 and 31 give 30 frames, which is 1.0 s.
TEST_F(ParticlePoolTest, LifeBoundsOf30And31LiveOneSecond) {
    pool.SpawnEmitParticle(Track(TRACK_PARTICLE, Emitted(30, 31)), node, {}, nullptr);
    EXPECT_FLOAT_EQ(pool.Slot(0).life, 1.0f);
    for (int i = 0; i < 29; ++i) pool.Update(1.0f / 30.0f);
    EXPECT_EQ(pool.ActiveCount(), 1u);
    // The extra 1e-4 carries the age past 1.0 even if thirty float additions of 1/30 fall slightly
    // short.
    pool.Update(1.0f / 30.0f + 1e-4f);
    EXPECT_EQ(pool.ActiveCount(), 0u);
}

// The ramps are not symmetrical: half alpha (127.5, cut to 127) comes 0.1 of the life after the
// start but 0.2 before the end.
TEST_F(ParticlePoolTest, EmittedParticlesFadeInHoldAndFadeOut) {
    EXPECT_EQ(EffectParticlePool::EmittedAlpha(0.1f), 127u);
    EXPECT_EQ(EffectParticlePool::EmittedAlpha(0.5f), 255u);
    EXPECT_EQ(EffectParticlePool::EmittedAlpha(0.8f), 127u);
    EXPECT_EQ(EffectParticlePool::EmittedAlpha(1.0f), 0u);
}

TEST_F(ParticlePoolTest, EmittersMoveBySpeedAndShape) {
    tools::EffectTrackDraft disc = Emitted(30, 30);
    disc.I(32 + 8, 1).F(32 + 12, 0.004f);  // truncate(0.4) = 0: on the base
    pool.SpawnEmitParticle(Track(TRACK_PARTICLE, disc), node, {1, 2, 3}, nullptr);
    EXPECT_FLOAT_EQ(pool.Slot(0).position.x, 1.0f);
    EXPECT_FLOAT_EQ(pool.Slot(0).position.z, 3.0f);
    tools::EffectTrackDraft sphere = Emitted(30, 30);
    sphere.I(32 + 8, 3).F(32 + 12, 50.0f);
    // The disc's particle still holds slot 0, so these fifty fill slots 1 to 50, which the next
    // loop reads.
    for (int i = 0; i < 50; ++i) pool.SpawnEmitParticle(Track(TRACK_PARTICLE, sphere), node, {}, nullptr);
    for (size_t i = 1; i <= 50; ++i) EXPECT_LE(Length(pool.Slot(i).position), 50.0f + 1e-3f);
    // Velocity (2, 0, 0) per step with a fall of -1 per step squared.
    tools::EffectTrackDraft moving = Emitted(30, 30);
    // The words at 36 and 48 are the two bounds of the x velocity; making them equal takes the
    // chance out of the result.
    moving.F(32 + 36, 2.0f).F(32 + 48, 2.0f).F(32 + 32, -1.0f);
    pool.Reset();
    pool.SpawnEmitParticle(Track(TRACK_PARTICLE, moving), node, {}, nullptr);
    pool.Update(1.0f / 30.0f);
    EXPECT_NEAR(pool.Slot(0).position.x, 2.0f, 1e-4);
    // The fall already counts in the first step: y is -1 after one update, not 0.
    EXPECT_NEAR(pool.Slot(0).position.y, -1.0f, 1e-4);
}

TEST_F(ParticlePoolTest, ConvergingParticlesArriveAndDieOnArrivalStaysListed) {
    tools::EffectTrackDraft t{TRACK_PARTICLE_B, 0, 30, {}, {}};
    t.I(32 + 8, 1).I(32 + 20, 1).F(32 + 28, 10.0f).I(32 + 64, 60).F(32 + 88, 20.0f).F(32 + 52, 1.0f);
    pool.SpawnConvergeParticle(Track(TRACK_PARTICLE_B, t), node, {5, 0, 5}, nullptr);
    // The position is an offset from the centre, not a world position: its length is 10 although
    // the centre is at (5, 0, 5).
    EXPECT_NEAR(Length(pool.Slot(0).position), 10.0f, 1e-3);
    EXPECT_FLOAT_EQ(pool.Slot(0).centre.x, 5.0f);
    pool.Update(1.0f / 30.0f);  // speed 20 covers the distance of 10
    // Arrival takes two updates: the first only sets the flag, and the next one clears alive.
    EXPECT_TRUE(pool.Slot(0).arrived);
    pool.Update(1.0f / 30.0f);
    EXPECT_FALSE(pool.Slot(0).alive);
    // The active list can therefore hold particles that are no longer alive, so code walking it
    // must check the flag.
    EXPECT_EQ(pool.ActiveCount(), 1u);  // until its life ends
}

TEST_F(ParticlePoolTest, DetachedParticlesKeepFlyingAndFrozenOnesWait) {
    CEffect owner;
    const EffectTrackRecord track = Track(TRACK_PARTICLE, Emitted(30, 30));
    pool.SpawnEmitParticle(track, node, {}, &owner);
    pool.Update(0.5f);  // the owner is not loaded: frozen
    EXPECT_FLOAT_EQ(pool.Slot(0).age, 0.0f);
    // The slot holds a plain pointer to its owner, and the owner here is destroyed before the
    // fixture's pool, so it has to be detached first.
    pool.DetachInstance(&owner);
    EXPECT_EQ(pool.Slot(0).owner, nullptr);
    pool.Update(0.5f);
    EXPECT_FLOAT_EQ(pool.Slot(0).age, 0.5f);
}

TEST(EffectSettingsTest, RandomRangeFlashAndDetail) {
    EXPECT_FLOAT_EQ(RandomRange(1.0f, 1.0f, 100), 1.0f);
    // The span is counted in whole hundredths: 0.005 x 100 = 0.5 is cut to 0, which leaves the
    // lower bound.
    EXPECT_FLOAT_EQ(RandomRange(0.0f, 0.005f, 100), 0.0f);
    for (int i = 0; i < 20; ++i) {
        const float v = RandomRange(2.0f, 3.0f, 100);
        EXPECT_GE(v, 2.0f);
        EXPECT_LT(v, 3.0f);
    }
    SetEffectListenerPosition({0, 0, 0});
    // With the listener at the origin the flash is 1000 away, yet 0.5 does not keep it out, while
    // the 100 below does act as a distance limit.
    SetScreenFlash(0x11000000, {1000, 0, 0}, 0.5f);
    EXPECT_EQ(GetScreenFlash(), 0x11000000u);
    SetScreenFlash(0x22000000, {1000, 0, 0}, 100.0f);
    EXPECT_EQ(GetScreenFlash(), 0x11000000u);
    SetScreenFlash(0x33000000, {50, 0, 0}, 100.0f);
    EXPECT_EQ(GetScreenFlash(), 0x33000000u);
    // The flash colour outlives this test, so it ends by sending colour 0.
    SetScreenFlash(0, {}, -1.0f);
    // A level is shown when mode plus level is at most 2, so mode 1 drops level 2 and mode 7 shows
    // nothing.
    const struct {
        int32_t mode;
        bool shown[3];
    } cases[] = {{0, {true, true, true}}, {1, {true, true, false}}, {2, {true, false, false}}, {7, {false, false, false}}};
    for (const auto& c : cases) {
        SetEffectDetailMode(c.mode);
        for (int level = 0; level < 3; ++level) EXPECT_EQ(IsEffectDetailShown(level), c.shown[level]) << c.mode << level;
    }
    // The mode is shared by the whole process; 0 shows every level again for later tests.
    SetEffectDetailMode(0);
}

}  // namespace
