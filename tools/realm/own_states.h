#pragma once
// The states and bonuses the realm's character has: a few state bits (a buff, a raised and a lowered
// value, a guard) that the battle status strip and the information plate
// show, and one timed bonus from a tonic that the bonus strip counts down.
#include <array>
#include <cstdint>
#include <vector>

namespace realm {

// The eleven state words of the entering character.
std::array<uint32_t, 11> OwnStateWords();
inline constexpr uint32_t kOwnBonusId = 3;
inline constexpr uint32_t kOwnBonusItemId = 5308;
inline constexpr uint32_t kOwnBonusSeconds = 1800;

// A status change (5500) of a character with these state words.
std::vector<uint8_t> StateWordsRecord(uint32_t objectId, const std::array<uint32_t, 11>& words);
// A bonus (1630): id, item, start and end seconds (both 0 remove it).
std::vector<uint8_t> BonusStateRecord(uint32_t bonusId, uint32_t itemId, uint32_t startSeconds, uint32_t endSeconds);
// Its states and its bonus (the realm sends the bonus with the entry and
// the states on each arrival on a map).
std::vector<std::vector<uint8_t>> OwnStateRecords(uint32_t objectId);

// The emotions (numbers 1 to 4 and 6 of the sample emotion table: all but the
// sigh) and the actions (1 and 2 of the motion table: not the dance) the
// character owns: 7400 and 7430, sent with the entry.
std::vector<std::vector<uint8_t>> OwnEmotionRecords();
inline constexpr uint32_t kOwnEmotionBits = 0x5E;
inline constexpr uint32_t kOwnActionBits = 0x6;

}  // namespace realm
