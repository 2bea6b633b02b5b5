#include <fstream>

#include "media/tests/sound_fixture.h"
#include "media/voice_manager.h"

namespace {

using namespace sound_test;
namespace snd = platform::sound;

class VoiceTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        voices_.SetDirectory(SoundDirectory());
        voices_.SetVolume(100);
        voices_.SetMute(0);
    }
    void TearDown() override {
        voices_.StopAll();
        SoundFixture::TearDown();
    }
    // The stored (scrambled) bytes of the sample clip.
    std::vector<uint8_t> StoredClip() {
        uint32_t size = 0;
        ArchiveBlock block = LoadArchiveFile(VoiceCueList::kVoiceArchive, "1.VC", &size);
        return block ? std::vector<uint8_t>(block.get(), block.get() + size) : std::vector<uint8_t>{};
    }
    void WriteClip(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream((Root() / "data/sound" / name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::shared_ptr<OggDecoder> Decoder() {
        auto clip = std::make_shared<OggVorbisMemory>();
        EXPECT_TRUE(clip->LoadBytes(StoredClip(), 1, "1.VC"));
        auto decoder = std::make_shared<OggDecoder>();
        EXPECT_TRUE(decoder->Open(clip));
        return decoder;
    }
    int32_t Volume(PCMPlayer& p) {
        int32_t v = 1;
        p.GetBuffer()->GetVolume(&v);
        return v;
    }

    CVoiceManager& voices_ = GetVoiceManager();
};

TEST_F(VoiceTest, PackedArchiveClipPlaysOnceToItsEnd) {
    ArchiveEntry entry;
    const ArchiveIndex* index = GetArchive(VoiceCueList::kVoiceArchive);
    ASSERT_TRUE(index->GetEntry(FindArchiveRecord(index, "1.VC"), entry));
    EXPECT_TRUE(entry.IsPacked());

    const uint32_t start = platform::TimeGetTime();
    const int32_t handle = voices_.PlayFromArchive(VoiceCueList::kVoiceArchive, "1.VC", -1, 1);
    ASSERT_EQ(handle, 1);
    std::shared_ptr<PCMPlayer> player = voices_.FindPlayer(handle);
    ASSERT_TRUE(player);
    // 22050 Hz mono 16-bit: one second of ring.
    EXPECT_EQ(player->GetBuffer()->Size(), 44100u);
    ASSERT_TRUE(WaitFor([&] { return player->GetState() == PCMPlayer::kFinished; }));
    // The 600 ms clip ends once the cursor has passed it in the ring.
    EXPECT_GE(platform::TimeGetTime() - start, 600u);
    EXPECT_FALSE(Device().Voice(*player->GetBuffer())->playing);
    // Finished players leave at the next play.
    EXPECT_EQ(voices_.PlayFromArchive(VoiceCueList::kVoiceArchive, "1.VC", -1, 1), 2);
    EXPECT_FALSE(voices_.FindPlayer(1));
}

TEST_F(VoiceTest, LoopingClipNeverFinishesAndStopPrimesFromTheStart) {
    PCMPlayer player;
    player.SetDevice(sound_.GetDevice());
    ASSERT_TRUE(player.Prepare(Decoder()));
    EXPECT_EQ(player.GetState(), PCMPlayer::kPrimed);
    std::vector<uint8_t> primed(4096);
    {
        snd::LockedRegion region;
        ASSERT_EQ(player.GetBuffer()->Lock(0, 4096, &region), snd::DS_OK);
        std::copy(region.part1, region.part1 + 4096, primed.begin());
    }
    ASSERT_NE(primed, std::vector<uint8_t>(4096, 0));
    ASSERT_TRUE(player.Play(true));
    const uint32_t start = platform::TimeGetTime();
    ASSERT_TRUE(WaitFor([&] { return platform::TimeGetTime() - start > 3000; }));
    EXPECT_EQ(player.GetState(), PCMPlayer::kPlaying);

    player.Stop();
    EXPECT_EQ(player.GetState(), PCMPlayer::kPrimed);
    uint32_t cursor = 1;
    player.GetBuffer()->GetCurrentPosition(&cursor, nullptr);
    EXPECT_EQ(cursor, 0u);
    snd::LockedRegion region;
    ASSERT_EQ(player.GetBuffer()->Lock(0, 4096, &region), snd::DS_OK);
    EXPECT_TRUE(std::equal(primed.begin(), primed.end(), region.part1));
    player.TogglePause();  // from primed: plays again
    EXPECT_EQ(player.GetState(), PCMPlayer::kPlaying);
    player.TogglePause();
    EXPECT_EQ(player.GetState(), PCMPlayer::kPaused);
    player.Reset();
    EXPECT_EQ(player.GetState(), PCMPlayer::kIdle);
    EXPECT_FALSE(player.Play(false));
}

// Players that must not finish while the test looks at them run on the
// system clock: a one-second ring takes a second to play.
class VoiceHandleTest : public VoiceTest {
protected:
    void SetUp() override {
        platform::SetClock(nullptr);
        VoiceTest::SetUp();
    }
};

TEST_F(VoiceHandleTest, HandlesVolumesAndMute) {
    WriteClip("talk.VC", StoredClip());
    ASSERT_EQ(voices_.PlayFile("talk.VC", 150, 1), 1);
    EXPECT_EQ(Volume(*voices_.FindPlayer(1)), 0);
    voices_.SetVolume(50);
    EXPECT_EQ(Volume(*voices_.FindPlayer(1)), -1000);
    EXPECT_EQ(voices_.PlayFile("talk.VC", -1, 1), 2);
    EXPECT_EQ(Volume(*voices_.FindPlayer(2)), -1000);
    voices_.SetMute(1);
    EXPECT_EQ(Volume(*voices_.FindPlayer(1)), -10000);
    EXPECT_EQ(voices_.PlayFileRegion("talk.VC", 0, static_cast<uint32_t>(StoredClip().size()), 100, 1), 3);
    EXPECT_EQ(Volume(*voices_.FindPlayer(3)), -10000);
    voices_.SetMute(0);
    EXPECT_EQ(Volume(*voices_.FindPlayer(3)), -1000);

    voices_.StopAll();
    EXPECT_EQ(voices_.GetPlayerCount(), 0u);
    EXPECT_EQ(voices_.PlayFile("talk.VC", -1, 1), 1);
    voices_.SetVolume(130);
    EXPECT_EQ(voices_.GetDefaultVolume(), 100);
    voices_.SetVolume(-5);
    EXPECT_EQ(voices_.GetDefaultVolume(), 0);
}

TEST_F(VoiceTest, DamagedAndMissingClipsGiveNoHandle) {
    std::vector<uint8_t> stored = StoredClip();
    WriteClip("plain.VC", stored);
    EXPECT_EQ(voices_.PlayFile("plain.VC", -1, 0), 0);  // still scrambled: not Ogg
    std::vector<uint8_t> cut(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(stored.size() / 3));
    WriteClip("cut.VC", cut);
    EXPECT_EQ(voices_.PlayFile("cut.VC", -1, 1), 0);  // headers present, no audio... or refused outright
    EXPECT_EQ(voices_.PlayFile("none.VC", -1, 1), 0);
    EXPECT_EQ(voices_.PlayFromArchive(VoiceCueList::kVoiceArchive, "2.VC", -1, 1), 0);
    EXPECT_EQ(voices_.PlayFromArchive(0, "1.VC", -1, 1), 0);
    EXPECT_EQ(voices_.PlayFileRegion("talk.VC", 1u << 30, 100, -1, 1), 0);
    EXPECT_EQ(voices_.GetPlayerCount(), 0u);

    // Without a sound device nothing plays.
    sound_.Release();
    EXPECT_EQ(voices_.PlayFromArchive(VoiceCueList::kVoiceArchive, "1.VC", -1, 1), 0);
}

TEST_F(VoiceHandleTest, CueListKeepsOnlyKeptVoices) {
    VoiceCueList& cues = GetVoiceCueList();
    ASSERT_TRUE(cues.PlayVoice(1, 1));
    ASSERT_TRUE(cues.PlayVoice(1, 0));
    EXPECT_EQ(cues.GetCueCount(), 2u);  // the kept one plays on
    ASSERT_TRUE(cues.PlayVoice(1, 0));
    EXPECT_EQ(cues.GetCueCount(), 2u);
    // The unkept voice was reset at once and left with the next play's removal.
    EXPECT_FALSE(voices_.FindPlayer(2));
    EXPECT_EQ(voices_.FindPlayer(1)->GetState(), PCMPlayer::kPlaying);
    EXPECT_EQ(voices_.FindPlayer(3)->GetState(), PCMPlayer::kPlaying);
    cues.StopVoice(1);
    EXPECT_EQ(cues.GetCueCount(), 0u);
    EXPECT_EQ(voices_.FindPlayer(1)->GetState(), PCMPlayer::kIdle);
    EXPECT_EQ(voices_.FindPlayer(3)->GetState(), PCMPlayer::kIdle);
    EXPECT_FALSE(cues.PlayVoice(42, 0));
}

// A stop and a new play between two refill passes: the refill starts over
// from the first half rather than carrying on where the old play was.
TEST_F(VoiceHandleTest, PlayRightAfterStopRefillsFromTheStart) {
    PCMPlayer player;
    player.SetDevice(sound_.GetDevice());
    ASSERT_TRUE(player.Prepare(Decoder()));
    const uint32_t half = player.GetBuffer()->Size() / 2;
    auto halfBytes = [&](uint32_t offset) {
        snd::LockedRegion region;
        EXPECT_EQ(player.GetBuffer()->Lock(offset, half, &region), snd::DS_OK);
        return std::vector<uint8_t>(region.part1, region.part1 + region.bytes1);
    };
    const std::vector<uint8_t> primedFirst = halfBytes(0);
    ASSERT_TRUE(player.Play(true));
    // The first half is refilled once the cursor has left it; the refill
    // would take the second half next.
    ASSERT_TRUE(WaitFor([&] { return halfBytes(0) != primedFirst; }));
    player.Stop();
    const std::vector<uint8_t> primedSecond = halfBytes(half);  // the looping clip from its start
    ASSERT_TRUE(player.Play(true));
    const auto replayed = std::chrono::steady_clock::now();
    // Three refill passes while the cursor is still in the first half.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<uint8_t> second = halfBytes(half);
    ASSERT_LT(std::chrono::steady_clock::now() - replayed, std::chrono::milliseconds(900));
    EXPECT_TRUE(second == primedSecond) << "the second half was refilled before the cursor reached it";
}

}  // namespace
