// One instance's node tree on a test clock: track values at key times, key
// merging, repeats, the start delay, setters and the particle emission.
#include <cmath>

#include "effect/base_efi.h"
#include "effect/effect.h"
#include "effect/effect_draw.h"
#include "effect/effect_particles.h"
#include "effect/tests/effect_fixture.h"

namespace {

using effect_test::EffectTest;
using effect_test::SolidDefinition;
using tools::EffectNodeDraft;
using tools::EffectTrackDraft;

constexpr float kFrame = 1.0f / 30.0f;

EffectTrackDraft Colour(int32_t start, int32_t end, float a0, float a1, float r0 = 1, float r1 = 1) {
    EffectTrackDraft t{TRACK_COLOR, start, end, {}, {}};
    t.F(40, a0).F(44, a1).F(60, r0).F(64, r1);
    for (size_t at : {76, 80, 92, 96}) t.F(at, 1.0f);
    return t;
}

EffectNodeDraft Root(std::vector<EffectNodeDraft> children, int32_t end = 30, uint32_t repeat = 0) {
    return EffectNodeDraft{"root", "", 0, end, repeat, {0, 0, 0}, 4, 0, 0, {}, std::move(children)};
}

EffectNodeDraft Node(const char* name, std::vector<EffectTrackDraft> tracks, int32_t end = 30) {
    return EffectNodeDraft{name, "", 0, end, 0, {0, 0, 0}, 4, 0, 0, std::move(tracks), {}};
}

class EffectInstanceTest : public EffectTest {
protected:
    void TearDown() override {
        GetEffectContext() = EffectContext{};
        EffectTest::TearDown();
    }
    bool Load(CEffect& e, const EffectNodeDraft& root) { return e.LoadImage(tools::BuildEffectImage(root), "test"); }
    // Steps the instance to a time (whole frames of 1/30 s).
    void StepFrames(CEffect& e, int frames) {
        for (int i = 0; i < frames; ++i) e.Update(kFrame);
    }
};

TEST_F(EffectInstanceTest, ColourTrackValuesAtKeyTimes) {
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("fade", {Colour(0, 30, 1.0f, 0.0f, 0.0f, 1.0f)})})));
    EffectNode* fade = e.FindNode("FADE");  // names compare without case
    ASSERT_NE(fade, nullptr);
    e.Update(0.0f);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    EXPECT_FLOAT_EQ(fade->red, 0.0f);
    StepFrames(e, 15);  // the time has reached frame 15 but tracks ran at 14
    e.Update(0.0f);
    EXPECT_NEAR(fade->alpha, 0.5f, 1e-4);
    EXPECT_NEAR(fade->red, 0.5f, 1e-4);
    StepFrames(e, 15);
    e.Update(0.0f);
    EXPECT_NEAR(fade->alpha, 0.0f, 1e-4);  // the window's end keeps the last key
    EXPECT_EQ(e.state, 2);                 // the root's window ended without repeat
}

TEST_F(EffectInstanceTest, TracksOfOneTypeMergeIntoOneKeyArray) {
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("n", {Colour(10, 20, 0.2f, 0.4f), Colour(0, 5, 1.0f, 0.6f)})})));
    EffectNode* n = e.FindNode("n");
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->tracks[0].keys.size(), 4u);
    EXPECT_TRUE(n->tracks[1].merged);
    const float times[4] = {0, 5, 10, 20};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(n->tracks[0].keys[i].time, times[i] / 30.0f, 1e-6);
    // Between frames 5 and 10: from the end of the first window to the start of the second.
    const EffectKeyPair pair = FindKeyPair(n->tracks[0], 7.5f / 30.0f);
    EXPECT_NEAR(pair.Lerp(0), 0.4f, 1e-5);
}

TEST_F(EffectInstanceTest, AnEmptyWindowNeverRunsItsTrack) {
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("n", {Colour(0, 0, 0.25f, 0.25f)})})));
    StepFrames(e, 3);
    EXPECT_FLOAT_EQ(e.FindNode("n")->alpha, 1.0f);
}

TEST_F(EffectInstanceTest, PathTrackMovesTheNodeByOneKeyAFrame) {
    EffectTrackDraft path{TRACK_PATH, 0, 29, {}, {}};
    path.F(40, 0.0f).F(52, 1.0f / 29.0f).F(68, 29.0f);  // x from 0 to 29
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("p", {path})})));
    EffectNode* p = e.FindNode("p");
    ASSERT_EQ(p->tracks[0].keys.size(), 30u);
    StepFrames(e, 10);
    e.Update(0.0f);
    EXPECT_NEAR(p->position.x, 10.0f, 1e-3);
    EXPECT_FLOAT_EQ(p->rotation[1], 0.0f);
}

TEST_F(EffectInstanceTest, MirroredOffsetsGoDown) {
    EffectNodeDraft up = Node("up", {});
    up.offset[1] = 5.0f;
    CEffect e;
    ASSERT_TRUE(Load(e, Root({up})));
    e.mirror = true;
    e.SetPosition({0, 100, 0});
    e.Update(0.0f);
    EXPECT_FLOAT_EQ(e.FindNode("up")->position.y, 95.0f);
}

TEST_F(EffectInstanceTest, RepeatingRootWrapsItsTime) {
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("fade", {Colour(0, 10, 1.0f, 0.0f)}, 10)}, 10, 1)));
    StepFrames(e, 12);
    EXPECT_EQ(e.state, 1);
    EXPECT_LT(e.Root()->time, 10.0f / 30.0f);
    EXPECT_TRUE(e.SetRepeat(0));
    StepFrames(e, 12);
    EXPECT_EQ(e.state, 2);
}

TEST_F(EffectInstanceTest, StartDelayCountsDownBySpeed) {
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("n", {})})));
    e.startDelay = 500.0f;
    e.state = 3;
    e.SetSpeed(2.0f);
    e.Update(0.2f);  // 400 ms of effect time
    EXPECT_EQ(e.state, 3);
    EXPECT_FLOAT_EQ(e.Root()->time, 0.0f);
    e.Update(0.05f);  // 250 ms of frame time in all
    EXPECT_EQ(e.state, 0);
}

TEST_F(EffectInstanceTest, NodeRateSlowsEveryNodesTimeNotTheInstances) {
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("fade", {Colour(0, 30, 1.0f, 0.0f)})}, 60)));
    e.SetNodeRate(0.5f);
    StepFrames(e, 20);  // 20 frames of instance time, 10 of node time
    e.Update(0.0f);
    EXPECT_NEAR(e.Root()->time, 10.0f / 30.0f, 1e-4);
    EXPECT_NEAR(e.FindNode("fade")->time, 10.0f / 30.0f, 1e-4);
    EXPECT_NEAR(e.FindNode("fade")->alpha, 1.0f - 10.0f / 30.0f, 1e-3) << "the track runs at the node's time";
    e.SetNodeRate(-1.0f);
    EXPECT_FLOAT_EQ(e.FindNode("fade")->rate, 0.0f) << "a rate never runs time backwards";
}

TEST_F(EffectInstanceTest, SettersClampAndVisibilityWaitsForTheLoad) {
    CEffect e;
    e.SetOpacity(1.5f);
    EXPECT_FLOAT_EQ(e.opacity, 1.0f);
    e.SetOpacity(-1.0f);
    EXPECT_FLOAT_EQ(e.opacity, 0.0f);
    e.SetSpeed(0.0f);
    EXPECT_FLOAT_EQ(e.speed, 0.01f);
    EXPECT_FALSE(e.SetRepeat(1));  // nothing loaded yet
    e.SetVisible(false);
    ASSERT_TRUE(Load(e, Root({})));
    EXPECT_FALSE(e.visible);
    e.showRequest = true;
    e.SetVisible(false);
    EXPECT_FALSE(e.showRequest);
}

TEST_F(EffectInstanceTest, DamagedImagesMarkTheInstanceDead) {
    CEffect e;
    std::vector<uint8_t> image = tools::BuildEffectImage(Root({Node("n", {})}));
    image.resize(40);
    EXPECT_FALSE(e.LoadImage(image, "cut"));
    EXPECT_TRUE(e.IsDead());
    EXPECT_FALSE(e.IsLoaded());
    CEffect missing;
    EXPECT_FALSE(missing.LoadById(1234));
    EXPECT_TRUE(missing.IsDead());
    CEffect escape;
    EXPECT_FALSE(escape.LoadByName("../../etc/passwd"));
    EXPECT_TRUE(escape.IsDead());
}

TEST_F(EffectInstanceTest, NodesNamingOneFileShareOneHandle) {
    WriteDefinitions({{"FIRE.EFI", SolidDefinition(2, 0xFFFFFFFF)}});
    CEFIManager efi;
    GetEffectContext().efiManager = &efi;
    EffectNodeDraft a = Node("a", {});
    a.file = "FIRE.EFI";
    EffectNodeDraft b = Node("b", {});
    b.file = "fire.efi";
    CEffect e;
    ASSERT_TRUE(Load(e, Root({a, b})));
    EXPECT_GE(e.FindDefinition("FIRE.EFI"), 0);
    EXPECT_EQ(e.FindNode("a")->handle, e.FindNode("b")->handle);
    EXPECT_EQ(e.FindNode("b")->blendMode, 2);
    EXPECT_EQ(efi.GetRefCount(e.FindDefinition("FIRE.EFI")), 1);
    e.Unload();
    EXPECT_EQ(efi.DefinitionCount(), 0u);
}

EffectTrackDraft Emitter(int32_t perFrame, int32_t lifeLo, int32_t lifeHi) {
    EffectTrackDraft t{TRACK_PARTICLE, 0, 30, {}, {}};
    t.I(104, perFrame).I(32 + 76, lifeLo).I(32 + 80, lifeHi).F(32 + 20, 4.0f);
    return t;
}

TEST_F(EffectInstanceTest, ParticleTimeAddsUpUntilOneIsDue) {
    EffectParticlePool pool;
    GetEffectContext().particles = &pool;
    EffectNodeDraft node = Node("e", {Emitter(1, 30, 31)});
    CEffect e;
    ASSERT_TRUE(Load(e, Root({node})));
    e.Update(0.0f);
    for (int i = 0; i < 3; ++i) e.Update(kFrame / 4);  // less than a frame in all
    EXPECT_EQ(pool.ActiveCount(), 0u);
    e.Update(kFrame / 2);
    e.Update(0.0f);
    EXPECT_EQ(pool.ActiveCount(), 1u);
    e.Update(4 * kFrame);  // a long frame emits several at once
    e.Update(0.0f);
    EXPECT_GE(pool.ActiveCount(), 4u);
    e.Unload();
    for (uint16_t i : pool.Active()) EXPECT_EQ(pool.Slot(i).owner, nullptr);
}

TEST_F(EffectInstanceTest, AnEmitterAskingForMoreThanThePoolGetsWhatThePoolHas) {
    EffectParticlePool pool;
    GetEffectContext().particles = &pool;
    CEffect e;
    ASSERT_TRUE(Load(e, Root({Node("e", {Emitter(100000, 300, 300)})})));
    e.Update(0.0f);
    e.Update(kFrame);
    e.Update(kFrame);
    EXPECT_EQ(pool.ActiveCount(), EffectParticlePool::kSlots);
    EXPECT_EQ(pool.FreeCount(), 0u);
}

// A billboard turning about y (2) or z (3) faces the view; a view straight
// along an axis (a zero x in the view direction) takes the limit of the
// angle, not a fixed one. |w| of the rotation: 1 none, 0 a half turn.
TEST_F(EffectInstanceTest, AxisBillboardsFaceAViewStraightAlongAnAxis) {
    struct Case {
        uint32_t billboard;
        Vector3 eye;
        float w;
    };
    const Case cases[] = {
        {2, {-10, 0, 0}, 0.70710677f},  // looking along +x: a quarter turn
        {2, {0, 0, 10}, 1.0f},          // along -z: the quad already faces the eye
        {2, {0, 0, -10}, 0.0f},         // along +z: a half turn
        {3, {0, 10, 0}, 0.0f},          // straight down: a half turn about z
    };
    for (const Case& c : cases) {
        EffectNodeDraft quad = Node("quad", {});
        quad.billboard = c.billboard;
        CEffect e;
        ASSERT_TRUE(Load(e, Root({quad})));
        e.Update(0.0f);
        SetEffectCamera(c.eye, {0, 0, 0});
        const Quaternion q = e.ComputeNodeRotation(*e.FindNode("quad"));
        EXPECT_NEAR(std::fabs(q.w), c.w, 1e-4) << c.billboard << " " << c.eye.x << " " << c.eye.y << " " << c.eye.z;
    }
    SetEffectCamera({}, {0, 0, 1});
}

TEST_F(EffectInstanceTest, ANodesWindowOpensOnTheTimeOfItsTracksFirstKey) {
    // Frame numbers become seconds one way everywhere, so a node and its own
    // tracks starting on one frame open together.
    for (int32_t start : {1, 3, 7, 29}) {
        EffectNodeDraft late{"late", "", start, 30, 0, {0, 0, 0}, 4, 0, 0, {Colour(start, 30, 1.0f, 0.0f)}, {}};
        CEffect e;
        ASSERT_TRUE(Load(e, Root({late})));
        const EffectNode* n = e.FindNode("late");
        ASSERT_NE(n, nullptr);
        ASSERT_FALSE(n->tracks[0].keys.empty());
        EXPECT_EQ(n->windowStart, n->tracks[0].keys[0].time) << "start frame " << start;
    }
}

}  // namespace
