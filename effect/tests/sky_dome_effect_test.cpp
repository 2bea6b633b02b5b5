// The sky's dome and its effect, from a map's environment: Harrow ford's
// environment names the packaged dome whose description attaches the sample
// glow; the sky marks that effect as its own (kind 0x200), so it is shown
// wherever the view looks, where an ordinary effect at the same place is
// culled; on a map that publishes its dome, the dome is the last owner an
// effect is placed by. A terrain whose description attaches an effect marks
// it with the terrain's bit.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "chara/chara_load_parser.h"
#include "chara/tests/chara_effects_fixture.h"
#include "effect/effect.h"
#include "effect/effect_draw.h"
#include "effect/effect_manager.h"
#include "effect/model_effects.h"
#include "effect/vyr_effect.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "field/map_env_record.h"
#include "field/sky.h"
#include "tools/chara_samples.h"
#include "tools/effect_samples.h"
#include "tools/field_env_samples.h"

namespace sky_dome_effect_tests {

constexpr int32_t kOrdinaryEffect = 1001;
constexpr int32_t kPublishingMap = 90000001;  // kind 12

class SkyDomeEffectTest : public chara_test::CharaEffectsTest {
protected:
    void SetUp() override {
        CharaEffectsTest::SetUp();
        const std::vector<uint8_t> glow = tools::SampleEffectImages().at(tools::kSampleDomeEffect);
        WritePack({{tools::kSampleDomeEffect, glow}, {kOrdinaryEffect, glow}});
        for (ArchiveId id : {tools::kCharaDescArchive, tools::kCharaGeometryArchive}) {
            tools::ArchiveWriter writer;
            tools::AddFieldSampleRecords(id, writer);
            WritePair(id, writer);
            ASSERT_TRUE(LoadArchiveIndex(id));
        }
        CCharaLoadParser::Client().PrimeFromIndex(-1);
        manager_.Initialize(0);
        CEffectManager::SetGlobal(&manager_);
        InstallModelEffects(true);
        CFieldMap::Instance().SetMap(tools::kSampleFordMapId, 255, 255, 0);
    }
    void TearDown() override {
        CFieldMap::Instance().GetSky().Clear();
        CFieldMap::Instance().SetSkyFlag(false);
        CFieldMap::Instance().SetMap(0, 255, 255, 0);
        InstallModelEffects(false);
        CEffectManager::SetGlobal(nullptr);
        manager_.Finalize();
        CCharaLoadParser::Client().ClearCache(-1);
        ClearEffectViewPlanes();
        CharaEffectsTest::TearDown();
    }
    // The ford's environment, as the map load hands it over.
    static void LoadFordEnvironment() {
        ASSERT_TRUE(MapEnvRecord::Instance().Load(tools::SampleFieldEnvironment(tools::kSampleEffectDome)));
    }
    static CEffect* DomeEffect() {
        return CEffectManager::Instance().FindEffect(CFieldMap::Instance().GetSky().GetDomeEffectInstance());
    }
    static Vector3 Placed(CEffect& effect) { return effect.Root() != nullptr ? effect.Root()->position : Vector3{}; }
    static void RunEffects() {
        for (int i = 0; i < 3; ++i) CEffectManager::Instance().UpdateAll(1.0f / 30.0f);
    }
    // A view whose near plane faces +z from z = 5000: the world's middle
    // lies far behind it.
    static void LookAwayFromTheMiddle() {
        std::array<std::array<float, 4>, 6> planes{};
        for (auto& plane : planes) plane = {0.0f, 0.0f, 0.0f, 1.0f};
        planes[0] = {0.0f, 0.0f, 1.0f, -5000.0f};
        SetEffectViewPlanes(planes);
    }

    CVyrEffectManager manager_;
};

TEST_F(SkyDomeEffectTest, TheFordsDomeOwnsItsEffectWhichShowsWhereAnOrdinaryOneIsCulled) {
    LoadFordEnvironment();
    CEffect* dome = DomeEffect();
    ASSERT_NE(dome, nullptr) << "the packaged dome attaches its effect";
    EXPECT_EQ(dome->effectId, tools::kSampleDomeEffect);
    EXPECT_EQ(dome->kindFlags, 0x200u) << "the sky's kind";

    const Vector3 middle{0.0f, 0.0f, 0.0f};
    const int32_t ordinaryId = CEffectManager::Instance().PlayEffectWithTarget(kOrdinaryEffect, &middle, -1, -1, 1,
                                                                             -1.0f, true, nullptr);
    CEffect* ordinary = CEffectManager::Instance().FindEffect(ordinaryId);
    ASSERT_NE(ordinary, nullptr);
    RunEffects();
    ASSERT_TRUE(dome->IsLoaded());
    ASSERT_TRUE(ordinary->IsLoaded());
    LookAwayFromTheMiddle();
    dome->UpdateVisibility(false);
    ordinary->UpdateVisibility(false);
    EXPECT_TRUE(dome->inView) << "the sky's effect is never culled";
    EXPECT_FALSE(ordinary->inView) << "an ordinary effect behind the view is";

    // A device restore loads the dome again and marks its new effect.
    SkyMgr& sky = CFieldMap::Instance().GetSky();
    ASSERT_TRUE(sky.DeleteDeviceObjects());
    ASSERT_TRUE(sky.RestoreDeviceObjects());
    ASSERT_NE(DomeEffect(), nullptr);
    EXPECT_EQ(DomeEffect()->kindFlags, 0x200u);
}

TEST_F(SkyDomeEffectTest, APublishedDomeIsTheLastOwnerAnEffectIsPlacedBy) {
    CFieldMap::Instance().SetMap(kPublishingMap, 255, 255, 0);
    LoadFordEnvironment();
    SkyMgr& sky = CFieldMap::Instance().GetSky();
    ASSERT_NE(sky.GetPublishedDome(), nullptr);
    sky.Update(0.1f);  // the dome stands at the world's middle
    const Vector3 away{3000.0f, 0.0f, 3000.0f};
    // An owner id no character or scene object has: the dome's place.
    const int32_t lost = CEffectManager::Instance().PlayEffectWithTarget(kOrdinaryEffect, &away, 4321, 4321, 1, -1.0f,
                                                                       true, nullptr);
    // No owner at all: its own place.
    const int32_t placed =
        CEffectManager::Instance().PlayEffectWithTarget(kOrdinaryEffect, &away, -1, -1, 1, -1.0f, true, nullptr);
    RunEffects();
    CEffect* lostEffect = CEffectManager::Instance().FindEffect(lost);
    CEffect* placedEffect = CEffectManager::Instance().FindEffect(placed);
    ASSERT_NE(lostEffect, nullptr);
    ASSERT_NE(placedEffect, nullptr);
    ASSERT_TRUE(lostEffect->IsLoaded());
    EXPECT_NEAR(Placed(*lostEffect).x, 0.0f, 1.0f);
    EXPECT_NEAR(Placed(*lostEffect).z, 0.0f, 1.0f);
    EXPECT_NEAR(Placed(*placedEffect).x, away.x, 1.0f);

    // Without a published dome the lost one stays where it was played.
    CFieldMap::Instance().SetMap(tools::kSampleFordMapId, 255, 255, 0);
    LoadFordEnvironment();
    ASSERT_EQ(CFieldMap::Instance().GetSky().GetPublishedDome(), nullptr);
    const int32_t stays = CEffectManager::Instance().PlayEffectWithTarget(kOrdinaryEffect, &away, 4321, 4321, 1, -1.0f,
                                                                        true, nullptr);
    RunEffects();
    ASSERT_NE(CEffectManager::Instance().FindEffect(stays), nullptr);
    EXPECT_NEAR(Placed(*CEffectManager::Instance().FindEffect(stays)).x, away.x, 1.0f);
}

}  // namespace sky_dome_effect_tests

namespace sky_dome_effect_tests {

TEST_F(SkyDomeEffectTest, TheTerrainsOwnEffectGainsTheTerrainBitBesideItsKind) {
    CGroundModelForCli ground;
    ASSERT_TRUE(ground.Load(std::string(tools::kSampleEffectDome) + ".txt"));
    const CVyrBaseModel* terrain = ground.GetPart(CGroundModel::kTerrainOwnerId);
    ASSERT_NE(terrain, nullptr);
    CEffect* effect = CEffectManager::Instance().FindEffect(terrain->effectInstanceId);
    ASSERT_NE(effect, nullptr) << "the description attaches its effect";
    EXPECT_EQ(effect->owner, CGroundModel::kTerrainOwnerId);
    EXPECT_EQ(effect->kindFlags, 0x40u | 0x80u);
}

}  // namespace sky_dome_effect_tests
