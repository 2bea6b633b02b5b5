#pragma once
// Status values of characters from the server: the current and maximum HP,
// MP, SP and fourth value, and the experience the own player gained.
#include <cstdint>

#include "session/message_layout.h"

namespace status_values {
struct CharaId : wire::u32 {};
struct Values : wire::u64s<3> {};  // HP, MP, SP (or their maxima)
struct Fourth : wire::u32 {};
struct Experience : wire::rep<3, wire::u64> {};  // base, job, page
struct Tag : wire::u8 {};
}  // namespace status_values

using CharaCurrentValuesMsg =
    wire::Msg<540, status_values::CharaId, status_values::Values, status_values::Fourth>;
using CharaMaxValuesMsg = wire::Msg<545, status_values::CharaId, status_values::Values, status_values::Fourth>;
using ExperienceAnnounceMsg = wire::Msg<568, status_values::Experience, status_values::Tag>;

int32_t OnCharaCurrentValues(const RecordView<CharaCurrentValuesMsg>& msg);
int32_t OnCharaMaxValues(const RecordView<CharaMaxValuesMsg>& msg);
int32_t OnExperienceAnnounce(const RecordView<ExperienceAnnounceMsg>& msg);
