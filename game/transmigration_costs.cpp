/*
 * Holds one cost per level in a function-local map; setting a level again replaces its cost, and
 * looking one up adds no entry.
 */
#include "game/transmigration_costs.h"

#include <map>

namespace {
std::map<int32_t, uint64_t>& Costs() {
    static std::map<int32_t, uint64_t> costs;
    return costs;
}
}  // namespace

void SetTransmigrationCost(int32_t level, uint64_t cost) { Costs()[level] = cost; }

uint64_t GetTransmigrationCost(int32_t level) {
    const auto it = Costs().find(level);
    return it == Costs().end() ? 0 : it->second;
}

void ClearTransmigrationCosts() { Costs().clear(); }
