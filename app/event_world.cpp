#include "app/event_world.h"

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/game_init.h"
#include "app/map_change.h"
#include "app/scene_tasks.h"
#include "chara/chara_mng_services.h"
#include "field/camera_work.h"
#include "session/game_send.h"
#include "session/game_session.h"

int32_t ShellEventWorld::FadeMode() { return GetDesktop().GetFadeMode(); }

void ShellEventWorld::StartFade(int32_t mode, float seconds, bool white, int32_t pattern) {
    if (white) GetDesktop().SetWhiteFade(true);
    GetDesktop().StartFade(mode, seconds, 0, pattern);
}

void ShellEventWorld::SetMapChangeHold(int32_t value) { GetDesktop().SetFadeHold(value); }

void ShellEventWorld::PlaySoundEffect(int32_t id, float) { PlayUiSound(id); }

void ShellEventWorld::Music(int32_t mode, int32_t value) {
    if (mode == 0 && value >= 0) PlayBgm(value);
}

void ShellEventWorld::Warp(const WarpRecord& r) {
    const auto& b = r.bytes;
    SetMapChange(PackMapChangeWord(r.kind, b[0], b[1], b[2]), PackMapChangeWord(b[3], b[4], b[5], b[6]),
                 static_cast<int32_t>(r.mapId), 0, static_cast<int32_t>(r.warpKind));
}

void ShellEventWorld::ServerChange(uint8_t, int32_t, int32_t) { DisconnectGameServer(); }

void ShellEventWorld::SendServerStopAck() { SendDeferredEvent1566(); }

void ShellEventWorld::ResetEventView() {
    SetPlayerMotionFlags(0, 0, 0);
    SetDesktopOverlayColour(0, 0.0f);
}

void ShellEventWorld::Command(int32_t code, const std::vector<int64_t>& values, const std::u16string&) {
    switch (code) {
        case COMM_CAMERA_MOVE: PlayCameraMoveWords(values.data(), values.size()); break;
        case COMM_CAMERA_MOVE_FILE:
            if (!values.empty()) PlayCameraWorkFile(static_cast<int32_t>(values[0]));
            break;
        case COMM_CAMERA_DEFAULT: CameraWorkPlayer::Stop(); break;
        case COMM_SEPIA:
            if (values.size() >= 2) {
                SetDesktopOverlayColour(static_cast<uint32_t>(values[0]), static_cast<float>(values[1]) / 1000.0f);
            }
            break;
        case kEventAbortCommand:
            SetPlayerMotionFlags(0, 0, 0);
            CloseFieldWindows();
            break;
        default: break;
    }
}

void InstallShellEventWorld() { SetEventWorld(std::make_unique<ShellEventWorld>()); }
