#pragma once
// The realm's smith: an NPC left of the player whose talk offers armor
// fusion, DEM part fusion and reinforcement (smith_reinforce.h). The first time he hands over a few pieces to
// work with (a helm, a cap and a visor; two DEM parts, an axe and a suit),
// then the server opens the chosen fusion window. A fusion request is
// answered with the bag's changes and the result (5082); the pieces live in
// the item session's bag.
#include <cstdint>
#include <vector>

#include "tools/realm/field_characters.h"
#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kSmithNpcId = kFieldSmithId;
inline constexpr const char* kSmithNpcName = "Smith Tobin";
// The answer codes of the smith's choice (the client answers code + 1).
inline constexpr uint8_t kSmithChoiceArmorFusion = 0;
inline constexpr uint8_t kSmithChoiceDemFusion = 1;
inline constexpr uint8_t kSmithChoiceReinforce = 2;
inline constexpr uint8_t kSmithChoiceFarewell = 3;
// The result a fusion of pieces the bag lacks (or of one piece with
// itself) gets.
inline constexpr int8_t kSmithFusionRefused = -1;

// The pieces the smith hands over (sample items 5501..5507).
std::vector<RealmItem> SmithFusionPieces();
// The server's fusion openers (5080, 5086) and the answer (5082).
std::vector<uint8_t> ArmorFusionOpenRecord();
std::vector<uint8_t> DemArmorFusionOpenRecord();
std::vector<uint8_t> ArmorFusionResultRecord(int8_t result);

}  // namespace realm
