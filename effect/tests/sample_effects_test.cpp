// The sample data tree's effect files played by the effect manager: the
// emotion preview drawn into the interface list, a hit with its sparks, the
// damage digits and the environment effect of the sample scene script (a
// bonfire with its model of logs).
#include "chara/chara_load_parser.h"
#include "effect/effect_manager.h"
#include "effect/skill_records.h"
#include "effect/tests/effect_fixture.h"
#include "effect/vyr_effect.h"
#include "engine3d/draw_list.h"
#include "engine3d/game_model.h"
#include "tools/chara_samples.h"
#include "tools/sample_data.h"

namespace {

// Writes the sample data tree to disk and plays its effects through the effect manager on the
// recording device. The order in SetUp matters: the tree must exist before the archive indexes are
// loaded, and these must be loaded before the character parser is primed and the manager reads its
// pack. Tests start effects by number, step them with UpdateAll and then look at the nodes,
// particles, device calls or interface list. TearDown finalises the manager before it clears the
// parser's cache.
class SampleEffectsTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        std::string error;
        ASSERT_TRUE(tools::BuildSampleDataTree(root_.string(), &error)) << error;
        ASSERT_TRUE(LoadArchiveIndex(kEffectArchive));
        SetEffectFileArchive(kEffectArchive);
        for (ArchiveId id : {tools::kCharaDescArchive, tools::kCharaGeometryArchive}) ASSERT_TRUE(LoadArchiveIndex(id));
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        ASSERT_TRUE(manager_.Initialize(0));  // reads the sample pack's index and skill table
    }
    void TearDown() override {
        manager_.Finalize();
        CCharaLoadParser::Client().ClearCache(-1);
        EffectTest::TearDown();
    }
    CVyrEffectManager manager_;
};

TEST_F(SampleEffectsTest, EveryPackImageLoadsAndItsDefinitionsBind) {
    const ::Vector3 origin{};
    for (const auto& [id, image] : tools::SampleEffectImages()) {
        // No update runs before the checks below, so the content has to be bound within this call.
        const int32_t instance = manager_.PlayEffect(id, &origin, -1.0f, true, nullptr);
        ASSERT_GT(instance, 0) << id;
        CEffect* e = manager_.FindEffect(instance);
        for (EffectNode& node : e->Nodes()) {
            // Kind 1 content is a definition reached by its handle; a negative one would mean that
            // the load failed.
            if (node.contentKind == 1) {
                EXPECT_GE(node.handle, 0) << id << " " << node.record.fileName;
            }
            // Kind 2 content is a model kept by the effect under its file name. One without parts
            // would draw nothing, so being found is not enough.
            if (node.contentKind == 2) {
                const CBaseModel* model = e->FindModel(node.record.fileName);
                EXPECT_TRUE(model != nullptr && !model->parts.empty()) << id << " " << node.record.fileName;
            }
            // Reads as: a node that names a file must have some kind of content. Nodes without a
            // file may stay at kind 0.
            EXPECT_TRUE(!node.HasFile() || node.contentKind != 0) << id << " " << node.record.fileName;
        }
    }
    ASSERT_NE(FindSkillEffectRecord(1, 1), nullptr);
    // Slot 5 leads to effect 8005, the hit that the next test plays.
    EXPECT_EQ(FindSkillEffectRecord(1, 1)->slots[5], 8005);
}

TEST_F(SampleEffectsTest, AHitEmitsSparksAndTheEnvironmentEffectKeepsBurning) {
    const ::Vector3 origin{};
    const int32_t hit = manager_.PlayEffect(8005, &origin, -1.0f, true, nullptr);
    const int32_t fire = manager_.PlayEffect(9932, &origin, -1.0f, true, nullptr);
    // Five frames are a sixth of a second, early enough to catch the hit's sparks alive. With the
    // 30 that follow, about 1.2 seconds have passed.
    for (int i = 0; i < 5; ++i) manager_.UpdateAll(1.0f / 30.0f);
    EXPECT_GT(manager_.Particles().ActiveCount(), 0u);
    for (int i = 0; i < 30; ++i) manager_.UpdateAll(1.0f / 30.0f);
    EXPECT_TRUE(manager_.FindEffect(hit)->IsDead());    // the hit has ended
    EXPECT_FALSE(manager_.FindEffect(fire)->IsDead());  // the fire repeats
    const int32_t viewport[4] = {0, 0, 640, 480};
    manager_.SetView({0, 100, -300}, {0, 0, 0}, viewport);
    // Drops the calls made up to here, so that those found below come from Draw.
    device_->ClearCalls();
    manager_.Draw(0);
    // Content can reach the device through any of four draw calls, and one of them is enough.
    EXPECT_FALSE(CallsNamed("DrawIndexedPrimitive").empty() && CallsNamed("DrawPrimitive").empty() &&
                 CallsNamed("DrawPrimitiveUP").empty() && CallsNamed("DrawIndexedPrimitiveUP").empty());
}

TEST_F(SampleEffectsTest, TheEmotionPreviewDrawsIntoTheInterfaceList) {
    // The functions below take no manager and use the global one. It is set back to null at the
    // end because manager_ goes away with the test.
    CEffectManager::SetGlobal(&manager_);
    const int32_t handle = StartEffect(1, 100.0f, 80.0f, 1.0f, -1.0f, false);
    ASSERT_GT(handle, 0);
    SetEffectFlags(handle, kEffectFlagDraw2D);
    manager_.UpdateAll(1.0f / 30.0f);  // the deferred load runs with the update
    manager_.UpdateAll(1.0f / 30.0f);
    ASSERT_TRUE(manager_.FindEffect(handle)->IsLoaded());
    dxDrawList2D& list = GetDrawList2D();
    // The list is global and may already exist from an earlier test, in which case it is used as
    // it is.
    ASSERT_TRUE(list.IsCreated() || list.Create(10240, 1024));
    list.Begin();
    EXPECT_TRUE(DrawEffectToUiList(handle));
    EXPECT_NE(list.CurrentTexture(), nullptr);  // the glow's texture went into the list
    list.End();
    EXPECT_EQ(GetEffectUiDraws(handle), 1);
    CEffectManager::SetGlobal(nullptr);
}

TEST_F(SampleEffectsTest, DamageDigitsComeFromTheSampleDefinitions) {
    ASSERT_TRUE(manager_.ShowNumber(8300, -1, {0, 0, 0}, 1234, 1, -1.0f, 1.0f, 0, 0.0f));
    // Each digit is an effect of its own, so 1234 makes four instances, and they are there without
    // an update.
    EXPECT_EQ(manager_.InstanceCount(), 4u);
}

}  // namespace
