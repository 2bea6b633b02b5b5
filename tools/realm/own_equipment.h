#pragma once
// What the realm's character wears and carries when it enters, sent right
// after its status values: the worn items of the equipment window's places,
// a helm in the inventory to put on by a drop, and the weapon and armour
// element rows.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

// The worn items (places 6..19) and the carried ones (place 2).
std::vector<RealmItem> OwnEquipmentItems();
// The records that hand them over: one item update each, then the element rows.
std::vector<std::vector<uint8_t>> OwnEquipmentRecords();

}  // namespace realm

namespace realm {

// A character id whose equipment the realm answers as a DEM player's.
inline constexpr uint32_t kRealmInspectedDemId = 2280;

// The answer to another character's equipment request (610): accepted,
// the character's name, its worn items (helm, pendant, coat, sword, boots)
// and the end. A DEM player's answer (result 1) also carries its worn parts
// (serials 2281..2283: a visor, a core and a striker arm).
std::vector<std::vector<uint8_t>> InspectedEquipmentRecords(const std::string& name, bool dem = false);

}  // namespace realm
