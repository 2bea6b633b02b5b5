#pragma once
// The smith's item improvements: potential force, re-fortify and fusion
// release. He hands over a few pieces the first time (serials 1250..1254: a
// blade, a mail at +2, a sealed saber the lists leave out, a vest and a
// blade that each carry a fused item), then sends the feature's item list
// (8020, 8040, 8150). The work itself is ItemSession::AnswerSmithImprove.
#include <cstdint>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

// The smith's answer codes for the three features (the client answers code + 1).
inline constexpr uint8_t kSmithChoicePotentialForce = 4;
inline constexpr uint8_t kSmithChoiceReFortify = 5;
inline constexpr uint8_t kSmithChoiceFusionRelease = 6;

std::vector<RealmItem> SmithImprovePieces();
// The list of a feature (8020, 8040 or 8150) over the bag's pieces.
std::vector<uint8_t> SmithImproveListRecord(uint8_t choice, const std::vector<RealmItem>& bag);

}  // namespace realm
