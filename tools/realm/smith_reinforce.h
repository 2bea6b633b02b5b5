#pragma once
// The smith's reinforcement: the pieces he hands over the first time (a
// sword, a vest, stones and charms), the session's opening list (5060) and
// the answer (5062). The work itself is ItemSession::AnswerReinforce.
#include <cstdint>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

// The smith's reinforcement costs this much; the session runs in bonus mode
// at this rate.
inline constexpr uint32_t kSmithReinforcePrice = 100;
inline constexpr uint16_t kSmithReinforceRate = 100;
// A base at this level or above succeeds only with a rate-up charm.
inline constexpr int16_t kSmithReinforceRiskLevel = 3;
// A request naming a piece the bag lacks.
inline constexpr int8_t kSmithReinforceLacking = -2;

// Serials 1240..1247: the training sword and the padded vest (at +3, where
// the smith fails without a luck charm), power, vital and fire stones, a
// luck, a keeping and a sure charm.
std::vector<RealmItem> SmithReinforcePieces();
// The opening list of every bag item that takes part (bases of a weapon or
// armor kind and the boost items), not deferred.
std::vector<uint8_t> SmithReinforceListRecord(const std::vector<RealmItem>& bag);

}  // namespace realm
