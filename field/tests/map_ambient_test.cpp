// The map's ambient sounds round the listener, through a sound-effect
// controller of the headless sound manager.
#include <gtest/gtest.h>

#include "services/settings/client_settings.h"
#include "core/thread/lock_manager.h"
#include "field/ground_attribute.h"
#include "field/map_env_record.h"
#include "media/tests/sound_fixture.h"
#include "tools/field_env_samples.h"

namespace {

class MapAmbientTest : public sound_test::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        LockManager::Create();
        CGroundAttribute::SetGridSize(10, 10);
        GetClientSettings().block.SettingsFlags |= kSettingsSEOn;
        control_ = sound_.CreateSEControl();
        ASSERT_NE(control_, nullptr);
        MapEnvRecord::Instance().SetSoundControl(control_);
    }
    void TearDown() override {
        MapEnvRecord::Instance().Reset();
        MapEnvRecord::Instance().SetSoundControl(nullptr);
        GetClientSettings().block.SettingsFlags &= ~kSettingsSEOn;
        CGroundAttribute::SetGridSize(0, 0);
        LockManager::Destroy();
        SoundFixture::TearDown();
    }
    // One bell on cell (5, 5) with the flags, loaded and applied.
    void LoadBell(uint32_t flags) {
        tools::EseBuilder::Ambient bell;
        bell.soundId = 2020;
        bell.column = 5;
        bell.row = 5;
        bell.radius = 500.0f;
        bell.flags = flags;
        tools::EseBuilder b;
        b.Add(1, tools::EseBuilder::AmbientChunk(1, {bell}));
        MapEnvRecord::Instance().Load(b.Build());
        MapEnvRecord::Instance().Tick(0.0f);  // applies the list (no own player: no sound yet)
    }
    int32_t Handle() const { return MapEnvRecord::Instance().GetAmbientSounds().at(0).handle; }

    CCtrl_SndSE* control_ = nullptr;
};

// Cell (5, 5) of a 10 x 10 grid has its centre at (50, 0, -50).
TEST_F(MapAmbientTest, KeptSoundGoesAtItsRadiusAndComesBack) {
    LoadBell(AmbientSound::kRepeat);
    MapEnvRecord& record = MapEnvRecord::Instance();
    record.UpdateAmbient({50, 0, -50});
    const int32_t first = Handle();
    EXPECT_NE(first, 0);
    EXPECT_TRUE(control_->Exists(first));
    record.UpdateAmbient({550, 0, -50});  // exactly the radius away
    EXPECT_EQ(Handle(), 0);
    EXPECT_FALSE(control_->Exists(first));
    record.UpdateAmbient({100, 0, -50});
    EXPECT_NE(Handle(), 0);
}

TEST_F(MapAmbientTest, SoundEffectsOffReleaseAndOneShotsAreNotKept) {
    LoadBell(AmbientSound::kRepeat);
    MapEnvRecord& record = MapEnvRecord::Instance();
    record.UpdateAmbient({50, 0, -50});
    EXPECT_NE(Handle(), 0);
    GetClientSettings().block.SettingsFlags &= ~kSettingsSEOn;
    record.UpdateAmbient({50, 0, -50});
    EXPECT_EQ(Handle(), 0);
    GetClientSettings().block.SettingsFlags |= kSettingsSEOn;

    LoadBell(0);  // a one-shot: played, never kept
    record.UpdateAmbient({50, 0, -50});
    EXPECT_EQ(Handle(), 0);
}

}  // namespace
