#pragma once
// The realm's mender: an NPC right of the player whose talk offers a
// repair, a repair to the maximum durability, a potential reset and the
// mending of pets. The first time she hands over worn arms and three pets
// (bag serials 1270..1275); then the server lists the bag for the chosen
// service (5055, 5058, 1529 of kind 1, 4810). A repair request brings the
// item back to full durability (2023), a maximum repair to its row's
// maximum; a ready pet gets the terms (4815) and an accepted offer mends
// it. The pieces live in the item session's bag.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/field_characters.h"
#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kMenderNpcId = kFieldMenderId;
inline constexpr const char* kMenderNpcName = "Mender Ilsa";
// The answer codes of the mender's choice (the client answers code + 1).
inline constexpr uint8_t kMenderChoiceRepair = 0;
inline constexpr uint8_t kMenderChoiceMaxRepair = 1;
inline constexpr uint8_t kMenderChoiceReset = 2;
inline constexpr uint8_t kMenderChoicePets = 3;
inline constexpr uint8_t kMenderChoiceFarewell = 4;
// The pieces (serials 1270..1275): a longsword at 12 of 40, a buckler at
// 29 of 30 (one short of full: it is not offered), a bow whose maximum fell
// to 20 of 35; the fox ready for mending, the owl resting, the slime out.
inline constexpr uint32_t kMenderSword = 1270, kMenderBuckler = 1271, kMenderBow = 1272;
inline constexpr uint32_t kMenderFox = 1273, kMenderOwl = 1274, kMenderSlime = 1275;
std::vector<RealmItem> MenderPieces();
// The pet repair list (4810) of the pets in the bag: title number 0.
std::vector<uint8_t> PetRepairListRecord(const std::vector<RealmItem>& bag);
std::vector<uint8_t> PetRepairTermsRecord(uint32_t key, const std::vector<uint16_t>& values);
// A line for the terminal about the client's repair requests; empty for
// other records.
std::string DescribeRepairRequest(const std::vector<uint8_t>& record);

// The terms of a pet's mending (4815): fee, days, durability.
inline const std::vector<uint16_t>& MenderPetTerms() {
    static const std::vector<uint16_t> terms = {120, 0, 20};
    return terms;
}

}  // namespace realm
