#pragma once
// Per-character updates of the field objects: a character's direction and
// its scale change.
#include <cstdint>

#include "session/message_layout.h"

namespace field_objects {
struct CharaId : wire::u32 {};
struct Direction : wire::u16 {};  // degrees
struct Deferred : wire::u8 {};
struct Scale : wire::rep<3, wire::u32> {};  // character id, scale (thousandths), duration (ms)
inline constexpr int32_t kDeferredCharaDirection = 55;
}  // namespace field_objects

using CharaDirectionMsg = wire::Msg<4670, field_objects::CharaId, field_objects::Direction, field_objects::Deferred>;
using CharaScaleMsg = wire::Msg<527, field_objects::Scale>;

int32_t OnCharaDirection(const RecordView<CharaDirectionMsg>& msg);
int32_t OnCharaScale(const RecordView<CharaScaleMsg>& msg);
