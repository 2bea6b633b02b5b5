/*
 * Lays out message 5500 as an id, eleven words and a trailing word, and declares its handler.
 */
#pragma once
// A character's status words (message 5500).
#include <cstdint>

#include "session/message_layout.h"

namespace chara_status {
struct CharaId : wire::u32 {};
struct Words : wire::rep<11, wire::u32> {};  // W1..W11
struct Trailing : wire::u32 {};
// Must match the repeat count in Words.
inline constexpr int32_t kWordCount = 11;
}  // namespace chara_status

using CharaStatusMsg = wire::Msg<5500, chara_status::CharaId, chara_status::Words, chara_status::Trailing>;

int32_t OnCharaStatus(const RecordView<CharaStatusMsg>& msg);
