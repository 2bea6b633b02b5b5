#pragma once
// The boss of the realm's story field. With --chara-boss 1 the story field
// opens after the scripted map change (as with --story-field 1) and its boss,
// the training dummy of the sample combat NPC table, stands three cells above
// the character, wounded to 70 of its 100 hit points. The field's cast record
// for it (cast slot 1, whose state is -1 in the sample field table) makes the
// client follow it with the boss gauge: seven of ten segments lit.
#include <cstdint>
#include <vector>

namespace realm {

// Combat NPCs take object ids from 110,000.
inline constexpr uint32_t kRealmBossObjectId = 119001;
inline constexpr uint32_t kRealmBossNpcId = 110001;
inline constexpr uint32_t kRealmBossCastSlot = 1;
inline constexpr uint64_t kRealmBossHp = 70;
inline constexpr uint64_t kRealmBossMaxHp = 100;

// The combat NPC kinds of the map (9003), the boss's arrival (9000) and its
// cast record (7363), for a character standing at the cell given. Sent after
// the story field's opening records (the cast needs the field).
std::vector<std::vector<uint8_t>> BossGaugeRecords(uint8_t cellX, uint8_t cellY);

}  // namespace realm
