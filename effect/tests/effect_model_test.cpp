// Model nodes: an effect whose node names a ".txt" model description loads
// that model through the character load parser, poses and colours it from
// the node every frame it is drawn, draws it in the effect pass and lets it
// go (with the effect its description attaches) when the instance goes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "chara/chara_load_parser.h"
#include "effect/effect_context.h"
#include "effect/effect_draw.h"
#include "effect/effect_manager.h"
#include "effect/model_effects.h"
#include "effect/tests/effect_fixture.h"
#include "effect/vyr_effect.h"
#include "engine3d/game_model.h"
#include "tools/chara_samples.h"
#include "tools/effect_samples.h"

namespace effect_model_tests {

using tools::EffectNodeDraft;
using tools::EffectTrackDraft;

constexpr int32_t kModelEffect = 7001;
constexpr int32_t kAttachedEffect = 7002;  // what the model's description attaches
constexpr const char* kPlainModel = "EMBER_LOGS.TXT";
constexpr const char* kAttachingModel = "EMBER_LOGS_LIT.TXT";
constexpr uint32_t kWorldTransform = 256;
constexpr float kPi = 3.14159265f;

// Alpha 0.5, colour (0.25, 0.5, 0.75) over the whole window.
EffectTrackDraft FixedColour() {
    EffectTrackDraft t{TRACK_COLOR, 0, 30, {}, {}};
    t.F(40, 0.5f).F(44, 0.5f).F(60, 0.25f).F(64, 0.25f).F(76, 0.5f).F(80, 0.5f).F(92, 0.75f).F(96, 0.75f);
    return t;
}

// Scale 2 on every axis over the whole window.
EffectTrackDraft FixedScale() {
    EffectTrackDraft t{TRACK_SCALE, 0, 30, {}, {}};
    t.F(40, 1.0f).F(44, 1.0f);
    for (size_t i = 0; i < 3; ++i) t.F(60 + 4 * i, 2.0f).F(72 + 4 * i, 2.0f);
    return t;
}

EffectNodeDraft ModelNode(const char* name, const std::string& file) {
    return EffectNodeDraft{name, file, 0, 30, 0, {10, 5, 0}, 4, 0, 0, {FixedColour(), FixedScale()}, {}};
}

std::vector<uint8_t> Image(std::vector<EffectNodeDraft> nodes) {
    return tools::BuildEffectImage(EffectNodeDraft{"root", "", 0, 30, 1, {0, 0, 0}, 4, 0, 0, {}, std::move(nodes)});
}

class EffectModelTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        CharaDescRecord lit = tools::SampleBonfireLogsDescription();
        lit.effectNumber = static_cast<uint16_t>(kAttachedEffect);
        for (ArchiveId id : {tools::kCharaDescArchive, tools::kCharaGeometryArchive}) {
            tools::ArchiveWriter writer;
            tools::AddSampleEffectRecords(id, writer);
            if (id == tools::kCharaDescArchive) {
                const std::vector<uint8_t> record = tools::WriteCharaDescRecord(lit);
                writer.Add(kAttachingModel, std::span<const uint8_t>(record));
            }
            WritePair(id, writer);
            ASSERT_TRUE(LoadArchiveIndex(id));
        }
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        ClearEffectViewPlanes();
    }
    void TearDown() override {
        SetEffectDetailMode(0);
        InstallModelEffects(false);
        CEffectManager::SetGlobal(nullptr);
        manager_.Finalize();
        CCharaLoadParser::Client().ClearCache(-1);
        EffectTest::TearDown();
    }
    // The pack, then the manager (which reads the pack's index).
    void Start(std::vector<EffectNodeDraft> nodes) {
        WritePack({{kModelEffect, Image(std::move(nodes))}, {kAttachedEffect, Image({})}});
        ASSERT_TRUE(manager_.Initialize(0));
        CEffectManager::SetGlobal(&manager_);
        InstallModelEffects(true);
    }
    int32_t Play() {
        const ::Vector3 at{100, 20, -50};
        return manager_.PlayEffect(kModelEffect, &at, -1.0f, true, nullptr);
    }
    // One frame: the update, then the effect pass from in front of the fire.
    void Frame() {
        manager_.UpdateAll(1.0f / 30.0f);
        const int32_t viewport[4] = {0, 0, 640, 480};
        manager_.SetView({100, 100, -400}, {100, 20, -50}, viewport);
        device_->ClearCalls();
        manager_.Draw(0);
    }
    // Each indexed draw with the world transform in force when it was made.
    struct ModelDraw {
        std::vector<float> world;
        std::vector<float> material;  // diffuse r, g, b, a
        uint64_t triangles = 0;
    };
    std::vector<ModelDraw> ModelDraws() const {
        std::vector<ModelDraw> out;
        std::vector<float> world, material;
        for (const platform::gfx::RecordedCall& c : device_->Calls()) {
            if (c.name == "SetTransform" && !c.args.empty() && c.args[0] == kWorldTransform) world = c.floats;
            if (c.name == "SetMaterial") material.assign(c.floats.begin(), c.floats.begin() + 4);
            if (c.name == "DrawIndexedPrimitive" && c.args.size() >= 5) out.push_back({world, material, c.args[4]});
        }
        return out;
    }

    CVyrEffectManager manager_;
};

TEST_F(EffectModelTest, TheNodesModelIsDrawnWhereTheNodeIsInItsColour) {
    Start({ModelNode("logs", "ember_logs.txt")});
    const int32_t id = Play();
    ASSERT_GT(id, 0);
    CEffect* e = manager_.FindEffect(id);
    e->SetScale({1.5f, 1.0f, 0.5f});
    e->SetRotation({0, 0, 0}, kPi / 2);  // a quarter turn about the vertical axis
    EffectNode* logs = e->FindNode("logs");
    ASSERT_NE(logs, nullptr);
    EXPECT_EQ(logs->contentKind, 2);
    Frame();

    const std::vector<ModelDraw> draws = ModelDraws();
    ASSERT_EQ(draws.size(), 1u) << "one batch of four logs";
    EXPECT_EQ(draws[0].triangles, 48u);
    ASSERT_EQ(draws[0].world.size(), 16u);
    // Scale (2 x 1.5, 2 x 1, 2 x 0.5), then the quarter turn: x goes to -z, z to x.
    const float expected[16] = {0, 0, -3, 0, 0, 2, 0, 0, 1, 0, 0, 0,
                                // The offset (10, 5, 0) turned about the origin (100, 20, -50).
                                100, 25, -60, 1};
    for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(draws[0].world[i], expected[i], 1e-4) << i;
    ASSERT_EQ(draws[0].material.size(), 4u);
    EXPECT_FLOAT_EQ(draws[0].material[0], 0.25f);
    EXPECT_FLOAT_EQ(draws[0].material[1], 0.5f);
    EXPECT_FLOAT_EQ(draws[0].material[2], 0.75f);
    EXPECT_FLOAT_EQ(draws[0].material[3], 0.5f);  // the node's alpha
}

TEST_F(EffectModelTest, NodesNamingOneModelShareItAndAMissingModelDrawsNothing) {
    Start({ModelNode("a", "EMBER_LOGS.TXT"), ModelNode("b", "ember_logs.txt"), ModelNode("gone", "NO_SUCH.TXT")});
    CEffect* e = manager_.FindEffect(Play());
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->FindModel(kPlainModel), nullptr);
    EXPECT_FALSE(e->FindModel(kPlainModel)->parts.empty());
    EXPECT_EQ(e->FindNode("gone")->contentKind, 2);  // a model node, even unloaded
    ASSERT_NE(e->FindModel("NO_SUCH.TXT"), nullptr);
    EXPECT_TRUE(e->FindModel("NO_SUCH.TXT")->parts.empty());
    Frame();
    EXPECT_EQ(ModelDraws().size(), 1u) << "the shared model is drawn once, the missing one not at all";
}

TEST_F(EffectModelTest, AnInstanceThatIsNotShownDrawsNoModel) {
    Start({ModelNode("logs", kPlainModel)});
    CEffect* e = manager_.FindEffect(Play());
    ASSERT_NE(e, nullptr);
    e->SetVisible(false);
    Frame();
    EXPECT_TRUE(ModelDraws().empty());
    e->SetVisible(true);
    e->FindNode("logs")->record.detailLevel = 2;
    SetEffectDetailMode(1);  // levels 0 and 1 only
    Frame();
    EXPECT_TRUE(ModelDraws().empty());
    SetEffectDetailMode(0);
    Frame();
    EXPECT_EQ(ModelDraws().size(), 1u);
}

TEST_F(EffectModelTest, TheEffectTheModelAttachesIsNeverCulledAndGoesWithIt) {
    Start({ModelNode("logs", kAttachingModel)});
    const int32_t id = Play();
    CEffect* e = manager_.FindEffect(id);
    ASSERT_NE(e, nullptr);
    const CBaseModel* model = e->FindModel(kAttachingModel);
    ASSERT_NE(model, nullptr);
    const int32_t attached = model->effectInstanceId;
    ASSERT_GT(attached, id);
    ASSERT_NE(manager_.FindEffect(attached), nullptr);
    EXPECT_EQ(manager_.FindEffect(attached)->kindFlags & 0x100u, 0x100u) << "never culled";
    Frame();
    ASSERT_EQ(ModelDraws().size(), 1u);

    manager_.StopEffect(id);
    ASSERT_FALSE(manager_.FindEffect(attached)->IsDead());
    // Unloading the instance clears its model, which stops the effect it
    // attached: the sweep that follows the instance in id order takes it too.
    manager_.SweepDeadEffects();
    EXPECT_EQ(manager_.FindEffect(id), nullptr);
    EXPECT_EQ(manager_.FindEffect(attached), nullptr);
    EXPECT_EQ(manager_.InstanceCount(), 0u);
    Frame();
    EXPECT_TRUE(ModelDraws().empty());
}

TEST_F(EffectModelTest, ADeviceLossClearsTheModelsAndTheRestoreLoadsThemAgain) {
    Start({ModelNode("logs", kPlainModel)});
    CEffect* e = manager_.FindEffect(Play());
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(manager_.DeleteDeviceObjects());
    EXPECT_TRUE(e->FindModel(kPlainModel)->parts.empty());
    ASSERT_TRUE(manager_.RestoreDeviceObjects());
    EXPECT_FALSE(e->FindModel(kPlainModel)->parts.empty());
    Frame();
    EXPECT_EQ(ModelDraws().size(), 1u);
}

}  // namespace effect_model_tests
