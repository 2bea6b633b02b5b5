#pragma once
// Records of the game server's item list, item choice and continue offer
// messages, and the account flags, for the realm's scripts and the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// 1529: a list for the selection windows (kind 0 plain, 1 repair, 2
// special-open, 3 selection, 4 free shop).
std::vector<uint8_t> ItemSelectListRecord(const std::string& title, const std::vector<uint32_t>& values,
                                          const std::vector<uint16_t>& counts, uint8_t kind, uint8_t value,
                                          const std::string& text);
std::vector<uint8_t> ItemChoiceResultRecord(int32_t result);
std::vector<uint8_t> ContinueOfferRecord(uint32_t itemId, uint32_t b, uint32_t c, uint8_t result);
std::vector<uint8_t> AccountFlagsRecord(uint32_t flags);
// The account flag of the monster guide, which the realm's game server
// gives at the entry and keeps in every later flags word.
inline constexpr uint32_t kRealmGuideAccountFlag = 0x1;

}  // namespace realm
