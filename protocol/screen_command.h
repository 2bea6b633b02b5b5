#pragma once
// The server's screen commands (message 6800): announcements, the field's
// theater screen and the music fade that goes with a showing.
#include <cstdint>

#include "session/message_layout.h"

namespace screen_command {
struct Command : wire::u32 {};
struct Data : wire::bytes<1024> {};
inline constexpr uint32_t kAnnounce = 10;
inline constexpr uint32_t kLoadMovie = 20;
inline constexpr uint32_t kFadeMusicOut = 31;
inline constexpr uint32_t kPlayMovie = 40;
inline constexpr float kMusicFadeOutStep = 0.001f;
}  // namespace screen_command

using ScreenCommandMsg = wire::Msg<6800, screen_command::Command, screen_command::Data>;

int32_t OnScreenCommand(const RecordView<ScreenCommandMsg>& msg);
