#include "media/tests/sound_fixture.h"

namespace {

using namespace sound_test;
namespace snd = platform::sound;

constexpr int32_t kPlain = 2010;       // 200 ms
constexpr int32_t kPositional = 2020;  // 400 ms

class SoundEffectTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        se_ = sound_.CreateSEControl();
        ASSERT_NE(se_, nullptr);
    }
    CaDSB& Buffer(int32_t handle) { return *se_->Find(handle)->Buffer(); }

    CCtrl_SndSE* se_ = nullptr;
};

TEST_F(SoundEffectTest, HandlesCountUpPerController) {
    EXPECT_EQ(se_->Create(kPlain, 0, 1.0f), 1);
    EXPECT_EQ(se_->Create(kPlain, 0, 1.0f), 2);
    EXPECT_EQ(se_->Create(kPositional, 0, 1.0f), 3);
    EXPECT_EQ(se_->Create(9999, 0, 1.0f), -1);  // not in the table
    EXPECT_EQ(sound_.CreateSEControl()->Create(kPlain, 0, 1.0f), 1);
    EXPECT_EQ(se_->FindBySoundId(kPositional), 3);
    EXPECT_EQ(se_->FindBySoundId(4444), 0);
    // Positional sounds need a positional table entry.
    EXPECT_EQ(se_->Create3D(kPlain, 0, 0, 0, 0, 1, 10, 10, 1.0f), 0);
    EXPECT_EQ(se_->Create3D(kPositional, 0, 0, 0, 0, 1, 10, 10, 1.0f), 4);

    EXPECT_TRUE(se_->Play(0, 8));
    EXPECT_FALSE(se_->Play(-1, 8));
    EXPECT_FALSE(se_->Play(77, 8));
    EXPECT_FALSE(se_->PlayPositional(0, 8));
    EXPECT_FALSE(se_->Exists(0));

    // With sound effects switched off nothing is made, and 0 is accepted.
    GetClientSettings().block.SettingsFlags &= ~kSettingsSEOn;
    EXPECT_EQ(se_->Create(kPlain, 0, 1.0f), 0);
    EXPECT_EQ(se_->Create3D(kPositional, 0, 0, 0, 0, 1, 10, 10, 1.0f), 0);
    EXPECT_TRUE(se_->CreateAndPlay(kPlain, 0, 1.0f, 0.0f));
}

TEST_F(SoundEffectTest, OneShotIsReleasedAfterItStops) {
    ASSERT_TRUE(se_->CreateAndPlay(kPlain, 0, 1.0f, -1.0f));
    const int32_t handle = 1;
    sound_.Update();
    ASSERT_TRUE(se_->Exists(handle));
    snd::SoundBuffer* device = Buffer(handle).GetBuffer();
    EXPECT_TRUE(Device().Voice(*device)->playing);
    EXPECT_EQ(Device().Voice(*device)->gains.right, 0.0f);  // the pan request was applied
    clock_.AdvanceMilliseconds(150);
    sound_.Update();
    EXPECT_TRUE(se_->Exists(handle));
    clock_.AdvanceMilliseconds(100);
    sound_.Update();
    EXPECT_FALSE(se_->Exists(handle));
    EXPECT_EQ(sound_.Update(), 0);  // the dead instance left the registry
}

TEST_F(SoundEffectTest, CreateAndPlayReadsTheFileEachTime) {
    ASSERT_TRUE(se_->CreateAndPlay(kPlain, 0, 1.0f, 0.0f));
    ASSERT_TRUE(se_->CreateAndPlay(kPlain, 0, 1.0f, 0.0f));
    EXPECT_EQ(Buffer(1).GetKind(), 9u);
    EXPECT_EQ(Buffer(2).GetKind(), 9u);
    const int32_t shared = se_->Create(kPlain, 0, 1.0f);
    EXPECT_EQ(Buffer(shared).GetKind(), 11u);
}

TEST_F(SoundEffectTest, LinearAttenuationOfPositionalSounds) {
    const int32_t h = se_->Create3D(kPositional, 4, 0, 0, 0, 100, 1000, 5000, 1.0f);
    ASSERT_GT(h, 0);
    se_->PlayPositional(h, 1);
    struct {
        float distance;
        float factor;
    } cases[] = {{550.0f, 0.55f}, {1000.5f, 0.0f}, {50.0f, 1.0f}, {100.0f, 1.0f}};
    for (const auto& c : cases) {
        se_->SetPosition(h, c.distance, 0, 0);
        sound_.Update();
        EXPECT_NEAR(se_->Find(h)->distanceFactor, c.factor, 1e-6) << c.distance;
        EXPECT_NEAR(se_->Find(h)->lastVolume, c.factor, 1e-6) << c.distance;
    }
    EXPECT_TRUE(Device().Voice(*Buffer(h).GetBuffer())->playing);
    EXPECT_FALSE(se_->IsFinished(h));
    // Played with 3D processing, the device places it as well.
    se_->SetPosition(h, 550, 0, 0);
    sound_.Update();
    EXPECT_LT(Device().Voice(*Buffer(h).GetBuffer())->distanceGain, 1.0f);
}

TEST_F(SoundEffectTest, PlainSoundsAttenuateWithoutALowerBound) {
    const int32_t h = se_->Create(kPlain, 0, 1.0f);
    se_->SetAttenuation(h, 4, 100, 1000, 0);
    se_->Play(h, 1);
    for (auto [x, factor] : {std::pair{1100.0f, 0.0f}, std::pair{2000.0f, -0.9f}}) {
        se_->SetPosition(h, x, 0, 0);  // dropped for plain sounds...
        const_cast<SoundInstance*>(se_->Find(h))->x = x;  // ...whose position comes from their owner
        sound_.Update();
        EXPECT_NEAR(se_->Find(h)->distanceFactor, factor, 1e-5);
        EXPECT_EQ(Volume(Buffer(h)), -10000);
    }
    EXPECT_TRUE(se_->IsFinished(h));  // plain sounds always answer finished
}

TEST_F(SoundEffectTest, FarSoundFadesOutOnceAndStaysSilent) {
    const int32_t h = se_->Create3D(kPositional, 1 | 4, 301, 0, 0, 100, 1000, 300, 1.0f);
    se_->PlayPositional(h, 1);
    sound_.Update();
    const SoundInstance& s = *se_->Find(h);
    EXPECT_TRUE(s.flags & CCtrl_SndSE::kFading);
    EXPECT_NEAR(s.fadeStep, -1.0f / 120, 1e-7);
    for (int i = 0; i < 60; ++i) sound_.Update();
    EXPECT_NEAR(s.fadeStep, -1.0f / 120, 1e-7);  // not restarted while it runs
    for (int i = 0; i < 61; ++i) sound_.Update();
    EXPECT_EQ(s.volume, 0.0f);
    EXPECT_EQ(Volume(Buffer(h)), -10000);
    // Coming back within the distance keeps it silent until a volume request.
    se_->SetPosition(h, 10, 0, 0);
    sound_.Update();
    EXPECT_EQ(Volume(Buffer(h)), -10000);
    EXPECT_TRUE(se_->Exists(h));
    se_->SetVolume(h, 1.0f);
    sound_.Update();
    EXPECT_EQ(Volume(Buffer(h)), 0);
}

TEST_F(SoundEffectTest, FadesAndMasterVolumes) {
    const int32_t h = se_->Create(kPlain, 0, 1.0f);
    se_->Play(h, 1);
    se_->SetVolume(0, 0.5f);  // the controller's master volume
    sound_.Update();
    EXPECT_EQ(Volume(Buffer(h)), -1000);
    se_->FadeTo(h, 0.25f, 2);
    sound_.Update();
    EXPECT_FLOAT_EQ(se_->Find(h)->volume, 0.625f);
    sound_.Update();
    EXPECT_FLOAT_EQ(se_->Find(h)->volume, 0.25f);
    // A fade over no updates lands on its target at once (no division by zero).
    se_->FadeTo(h, 1.0f, 0);
    sound_.Update();
    EXPECT_FLOAT_EQ(se_->Find(h)->volume, 1.0f);
    // A new manager volume reaches playing sounds at once.
    sound_.SetSeVolume(0.5f);
    se_->ReapplyVolume();
    EXPECT_EQ(Volume(Buffer(h)), -2000);
    se_->Release(h);
    EXPECT_FALSE(se_->Exists(h));
    se_->SetVolume(h, 1.0f);  // ignored
}

}  // namespace
