#pragma once
// Character actions the server broadcasts: motions played on a character.
#include <cstdint>

#include "session/message_layout.h"

namespace chara_actions {
struct CharaId : wire::u32 {};
struct Motion : wire::u16 {};
struct Loop : wire::u8 {};
struct Speed : wire::u32 {};  // tenths; 0 or less plays at 10
struct Deferred : wire::u8 {};
inline constexpr int32_t kDeferredPlayMotion = 29;
inline constexpr int32_t kDefaultSpeedTenths = 10;
}  // namespace chara_actions

using PlayMotionMsg = wire::Msg<4636, chara_actions::CharaId, chara_actions::Motion, chara_actions::Loop,
                                chara_actions::Speed, chara_actions::Deferred>;

int32_t OnPlayMotion(const RecordView<PlayMotionMsg>& msg);
