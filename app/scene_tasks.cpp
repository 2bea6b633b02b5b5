/*
 * Runs the long-lived sound and weather tasks and connects the scene-script list to the objects it
 * works with. A music change arrives as a task message, waits in a one-entry request in
 * SoundTaskWork, and is started by the per-frame step once the streamed music has stopped. The
 * special music shares a bit of GameStateFlags with that step: while the bit is set, a request
 * stays pending. The weather callbacks serve two tasks and tell them apart by task id. The sound
 * directory is filled when the sound task initialises and is empty before that.
 */
#include "app/scene_tasks.h"

#include <cmath>
#include <new>

#include "app/desktop/desktop.h"
#include "app/frame_tick.h"
#include "app/game_init.h"
#include "chara/chara_load_parser.h"
#include "chara/client_chara.h"
#include "core/archive/data_archive.h"
#include "core/fs/base_directory.h"
#include "core/fs/client_log.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "effect/effect_manager.h"
#include "engine3d/model.h"
#include "core/thread/frame_timer.h"
#include "field/camera.h"
#include "game/efi_sprites.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/navigate_mesh.h"
#include "field/scene_script.h"
#include "field/scene_script_file.h"
#include "field/weather.h"
#include "services/shell_state.h"
#include "media/bgm_stream.h"
#include "media/sound_manager.h"
#include "media/voice_manager.h"
#include "session/game_session.h"

namespace {

constexpr uint32_t kGameStateSpecialMusic = 0x10;
constexpr int32_t kTaskMessage = 0x8000;
constexpr float kMusicFadeStep = 1.0f / 30;  // a fade over 30 frames
constexpr uint32_t kSpecialSoundFlags = 8;

// Holds one request, not a queue: a newer number overwrites an older one that has not started yet.
// The restart flag makes the change immediate, without fades.
struct SoundTaskWork {
    int32_t requestedBgm = 0;
    uint8_t playRequested = 0;
    uint8_t restart = 0;
};

struct SpecialMusic {
    int32_t soundId = 0;
    // 0 means no sound is held; PlaySpecialBgm stores a handle here just when it is positive.
    int32_t handle = 0;
};
SpecialMusic g_special;
std::string g_soundDirectory;

CCtrl_SndBGM& Music() { return *CMgr_3DSound::GetInstance().GetBGMControl(); }
bool SpecialMusicOn() { return (GameStateFlags & kGameStateSpecialMusic) != 0; }

// The listener stands at the camera target and faces along the camera's
// horizontal view direction.
void MoveListener() {
    const Vector3& target = GetMainCamera().GetTargetPtr();
    const Vector3& eye = GetMainCamera().GetViewRecord().position;
    // The height difference is left out so that a steep camera does not tilt the listener. A
    // target 3 along x and 4 along z from the eye has length 5 and gives a front of (0.6, 0, 0.8).
    float front[3] = {target[0] - eye[0], 0.0f, target[2] - eye[2]};
    const float length = std::sqrt(front[0] * front[0] + front[2] * front[2]);
    // A camera straight above its target has a horizontal length of 0, and dividing by it would
    // put invalid numbers into the front vector.
    if (length > 0.0f) {
        front[0] /= length;
        front[2] /= length;
    }
    SoundListener& listener = CMgr_3DSound::GetInstance().GetListener();
    listener.SetPosition({target[0], target[1], target[2]}, true);
    const platform::sound::Vector3 facing{front[0], front[1], front[2]};
    const platform::sound::Vector3 top{0.0f, 1.0f, 0.0f};
    listener.SetOrientation(&facing, &top, true);
}

// Opens the sound device (the client runs silent when it cannot), loads the
// two sound tables and points the voice manager at the sound directory.
int32_t SoundTaskInit(TaskNode*) {
    CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
    sound.Create(GetShellState().mainWindow, platform::sound::DSSCL_PRIORITY, 2, 44100, 16);
    g_soundDirectory = GetBaseDirectory() + "\\data/sound";
    sound.LoadSETable(g_soundDirectory.c_str(), "sound.csv");
    sound.LoadBGMTable(g_soundDirectory.c_str(), "sound_bgm.csv");
    GetVoiceManager().SetDirectory(g_soundDirectory);
    return 0;
}

int32_t SoundTaskExec(TaskNode* task) {
    auto& w = *static_cast<SoundTaskWork*>(task->work);
    MoveListener();
    CMgr_3DSound::GetInstance().Update();
    if (!w.playRequested) return 0;
    // The stop comes before the playing test, so a restart does not wait for a fade-out as an
    // ordinary change does.
    if (w.restart) Music().Stop();
    // Returning here keeps playRequested set, so the same request is tried again next frame until
    // the old music has ended and the special music is off.
    if (Music().IsPlaying() || SpecialMusicOn()) return 0;
    // A music that cannot play drops the request; the fade-in starts either way.
    Music().Play(w.requestedBgm);
    if (!w.restart) Music().StartFade(CCtrl_SndBGM::kFadeIn, kMusicFadeStep);
    w.playRequested = 0;
    w.restart = 0;
    return 0;
}

int32_t SoundTaskMessage(TaskNode* task, int32_t message, intptr_t a, intptr_t b) {
    if (message != kTaskMessage) return 0;
    auto& w = *static_cast<SoundTaskWork*>(task->work);
    if (a == kSoundMsgPlayBgm) {
        const auto number = static_cast<int32_t>(b);
        if (SpecialMusicOn()) {
            w.requestedBgm = number;
            w.playRequested = 1;
            // The track that the special music paused is ended here instead of being left for
            // StopSpecialBgm to bring back. The new number waits in the request until the special
            // music's bit is cleared.
            Music().Resume();
            Music().Stop();
        } else if (!(number == w.requestedBgm && Music().IsPlaying())) {
            // Asking for the number that is already playing does not reach this branch, so the
            // track runs on without a break. Asking for it again after it has stopped does start
            // it.
            w.requestedBgm = number;
            w.playRequested = 1;
            if (Music().IsPlaying()) {
                // The old track is still playing during this fade, which is what holds
                // SoundTaskExec back from starting the new one.
                Music().StartFade(CCtrl_SndBGM::kFadeOut, kMusicFadeStep);
            } else {
                Music().Stop();
            }
        }
    } else if (a == kSoundMsgRestartBgm) {
        // No number is stored, so the restart plays whatever requestedBgm held last.
        w.playRequested = 1;
        w.restart = 1;
    }
    return 0;
}

void SoundTaskKill(TaskNode* task) {
    CMgr_3DSound::GetInstance().Release();
    // The work was built with placement new, so its destructor has to be called by hand; this
    // function does not free the block itself.
    if (auto* w = static_cast<SoundTaskWork*>(task->work)) w->~SoundTaskWork();
}

// ---- weather ----

int32_t WeatherIndexOf(const TaskNode* task) { return task->id == kWeatherTask2Id ? 0 : 1; }

// The numbering runs against the ids: task 28 has index 0 and the first manager, task 23 has index
// 1 and the second. WeatherInit and WeatherKill use the same index, so each task creates and
// destroys the manager it updates.
CWeatherManager* WeatherOf(const TaskNode* task) {
    return WeatherIndexOf(task) == 0 ? GetWeatherManager() : GetWeatherManager2();
}

int32_t WeatherInit(TaskNode* task) {
    CreateWeatherManager(WeatherIndexOf(task));
    return 0;
}

int32_t WeatherExec(TaskNode* task) {
    // The manager is looked up on each call instead of being kept in the task, so a frame without
    // one is skipped.
    if (CWeatherManager* weather = WeatherOf(task)) weather->Update(GetFrameDeltaTime());
    return 0;
}

int32_t WeatherDraw(TaskNode* task, int32_t pass, int32_t) {
    CWeatherManager* weather = WeatherOf(task);
    // The draw callback receives a pass number and acts on one pass, so the weather is not drawn
    // again in the others.
    if (weather && pass == kPassWeather) weather->Draw();
    return 0;
}

void WeatherKill(TaskNode* task) { DestroyWeatherManager(WeatherIndexOf(task)); }

TaskNode* CreateWeatherTask(TaskNode* parent, int32_t id) {
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = id, .init = WeatherInit, .exec = WeatherExec,
                        .kill = WeatherKill, .draw = WeatherDraw};
    return Task_CreateStarted(desc);
}

// ---- scene scripts ----

constexpr ArchiveId kSceneScriptArchive = 109;

// Scene-script models and their motions load through the character loader.
class CharaSceneModelLoader : public HscModelLoader {
public:
    bool LoadModel(dxModel& model, const std::string& file) override {
        return CCharaLoadParser::Client().LoadModel(&model, file, false, 0, 0, false);
    }
    bool LoadMotion(const std::string& name, dxModel& model, float blend) override {
        return CCharaLoadParser::Client().LoadMotion(name, &model, blend, false);
    }
};

}  // namespace

TaskNode* CreateSoundTask(TaskNode* parent) {
    void* memory = TaskAllocWork(sizeof(SoundTaskWork));
    if (!memory) return nullptr;
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = kSoundTaskId, .init = SoundTaskInit,
                        .exec = SoundTaskExec, .kill = SoundTaskKill, .message = SoundTaskMessage,
                        .work = new (memory) SoundTaskWork};
    return Task_CreateStarted(desc);
}

void CreateWeatherTasks(TaskNode* parent) {
    CreateWeatherTask(parent, kWeatherTaskId);
    CreateWeatherTask(parent, kWeatherTask2Id);
    // The characters' weather effects (the splashes of a rain, say) follow
    // the main manager's running weather.
    CharaModes().weatherActive = [](int32_t key) {
        // Looked up at the time of each query, so the answer follows a manager that is created or
        // destroyed later; with no manager, no weather is active.
        const CWeatherManager* weather = GetWeatherManager();
        return weather != nullptr && weather->IsWeatherActive(key);
    };
}

const std::string& GetSoundDirectory() { return g_soundDirectory; }

void StopBgm() { Music().Stop(); }

void PlaySpecialBgm(int32_t number) {
    CCtrl_SndSE* player = GetUiSoundControl();
    if (!player) return;
    g_special.soundId = number;
    const int32_t handle = player->Create(number, kSpecialSoundFlags, 1.0f);
    // Without a valid handle the function leaves before the state bit is set and before the
    // streamed music is paused, so that music plays on.
    if (handle <= 0) return;
    g_special.handle = handle;
    player->Play(handle, kSpecialSoundFlags);
    player->SetPan(handle, 0.0f);  // a zero pan with its request flag (0x8000000)
    GameStateFlags |= kGameStateSpecialMusic;
    if (Music().IsPlaying()) Music().GetStream().Pause();
}

void StopSpecialBgm() {
    if (!SpecialMusicOn()) return;
    // The release needs the handle, so it has to come before g_special is cleared.
    if (CCtrl_SndSE* player = GetUiSoundControl()) player->Release(g_special.handle);
    g_special = SpecialMusic{};
    // Only music that the special music paused comes back.
    if (BgmPlayerGetState() == kBgmPaused) Music().Resume();
    // With the bit cleared, SoundTaskExec may start a request that arrived during the special
    // music.
    GameStateFlags &= ~kGameStateSpecialMusic;
}

bool IsSpecialBgmFinished() {
    CCtrl_SndSE* player = GetUiSoundControl();
    // The sound counts as finished once the player no longer knows its handle. The result stays
    // true until StopSpecialBgm clears the bit, so the caller has to make that call to end the
    // special music.
    return SpecialMusicOn() && g_special.handle != 0 && player && !player->Exists(g_special.handle);
}

void InstallSceneScriptServices() {
    // The script list is given the loader's address, so the loader is static and outlives this
    // call.
    static CharaSceneModelLoader loader;
    HscScriptList& scripts = HscScriptList::Instance();
    scripts.SetEffectManager(&CEffectManager::Instance());
    scripts.SetGroundAttribute(&CFieldMap::Instance().GroundAttr());
    scripts.SetModelLoader(&loader);
    scripts.SetNavigationMesh(&CNavigateMesh::Instance());
}

int32_t LoadMapSceneScript(const char* name) { return name != nullptr && LoadSceneScriptFile(name) ? 1 : 0; }

