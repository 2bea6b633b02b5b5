#pragma once
// Ids the message tests share: the own player, another player, the own
// character and two items.
#include <cstdint>

namespace protocol_test {

inline constexpr uint32_t kOwnId = 1001;
inline constexpr uint32_t kOtherId = 5001;
inline constexpr uint32_t kOwnCharaId = 1;
inline constexpr uint32_t kPotion = 1001;
inline constexpr uint32_t kSword = 1002;

}  // namespace protocol_test
