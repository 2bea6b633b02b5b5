#pragma once
// A skill result as the bytes of a deferred event (the own player's results
// that wait for the running server event): fixed places, counts kept beside
// their lists, little-endian.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effect/skill_presentation.h"

inline constexpr size_t kSkillResultRecordBytes = 1416;
inline constexpr size_t kSkillResultListMax = 32;

// The record of a result; lists longer than 32 are cut.
std::vector<uint8_t> EncodeSkillResult(const SkillResult& result);
// Reads the record from the front of the bytes (an event slot may be
// longer); false, out untouched, for fewer bytes or a count past 32.
bool DecodeSkillResult(const uint8_t* bytes, size_t size, SkillResult* out);
