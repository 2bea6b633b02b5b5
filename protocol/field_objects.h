#pragma once
// Per-character updates of the field objects: a character's direction, its
// scale change and the values the server keeps on it; the server's message
// box.
#include <cstdint>

#include "session/message_layout.h"

namespace field_objects {
struct CharaId : wire::u32 {};
struct Direction : wire::u16 {};  // degrees
struct Deferred : wire::u8 {};
struct Scale : wire::rep<3, wire::u32> {};  // character id, scale (thousandths), duration (ms)
struct Word : wire::u32 {};
struct Byte : wire::u8 {};
struct BoxText : wire::bytes<256> {};
inline constexpr int32_t kDeferredCharaDirection = 55;
}  // namespace field_objects

using CharaDirectionMsg = wire::Msg<4670, field_objects::CharaId, field_objects::Direction, field_objects::Deferred>;
using CharaScaleMsg = wire::Msg<527, field_objects::Scale>;
using CombatNpcValueMsg = wire::Msg<9002, field_objects::CharaId, field_objects::Word>;
using CharaByteValueMsg = wire::Msg<7505, field_objects::CharaId, field_objects::Byte>;
using CharaWordValueMsg = wire::Msg<4100, field_objects::CharaId, field_objects::Word>;
using ServerMessageBoxMsg = wire::Msg<5110, field_objects::BoxText>;

int32_t OnCharaDirection(const RecordView<CharaDirectionMsg>& msg);
int32_t OnCharaScale(const RecordView<CharaScaleMsg>& msg);
int32_t OnCombatNpcValue(const RecordView<CombatNpcValueMsg>& msg);
int32_t OnCharaValue7505(const RecordView<CharaByteValueMsg>& msg);
int32_t OnCharaValue4100(const RecordView<CharaWordValueMsg>& msg);
// Shows the server's text in an OK box.
int32_t OnServerMessageBox(const RecordView<ServerMessageBoxMsg>& msg);
