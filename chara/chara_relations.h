#pragma once
// What an object id is to the own player: its kind bits with the relation
// bits (friendly, attackable, party, team), the colour of its name plate and
// the relation code of the character menu.
#include <cstdint>

// Relation bits added to the kind bits.
inline constexpr uint32_t kRelMark = 0x800;
inline constexpr uint32_t kRelParty = 0x1000;
inline constexpr uint32_t kRelFriendlyDead = 0x2000;
inline constexpr uint32_t kRelFriendly = 0x4000;
inline constexpr uint32_t kRelAttackable = 0x8000;
inline constexpr uint32_t kRelOpenStall = 0x10000;  // a player with an open stall, not attackable
inline constexpr uint32_t kRelOtherTeam = 0x80000;
inline constexpr uint32_t kRelOwnTeam = 0x100000;

// Name plate colours (ARGB).
namespace name_colour {
inline constexpr uint32_t kHover = 0xFFFFEE60u;
inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kParty = 0xFFFFC480u;
inline constexpr uint32_t kOpponent = 0xFFFF5B5Du;
inline constexpr uint32_t kRanked = 0xFF98FF98u;
inline constexpr uint32_t kNpc = 0xFFFCC614u;
inline constexpr uint32_t kAllySide = 0xFF006400u;
inline constexpr uint32_t kStrong = 0xFFFF3A3Au;
inline constexpr uint32_t kEven = 0xFF63FF63u;
inline constexpr uint32_t kWeak = 0xFF6EC7FFu;
inline constexpr uint32_t kSpecialA = 0xFFA757A8u;
inline constexpr uint32_t kSpecialB = 0xFFE600E6u;
inline constexpr uint32_t kGolem = 0xFF70FF2Bu;
inline constexpr uint32_t kPetBattle = 0xFF0099FFu;
}  // namespace name_colour

// The kind bits of an id with its relation bits (0 for an id of no kind).
uint32_t GetObjectKindFlags(int32_t id);
uint32_t GetNameColor(int32_t id);
// The menu's relation code, 21..37.
int32_t GetRelationCode(int32_t id);
