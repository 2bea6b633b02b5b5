#include "app/scene_tasks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "services/ingame_utils.h"
#include "services/task_roots.h"
#include "ui/framework/text_color_table.h"
#include "chara/client_chara.h"
#include "chara/own_player_checks.h"
#include "field/ingame_view.h"
#include "field/field_tasks.h"
#include "app/tests/scene_test_support.h"
#include "field/camera.h"
#include "field/weather.h"
#include "app/event_world.h"
#include "app/map_change.h"
#include "field/field_map.h"
#include "field/map_env_record.h"
#include "game/server_events.h"
#include "media/sound_se.h"
#include "media/voice_manager.h"
#include "tools/field_env_samples.h"
#include "media/bgm_stream.h"
#include "media/sound_manager.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/fs/read_buffer.h"
#include "platform/os/process.h"
#include "platform/sound/headless_sound.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "windows/login/opening.h"
#include "tools/tests/sample_tree_once.h"

namespace {

namespace fs = std::filesystem;

// The sound side of the client on the headless device: the sample data tree
// (a copy of the program's one tree), its archives and sound tables, a main window for the
// device, and the music player. Set up before the scene's task tree starts.
class SoundEnvironment {
protected:
    SoundEnvironment() : windows_(std::make_unique<platform::HeadlessWindowBackend>()), installed_(windows_) {
        windows_.RegisterClass({kClassName, 0, nullptr});
        GetShellState().mainWindow = windows_.CreateWindowEx(0, kClassName, kCaption, 0, {0, 0, 64, 64});
        static const Tree tree;
        vanta::vntFileLoader::Create();
        SetBaseDirectory(tree.root.string().c_str());
        ReserveReadBuffer(kStartupReadBufferSize);
        EXPECT_TRUE(OpenAllArchives());
        SetTableReadCallback(ReadTable);
        GetClientSettings().block.SettingsFlags |= kSettingsBGMOn | kSettingsSEOn;
        EXPECT_TRUE(CreateBgmPlayer());
    }
    ~SoundEnvironment() {
        DestroyBgmPlayer();
        CMgr_3DSound::GetInstance().Release();
        SetTableReadCallback(nullptr);
        GetClientSettings() = ClientSettings{};
        CloseAllArchives();
        FreeReadBuffer();
        vanta::vntFileLoader::Destroy();
        GetShellState().mainWindow = {};
    }

private:
    // The sample tree with three music files (1, 2 and 7, all the sample theme).
    struct Tree {
        Tree() : root(fs::temp_directory_path() / ("vyr_scene_sound_" + std::to_string(platform::GetProcessId()))) {
            fs::remove_all(root);
            std::string error;
            EXPECT_TRUE(tools::SampleTreeOnce::Get().CopyTo(root, &error)) << error;
            for (const char* name : {"bgm_02.wma", "bgm_07.wma"}) {
                fs::copy_file(root / "data/sound/bgm_01.wma", root / "data/sound" / name);
            }
        }
        ~Tree() { fs::remove_all(root); }
        fs::path root;
    };
    // The music table names 1, 2 and 7; every other table comes from the archive.
    static int32_t ReadTable(const char* name, uint32_t* size) {
        if (std::string(name) != "sound_bgm.csv") return ReadTableArchiveFile(name, size) ? 1 : 0;
        static const char kMusic[] = "theme,1\ntheme,2\ntheme,7\n";
        std::memcpy(GetReadBuffer(), kMusic, sizeof(kMusic) - 1);
        *size = sizeof(kMusic) - 1;
        return 1;
    }

    platform::WindowSystem windows_;
    platform::ScopedWindowSystem installed_;
};

class SoundTaskTest : private SoundEnvironment, public scene_test::SceneTest {
protected:
    // The opening scene hands over to the title after its logo frames, and the
    // title asks for its own music: on a loaded machine the waits below run
    // that many frames, so the scenes are taken out of the music's way.
    SoundTaskTest() {
        if (TaskNode* opening = Task_Find(GetGameTask(), kTagTorv, kOpeningTaskId)) Task_Kill(opening);
    }
    ~SoundTaskTest() override { StopSpecialBgm(); }

    bool Playing(int32_t id) {
        return FramesUntil([&] { return music_.GetMusicId() == id && music_.IsPlaying(); });
    }
    bool FadeDone() { return FramesUntil([&] { return music_.GetFadeMode() == CCtrl_SndBGM::kFadeNone; }); }
    // What the music and its player are doing, for a failed wait.
    std::string MusicState() {
        return "music " + std::to_string(music_.GetMusicId()) + (music_.IsPlaying() ? " playing" : " silent") +
               ", player state " + std::to_string(BgmPlayerGetState()) + ", fade " +
               std::to_string(music_.GetFadeMode()) + (music_.GetStream().IsValid() ? ", ring" : ", no ring");
    }

    CCtrl_SndBGM& music_ = *CMgr_3DSound::GetInstance().GetBGMControl();
};

TEST_F(SoundTaskTest, RequestsFadeTheOldMusicOutBeforeTheNewStarts) {
    ASSERT_TRUE(CMgr_3DSound::GetInstance().IsCreated());
    PlayBgm(1);
    Frame();
    EXPECT_EQ(music_.GetMusicId(), 1);
    EXPECT_EQ(music_.GetFadeMode(), CCtrl_SndBGM::kFadeIn);
    ASSERT_TRUE(Playing(1));
    ASSERT_TRUE(FadeDone());

    PlayBgm(1);  // the music already playing: nothing changes
    EXPECT_EQ(music_.GetFadeMode(), CCtrl_SndBGM::kFadeNone);
    PlayBgm(2);
    // The old one fades out first: still the music, fading. (How many frames
    // the fade lasts depends on the frame time, so no frame runs here.)
    EXPECT_EQ(music_.GetFadeMode(), CCtrl_SndBGM::kFadeOut);
    EXPECT_EQ(music_.GetMusicId(), 1);
    ASSERT_TRUE(Playing(2));
    ASSERT_TRUE(FadeDone());

    RestartBgm();
    Frame();
    EXPECT_EQ(music_.GetMusicId(), 2);
    EXPECT_EQ(music_.GetFadeMode(), CCtrl_SndBGM::kFadeNone);  // no fade-in on a restart
    EXPECT_TRUE(Playing(2)) << MusicState();
}

TEST_F(SoundTaskTest, UnknownMusicClearsTheRequestAndIsNotRetried) {
    PlayBgm(99);
    Frame();
    EXPECT_EQ(music_.GetMusicId(), 0);
    EXPECT_EQ(music_.GetFadeMode(), CCtrl_SndBGM::kFadeIn);  // the fade-in starts all the same
    Frame();
    EXPECT_FALSE(music_.IsPlaying());
    EXPECT_EQ(BgmPlayerGetState(), kBgmNoFile);
}

TEST_F(SoundTaskTest, SpecialMusicHoldsRequestsUntilItStops) {
    PlayBgm(1);
    ASSERT_TRUE(Playing(1));
    PlaySpecialBgm(2010);  // a sound effect of the sample table
    EXPECT_EQ(GameStateFlags & 0x10, 0x10u);
    EXPECT_EQ(BgmPlayerGetState(), kBgmPaused);
    EXPECT_FALSE(music_.IsPlaying());
    EXPECT_FALSE(IsSpecialBgmFinished());

    PlayBgm(7);
    Frame();
    Frame();
    EXPECT_FALSE(music_.IsPlaying());  // waits for the special music
    StopSpecialBgm();
    EXPECT_EQ(GameStateFlags & 0x10, 0u);
    EXPECT_TRUE(Playing(7));
}

TEST_F(SoundTaskTest, StoppingSpecialMusicResumesOnlyPausedMusic) {
    PlayBgm(1);
    ASSERT_TRUE(Playing(1));
    StopBgm();
    ASSERT_NE(BgmPlayerGetState(), kBgmPaused);
    PlaySpecialBgm(2010);
    StopSpecialBgm();
    Frame();
    EXPECT_FALSE(music_.IsPlaying());  // stopped music stays stopped
    EXPECT_NE(BgmPlayerGetState(), kBgmPlaying);
}

// The server's music, sound and jingle commands on the shell's own sound.
class EventSoundTest : public SoundTaskTest {
protected:
    EventSoundTest() {
        previous_ = SetEventWorld(nullptr);
        InstallShellEventWorld();
    }
    ~EventSoundTest() override {
        SetEventWorld(std::move(previous_));
        ClientStateWord &= ~kJingleBit;
    }
    // Runs one command now, its data the words in order.
    static void Run(int32_t code, const std::vector<int32_t>& words) {
        std::vector<uint8_t> data;
        for (int32_t w : words) {
            for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
        }
        RunEventCommand(code, data.data(), data.size());
    }
    // The map's own music as its environment file names it.
    static void SetMapMusic(uint32_t music) {
        tools::EseBuilder ese;
        ese.Add(1, tools::EseBuilder::AmbientChunk(music, {}));
        MapEnvRecord::Instance().Load(ese.Build());
    }
    static constexpr uint32_t kJingleBit = 0x10;
    static constexpr int32_t kOwn = 1;
    std::unique_ptr<EventWorld> previous_;
};

TEST_F(EventSoundTest, MusicCommandPlaysFadesAndSetsTheVolume) {
    PlayBgm(1);
    ASSERT_TRUE(Playing(1));
    ASSERT_TRUE(FadeDone());
    Run(COMM_RECV_MUSIC, {kOwn, 2, 40});  // volume in percent
    EXPECT_FLOAT_EQ(music_.GetSetVolume(), 0.4f);
    Run(COMM_RECV_MUSIC, {kOwn, 2, 100});
    Run(COMM_RECV_MUSIC, {kOwn, 1, 0});  // fade out
    EXPECT_EQ(music_.GetFadeMode(), CCtrl_SndBGM::kFadeOut);
    ASSERT_TRUE(FramesUntil([&] { return !music_.IsPlaying(); })) << MusicState();

    // A negative number asks for the map's own music.
    SetMapMusic(7);
    MapEnvRecord::Instance().Tick(0.0f);  // the map starts its music itself
    ASSERT_TRUE(Playing(7));
    PlayBgm(2);
    ASSERT_TRUE(Playing(2));
    ASSERT_TRUE(FadeDone());
    Run(COMM_RECV_MUSIC, {kOwn, 0, -1});
    EXPECT_TRUE(Playing(7)) << MusicState();
    ASSERT_TRUE(FadeDone());
    // Without music of its own the map's music fades out.
    SetMapMusic(0);
    MapEnvRecord::Instance().Reset();  // the load's music request is not run
    Run(COMM_RECV_MUSIC, {kOwn, 0, -1});
    EXPECT_EQ(music_.GetFadeMode(), CCtrl_SndBGM::kFadeOut);
}

TEST_F(EventSoundTest, SoundCommandStartsChangesAndReleasesItsSound) {
    CCtrl_SndSE* sounds = GetUiSoundControl();
    ASSERT_NE(sounds, nullptr);
    ASSERT_EQ(sounds->FindBySoundId(2010), 0);
    Run(COMM_RECV_SE, {kOwn, 0, 2010, 1, 0, 50, 100});  // looping, own buffer, half volume, right
    const int32_t handle = sounds->FindBySoundId(2010);
    ASSERT_GT(handle, 0);
    const SoundInstance* sound = sounds->Find(handle);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->volume, 0.5f);
    EXPECT_FLOAT_EQ(sound->pan, 1.0f);
    EXPECT_NE(sound->flags & CCtrl_SndSE::kDry, 0u);
    EXPECT_EQ(sound->playFlags & (CCtrl_SndSE::kLoop | CCtrl_SndSE::kOneShot), CCtrl_SndSE::kLoop);

    Run(COMM_RECV_SE, {kOwn, 2, 2010, 25, 50});  // quieter, centred
    EXPECT_FLOAT_EQ(sound->baseVolume, 0.25f);
    EXPECT_FLOAT_EQ(sound->pan, 0.0f);
    Run(COMM_RECV_SE, {kOwn, 1, 2010});
    EXPECT_EQ(sounds->FindBySoundId(2010), 0);

    Run(COMM_RECV_SE, {kOwn, 0, 2010, 0, 1, 100, 0});  // once, shared buffer, left
    const SoundInstance* once = sounds->Find(sounds->FindBySoundId(2010));
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->flags & CCtrl_SndSE::kDry, 0u);
    EXPECT_EQ(once->playFlags & (CCtrl_SndSE::kLoop | CCtrl_SndSE::kOneShot), CCtrl_SndSE::kOneShot);
    EXPECT_FLOAT_EQ(once->pan, -1.0f);
    sounds->Release(sounds->FindBySoundId(2010));
}

TEST_F(EventSoundTest, JinglePausesTheMusicUntilItStopsOrEnds) {
    PlayBgm(1);
    ASSERT_TRUE(Playing(1));
    Run(COMM_JINGLE, {kOwn, 0, 2010, 0, 0, 0, 0});
    EXPECT_EQ(ClientStateWord & kJingleBit, kJingleBit);
    EXPECT_EQ(BgmPlayerGetState(), kBgmPaused);
    Run(COMM_JINGLE_STOP, {kOwn});
    EXPECT_EQ(ClientStateWord & kJingleBit, 0u);
    EXPECT_EQ(GameStateFlags & kJingleBit, 0u);
    EXPECT_TRUE(Playing(1)) << MusicState();

    // A jingle that has ended stops itself at the next command run.
    Run(COMM_JINGLE, {kOwn, 0, 2010, 0, 0, 0, 0});
    ASSERT_EQ(BgmPlayerGetState(), kBgmPaused);
    CCtrl_SndSE* sounds = GetUiSoundControl();
    sounds->Release(sounds->FindBySoundId(2010));
    ProcessDeferredEvents();
    EXPECT_EQ(ClientStateWord & kJingleBit, 0u);
    EXPECT_TRUE(Playing(1)) << MusicState();
}

TEST_F(SoundTaskTest, MapChangesAndTheMapReleaseStopEveryVoice) {
    CVoiceManager& voices = GetVoiceManager();
    voices.StopAll();
    ASSERT_EQ(voices.PlayFromArchive(VoiceCueList::kVoiceArchive, "1.VC", -1, 1), 1);
    CreateGameEntryTask();
    SetMapChange(PackMapChangeWord(1, 1, 1, 0), PackMapChangeWord(0, 0xff, 0, 0), 10030002, 0, 0);
    Frame();
    ASSERT_EQ(GetMapChange().state, 2);  // the old field goes
    EXPECT_EQ(voices.GetPlayerCount(), 0u);
    CancelMapChange();

    ASSERT_EQ(voices.PlayFromArchive(VoiceCueList::kVoiceArchive, "1.VC", -1, 1), 1);  // handles start over
    CFieldMap::Instance().Unload();
    EXPECT_EQ(voices.GetPlayerCount(), 0u);
}

TEST_F(SoundTaskTest, ListenerFollowsTheCameraHorizontally) {
    GetMainCamera().SetEyePosition(0, 50, 0);
    GetMainCamera().SetTarget(30, 0, 40);
    Frame();
    const SoundListener& listener = CMgr_3DSound::GetInstance().GetListener();
    EXPECT_EQ(listener.position.x, 30.0f);
    EXPECT_EQ(listener.position.z, 40.0f);
    EXPECT_NEAR(listener.front.x, 0.6f, 1e-6f);  // front (0.6, 0, 0.8)
    EXPECT_EQ(listener.front.y, 0.0f);
    EXPECT_NEAR(listener.front.z, 0.8f, 1e-6f);
    EXPECT_EQ(listener.top.y, 1.0f);
    // The device has them at once.
    auto& device = dynamic_cast<platform::sound::HeadlessSoundDevice&>(*CMgr_3DSound::GetInstance().GetDevice());
    EXPECT_EQ(device.Listener().position.x, 30.0f);
}

TEST_F(SoundTaskTest, WeatherTasksOwnTheirManagers) {
    ASSERT_NE(GetWeatherManager(), nullptr);
    ASSERT_NE(GetWeatherManager2(), nullptr);
    Frame(0.5f);
    EXPECT_EQ(GetWeatherManager()->GetElapsed(), 0.5f);
    Task_DrawTree(GetRootTask(), 7, 0);
    Task_DrawTree(GetRootTask(), 10, 0);
    EXPECT_EQ(GetWeatherManager2()->GetDraws(), 1);

    // The characters ask the main manager which weather runs.
    ASSERT_TRUE(CharaModes().weatherActive);
    EXPECT_FALSE(CharaModes().weatherActive(1));
    tools::WcdBuilder rain;
    rain.weatherKey = 1;
    const std::vector<uint8_t> description = rain.Build();
    const int32_t slot =
        GetWeatherManager()->StoreWeatherData(description.data(), static_cast<uint32_t>(description.size()));
    ASSERT_GT(slot, 0);
    GetWeatherManager()->Activate(slot);
    EXPECT_TRUE(CharaModes().weatherActive(1));
    EXPECT_FALSE(CharaModes().weatherActive(2));

    KillRootTask();  // the tasks' kill deletes the managers
    EXPECT_EQ(GetWeatherManager(), nullptr);
    EXPECT_FALSE(CharaModes().weatherActive(1));
    SetWeatherCreationFails(true);
    InitGameTasks();  // no managers: the tasks do nothing
    Frame();
    Task_DrawTree(GetRootTask(), 7, 0);
    EXPECT_EQ(GetWeatherManager2(), nullptr);
    SetWeatherCreationFails(false);
}

TEST(InGameUtils, AmountColoursAndRanges) {
    struct Case {
        int64_t amount;
        uint32_t colour;
    };
    const Case cases[] = {{-5, 0xffffffff}, {999, 0xffffffff}, {1000, 0xff00cc00}, {99999, 0xff0099ff},
                          {9999999999LL, 0xffccffff}, {10000000000LL, 0xffffcc99}, {100000000000LL, 0xffff9999}};
    for (const Case& c : cases) EXPECT_EQ(GetAmountColor(c.amount), c.colour) << c.amount;

    SetRenderRange(0, 0);
    EXPECT_EQ(GetRenderRange(0), 1);
    SetRenderRange(2, 80);
    SetRenderRange(5, 9);  // no such kind
    EXPECT_EQ(GetRenderRange(5), 120);
    EXPECT_EQ(GetEffectRenderRange(), 1);
    GetMainCamera().SetMode(24);
    EXPECT_EQ(GetRenderRange(2), 128);
    EXPECT_EQ(GetEffectRenderRange(), 128);
    GetMainCamera().SetMode(0);
    SetRenderRange(0, 1);
    SetRenderRange(2, 1);

    EXPECT_EQ(GetCodePageByIndex(2), 874);
    EXPECT_EQ(GetCodePageByIndex(5), -1);
    EXPECT_EQ(GetCodePageByIndex(-1), -1);
    const Dhms d = SecondsToDHMS(90061);
    EXPECT_EQ(d.days * 1000000 + d.hours * 10000 + d.minutes * 100 + d.seconds, 1010101);
    SetMouseCursorKind(3);  // no cursor yet: nothing to ask
    TaskNode* root = Task_CreateStarted(nullptr, kTagVyr, 1);
    CreateMouseCursorTask(root);
    ASSERT_NE(GetMouseCursor(), nullptr);
    SetMouseCursorKind(3);
    GetMouseCursor()->Update(0.0f);
    EXPECT_EQ(GetMouseCursor()->GetKind(), 3);
    Task_Destroy(root);
    EXPECT_EQ(GetMouseCursor(), nullptr);
}

TEST(InGameUtils, TextFlagsAndWeaponClasses) {
    EXPECT_EQ(TextFlagsForColor(0xff86411f), 0);
    EXPECT_EQ(TextFlagsForColor(0xff123456), 8);
    EXPECT_EQ(TextFlagsForRed(0xffff0000), 8);
    EXPECT_EQ(TextFlagsForColor(0xffff0000), 0);
    EXPECT_EQ(TextFlagsForWhite(0xffffffff), 8);
    EXPECT_EQ(TextFlagsForWhite(0xff000000), 0);

    EXPECT_EQ(WeaponClassOfType(0, false), 0xa00);
    EXPECT_EQ(WeaponClassOfType(6, false), 0xa01);
    EXPECT_EQ(WeaponClassOfType(6, true), 0xa03);
    EXPECT_EQ(WeaponClassOfType(3, true), 0xa01);
    EXPECT_EQ(WeaponClassOfType(17, false), 0xa04);
    EXPECT_EQ(WeaponClassOfType(21, false), 0xa02);
    EXPECT_EQ(WeaponClassOfType(18, false), 0);
    EXPECT_EQ(GetOwnWeaponClass(), -1);  // no own player
}

}  // namespace
