#include <fstream>

#include "media/tests/sound_fixture.h"

namespace {

using namespace sound_test;
namespace snd = platform::sound;

using RingTest = SoundFixture;

uint32_t PlayCursor(CaDSB& b) {
    uint32_t play = 0;
    b.GetBuffer()->GetCurrentPosition(&play, nullptr);
    return play;
}

TEST_F(RingTest, SizesPrefillAndResumePosition) {
    CaDSB_BGM ring;
    ASSERT_TRUE(ring.CreateStream(sound_.GetDevice(), 16, 2, 4, 44100, 5, 1));
    // Five seconds and a spare byte, kept as whole frames.
    EXPECT_EQ(ring.GetBuffer()->Size(), 882000u);
    EXPECT_EQ(ring.GetPrefillSize(), 176400u);
    EXPECT_FALSE(ring.CreateStream(sound_.GetDevice(), 16, 2, 4, 44100, 5, 1));  // already made
    EXPECT_EQ(ring.GetBuffer()->Flags(), CaDSB_BGM::kStreamCaps);

    std::vector<uint8_t> block(1000, 7);
    ASSERT_TRUE(ring.WriteStream(block.data(), 1000, nullptr));
    EXPECT_FALSE(ring.IsPrefilled());
    ring.Resume();
    EXPECT_EQ(PlayCursor(ring), 1000u + 882000u - 176400u);
    EXPECT_TRUE(ring.IsPlaying());

    std::vector<uint8_t> huge(882004, 0);
    EXPECT_FALSE(ring.WriteStream(huge.data(), 882004, nullptr));
    ring.ReleaseStream();
    EXPECT_FALSE(ring.IsValid());
    CaDSB_BGM silent;
    EXPECT_FALSE(silent.CreateStream(sound_.GetDevice(), 16, 0, 4, 44100, 5, 1));  // no bytes per second
}

TEST_F(RingTest, FillingUpToTheEndStartsPrefillingOver) {
    CaDSB_BGM ring;
    ASSERT_TRUE(ring.CreateStream(sound_.GetDevice(), 16, 1, 2, 8000, 1, 1));  // 16000 bytes
    std::vector<uint8_t> block(4000, 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ring.WriteStream(block.data(), 4000, nullptr));
    EXPECT_FALSE(ring.IsPrefilled());
    ASSERT_TRUE(ring.WriteStream(block.data(), 4000, nullptr));
    EXPECT_EQ(ring.GetWritePosition(), 0u);
    EXPECT_FALSE(ring.IsPrefilled());
    EXPECT_EQ(PlayCursor(ring), 0u);
}

TEST_F(RingTest, WriterWaitsOutsideTheLockWhileItsSpanPlays) {
    CaDSB_BGM ring;
    ASSERT_TRUE(ring.CreateStream(sound_.GetDevice(), 16, 1, 2, 8000, 1, 1));
    std::vector<uint8_t> block(8000, 1);
    ASSERT_TRUE(ring.WriteStream(block.data(), 8000, nullptr));
    ring.Play(0);
    // The play cursor sits at 0 with the write cursor just ahead: the span
    // [8000, 16000) wraps onto it, so the writer must wait for the clock.
    ASSERT_TRUE(ring.WriteStream(block.data(), 6000, nullptr));
    const uint64_t before = clock_.SleptMilliseconds();
    ASSERT_TRUE(ring.WriteStream(block.data(), 4000, nullptr));
    EXPECT_GT(clock_.SleptMilliseconds(), before);
    EXPECT_GT(PlayCursor(ring), 0u);
    EXPECT_TRUE(ring.IsPrefilled());
}

class MusicTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        ASSERT_TRUE(CreateBgmPlayer());
        bgm_ = sound_.GetBGMControl();
    }
    void TearDown() override {
        bgm_->Stop();
        DestroyBgmPlayer();
        SoundFixture::TearDown();
    }
    bool WaitUntilPlaying() {
        return WaitFor([&] { return BgmPlayerGetState() == kBgmPlaying && bgm_->IsPlaying(); });
    }

    CCtrl_SndBGM* bgm_ = nullptr;
};

TEST_F(MusicTest, PlaysAcrossTheEndOfTheFileAndFades) {
    ASSERT_TRUE(bgm_->Play(1));
    EXPECT_EQ(bgm_->GetMusicId(), 1);
    ASSERT_TRUE(WaitUntilPlaying());
    EXPECT_EQ(bgm_->GetStream().GetBuffer()->Format(), snd::MakePcmFormat(2, 44100, 16));

    bgm_->StartFade(CCtrl_SndBGM::kFadeIn, 1.0f / 30);
    EXPECT_EQ(Volume(bgm_->GetStream()), -10000);
    for (int i = 0; i < 29; ++i) bgm_->Update();
    EXPECT_EQ(bgm_->GetFadeMode(), CCtrl_SndBGM::kFadeIn);
    bgm_->Update();
    EXPECT_EQ(bgm_->GetFadeMode(), CCtrl_SndBGM::kFadeNone);
    EXPECT_EQ(Volume(bgm_->GetStream()), 0);

    // The file lasts three seconds; the music goes on past its end.
    ASSERT_TRUE(WaitFor([&] { return platform::TimeGetTime() > 7000; }));
    EXPECT_TRUE(WaitUntilPlaying());
    EXPECT_EQ(bgm_->GetMusicId(), 1);

    bgm_->StartFade(CCtrl_SndBGM::kFadeOut, 1.0f / 30);
    for (int i = 0; i < 30; ++i) bgm_->Update();
    EXPECT_EQ(bgm_->GetMusicId(), 0);
    EXPECT_FALSE(bgm_->IsPlaying());
    bgm_->Update();  // a stopped music is not started again
    EXPECT_FALSE(bgm_->GetStream().IsValid());
}

TEST_F(MusicTest, FadesAdvanceOnlyWhileTheMusicPlays) {
    bgm_->StartFade(CCtrl_SndBGM::kFadeIn, 0.5f);
    bgm_->Update();
    EXPECT_FLOAT_EQ(bgm_->GetFadeVolume(), 0.0f);
    EXPECT_EQ(bgm_->GetFadeMode(), CCtrl_SndBGM::kFadeIn);
}

TEST_F(MusicTest, PausedForAJingleAndResumed) {
    ASSERT_TRUE(bgm_->Play(1));
    ASSERT_TRUE(WaitUntilPlaying());
    bgm_->GetStream().Pause();
    EXPECT_EQ(BgmPlayerGetState(), kBgmPaused);
    EXPECT_FALSE(bgm_->IsPlaying());
    bgm_->Resume();
    EXPECT_EQ(BgmPlayerGetState(), kBgmPlaying);
    EXPECT_TRUE(bgm_->IsPlaying());
}

// The reader reports from its own thread whatever the main thread did just
// before: reports of the playing file that arrive after a pause (its end,
// the loop's restart, a start) leave the music paused until it is resumed.
TEST_F(MusicTest, LateReportsOfTheReaderLeaveAPauseStanding) {
    ASSERT_TRUE(bgm_->Play(1));
    ASSERT_TRUE(WaitUntilPlaying());
    bgm_->GetStream().Pause();
    CAudioPlay& player = *GetBgmPlayer();
    for (auto status : {platform::media::WMT_EOF, platform::media::WMT_END_OF_STREAMING,
                        platform::media::WMT_STARTED, platform::media::WMT_BUFFERING_START,
                        platform::media::WMT_BUFFERING_STOP}) {
        player.OnStatus(status, 0);
        EXPECT_EQ(BgmPlayerGetState(), kBgmPaused) << status;
    }
    bgm_->Update();  // paused music is not opened again
    EXPECT_EQ(BgmPlayerGetState(), kBgmPaused);
    EXPECT_FALSE(bgm_->IsPlaying());
    bgm_->Resume();
    EXPECT_EQ(BgmPlayerGetState(), kBgmPlaying);
    EXPECT_TRUE(WaitUntilPlaying());
}

// A start reported while nothing asked for one (a new file not yet started)
// changes nothing; the file's own start does.
TEST_F(MusicTest, AStartReportMovesOnlyAStartingPlayer) {
    BgmPlayerSetFile("none.wma");
    GetBgmPlayer()->OnStatus(platform::media::WMT_STARTED, 0);
    EXPECT_EQ(BgmPlayerGetState(), kBgmNoFile);
    ASSERT_TRUE(bgm_->Play(1));
    EXPECT_TRUE(WaitUntilPlaying());
}

TEST_F(MusicTest, SwitchedOffMusicStartsWhenSwitchedOn) {
    GetClientSettings().block.SettingsFlags &= ~kSettingsBGMOn;
    ASSERT_TRUE(bgm_->Play(1));
    EXPECT_EQ(bgm_->GetMusicId(), 1);
    EXPECT_EQ(BgmPlayerGetState(), kBgmNoFile);
    EXPECT_FALSE(bgm_->Play(99));  // absent from the table
    EXPECT_EQ(bgm_->GetMusicId(), 1);
    GetClientSettings().block.SettingsFlags |= kSettingsBGMOn;
    bgm_->Update();
    EXPECT_TRUE(WaitUntilPlaying());
}

TEST_F(MusicTest, DamagedMusicFilesAreRefused) {
    const std::string path = (Root() / "data/sound/bgm_50.wma").string();
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x30');
    EXPECT_FALSE(bgm_->OpenAndStart(path.c_str()));
    EXPECT_EQ(BgmPlayerGetState(), kBgmNoFile);
    EXPECT_FALSE(bgm_->OpenAndStart((Root() / "data/sound/none.wma").string().c_str()));
    // The reader still plays a good file afterwards.
    ASSERT_TRUE(bgm_->Play(1));
    EXPECT_TRUE(WaitUntilPlaying());
}

}  // namespace
