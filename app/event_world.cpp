#include "app/event_world.h"

#include "app/desktop/desktop.h"
#include "app/desktop/desktop_tasks.h"
#include "app/game_init.h"
#include "app/map_change.h"
#include "app/scene_tasks.h"
#include "chara/chara_mng_services.h"
#include "protocol/event_commands.h"
#include "session/game_send.h"
#include "session/game_session.h"
#include "windows/login/info_images.h"
#include "windows/login/tutorial_guide.h"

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
        case kEventAbortCommand:
            SetPlayerMotionFlags(0, 0, 0);
            CloseFieldWindows();
            break;
        default: RunQueuedEventCommand(code, values, text); break;
    }
}

void InstallShellEventWorld() { SetEventWorld(std::make_unique<ShellEventWorld>()); }
