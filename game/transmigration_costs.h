#pragma once
// The item manager's transmigration cost table (least version): the talewind
// points a transmigration to the next level costs, by level.
#include <cstdint>

void SetTransmigrationCost(int32_t level, uint64_t cost);
// 0 for a level without a cost.
uint64_t GetTransmigrationCost(int32_t level);
void ClearTransmigrationCosts();
