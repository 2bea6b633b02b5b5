/*
 * Drives the headless sound device on a clock that moves only when a test advances it, so cursor
 * positions can be compared exactly. A typical test makes a filled buffer, plays it, steps the
 * clock, then reads the cursor, status, recorded mix or voice gains. Cursors and lock offsets
 * count bytes, so expected frame counts are multiplied by the two bytes of a mono 16-bit frame.
 * The last test checks the gain curves alone, without a device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/os/clock.h"
#include "platform/sound/headless_sound.h"
#include "platform/sound/sound_math.h"

namespace {

using namespace platform;
using namespace platform::sound;

// A headless device at 8000 Hz mono 16-bit output on a hand-stepped clock.
class HeadlessSoundTest : public ::testing::Test {
protected:
    // The primary format has two channels, so a recorded mix holds a left and a right sample per
    // frame. EXPECT is used because ASSERT returns from the function, which a constructor does not
    // allow.
    HeadlessSoundTest() : installed_(clock_) { EXPECT_EQ(device_.SetPrimaryFormat(MakePcmFormat(2, 8000, 16)), DS_OK); }

    // A buffer of frames of a constant 16-bit value.
    std::unique_ptr<SoundBuffer> Make(uint32_t frames, uint32_t flags = 0xE0, uint16_t channels = 1,
                                      int16_t value = 16384, uint32_t rate = 8000) {
        BufferDesc desc;
        desc.flags = flags;
        desc.format = MakePcmFormat(channels, rate, 16);
        // Frames become bytes through the block alignment: 800 mono 16-bit frames make 1600 bytes.
        desc.bufferBytes = frames * desc.format->blockAlign;
        std::unique_ptr<SoundBuffer> buffer;
        EXPECT_EQ(device_.CreateSoundBuffer(desc, &buffer), DS_OK);
        LockedRegion region;
        // The size passed is 0 with the last argument true, so the fill below relies on the length
        // the lock reports in bytes1.
        EXPECT_EQ(buffer->Lock(0, 0, &region, true), DS_OK);
        // part1 is addressed in bytes, hence the step of 2 for each sample. A lock from offset 0
        // does not wrap, so the second part needs no filling.
        for (uint32_t i = 0; i < region.bytes1 / 2; ++i) std::memcpy(region.part1 + i * 2, &value, 2);
        buffer->Unlock(region);
        return buffer;
    }
    // Gives the play cursor as a byte offset; the null second argument leaves the write cursor
    // out.
    uint32_t Cursor(SoundBuffer& b) {
        uint32_t play = 0;
        b.GetCurrentPosition(&play, nullptr);
        return play;
    }
    uint32_t Status(SoundBuffer& b) {
        uint32_t status = 0;
        b.GetStatus(&status);
        return status;
    }

    // Declaration order matters: installed_ takes clock_ and so must be built after it, and the
    // device comes last. Destruction runs the other way, so the clock outlives both.
    ManualClock clock_;
    ScopedClock installed_;
    HeadlessSoundDevice device_;
};

// At 8000 Hz a millisecond is 8 frames. After 50 ms both buffers are at frame 400; after 125 ms
// the loop has covered 1000 frames, which wraps at 800 to frame 200. The one-shot passed its end
// at 100 ms.
TEST_F(HeadlessSoundTest, OneShotStopsAtTheEndAndLoopsWrap) {
    auto once = Make(800);   // 100 ms
    auto loop = Make(800);
    once->Play(0);
    loop->Play(DSBPLAY_LOOPING);
    clock_.AdvanceMilliseconds(50);
    EXPECT_EQ(Cursor(*once), 400u * 2);
    EXPECT_EQ(Status(*once), DSBSTATUS_PLAYING);
    EXPECT_EQ(Status(*loop), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    clock_.AdvanceMilliseconds(75);
    EXPECT_EQ(Status(*once), 0u);
    EXPECT_EQ(Cursor(*once), 0u);           // a finished one-shot rewinds
    EXPECT_EQ(Cursor(*loop), 200u * 2);     // 125 ms into a 100 ms loop
    loop->Stop();
    clock_.AdvanceMilliseconds(30);
    EXPECT_EQ(Cursor(*loop), 200u * 2);     // stop keeps the position
    // The write cursor is expected to equal the play cursor here, at byte 400. Starting from 0
    // makes sure the value came from the call.
    uint32_t write = 0;
    loop->GetCurrentPosition(nullptr, &write);
    EXPECT_EQ(write, 200u * 2);             // no lead while stopped
}

// The rate set on the buffer replaces that of its format: 100 ms at 16000 Hz covers 1600 frames,
// where the original 8000 Hz would cover 800. The two refused values lie just outside
// DirectSound's range of 100 to 200000 Hz.
TEST_F(HeadlessSoundTest, FrequencyScalesTheCursorSpeed) {
    auto b = Make(8000);
    ASSERT_EQ(b->SetFrequency(16000), DS_OK);
    b->Play(0);
    clock_.AdvanceMilliseconds(100);
    EXPECT_EQ(Cursor(*b), 1600u * 2);
    EXPECT_EQ(b->SetFrequency(50), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(200001), DSERR_INVALIDPARAM);
}

// Volume and pan are in hundredths of a decibel, so -2000 is -20 dB, a factor of 0.1. Volume
// applies to both sides and pan only to the right one, which ends at 0.1 * 0.1 = 0.01. From 16384
// that gives about 1638 on the left and 164 on the right.
TEST_F(HeadlessSoundTest, VolumeAndPanReachTheMix) {
    auto b = Make(8000);
    b->SetVolume(-2000);   // a tenth
    b->SetPan(-2000);      // right side a tenth
    // Recording starts before the clock moves, so the mix covers the whole 10 ms.
    device_.RecordMix(true);
    b->Play(0);
    clock_.AdvanceMilliseconds(10);
    const std::vector<int16_t> mix = device_.TakeMix();
    // 10 ms at 8000 Hz is 80 frames, and two channels make 160 samples.
    ASSERT_EQ(mix.size(), 160u);
    EXPECT_NEAR(mix[0], 16384 * 0.1 * 32767 / 32768, 2);
    EXPECT_NEAR(mix[1], 16384 * 0.01 * 32767 / 32768, 2);
    // Volume can only attenuate: 0 is full level, so even 1 is refused.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
}

// Only the copy is played. After 25 ms it stands at frame 200 while the original stays at 0.
TEST_F(HeadlessSoundTest, DuplicatesShareBytesButNotCursors) {
    auto original = Make(800, 0xE0, 1, 1000);
    std::unique_ptr<SoundBuffer> copy;
    ASSERT_EQ(device_.DuplicateSoundBuffer(*original, &copy), DS_OK);
    EXPECT_EQ(device_.BufferCount(), 2u);
    copy->Play(0);
    clock_.AdvanceMilliseconds(25);
    EXPECT_EQ(Cursor(*copy), 200u * 2);
    EXPECT_EQ(Cursor(*original), 0u);
    // The value 1000 was written through the original's lock in Make, so reading it through the
    // copy shows that the duplicate carries the same sound.
    LockedRegion region;
    ASSERT_EQ(copy->Lock(0, 2, &region), DS_OK);
    int16_t seen = 0;
    std::memcpy(&seen, region.part1, 2);
    EXPECT_EQ(seen, 1000);
    original.reset();
    EXPECT_EQ(device_.BufferCount(), 1u);  // the copy keeps the bytes alive
}

// Status is compared as a whole, so losing a looping buffer must also clear its playing and
// looping bits. Restore brings it back stopped, and it has to be played again.
TEST_F(HeadlessSoundTest, LostBuffersRefuseUntilRestored) {
    auto b = Make(800);
    b->Play(DSBPLAY_LOOPING);
    device_.LoseBuffers();
    EXPECT_EQ(Status(*b), DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(b->Play(0), DSERR_BUFFERLOST);
    LockedRegion region;
    EXPECT_EQ(b->Lock(0, 4, &region), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DS_OK);
    EXPECT_EQ(Status(*b), 0u);
    EXPECT_EQ(b->Play(0), DS_OK);
}

// The lock asks for 100 bytes from offset 150 of 200: 50 reach the end and the other 50 continue
// from the start. An offset equal to the size is refused, as is a length greater than the size.
TEST_F(HeadlessSoundTest, LockWrapsAtTheEnd) {
    auto b = Make(100);  // 200 bytes
    LockedRegion region;
    ASSERT_EQ(b->Lock(150, 100, &region), DS_OK);
    EXPECT_EQ(region.bytes1, 50u);
    EXPECT_EQ(region.bytes2, 50u);
    EXPECT_EQ(b->Lock(200, 4, &region), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 201, &region), DSERR_INVALIDPARAM);
}

TEST_F(HeadlessSoundTest, CreateRefusesBadDescriptions) {
    std::unique_ptr<SoundBuffer> b;
    BufferDesc desc{0xE0, 100, MakePcmFormat(1, 8000, 16)};
    EXPECT_EQ(device_.CreateSoundBuffer(desc, &b), DS_OK);
    // 0xB0 are the flags the positional tests use with mono buffers; the same flags with two
    // channels are refused.
    BufferDesc stereo3d{0xB0, 100, MakePcmFormat(2, 8000, 16)};
    EXPECT_EQ(device_.CreateSoundBuffer(stereo3d, &b), DSERR_INVALIDPARAM);
    BufferDesc tiny{0xE0, 2, MakePcmFormat(1, 8000, 16)};
    EXPECT_EQ(device_.CreateSoundBuffer(tiny, &b), DSERR_INVALIDPARAM);
    BufferDesc noFormat{0xE0, 100, std::nullopt};
    EXPECT_EQ(device_.CreateSoundBuffer(noFormat, &b), DSERR_INVALIDPARAM);
    // A mono 16-bit frame takes 2 bytes, so an alignment of 3 contradicts the other fields.
    WaveFormat odd = MakePcmFormat(1, 8000, 16);
    odd.blockAlign = 3;
    BufferDesc oddFormat{0xE0, 100, odd};
    EXPECT_EQ(device_.CreateSoundBuffer(oddFormat, &b), DSERR_INVALIDPARAM);
    // The first call filled b, so finding it empty shows that a refused creation also clears the
    // caller's pointer.
    EXPECT_FALSE(b);
    // A plain buffer has no 3D settings.
    auto plain = Make(10);
    EXPECT_EQ(plain->SetPosition({1, 2, 3}), DSERR_UNSUPPORTED);
}

TEST_F(HeadlessSoundTest, PositionalSoundFallsOffWithDistanceFromTheListener) {
    auto b = Make(8000, 0xB0);
    ASSERT_EQ(b->SetMinDistance(10.0f), DS_OK);
    ASSERT_EQ(b->SetMaxDistance(100.0f), DS_OK);
    SoundListener3D* listener = device_.GetListener();
    ASSERT_NE(listener, nullptr);
    // The listener is moved off the origin so that distances must be measured from it. The first
    // case lies 100 units from the origin but 0 from the listener, and expects full gain.
    listener->SetPosition({100.0f, 0.0f, 0.0f}, DS3D_IMMEDIATE);
    struct Case {
        Vector3 at;
        float gain;
    } cases[] = {
        {{100, 0, 0}, 1.0f},     // at the listener
        {{105, 0, 0}, 1.0f},     // inside the minimum distance
        {{100, 0, 20}, 0.5f},    // 10 / (10 + 10)
        {{100, 40, 0}, 0.25f},   // 10 / (10 + 30)
        {{100, 0, 100}, 0.1f},   // at the maximum
        {{100, 0, 500}, 0.1f},   // no further fall past the maximum
    };
    // The expected gain is min / (min + rolloff * (d - min)), with the distance d held between the
    // minimum 10 and the maximum 100. The voice is read straight after each move, without stepping
    // the clock.
    for (const Case& c : cases) {
        ASSERT_EQ(b->SetPosition(c.at), DS_OK);
        EXPECT_NEAR(device_.Voice(*b)->distanceGain, c.gain, 1e-5) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    // The roll-off factor scales the fall; a deferred one waits for the commit.
    b->SetPosition({100, 0, 20});
    // At distance 20 a factor of 3 gives 10 / (10 + 3 * 10) = 0.25, but the gain must stay at 0.5
    // until the commit.
    listener->SetRolloffFactor(3.0f, DS3D_DEFERRED);
    EXPECT_NEAR(device_.Voice(*b)->distanceGain, 0.5f, 1e-5);
    listener->CommitDeferredSettings();
    EXPECT_NEAR(device_.Voice(*b)->distanceGain, 0.25f, 1e-5);
    // Disabled 3D plays unattenuated and centred.
    b->Set3DMode(DS3DMODE_DISABLE);
    // The source is still 20 units away with the factor at 3, so a gain of 1 shows that distance
    // is ignored in this mode.
    EXPECT_FLOAT_EQ(device_.Voice(*b)->distanceGain, 1.0f);
}

// The source stays at x = 5 and only the listener turns, so the loud side must swap. At distance
// 5, within the minimum of 10, distance leaves the gains alone.
TEST_F(HeadlessSoundTest, PositionalSoundGoesToTheSideItIsOn) {
    auto b = Make(8000, 0xB0);
    b->SetMinDistance(10.0f);  // no fall with distance here
    SoundListener3D* listener = device_.GetListener();
    listener->SetOrientation({0, 0, 1}, {0, 1, 0}, DS3D_IMMEDIATE);
    b->SetPosition({5, 0, 0});  // to the right when facing +z
    // The voice is copied, so turning the listener later cannot change the gains already taken.
    HeadlessVoice right = *device_.Voice(*b);
    EXPECT_GT(right.gains.right, 0.9f);
    EXPECT_LT(right.gains.left, 0.01f);
    listener->SetOrientation({0, 0, -1}, {0, 1, 0}, DS3D_IMMEDIATE);  // turned round
    HeadlessVoice left = *device_.Voice(*b);
    EXPECT_GT(left.gains.left, 0.9f);
    EXPECT_LT(left.gains.right, 0.01f);
}

// Gain is 10^(a / 2000), so -1000 gives 10^-0.5 = 0.316228. At -10000 and below it is exactly 0,
// not the 0.00001 the formula would give. Pan attenuates only the side it moves away from and
// leaves the other at 1.
TEST(SoundMath, AttenuationAndPanCurves) {
    EXPECT_FLOAT_EQ(AttenuationToGain(0), 1.0f);
    EXPECT_NEAR(AttenuationToGain(-2000), 0.1f, 1e-6);
    EXPECT_EQ(AttenuationToGain(-10000), 0.0f);
    EXPECT_EQ(AttenuationToGain(-12000), 0.0f);
    EXPECT_NEAR(PanToGains(10000).left, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(PanToGains(10000).right, 1.0f);
    EXPECT_NEAR(PanToGains(-1000).right, 0.316228f, 1e-5);
    EXPECT_FLOAT_EQ(PanToGains(-1000).left, 1.0f);
}

}  // namespace
