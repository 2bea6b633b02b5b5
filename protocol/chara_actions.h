#pragma once
// Character actions the server broadcasts: motions and emotions played on a
// character, its wait motion, and two values the server keeps on it.
#include <cstdint>

#include "session/message_layout.h"

namespace chara_actions {
struct CharaId : wire::u32 {};
struct Motion : wire::u16 {};
struct Loop : wire::u8 {};
struct Speed : wire::u32 {};  // tenths; 0 or less plays at 10
struct Deferred : wire::u8 {};
struct Values : wire::rep<2, wire::u32> {};
struct EmotionId : wire::u32 {};
struct Command : wire::u16 {};  // read as i16
struct Expression : wire::rep<3, wire::u8> {};  // expression, no-emotion, deferred
inline constexpr int32_t kDeferredFaceExpression = 51;
inline constexpr int32_t kDeferredPlayMotion = 29;
inline constexpr int32_t kDefaultSpeedTenths = 10;
}  // namespace chara_actions

using PlayMotionMsg = wire::Msg<4636, chara_actions::CharaId, chara_actions::Motion, chara_actions::Loop,
                                chara_actions::Speed, chara_actions::Deferred>;

using CharaValuesMsg = wire::Msg<4007, chara_actions::CharaId, chara_actions::Values>;
using EmotionMsg = wire::Msg<4631, chara_actions::CharaId, chara_actions::EmotionId>;
using ActionCommandMsg = wire::Msg<4638, chara_actions::CharaId, chara_actions::Command>;
using FaceExpressionMsg = wire::Msg<7436, chara_actions::CharaId, chara_actions::Expression>;

int32_t OnPlayMotion(const RecordView<PlayMotionMsg>& msg);
int32_t OnCharaValues(const RecordView<CharaValuesMsg>& msg);
int32_t OnEmotion(const RecordView<EmotionMsg>& msg);
int32_t OnActionCommand(const RecordView<ActionCommandMsg>& msg);
int32_t OnFaceExpression(const RecordView<FaceExpressionMsg>& msg);
