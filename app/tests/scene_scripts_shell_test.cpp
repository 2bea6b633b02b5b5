// The shell's share of the scene scripts and of the in-game draw objects:
// the loader of a map's scripts, the map task that runs them, the return to
// the start-up that drops them, and the device events of the gauge and the
// furniture sprite.
#include <gtest/gtest.h>

#include <string>

#include "app/game_init.h"
#include "app/scene_tasks.h"
#include "app/tests/scene_test_support.h"
#include "chara/tests/chara_fixture.h"
#include "core/fs/client_log.h"
#include "core/fs/tests/local_files_fixture.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "engine3d/draw_object.h"
#include "engine3d/game_model.h"
#include "field/scene_script.h"
#include "game/efi_sprites.h"
#include "platform/os/file_system.h"
#include "session/game_session.h"
#include "tools/scene_script_samples.h"

namespace {

constexpr ArchiveId kSceneScripts = 109;

// The scene-script archive with two scripts of the test, a text that is no
// script and the sample tree's script, beside the sample character's files
// (for the character loader) on the headless device.
class MapSceneScriptTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        tools::ArchiveWriter writer;
        ASSERT_TRUE(writer.Add("harbour.xml", std::string_view(R"(<ROOT name="harbour" loop="10">
            <MODEL name="gull" file="data/model/none"><EFFECT effect="321" start="0.5"/></MODEL></ROOT>)")));
        ASSERT_TRUE(writer.Add("broken.xml", std::string_view("<SCRIPT><MODEL/></SCRIPT>"), true));
        tools::AddSampleSceneScriptRecords(kSceneScripts, writer);
        WritePair(kSceneScripts, writer);
        ASSERT_TRUE(LoadArchiveIndex(kSceneScripts));
        InstallSceneScriptServices();
        HscScriptList::Instance().Clear();
        effect_test::AddTestEffectImages({321, 9932});
    }
    void TearDown() override {
        HscScriptList::Instance().Clear();
        effect_test::ClearTestEffectImages();
        CharaTest::TearDown();
    }
};

TEST_F(MapSceneScriptTest, LoadsAndStartsAScriptAtTheGameClock) {
    ASSERT_EQ(LoadMapSceneScript("harbour.xml"), 1);
    HscScriptList& scripts = HscScriptList::Instance();
    ASSERT_EQ(scripts.RootCount(), 1u);
    const CHscRootObject& root = *scripts.Root(0);
    EXPECT_EQ(root.name, "harbour");
    EXPECT_FLOAT_EQ(root.time, static_cast<float>(GetGameServerTime() % 10));
    ASSERT_EQ(root.Children().size(), 1u);
    const auto& gull = static_cast<const CHscModelObject&>(*root.Children()[0]);
    ASSERT_NE(gull.Model(), nullptr);  // made at the start; its file does not exist, so it has no parts
    EXPECT_TRUE(gull.Model()->parts.empty());
    EXPECT_EQ(gull.Model()->ownerId, gull.objectId);
    scripts.Tick(10.0f);  // a whole loop later the effect key has been crossed
    EXPECT_EQ(GetRunningEffectNumber(gull.DefaultSlot().instance), 321);
    EXPECT_EQ(CEffectManager::Instance().GetOwner(gull.DefaultSlot().instance), gull.objectId);
}

TEST_F(MapSceneScriptTest, RefusesWhatIsNoScript) {
    EXPECT_EQ(LoadMapSceneScript(nullptr), 0);
    EXPECT_EQ(LoadMapSceneScript("missing.xml"), 0);
    EXPECT_EQ(HscScriptList::Instance().RootCount(), 0u);  // nothing read, nothing made
    SetClientLogCaption(u"client");
    GetClientLog().ResetPath();
    EXPECT_EQ(LoadMapSceneScript("broken.xml"), 0);
    ASSERT_EQ(HscScriptList::Instance().RootCount(), 1u);  // its empty root stays until the list is cleared
    EXPECT_TRUE(HscScriptList::Instance().Root(0)->Children().empty());
    std::string log;
    for (char16_t c : vyr_test::FromLe(vyr_test::ReadBytes(platform::NativePath(GetClientLog().GetPath())))) {
        log.push_back(static_cast<char>(c));
    }
    EXPECT_NE(log.find("scene script broken.xml refused: no ROOT element"), std::string::npos) << log;
    GetClientLog().ResetPath();
}

TEST_F(MapSceneScriptTest, TheSampleScriptPlaysWithTheSampleCharacterModel) {
    ASSERT_EQ(LoadMapSceneScript(tools::kSampleSceneScriptName), 1);
    const CHscRootObject& root = *HscScriptList::Instance().Root(0);
    ASSERT_EQ(root.Children().size(), 1u);
    const auto& model = static_cast<const CHscModelObject&>(*root.Children()[0]);
    ASSERT_NE(model.Model(), nullptr);
    EXPECT_FALSE(model.Model()->parts.empty());  // the description record and its geometry loaded
    EXPECT_TRUE(model.Model()->channels[0].HasMotion());
    EXPECT_EQ(HscScriptList::Instance().FindModel(model.objectId), model.Model());
    EXPECT_FLOAT_EQ(model.time, static_cast<float>(GetGameServerTime() % 12));

    // Run to 1.5 s into the loop: half way along the first quarter circle.
    HscScriptList::Instance().Tick(12.0f - model.time + 1.5f);
    EXPECT_NEAR(model.time, 1.5f, 1e-3f);
    EXPECT_NEAR(model.Model()->local.position.x, 150.0f, 1e-2f);
    EXPECT_NEAR(model.Model()->local.position.z, 150.0f, 1e-2f);
    ASSERT_NE(model.FindSlot("trail"), nullptr);
    EXPECT_EQ(GetRunningEffectNumber(model.FindSlot("trail")->instance), 9932);
    HscScriptList::Instance().Tick(4.0f);  // 5.5 s: fading towards 0.2
    EXPECT_NEAR(model.Model()->parts[0]->alpha, 0.6f, 1e-3f);
    HscScriptList::Instance().Tick(1.0f);  // 6.5 s: the motion pauses
    EXPECT_NE(model.Model()->channels[0].flags & 0x4u, 0u);
    HscScriptList::Instance().Tick(2.0f);  // 8.5 s: and plays on
    EXPECT_EQ(model.Model()->channels[0].flags & 0x4u, 0u);
}

class SceneScriptTaskTest : public scene_test::SceneTest {
protected:
    ~SceneScriptTaskTest() override { HscScriptList::Instance().Clear(); }
};

TEST_F(SceneScriptTaskTest, TheMapTaskRunsTheScriptsAndTheStartupDropsThem) {
    CHscRootObject* root = HscScriptList::Instance().CreateRoot("r");
    ASSERT_EQ(ParseSceneScript(*root, R"(<ROOT><POS x="0"/><POS x="100" end="1"/></ROOT>)"), kHscParsed);
    root->SetTime(0);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(root->time, 0.25f);
    EXPECT_FLOAT_EQ(root->position.x, 25.0f);
    ResetToStartup();
    EXPECT_EQ(HscScriptList::Instance().RootCount(), 0u);
}

TEST_F(SceneScriptTaskTest, TheMapTaskTakesItsScriptsAlongWhenTheClientEnds) {
    HscScriptList::Instance().CreateRoot("r");
    KillRootTask();
    EXPECT_EQ(HscScriptList::Instance().RootCount(), 0u);
}

TEST(InGameDrawObjects, GaugeAndFurnitureSpriteFollowDeviceEvents) {
    CLongAtkGauge& gauge = GetLongAtkGauge();
    CNotSetFurnitureSprt& sprite = GetNotSetFurnitureSprt();
    EXPECT_EQ(gauge.id, -1);
    EXPECT_EQ(gauge.texture, nullptr);
    bool listed[2] = {false, false};
    for (CDrawObject* o = FirstDrawObject(); o; o = o->Next()) {
        listed[0] = listed[0] || o == &gauge;
        listed[1] = listed[1] || o == &sprite;
    }
    EXPECT_TRUE(listed[0] && listed[1]);  // built before main, in the device's list
    EXPECT_FALSE(gauge.Owned());          // never deleted by the list's clean-up

    gauge.RestoreDeviceObjects();
    sprite.RestoreDeviceObjects();
    EXPECT_TRUE(gauge.Efi(0).TexturesLoaded() && gauge.Efi(1).TexturesLoaded());
    EXPECT_TRUE(sprite.Efi(0).TexturesLoaded());
    gauge.InvalidateDeviceObjects();
    sprite.InvalidateDeviceObjects();
    EXPECT_FALSE(gauge.Efi(0).TexturesLoaded() || gauge.Efi(1).TexturesLoaded());
    EXPECT_FALSE(sprite.Efi(0).TexturesLoaded());
}

}  // namespace
