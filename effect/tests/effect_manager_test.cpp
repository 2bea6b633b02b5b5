// The effect manager: ids, play, stop and sweep, numbers, event effects, the
// loading job's thread, and what a drawn effect leaves on the recording
// device.
#include <atomic>
#include <thread>

#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_draw.h"
#include "effect/effect_manager.h"
#include "effect/tests/effect_fixture.h"
#include "effect/vyr_effect.h"
#include "engine3d/draw_object.h"
#include "field/ground_attribute.h"

namespace effect_manager_tests {

using effect_test::EffectTest;
using effect_test::SolidDefinition;
using tools::EffectNodeDraft;
using tools::EffectTrackDraft;
using namespace platform::gfx;

// A root without a file over one child that names the definition; both share the window from frame
// 0 to end. Drawing the effect therefore gives a single quad.
EffectNodeDraft Quad(const char* file, int32_t end = 30) {
    EffectNodeDraft node{"quad", file, 0, end, 0, {0, 0, 0}, 4, 0, 0, {}, {}};
    return EffectNodeDraft{"root", "", 0, end, 0, {0, 0, 0}, 4, 0, 0, {}, {node}};
}

// Fills the pack for the tests below: ids 100 to 110 are 30-frame additive quads, 200 is a 3-frame
// quad in blend mode 0, and 300 is damaged. The files are in place before the manager is
// initialized, and the manager is finalized before the base takes the device away.
class EffectManagerTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        WriteDefinitions({{"ADD.EFI", SolidDefinition(1, 0x80FF0000)}, {"NORMAL.EFI", SolidDefinition(0, 0xFF00FF00)}});
        std::map<int32_t, std::vector<uint8_t>> images;
        for (int32_t id = 100; id <= 110; ++id) images[id] = tools::BuildEffectImage(Quad("ADD.EFI"));
        images[200] = tools::BuildEffectImage(Quad("NORMAL.EFI", 3));
        std::vector<uint8_t> damaged = tools::BuildEffectImage(Quad("ADD.EFI"));
        // 30 bytes end inside the root record, so id 300 is found in the pack but cannot be
        // parsed.
        damaged.resize(30);
        images[300] = damaged;
        WritePack(images);
        manager_.Initialize(0);
        CEffectManager::SetGlobal(&manager_);
    }
    void TearDown() override {
        // The global pointer is cleared first, so nothing reaches the manager through it during
        // Finalize.
        CEffectManager::SetGlobal(nullptr);
        manager_.Finalize();
        EffectTest::TearDown();
    }
    const ::Vector3 origin_{};
    CVyrEffectManager manager_;
};

TEST_F(EffectManagerTest, IdsRiseFromOneAndAreNeverReused) {
    // The true loads the effect within the call, which is how a missing or damaged image can be
    // answered with -1. The job tests pass false and get an instance that is not loaded yet.
    const int32_t a = manager_.PlayEffect(100, &origin_, -1.0f, true, nullptr);
    const int32_t b = manager_.PlayEffect(101, &origin_, -1.0f, true, nullptr);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    manager_.StopEffect(a);
    manager_.SweepDeadEffects();
    EXPECT_EQ(manager_.FindEffect(a), nullptr);
    // Instance 1 has been swept by now, and its number is still not given out again.
    EXPECT_EQ(manager_.PlayEffect(100, &origin_, -1.0f, true, nullptr), 3);
    // Effect id 0, a missing id and a damaged image: -1 and nothing registered.
    EXPECT_EQ(manager_.PlayEffect(0, &origin_, -1.0f, true, nullptr), -1);
    EXPECT_EQ(manager_.PlayEffect(999, &origin_, -1.0f, true, nullptr), -1);
    EXPECT_EQ(manager_.PlayEffect(300, &origin_, -1.0f, true, nullptr), -1);
    EXPECT_EQ(manager_.PlayEffectByName("", &origin_, 1, 1, 1, -1.0f, true, nullptr), -1);
    // Instances 2 and 3; the four refused plays left nothing behind.
    EXPECT_EQ(manager_.InstanceCount(), 2u);
}

TEST_F(EffectManagerTest, StopsMatchTheirInstancesOnly) {
    // The three targeted effects differ in owner and kind: 7 with kind 4, 7 with kind 0, and 8
    // with kind 1. Each stop below can then be seen to take its own instance and spare the others.
    const int32_t field = manager_.PlayEffectWithTarget(100, &origin_, 7, 7, 4, -1.0f, true, nullptr);
    const int32_t hit = manager_.PlayEffectWithTarget(101, &origin_, 7, 7, 0, -1.0f, true, nullptr);
    const int32_t other = manager_.PlayEffectWithTarget(102, &origin_, 8, 8, 1, -1.0f, true, nullptr);
    const int32_t grouped = manager_.PlayEffect(103, &origin_, -1.0f, true, nullptr);
    manager_.SetEffectGroup(grouped, 1);
    // Zero and negative values match nothing here. They are no wildcards, unlike the -1 that
    // StopEventEffects takes.
    manager_.StopEffect(0);
    manager_.StopEffect(-5);
    manager_.RemoveEffectsOfOwner(-1, -1);
    for (int32_t id : {field, hit, other, grouped}) EXPECT_FALSE(manager_.FindEffect(id)->IsDead());
    manager_.StopFieldEffects();
    EXPECT_TRUE(manager_.FindEffect(field)->IsDead());
    manager_.StopEffectsOfKind(0);
    EXPECT_TRUE(manager_.FindEffect(hit)->IsDead());
    manager_.StopGroupEffects();
    EXPECT_TRUE(manager_.FindEffect(grouped)->IsDead());
    EXPECT_FALSE(manager_.FindEffect(other)->IsDead());
    manager_.RemoveEffectsOfOwner(8, 1);
    EXPECT_TRUE(manager_.FindEffect(other)->IsDead());
    // A removed instance stays registered until the sweep, so it is hidden at once as well.
    EXPECT_FALSE(manager_.FindEffect(other)->visible);
}

// Leaving a map stops the field, hit and grouped event effects; a plain
// effect of another kind stays.
TEST_F(EffectManagerTest, TheMapLeaveSequenceEndsTheGroupedEventEffects) {
    const int32_t grouped = manager_.PlayEffect(100, &origin_, -1.0f, true, nullptr);
    const int32_t plain = manager_.PlayEffect(101, &origin_, -1.0f, true, nullptr);
    manager_.SetEffectGroup(grouped, 1);
    // The first release leaves the grouped effect running; it takes the second one to stop it.
    // Neither call is given a manager, so both depend on the shared state set up by the fixture.
    ReleaseMapEffects();
    EXPECT_FALSE(manager_.FindEffect(grouped)->IsDead());
    ReleaseMapGroupEffects();
    EXPECT_TRUE(manager_.FindEffect(grouped)->IsDead());
    EXPECT_FALSE(manager_.FindEffect(plain)->IsDead());
}

TEST_F(EffectManagerTest, FinishedInstancesAreRetiredAndSwept) {
    const int32_t id = manager_.PlayEffect(200, &origin_, -1.0f, true, nullptr);  // a 3-frame effect
    // Five steps of one frame each carry the 3-frame effect past its end. UpdateAll only marks it
    // dead: it can still be found until the sweep, which also gives back its definition.
    for (int i = 0; i < 5; ++i) manager_.UpdateAll(1.0f / 30.0f);
    ASSERT_NE(manager_.FindEffect(id), nullptr);
    EXPECT_TRUE(manager_.FindEffect(id)->IsDead());
    manager_.SweepDeadEffects();
    EXPECT_EQ(manager_.FindEffect(id), nullptr);
    EXPECT_EQ(manager_.GetEFIManager()->DefinitionCount(), 0u);  // its definition went with it
}

TEST_F(EffectManagerTest, NumbersAreDigitInstancesAcrossTheAnchor) {
    ASSERT_TRUE(manager_.ShowNumber(100, 7, {10, 20, 30}, -305, 1, -1.0f, 1.0f, 0, 0.0f));
    const std::vector<int32_t> ids = manager_.InstanceIds();
    ASSERT_EQ(ids.size(), 3u);
    // The sign is dropped and each digit is added to the base id 100: 305 gives 103, 100, 105.
    const int32_t expected[3] = {103, 100, 105};
    // The digits stand 16 apart and start at minus half the row's width: 3 * 16 / 2 = 24, hence
    // -24, -8, 8. The anchor's x of 10 is not part of these positions.
    const float xs[3] = {-24, -8, 8};
    for (size_t i = 0; i < 3; ++i) {
        CEffect* e = manager_.FindEffect(ids[i]);
        EXPECT_EQ(e->effectId, expected[i]);
        EXPECT_FLOAT_EQ(e->position.x, xs[i]);
        EXPECT_TRUE(e->screenAnchored);
        // Half a digit, 8, is added to reach the digit's middle: -16, 0 and 16 from the anchor.
        EXPECT_FLOAT_EQ(e->anchorDistance, 8.0f + xs[i]);
        EXPECT_EQ(e->owner, 7);
    }
    EXPECT_FALSE(manager_.ShowNumber(0, 7, {}, 0, 1, -1.0f, 1.0f, 0, 0.0f));  // digit 0 of base 0: id 0
}

TEST_F(EffectManagerTest, QueuedNumbersShowWhenTheirDelayHasRunOut) {
    // The delay is in milliseconds, while UpdateAll takes seconds: two steps of 0.1 make 200 of
    // the 300.
    manager_.QueueNumber(100, 7, {}, 4, 1, 300.0f, 1.0f, 0, 0.0f);
    manager_.UpdateAll(0.1f);
    manager_.UpdateAll(0.1f);
    EXPECT_EQ(manager_.InstanceCount(), 0u);
    // The small extra carries the sum past 300 ms whatever the rounding of the three float steps.
    manager_.UpdateAll(0.1f + 1e-4f);
    EXPECT_EQ(manager_.InstanceCount(), 1u);
    EXPECT_EQ(manager_.PendingNumberCount(), 0u);
}

TEST_F(EffectManagerTest, EventEffectsStopByEffectAndKey) {
    const int32_t a = manager_.PlayEffect(100, &origin_, -1.0f, true, nullptr);
    const int32_t b = manager_.PlayEffect(101, &origin_, -1.0f, true, nullptr);
    const int32_t c = manager_.PlayEffect(102, &origin_, -1.0f, true, nullptr);
    // The record holds instance, key, effect, while StopEventEffects takes the effect first and
    // then the key. So (5, 7) matches a alone: b has another key and c another effect.
    manager_.AddEventEffect({a, 7, 5});
    manager_.AddEventEffect({b, 8, 5});
    manager_.AddEventEffect({c, 7, 6});
    manager_.StopEventEffects(5, 7);
    EXPECT_TRUE(manager_.FindEffect(a)->IsDead());
    EXPECT_FALSE(manager_.FindEffect(b)->IsDead());
    // -1 matches any effect, so key 7 alone decides; b, with key 8, goes on.
    manager_.StopEventEffects(-1, 7);
    EXPECT_TRUE(manager_.FindEffect(c)->IsDead());
    manager_.SweepDeadEffects();
    EXPECT_EQ(manager_.EventEffectCount(), 1u);  // records leave with their instances
    // With -1 for both, every record left matches.
    manager_.StopEventEffects(-1, -1);
    EXPECT_TRUE(manager_.FindEffect(b)->IsDead());
}

TEST_F(EffectManagerTest, CellPlacementUsesTheGroundGrid) {
    CGroundAttribute::SetGridSize(10, 10);
    const int32_t cell[2] = {3, 4};
    const int32_t id = manager_.PlayEffectAtCell(100, &origin_, -1, cell, 1, -1.0f, true, nullptr);
    // A step of zero time places the nodes without moving the effect on.
    manager_.UpdateAll(0.0f);
    // The values fit cells of 100 units, a grid centred on the origin and the middle of the cell:
    // x = (3 - 5) * 100 + 50 = -150. The z axis runs against the rows: (5 - 4) * 100 - 50 = 50.
    EXPECT_FLOAT_EQ(manager_.FindEffect(id)->Root()->position.x, -150.0f);
    EXPECT_FLOAT_EQ(manager_.FindEffect(id)->Root()->position.z, 50.0f);
    // The grid size is static, so it is put back for the tests that follow.
    CGroundAttribute::SetGridSize(0, 0);
}

class EffectJobTest : public EffectManagerTest {
protected:
    void SetUp() override {
        EffectManagerTest::SetUp();
        ASSERT_TRUE(JobManager::Create());
        ASSERT_TRUE(JobManager::GetInstance()->StartThreads(1));
        // More than the 11 loads a round of the test below queues.
        JobManager::GetInstance()->SetJobsPerUpdate(64);
    }
    void TearDown() override {
        // The job manager goes before the effect manager, so no worker is still loading into an
        // instance that is being released.
        JobManager::Destroy();
        EffectManagerTest::TearDown();
    }
};

TEST_F(EffectJobTest, AnInstanceStoppedBeforeItsJobRanIsSweptUnloaded) {
    // JobManager::Update is not called in this test, so the load stays queued and the instance
    // unloaded.
    const int32_t id = manager_.PlayEffect(100, &origin_, -1.0f, false, nullptr);
    CEffect* e = manager_.FindEffect(id);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsLoaded());
    manager_.StopEffect(id);
    manager_.SweepDeadEffects();
    EXPECT_EQ(manager_.FindEffect(id), nullptr);
    // The queued job has to go with its instance; run later, it would load into an object that no
    // longer exists.
    EXPECT_EQ(JobManager::GetInstance()->GetQueueSize(), 0u);
}

TEST_F(EffectJobTest, TheWorkerLoadsWhileTheMainThreadUpdatesAndPlays) {
    JobManager& jobs = *JobManager::GetInstance();
    std::vector<int32_t> ids;
    for (int round = 0; round < 20; ++round) {
        // 20 rounds of 11 ids make 220 plays, all loaded by the worker while this thread goes on
        // updating.
        for (int32_t effect = 100; effect <= 110; ++effect) ids.push_back(manager_.PlayEffect(effect, &origin_, -1.0f, false, nullptr));
        jobs.Update(false);
        manager_.UpdateAll(1.0f / 60.0f);
        // Sweeping destroys instances, so it waits for a moment when no worker can be in the
        // middle of loading one.
        if (jobs.AreAllIdle()) manager_.SweepDeadEffects();
    }
    // Wait (on the condition, not a clock) until every job has run.
    while (jobs.GetQueueSize() > 0 || !jobs.AreAllIdle()) {
        jobs.Update(true);
        jobs.WaitAllIdle();
    }
    size_t loaded = 0;
    for (int32_t id : ids) {
        // The sum adds 1 for an instance that is loaded or dead. Swept ids find nothing and are
        // not counted, so equality with InstanceCount means no instance was left half way.
        if (CEffect* e = manager_.FindEffect(id)) loaded += e->IsLoaded() || e->IsDead() ? 1 : 0;
    }
    EXPECT_EQ(loaded, manager_.InstanceCount());
    EXPECT_GT(manager_.InstanceCount(), 0u);
    EXPECT_GT(manager_.GetEFIManager()->DefinitionCount(), 0u);
}

class EffectDrawTest : public EffectManagerTest {};

TEST_F(EffectDrawTest, DrawingLeavesTheEffectStatesOnTheDevice) {
    const int32_t id = manager_.PlayEffect(100, &origin_, -1.0f, true, nullptr);
    ASSERT_GT(id, 0);
    // One step places the nodes before they are drawn.
    manager_.UpdateAll(1.0f / 30.0f);
    const int32_t viewport[4] = {0, 0, 640, 480};
    manager_.SetView({0, 0, -200}, {0, 0, 0}, viewport);
    device_->ClearCalls();
    manager_.Draw(0);
    const std::vector<RecordedCall> draws = CallsNamed("DrawIndexedPrimitive");
    const std::vector<RecordedCall> up = CallsNamed("DrawPrimitiveUP");
    // The quad may go out through either call, so the two counts are added.
    EXPECT_EQ(draws.size() + up.size(), 1u);  // one quad, one blend pass
    uint32_t v = 0;
    // Reads the state the device holds now, after the last pass, not the calls that led to it.
    auto state = [&](uint32_t s) {
        device_->GetRenderState(s, &v);
        return v;
    };
    EXPECT_EQ(state(D3DRS_ZWRITEENABLE), 0u);
    EXPECT_EQ(state(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(state(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(state(D3DRS_FOGENABLE), 0u);
    EXPECT_EQ(state(D3DRS_CULLMODE), D3DCULL_NONE);
    // The last pass was mode 0 of the wrap series: its blend states stay.
    EXPECT_EQ(state(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, D3DTOP_SELECTARG1);
    device_->GetTextureStageState(0, D3DTSS_ADDRESSU, &v);
    EXPECT_EQ(v, D3DTADDRESS_WRAP);
    // The quad went through the additive pass: its blend was set before the draw.
    bool additiveBeforeDraw = false;
    // The scan ends at the first draw, so the flag keeps the last destination blend set before it.
    // Blend states set by later passes do not count.
    for (const RecordedCall& c : device_->Calls()) {
        if (c.name == "SetRenderState" && c.args[0] == D3DRS_DESTBLEND) additiveBeforeDraw = c.args[1] == D3DBLEND_ONE;
        if (c.name.rfind("DrawIndexedPrimitive", 0) == 0 || c.name == "DrawPrimitiveUP") break;
    }
    EXPECT_TRUE(additiveBeforeDraw);
}

TEST_F(EffectDrawTest, InvalidatingLetsTheDrawListsGoAndRestoringBringsThemBack) {
    // The draw lists hold default-pool buffers, which a device reset needs
    // released: the shell's reset invalidates every draw object first.
    ASSERT_NE(GetEffectContext().drawList, nullptr);
    ASSERT_TRUE(InvalidateAllDrawObjects());
    // The list object stays in the context and only its buffers go, so the same pointer can be
    // asked again after the restore.
    EXPECT_FALSE(GetEffectContext().drawList->IsCreated());
    ASSERT_TRUE(RestoreAllDrawObjects());
    EXPECT_TRUE(GetEffectContext().drawList->IsCreated());
    ASSERT_GT(manager_.PlayEffect(100, &origin_, -1.0f, true, nullptr), 0);
    manager_.UpdateAll(1.0f / 30.0f);
    const int32_t viewport[4] = {0, 0, 640, 480};
    manager_.SetView({0, 0, -200}, {0, 0, 0}, viewport);
    // Drawing after the restore shows that the new buffers can be used, not merely that they
    // exist.
    device_->ClearCalls();
    manager_.Draw(0);
    EXPECT_EQ(CallsNamed("DrawIndexedPrimitive").size() + CallsNamed("DrawPrimitiveUP").size(), 1u);
}

TEST_F(EffectDrawTest, AConvergingParticleThatDiedOnArrivalIsNoLongerDrawn) {
    EffectNode node;
    // The node belongs to no instance; the file name is all the test sets on it.
    node.record.fileName = "NORMAL.EFI";
    EffectTrackDraft t{TRACK_PARTICLE_B, 0, 30, {}, {}};
    // Circle of radius 10, die on arrival, 60 steps of life, speed 20, scale 4.
    t.I(32 + 8, 1).I(32 + 20, 1).F(32 + 28, 10.0f).I(32 + 64, 60).F(32 + 88, 20.0f).F(32 + 52, 4.0f);
    t.F(32 + 172, 1.0f).F(32 + 176, 1.0f).I(32 + 180, 255).I(32 + 196, 255);
    EffectTrackRecord track;
    track.type = TRACK_PARTICLE_B;
    // The particle is spawned straight from a track record, without a built image, so each draft
    // word is laid into the record's bytes here, low byte first.
    for (const auto& [at, v] : t.words)
        for (int b = 0; b < 4; ++b) track.bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    EffectParticlePool& pool = manager_.Particles();
    pool.SpawnConvergeParticle(track, node, {0, 0, 0}, nullptr);
    const int32_t viewport[4] = {0, 0, 640, 480};
    manager_.SetView({0, 0, -200}, {0, 0, 0}, viewport);
    auto quadsDrawn = [&] {
        device_->ClearCalls();
        manager_.Draw(0);
        return CallsNamed("DrawIndexedPrimitive").size() + CallsNamed("DrawPrimitiveUP").size();
    };
    // A step of 1 ms leaves the particle short of its target, so it is still drawn.
    pool.Update(0.001f);
    EXPECT_EQ(quadsDrawn(), 1u);
    pool.Update(1.0f / 30.0f);  // arrives
    pool.Update(1.0f / 30.0f);  // dies on arrival
    // The dead particle still counts as active here, so the draw itself has to leave it out.
    ASSERT_EQ(pool.ActiveCount(), 1u);
    EXPECT_EQ(quadsDrawn(), 0u);
}

TEST_F(EffectDrawTest, ParticlesOfAHiddenInstanceStayHiddenAfterItStops) {
    const int32_t id = manager_.PlayEffect(200, &origin_, -1.0f, true, nullptr);
    CEffect* owner = manager_.FindEffect(id);
    ASSERT_NE(owner, nullptr);
    EffectNode node;
    node.record.fileName = "NORMAL.EFI";
    EffectTrackDraft t{TRACK_PARTICLE, 0, 30, {}, {}};
    // The two life bounds are equal, so both particles live 60 steps and outlast the test.
    t.I(32 + 76, 60).I(32 + 80, 60).F(32 + 20, 4.0f).I(32 + 84, static_cast<int32_t>(0xFF00FF00));
    EffectTrackRecord track;
    track.type = TRACK_PARTICLE;
    for (const auto& [at, v] : t.words)
        for (int b = 0; b < 4; ++b) track.bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    manager_.UpdateAll(1.0f / 30.0f);
    manager_.Particles().SpawnEmitParticle(track, node, origin_, owner);
    manager_.Particles().SpawnEmitParticle(track, node, origin_, nullptr);  // drawn throughout
    const int32_t viewport[4] = {0, 0, 640, 480};
    manager_.SetView({0, 0, -200}, {0, 0, 0}, viewport);
    auto quadsDrawn = [&] {
        device_->ClearCalls();
        manager_.Draw(0);
        return CallsNamed("DrawIndexedPrimitive").size() + CallsNamed("DrawPrimitiveUP").size();
    };
    owner->SetVisible(false);
    // The hidden owner takes its own quad and its particle out of the picture; the one left is the
    // particle without an owner.
    EXPECT_EQ(quadsDrawn(), 1u);
    manager_.StopEffect(id);  // lets the particle go; it keeps the hidden state it was drawn with
    manager_.Particles().Update(1.0f / 30.0f);
    // Both particles are still alive, so the count of one quad below comes from the kept hidden
    // state and not from a particle that ran out.
    ASSERT_EQ(manager_.Particles().ActiveCount(), 2u);
    EXPECT_EQ(quadsDrawn(), 1u);
}

TEST_F(EffectDrawTest, AScreenFlashCoversTheViewport) {
    const int32_t viewport[4] = {0, 0, 320, 240};
    manager_.SetView({0, 0, -200}, {0, 0, 0}, viewport);
    SetScreenFlash(0x80FFFFFF, {}, 0.0f);
    device_->ClearCalls();
    manager_.Draw(0);
    // The flash is shared state, so it is ended before the first ASSERT, which could leave the
    // test early and let the flash reach later ones.
    SetScreenFlash(0, {}, -1.0f);
    const std::vector<RecordedCall> up = CallsNamed("DrawPrimitiveUP");
    // No effect is playing, so the single call is the flash; the first recorded argument is the
    // primitive type.
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].args[0], static_cast<uint64_t>(D3DPT_TRIANGLEFAN));
}

}  // namespace effect_manager_tests
