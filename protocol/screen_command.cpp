/*
 * Dispatches one server message on its command number: it shows an announcement, drives the
 * field's theater screen, or fades the background music. A showing takes two commands, one that
 * opens the movie on the screen and a later one that sets the volume and starts it. Both look the
 * screen up afresh and keep no pointer between messages.
 */
#include "protocol/screen_command.h"

#include <string>

#include "core/fs/client_log.h"
#include "game/player_actions.h"
#include "media/field_theater.h"
#include "media/sound_bgm.h"
#include "media/sound_manager.h"
#include "media/theater_screen.h"
#include "session/server_link.h"

namespace {

constexpr size_t kAnnounceChars = 1024;
constexpr char kScreenModel[] = "32_screen00.txt";
constexpr int32_t kAnnouncementSpeaker = 0;

void FadeMusicOut() {
    using namespace screen_command;
    // The control can be null, in which case the fade is skipped.
    CCtrl_SndBGM* music = CMgr_3DSound::GetInstance().GetBGMControl();
    if (music) music->StartFade(CCtrl_SndBGM::kFadeOut, kMusicFadeOutStep);
}

// The movie path is the data bytes as they stand, up to the first zero.
std::string MoviePath(const wire::ByteSpan& data) {
    // The count bounds the scan, so a path that fills the whole field needs no closing zero.
    const char* text = data.Text();
    size_t length = 0;
    while (length < static_cast<size_t>(data.count) && text[length] != '\0') ++length;
    return std::string(text, length);
}

CTheaterScreen* TheaterOrLog(uint32_t command) {
    CTheaterScreen* screen = GetFieldTheaterScreen();
    // The command number in the log line tells a failed load (20) from a failed play (40).
    if (!screen) WriteClientLogF(1, 0, "screen command %u without a theater screen in the field", command);
    return screen;
}

}  // namespace

int32_t OnScreenCommand(const RecordView<ScreenCommandMsg>& msg) {
    using namespace screen_command;
    const uint32_t command = msg.Get<Command>();
    switch (command) {
        case kAnnounce:
            // A system announcement: centred on the screen and kept in the log.
            ShowChatBalloon(kAnnouncementSpeaker, ReceivedText(msg.Get<Data>().Text(), kAnnounceChars), 1, nullptr, 0);
            break;
        case kLoadMovie:
            if (CTheaterScreen* screen = TheaterOrLog(command)) screen->Open(MoviePath(msg.Get<Data>()), kScreenModel);
            break;
        case kFadeMusicOut:
            FadeMusicOut();
            break;
        case kPlayMovie:
            if (CTheaterScreen* screen = TheaterOrLog(command)) {
                CCtrl_SndBGM* music = CMgr_3DSound::GetInstance().GetBGMControl();
                // The volume is set before Play so the movie starts at the music's set level;
                // without a music control it starts at full volume, 1.0.
                screen->SetVolume(music ? music->GetSetVolume() : 1.0f);
                screen->Play();
            }
            break;
        default:
            break;
    }
    return 0;
}
