#pragma once
// The game server's answers to the character's equipment requests: an item
// of the bag put on in an equipment place (2535 -> 2536, what the place held
// going back into the bag first with 2531), and a worn item taken off into
// the bag (2530 to place 2 -> 2531). A request for an item the bag holds
// that cannot be granted is refused; items it does not hold are left to the
// other keepers (no answer).
#include <cstdint>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint8_t kRealmBagPlace = 2;

// Whether the record is an equipment request this keeper answers.
bool IsEquipRequest(const std::vector<uint8_t>& record);
// The answers, with the places in the bag changed as granted.
std::vector<std::vector<uint8_t>> AnswerEquipRequest(const std::vector<uint8_t>& record, std::vector<RealmItem>& bag);

}  // namespace realm
