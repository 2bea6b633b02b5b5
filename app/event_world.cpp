#include "app/event_world.h"

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/event_chara_commands.h"
#include "app/game_init.h"
#include "app/map_change.h"
#include "app/scene_tasks.h"
#include "app/server_change.h"
#include "chara/chara_detail.h"
#include "chara/chara_manager.h"
#include "chara/chara_mng_services.h"
#include "chara/event_tasks.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "effect/effect_manager.h"
#include "effect/skill_result_record.h"
#include "effect/vyr_effect.h"
#include "field/camera_work.h"
#include "field/field_map.h"
#include "field/map_env_record.h"
#include "field/map_services.h"
#include "game/player_actions.h"
#include "media/sound_manager.h"
#include "media/sound_se.h"
#include "media/voice_manager.h"
#include "protocol/event_script.h"
#include "protocol/event_windows.h"
#include "services/task_roots.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "windows/guide/event_dialogs.h"
#include "windows/minigame/adventure_wnd.h"
#include "windows/login/info_images.h"
#include "windows/login/tutorial_guide.h"

namespace {
// The server's single camera key: the eleven words in the command's order.
void PlayEventCameraMove(const std::vector<int64_t>& v) {
    if (v.size() < 11) return;
    const auto w = [&](size_t k) { return static_cast<int32_t>(v[k]); };
    CameraMoveCommand c;
    c.type = w(0);
    c.value1 = w(1);
    c.value2 = w(2);
    c.value3 = w(3);
    c.value4 = w(4);
    c.value5 = w(5);
    c.value6 = w(6);
    c.collisionOff = static_cast<uint8_t>(w(7));
    c.durationMs = w(8);
    c.charaId = w(9);
    c.flags = w(10);
    CameraWorkPlayer::PlayCameraMove(c, true);
    CameraWorkPlayer::Start(0);
}

void PlayEventCameraFile(int32_t number) {
    CameraWorkKeys keys;
    if (ReadCameraWorkFile(CameraWorkFilePath(number), &keys) == 0) return;
    CameraWorkPlayer::Load(keys, false);
    CameraWorkPlayer::Start(0);
}

void SetEventGuideMarker(int64_t shown, int64_t x, int64_t y) {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->SetGuide(static_cast<int32_t>(shown), static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
}
}  // namespace

int32_t ShellEventWorld::FadeMode() { return GetDesktop().GetFadeMode(); }

bool ShellEventWorld::TalkWindowExists() { return IsTalkWinOpen(); }
bool ShellEventWorld::ChoiceWindowExists() { return IsChoiceWinOpen(); }
bool ShellEventWorld::InputWindowExists() { return IsStringWinOpen(); }
void ShellEventWorld::OpenTalkWindow(const std::u16string& speaker) { OpenTalkWin(speaker); }
bool ShellEventWorld::AdventureActive() { return CAdventureWnd::IsActive(); }
bool ShellEventWorld::AdventureShown() { return CAdventureWnd::IsShown(); }
void ShellEventWorld::SetAdventureFace(uint32_t face) { CAdventureWnd::Instance().SetFace(static_cast<int32_t>(face)); }

// In adventure mode the talk lines go to the adventure window instead of
// the talk window.
void ShellEventWorld::TalkLine(const ReservedMessage& line) {
    if (!CAdventureWnd::IsActive()) {
        AddEventTalkLine(line);
        return;
    }
    const TalkRecord record = TalkRecordOf(line);
    CAdventureWnd::Instance().Talk(AdventureTalkOf(record.index, record.speaker, record.pictureGroup,
                                                   record.startMotion, record.endMotion, record.name, record.text));
}

// The command run plays the choice sound before it opens the window.
void ShellEventWorld::OpenChoiceWindow(int32_t timeoutMs) { OpenChoiceWin(timeoutMs); }

void ShellEventWorld::OpenInputWindow(int32_t kind, const std::u16string& prompt) {
    OpenStringWin(prompt);
    if (CEventStringWin* window = GetStringWin()) window->SetInputType(kind);
}

void ShellEventWorld::StartFade(int32_t mode, float seconds, bool white, int32_t pattern) {
    if (white) GetDesktop().SetWhiteFade(true);
    GetDesktop().StartFade(mode, seconds, 0, pattern);
}

void ShellEventWorld::SetMapChangeHold(int32_t value) { GetDesktop().SetFadeHold(value); }

void ShellEventWorld::PlaySoundEffect(int32_t id, float) { PlayUiSound(id); }

namespace {

constexpr float kMusicFadeOutStep = 1.0f / 30;
constexpr uint32_t kEventSoundDry = CCtrl_SndSE::kDry;

// The event's pan: 0 (left) .. 50 (centre) .. 100 (right).
float EventPan(int32_t pan) { return static_cast<float>(pan) * 0.02f - 1.0f; }

}  // namespace

// Mode 0 plays a music (a negative number: the map's own music, or a fade
// out when the map has none), 1 fades the music out, 2 sets its volume in
// percent.
void ShellEventWorld::Music(int32_t mode, int32_t value) {
    CMgr_3DSound& sound = CMgr_3DSound::GetInstance();
    if (!sound.IsCreated()) return;
    CCtrl_SndBGM& music = *sound.GetBGMControl();
    if (mode == 0 && value < 0) {
        const auto own = static_cast<int32_t>(MapEnvRecord::Instance().GetBgmNumber());
        if (own > 0) {
            PlayBgm(own);
        } else {
            music.StartFade(CCtrl_SndBGM::kFadeOut, kMusicFadeOutStep);
        }
    } else if (mode == 0) {
        PlayBgm(value);
    } else if (mode == 1) {
        music.StartFade(CCtrl_SndBGM::kFadeOut, kMusicFadeOutStep);
    } else if (mode == 2) {
        music.SetVolume(static_cast<float>(value) / 100.0f);
    }
}

// Mode 0 starts the sound (values: loop, buffer flag, volume %, pan), 1
// releases its playing instance, 2 changes that instance's volume and pan
// (values: volume %, pan).
void ShellEventWorld::Sound(int32_t mode, int32_t soundId, const std::array<int32_t, 4>& v) {
    CCtrl_SndSE* sounds = GetUiSoundControl();
    if (sounds == nullptr) return;
    if (mode == 0) {
        const int32_t handle =
            sounds->Create(soundId, v[1] == 0 ? kEventSoundDry : 0, static_cast<float>(v[2]) / 100.0f);
        if (handle <= 0) return;
        sounds->Play(handle, v[0] == 1 ? CCtrl_SndSE::kLoop : CCtrl_SndSE::kOneShot);
        sounds->SetPan(handle, EventPan(v[3]));
        return;
    }
    const int32_t handle = sounds->FindBySoundId(soundId);
    if (handle <= 0) return;
    if (mode == 1) {
        sounds->Release(handle);
    } else if (mode == 2) {
        sounds->SetVolume(handle, static_cast<float>(v[0]) / 100.0f);
        sounds->SetPan(handle, EventPan(v[1]));
    }
}

void ShellEventWorld::PlayJingle(int32_t soundId) { PlaySpecialBgm(soundId); }
void ShellEventWorld::StopJingle() { StopSpecialBgm(); }
bool ShellEventWorld::JingleFinished() { return IsSpecialBgmFinished(); }

namespace {

constexpr int32_t kReturnWarpEffect = 8014;
constexpr int32_t kReturnWarpMotion = 10;
constexpr float kWarpFadeSeconds = 0.3f;
constexpr float kReturnWarpFadeSeconds = 5.0f;
constexpr uint8_t kNoPictureCell = 0xFF;

// A return warp on a field map: off the ride pet, the warp effect, the
// player rises and plays its leaving motion.
void StartReturnWarp(CMyPlayerChara& me) {
    if (me.IsRiding()) {
        if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ReleaseRidePetOf(&me);
    }
    if (!me.IsHiddenByState()) {
        const int32_t self = me.GetObjectIdSigned();
        CEffectManager::Instance().PlayEffectWithTarget(kReturnWarpEffect, me.GetPosition(), self, self, 1, -1.0f, true,
                                                        nullptr);
    }
    me.SetHeightOffsetMode(1);
    me.PlayMotion(kReturnWarpMotion, false);
}

// The own player stops what it does before the warp. Returns the fade's
// length; 0 when the player is held (falling) and no fade runs.
float StopOwnPlayerForWarp(const WarpRecord& r) {
    auto* me = dynamic_cast<CMyPlayerChara*>(CCharaMngForCli::GetMyPlayer());
    if (me == nullptr) return kWarpFadeSeconds;
    const bool held = me->GetLeavingState() != CClientBaseChara::kLeavingNone;
    if (!me->IsDead() && !held) me->ReturnToIdle();
    me->SitOnFurniture(0, -1);
    me->SetLongRangeState(0);
    float seconds = kWarpFadeSeconds;
    if (r.returnFlag != 0 && GetMapKind(GetCurrentMapId()) == 1) {
        StartReturnWarp(*me);
        seconds = kReturnWarpFadeSeconds;
    }
    return held ? 0.0f : seconds;
}

// The warp's destination on the loading picture grid, or an empty grid.
void SetWarpLoadingPicture(const WarpRecord& r) {
    const uint8_t x = r.bytes[4], y = r.bytes[5];
    if (x == kNoPictureCell && y == kNoPictureCell) {
        CFieldMap::Instance().ClearTileGrid();
    } else {
        CFieldMap::Instance().SetTileEntry(x, y, static_cast<int32_t>(r.mapId), r.bytes[3]);
    }
}

}  // namespace

// The server's map change: on a map of kind 9 a change of kind 1 or 2 flies
// the server-change camera instead of fading; the record becomes the pending
// map change; the own player stops (and on a return warp leaves with its
// effect over a longer fade); pending attacks and skills are dropped.
void ShellEventWorld::Warp(const WarpRecord& r) {
    const bool flight = (r.warpKind == 1 || r.warpKind == 2) && GetMapKind(GetCurrentMapId()) == 9;
    if (flight) CreateServerChangeEffectTask(0);
    const auto& b = r.bytes;
    SetMapChange(PackMapChangeWord(r.kind, b[0], b[1], b[2]), PackMapChangeWord(b[3], b[4], b[5], b[6]),
                 static_cast<int32_t>(r.mapId), 0, static_cast<int32_t>(r.warpKind));
    const float fadeSeconds = StopOwnPlayerForWarp(r);
    SetAwaitingAttackResult(0);
    SetReservedSkill(0);
    SetReservedAction(kReserveNone);
    SetWarpLoadingPicture(r);
    if (!flight && fadeSeconds > 0.0f) GetDesktop().StartFade(2, fadeSeconds, 1, 0);
}

// The game server sends the player to another game server: the old
// connection goes and the server change takes the player over.
void ShellEventWorld::ServerChange(uint8_t, int32_t mode, int32_t kind) {
    DisconnectGameServer();
    StartServerChange(mode, kind);
}

void ShellEventWorld::SendServerStopAck() { SendDeferredEvent1566(); }

void ShellEventWorld::ResetEventView() {
    SetPlayerMotionFlags(0, 0, 0);
    CameraWorkPlayer::Stop();  // the camera goes back to the view it left
    SetDesktopOverlayColour(0, 0.0f);
    SetAdventureMode(false);  // the event's end ends adventure mode
}

// Event effects play without kind flags, so that they end with the map; a
// repeating one with a key is kept under it for the removal command, and one
// started while a command is waited for joins the event group.
void ShellEventWorld::PlayEffect(int32_t owner, int32_t effect, int32_t cellX, int32_t cellY, float height,
                                 float opacity, float speed, int32_t repeat, int32_t eventKey, bool eventMark) {
    CEffectManager* manager = CEffectManager::Global();
    if (manager == nullptr) return;
    constexpr int32_t kEventEffectKind = 0;
    constexpr int32_t kEventEffectGroup = 1;
    const PlaybackBlock block{height, opacity, speed < 0.01f ? 0.01f : speed, repeat};
    int32_t id = -1;
    if (cellX >= 0 && cellY >= 0) {
        const int32_t cell[2] = {cellX, cellY};
        id = manager->PlayEffectAtCellAuto(effect, nullptr, owner, cell, kEventEffectKind, -1.0f, &block);
    } else {
        id = manager->PlayEffectWithTargetAuto(effect, nullptr, owner, owner, kEventEffectKind, -1.0f, &block);
    }
    if (id <= 0) return;
    auto* game = dynamic_cast<CVyrEffectManager*>(manager);
    if (game != nullptr && eventKey >= 0 && repeat > 0) game->AddEventEffect(EventEffectRecord{id, eventKey, effect});
    if (eventMark) manager->SetEffectGroup(id, kEventEffectGroup);
}

void ShellEventWorld::RemoveOwnerEffects(int32_t effect, int32_t eventKey) {
    auto* game = dynamic_cast<CVyrEffectManager*>(CEffectManager::Global());
    if (game != nullptr) game->StopEventEffects(effect, eventKey);
}

namespace {

int32_t Value(const std::vector<int64_t>& values, size_t i) {
    return i < values.size() ? static_cast<int32_t>(values[i]) : 0;
}

// The tutorial's input request: row x, row y, drag flag, id count, the ids above 0.
void RunInputRequest(const std::vector<int64_t>& values) {
    std::vector<int32_t> codes;
    for (size_t i = 4; i < values.size(); ++i) codes.push_back(static_cast<int32_t>(values[i]));
    RequestTutorialInputs(Value(values, 0), Value(values, 1), Value(values, 2), codes);
}

// The named picture: {1, width share, height share} with "picture\ntitle", or {0} to close.
void RunImageShow(const std::vector<int64_t>& values, const std::u16string& text) {
    if (Value(values, 0) == 0) {
        CloseInfoImage();
        return;
    }
    const size_t split = text.find(u'\n');
    const std::u16string picture = text.substr(0, split);
    const std::u16string title = split == std::u16string::npos ? u"" : text.substr(split + 1);
    OpenInfoImage(picture, title, Value(values, 1), Value(values, 2));
}

}  // namespace

void ShellEventWorld::Command(int32_t code, const std::vector<int64_t>& values, const std::u16string& text) {
    switch (code) {
        case COMM_INPUT_REQUEST: RunInputRequest(values); break;
        case COMM_MARKER_VIEW:
            RequestTutorialMarker(Value(values, 0), Value(values, 1), Value(values, 2), Value(values, 3),
                                  Value(values, 4), Value(values, 5), Value(values, 6));
            break;
        case COMM_IMAGE_SHOW: RunImageShow(values, text); break;
        case COMM_SEPIA:
            if (values.size() >= 2) {
                SetDesktopOverlayColour(static_cast<uint32_t>(values[0]), static_cast<float>(values[1]) / 1000.0f);
            }
            break;
        case COMM_EVENT_VIEW_MODE:
            if (values.size() >= 2) {
                ChangePlayerMotionFlags(static_cast<int32_t>(values[0]), static_cast<uint32_t>(values[1]));
            }
            break;
        case COMM_CAMERA_MOVE: PlayEventCameraMove(values); break;
        case COMM_CAMERA_MOVE_FILE:
            if (!values.empty()) PlayEventCameraFile(static_cast<int32_t>(values[0]));
            break;
        case COMM_CAMERA_DEFAULT: CameraWorkPlayer::Stop(); break;
        case COMM_CHANGE_SCALE:
            if (values.size() >= 4) {
                GetEventTaskList().push_back(std::make_unique<CChangeScaleEventTask>(
                    static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]), static_cast<int32_t>(values[2]),
                    static_cast<int32_t>(values[3])));
            }
            break;
        case COMM_VOICE_START:
            if (values.size() >= 2) {
                GetVoiceCueList().PlayVoice(static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]));
            }
            break;
        case COMM_VOICE_STOP:
            if (!values.empty()) GetVoiceCueList().StopVoice(static_cast<int32_t>(values[0]));
            break;
        case COMM_GUIDE_ON:
            if (values.size() >= 3) SetEventGuideMarker(values[0], values[1], values[2]);
            break;
        case kEventAbortCommand:
            SetPlayerMotionFlags(0, 0, 0);
            CloseFieldWindows();
            break;
        default:
            if (RunEventCharaCommand(code, values, text)) break;
            if (!RunQueuedEventCommand(code, values, text)) OpenEventWindow(code, values);
            break;
    }
}

void ShellEventWorld::CommandRecord(int32_t code, const uint8_t* bytes, size_t size) {
    if (code == COMM_CHG_CHRFIGURE) {
        CharaDetailRecord detail;
        if (DecodeCharaDetail(bytes, size, &detail)) {
            ApplyCharaDetail(detail);
        } else {
            WriteClientLogF(1, 0, "event character details of %zu bytes, dropped", size);
        }
        return;
    }
    if (code != COMM_SELFSKILL) return;
    SkillResult result;
    if (!DecodeSkillResult(bytes, size, &result)) {
        WriteClientLogF(1, 0, "event skill result of %zu bytes, dropped", size);
        return;
    }
    PresentSkillResult(result);
}

void InstallShellEventWorld() { SetEventWorld(std::make_unique<ShellEventWorld>()); }
