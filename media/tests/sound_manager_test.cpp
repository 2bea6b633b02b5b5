/*
 * Checks the sound manager against the headless device: creation, volume and rate conversion,
 * buffer sharing, recovery of lost buffers, listener settings and controller lifetime. The fixture
 * has already created the device and loaded both tables when a test body starts. Much of the
 * manager's work is deferred: releasing a buffer, detaching a controller or moving the listener
 * without applying it takes full effect only in the next Update, so the tests look at the state on
 * both sides of that call.
 */
#include "media/tests/sound_fixture.h"

namespace {

using namespace sound_test;
namespace snd = platform::sound;

using SoundManagerTest = SoundFixture;

TEST_F(SoundManagerTest, CreateRefusesAMissingWindowAndASecondDevice) {
    // SetUp left a device behind, and a second Create would be refused for that reason instead of
    // for the missing window.
    sound_.Release();
    EXPECT_FALSE(sound_.Create(platform::WindowHandle{}, 2, 2, 44100, 16));
    EXPECT_FALSE(sound_.IsCreated());
    EXPECT_EQ(sound_.GetCaps(), 0u);
    EXPECT_EQ(sound_.CreateSEControl(), nullptr);
    EXPECT_EQ(sound_.FindSE(2010), nullptr);

    ASSERT_TRUE(sound_.Create(window_, 2, 2, 44100, 16));
    EXPECT_EQ(sound_.GetCaps(), 0x1Bu);
    EXPECT_EQ(Device().PrimaryFormat(), snd::MakePcmFormat(2, 44100, 16));
    // A second device is refused and the first one goes too.
    EXPECT_FALSE(sound_.Create(window_, 2, 2, 44100, 16));
    EXPECT_FALSE(sound_.IsCreated());
    EXPECT_EQ(sound_.GetDevice(), nullptr);
}

TEST_F(SoundManagerTest, VolumePanAndFrequencyMapping) {
    SoundInstance* s = sound_.CreateBuffer("SE_2010.wav", 1, true, true);
    ASSERT_NE(s, nullptr);
    CaDSB& b = *s->plain;
    EXPECT_EQ(b.GetSampleRate(), 22050u);
    // The attenuation is 1000 times the base-2 logarithm of master times volume: 0.5 gives -1000,
    // 0.25 gives -2000 and 0.0021 gives -8895. At 0.002 the formula would give about -8966, but
    // the result is already the floor of -10000.
    struct {
        float master, volume;
        int32_t expected;
    } volumes[] = {{1.0f, 0.0f, -10000}, {1.0f, 0.002f, -10000}, {0.5f, 1.0f, -1000},
                   {0.25f, 1.0f, -2000}, {1.0f, 1.0f, 0},          {1.0f, 0.0021f, -8895}};
    for (const auto& c : volumes) {
        // Set before the buffer's volume, so that SetVolume works with the new master.
        sound_.SetSeVolume(c.master);
        b.SetVolume(c.volume);
        EXPECT_EQ(Volume(b), c.expected) << c.master << " x " << c.volume;
    }
    // The ratio scales the file's own 22050 Hz, and the result is held between 100 and 200000:
    // ratio 10 would give 220500.
    struct {
        float ratio;
        uint32_t hz;
    } rates[] = {{0.0f, 100}, {1.0f, 22050}, {2.0f, 44100}, {10.0f, 200000}};
    for (const auto& c : rates) {
        b.SetFrequencyRatio(c.ratio);
        uint32_t hz = 0;
        b.GetBuffer()->GetFrequency(&hz);
        EXPECT_EQ(hz, c.hz) << c.ratio;
    }
    EXPECT_EQ(VolumeToAttenuation(0.5f), -1000);
    EXPECT_EQ(VolumeToAttenuation(0.0f), -10000);
    // The pan reaches the mixer: full left silences the right side.
    b.SetPan(-2.0f);
    // The loop above ended at volume 0.0021. Full volume is restored so that the silence on the
    // right comes from the pan.
    b.SetVolume(1.0f);
    sound_.SetSeVolume(1.0f);
    EXPECT_EQ(Device().Voice(*b.GetBuffer())->gains.right, 0.0f);
}

TEST_F(SoundManagerTest, SharedBuffersLoadOnceAndDuplicate) {
    // The second argument picks the sort of buffer: 0 fills positional, 1 fills plain.
    SoundInstance* first = sound_.CreateBuffer("SE_2020.wav", 0, true, true);
    SoundInstance* second = sound_.CreateBuffer("SE_2020.wav", 0, true, true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->positional->GetKind(), 5u);
    EXPECT_EQ(second->positional->GetKind(), 11u);  // a duplicate of a positional load
    // With the last argument false the loaded buffer is not shared, so this is a full load again
    // and not a duplicate.
    SoundInstance* fresh = sound_.CreateBuffer("SE_2020.wav", 0, true, false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->positional->GetKind(), 5u);
    SoundInstance* plain = sound_.CreateBuffer("SE_2010.wav", 1, true, true);
    SoundInstance* plainCopy = sound_.CreateBuffer("SE_2010.wav", 1, true, true);
    // A plain load has a kind of its own, but its duplicate reports 11 just like a positional one,
    // so kind 11 does not tell the two apart.
    EXPECT_EQ(plain->plain->GetKind(), 9u);
    EXPECT_EQ(plainCopy->plain->GetKind(), 11u);
    EXPECT_EQ(Device().BufferCount(), 5u);
    EXPECT_EQ(sound_.Update(), 5);

    // A missing file gives no instance, and the half-made one goes at the next update.
    EXPECT_EQ(sound_.CreateBuffer("SE_9999.wav", 1, true, true), nullptr);
    // Five good instances and the failed one, which stays registered until Update.
    EXPECT_EQ(sound_.GetBufferCount(), 6u);
    second->positional->Release();
    // Both the released duplicate and the failed instance go: 6 - 2 = 4.
    EXPECT_EQ(sound_.Update(), 4);
    EXPECT_EQ(sound_.GetBufferCount(), 4u);
}

TEST_F(SoundManagerTest, NonPcmWaveIsRefused) {
    // A wave whose format tag is not PCM is not played as PCM.
    std::ifstream in((Root() / "data/sound/SE_2010.wav").string(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Byte 20 is the low byte of the format tag in a standard wave header, where 1 means PCM.
    bytes[20] = 2;
    std::ofstream((Root() / "data/sound/SE_7777.wav").string(), std::ios::binary) << bytes;
    EXPECT_EQ(sound_.CreateBuffer("SE_7777.wav", 1, true, false), nullptr);
}

TEST_F(SoundManagerTest, LostBuffersAreRestoredWhenAsked) {
    SoundInstance* s = sound_.CreateBuffer("SE_2010.wav", 1, true, true);
    ASSERT_NE(s, nullptr);
    Device().LoseBuffers();
    // The owner does not restore anything itself: once validity has been asked for, the lost flag
    // is gone and Play works.
    EXPECT_TRUE(s->plain->IsValid());
    EXPECT_EQ(s->plain->GetStatus() & snd::DSBSTATUS_BUFFERLOST, 0u);
    s->plain->Play(0);
    EXPECT_TRUE(s->plain->IsPlaying());
}

TEST_F(SoundManagerTest, DeferredListenerSettingsWaitForTheUpdate) {
    SoundListener& listener = sound_.GetListener();
    listener.SetPosition({10, 0, 0}, false);
    EXPECT_TRUE(listener.pending);
    EXPECT_EQ(Device().Listener().position, (snd::Vector3{0, 0, 0}));
    // Distances use the new position even while the device still has the old one. From the origin
    // the result would be about 11.2, not 5.
    EXPECT_FLOAT_EQ(listener.DistanceTo({10, 0, 5}), 5.0f);
    sound_.Update();
    EXPECT_FALSE(listener.pending);
    EXPECT_EQ(Device().Listener().position, (snd::Vector3{10, 0, 0}));
    const snd::Vector3 front{1, 0, 0};
    // The last argument applies the change at once, without an Update. The null top leaves the up
    // vector at (0, 1, 0).
    listener.SetOrientation(&front, nullptr, true);
    EXPECT_EQ(Device().Listener().front, front);
    EXPECT_EQ(Device().Listener().top, (snd::Vector3{0, 1, 0}));
}

TEST_F(SoundManagerTest, DetachedControllersGoAtTheNextUpdate) {
    CCtrl_SndSE* first = sound_.CreateSEControl();
    CCtrl_SndSE* second = sound_.CreateSEControl();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Create(2010, 0, 1.0f), 1);
    first->Detach();
    // Detaching only marks the controller. The next Update destroys it, after which first must not
    // be used.
    EXPECT_EQ(sound_.GetControllers().size(), 2u);
    // The controllers are ordered by number, so the last entry is the newest.
    const int32_t secondNumber = sound_.GetControllers().rbegin()->first;
    sound_.Update();
    ASSERT_EQ(sound_.GetControllers().size(), 1u);
    EXPECT_EQ(sound_.GetControllers().begin()->second.get(), second);
    sound_.CreateSEControl();
    EXPECT_EQ(sound_.GetControllers().rbegin()->first, secondNumber + 1);  // numbers are not reused
}

}  // namespace
