#pragma once
// Server event commands that hand their work to the deferred event queue:
// the value answer (1515, event 9) and the sound-effect commands (1519 play,
// 1520 stop, 1521 change; event 8).
#include <cstdint>

#include "session/message_layout.h"

namespace event_sound {
struct Value : wire::u32 {};
struct SoundId : wire::u32 {};
struct PlayMode : wire::u8 {};
struct Option : wire::u8 {};
struct Volume : wire::u32 {};
struct Pan : wire::u8 {};
struct ChangeValue : wire::u32 {};
struct ChangeByte : wire::u8 {};
}  // namespace event_sound

using EventValueRequestMsg = wire::Msg<1515, event_sound::Value>;
using EventSoundPlayMsg = wire::Msg<1519, event_sound::SoundId, event_sound::PlayMode, event_sound::Option,
                                    event_sound::Volume, event_sound::Pan>;
using EventSoundStopMsg = wire::Msg<1520, event_sound::SoundId>;
using EventSoundChangeMsg =
    wire::Msg<1521, event_sound::SoundId, event_sound::ChangeValue, event_sound::ChangeByte>;

constexpr int32_t kEventSoundCommand = 8;
constexpr int32_t kEventValueAnswer = 9;

int32_t OnEventValueRequest(const RecordView<EventValueRequestMsg>& msg);
int32_t OnEventSoundPlay(const RecordView<EventSoundPlayMsg>& msg);
int32_t OnEventSoundStop(const RecordView<EventSoundStopMsg>& msg);
int32_t OnEventSoundChange(const RecordView<EventSoundChangeMsg>& msg);
