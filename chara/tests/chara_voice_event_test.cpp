// A motion's voice event: the clip it names is read from the voice
// directory as the game stores its clips (scrambled) and plays at the voice
// manager's default volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chara/tests/chara_fixture.h"
#include "core/archive/clip_scramble.h"
#include "media/sound_manager.h"
#include "media/voice_manager.h"
#include "platform/os/process.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "tools/sound/sound_samples.h"

namespace {

namespace fs = std::filesystem;

// Sends motion events straight to a loaded player and reads the outcome back from the voice
// manager: its player count and the volume of the buffer it plays. SetUp opens the sound device on
// a headless window, then points the manager at a scratch directory that WriteClip fills. The
// manager and the sound device are shared by the whole process, so TearDown stops them and puts
// the volume back.
class CharaVoiceEventTest : public CharaTest {
protected:
    CharaVoiceEventTest()
        : windows_(std::make_unique<platform::HeadlessWindowBackend>()), installedWindows_(windows_) {}

    void SetUp() override {
        CharaTest::SetUp();
        windows_.RegisterClass({u"VYR", 0, nullptr});
        const platform::WindowHandle window = windows_.CreateWindowEx(0, u"VYR", u"vyr", 0, {0, 0, 64, 64});
        ASSERT_TRUE(CMgr_3DSound::GetInstance().Create(window, 2, 2, 44100, 16));
        fs::create_directories(directory_);
        CVoiceManager& voices = GetVoiceManager();
        voices.StopAll();
        voices.SetDirectory(directory_.string());
        voices.SetMute(0);
        // Half volume sets the default apart from full volume: 50 here has to reach the buffer as
        // 0.5.
        voices.SetVolume(50);
    }
    void TearDown() override {
        // Playback stops before the sound device is released, and the clip files go last.
        GetVoiceManager().StopAll();
        GetVoiceManager().SetVolume(100);
        CMgr_3DSound::GetInstance().Release();
        fs::remove_all(directory_);
        CharaTest::TearDown();
    }
    void WriteClip(const char* name, bool scrambled) {
        std::vector<uint8_t> clip = tools::EncodeOggVorbis(tools::MakeTone(22050, 1, 300, 440.0), 1, 22050);
        ASSERT_FALSE(clip.empty());
        if (scrambled) ScrambleClip(clip);
        std::ofstream(directory_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
    }

    // The order of these two matters: installedWindows_ is constructed from windows_, so it must
    // be declared after it and is destroyed before it.
    platform::WindowSystem windows_;
    platform::ScopedWindowSystem installedWindows_;
    // The process id keeps test processes that run side by side out of each other's clips.
    const fs::path directory_ =
        fs::temp_directory_path() / ("vyr_chara_voices_" + std::to_string(platform::GetProcessId()));
};

TEST_F(CharaVoiceEventTest, TheNamedClipPlaysUnscrambledAtTheDefaultVolume) {
    WriteClip("7.VC", true);
    WriteClip("8.VC", false);
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsLive() && player->IsDrawReady());
    CVoiceManager& voices = GetVoiceManager();

    player->OnMotionEvent(0.0f, {"VC", "7.VC"});
    ASSERT_EQ(voices.GetPlayerCount(), 1u) << "the stored clip is unscrambled before it is decoded";
    std::shared_ptr<PCMPlayer> clip = voices.FindPlayer(1);
    ASSERT_TRUE(clip);
    int32_t attenuation = 1;
    clip->GetBuffer()->GetVolume(&attenuation);
    EXPECT_EQ(attenuation, VolumeToAttenuation(0.5f));

    // The count stays at 1, the player of the first clip, so the plain file has added none.
    player->OnMotionEvent(0.0f, {"VC", "8.VC"});
    EXPECT_EQ(voices.GetPlayerCount(), 1u) << "a clip stored plain is not a clip of the game";
}

}  // namespace
