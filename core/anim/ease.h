#pragma once
// The easing table: eight functions that reshape the fraction between two
// keys in place. A key's easing type indexes this table.
#include <cstdint>

namespace vanta {

using EaseFunction = void (*)(float& t);

inline constexpr int32_t kEaseTypeCount = 8;

// 0 linear, 1 step, 2-4 quadratic in / out / in-out, 5-7 cubic in / out / in-out.
extern const EaseFunction EaseTable[kEaseTypeCount];

// Brings a type read from a document into 0-7 (negative gives 0, above 7 gives 7).
uint8_t ClampEaseType(int32_t type);

// Applies easing type `type` (values above 7 count as 7) to t.
void ApplyEase(uint8_t type, float& t);

}  // namespace vanta
