// A whisper that opens a new window plays the whisper sound on the UI sound
// control; one that joins an open window or the chat log plays nothing.
#include <gtest/gtest.h>

#include "app/game_init.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "media/tests/sound_fixture.h"
#include "session/lobby_dispatch.h"
#include "tools/realm/realm_peer.h"
#include "windows/social/whisper_mail.h"

namespace {

constexpr int32_t kWhisperSound = 2070;

class WhisperSoundTest : public sound_test::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // The sound task opens the device on the shell's window and loads
        // the sound tables itself.
        sound_.Release();
        GetShellState().mainWindow = window_;
        InitGameTasks();
        ASSERT_NE(GetUiSoundControl(), nullptr);
        CWhisperMng::GetInstance().CloseAll();
    }
    void TearDown() override {
        CWhisperMng::GetInstance().CloseAll();
        KillRootTask();
        GetShellState().mainWindow = {};
        SoundFixture::TearDown();
    }
    static void Whisper(const std::string& sender, const std::string& text) {
        const RealmRecord r = RealmRecord(206).Text(sender).Text(text);
        ParseLobbyServerMessage(NmwConnHandle{}, r.Data().data(), static_cast<int>(r.Data().size()));
    }
    static int32_t SoundsOf(int32_t soundId, float* volume = nullptr) {
        int32_t n = 0;
        for (int32_t h = 1; h < 16; ++h) {
            const SoundInstance* s = GetUiSoundControl()->Find(h);
            if (s == nullptr || s->soundId != soundId) continue;
            ++n;
            if (volume) *volume = s->volume;
        }
        return n;
    }
};

TEST_F(WhisperSoundTest, OnlyANewWhisperWindowPlaysTheSound) {
    GetClientSettings().block.SettingsFlags |= 0x800;
    Whisper("Mira", "hello");
    ASSERT_TRUE(CWhisperMng::GetInstance().IsOpen(u"Mira"));
    float volume = 0.0f;
    EXPECT_EQ(SoundsOf(kWhisperSound, &volume), 1);
    EXPECT_FLOAT_EQ(volume, 0.5f) << "the new window's sound plays at half volume";
    Whisper("Mira", "again");  // the window is open already
    EXPECT_EQ(SoundsOf(kWhisperSound), 1);

    GetClientSettings().block.SettingsFlags &= ~0x800u;
    Whisper("Tobin", "to the chat log");
    EXPECT_FALSE(CWhisperMng::GetInstance().IsOpen(u"Tobin"));
    EXPECT_EQ(SoundsOf(kWhisperSound), 1);
}

}  // namespace
