#pragma once
// The partner beside the character on the field. With --chara-partner 1 the
// ember fox the character wears (own_partner.h) comes out onto the field next
// to it after the scripted map change, and its heal time of half an hour
// (the partner record's second timer, 8595) starts: the partner's
// information plate (the middle button on it) shows the minutes left.
#include <cstdint>
#include <vector>

namespace realm {

// Pets take object ids from 20,000.
inline constexpr uint32_t kRealmPartnerObjectId = 20901;
inline constexpr uint8_t kRealmPartnerPetKind = 23;
// The name its details carry (the partner item's name).
inline constexpr const char* kRealmPartnerName = "Ember fox";
inline constexpr int32_t kRealmPartnerHealSeconds = 1800;

// The partner's arrival (4655, owned by the character of the object id, one
// cell below the cell given) and its heal timer (8595).
std::vector<std::vector<uint8_t>> PartnerOnFieldRecords(uint32_t ownerObjectId, uint8_t cellX, uint8_t cellY);

}  // namespace realm
