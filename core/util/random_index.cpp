/*
 * Turns a roll of 0..9999 into an index by dividing it by a step of 10000 / n.
 */
#include "core/util/random_index.h"

#include <cstdlib>

namespace {
constexpr int32_t kRollRange = 10000;
}

int32_t RandomIndexForRoll(int32_t count, int32_t roll) {
    const int32_t n = count % kRollRange;
    if (n <= 0) return 0;
    const int32_t step = kRollRange / n;
    const int32_t index = roll / step;
    // For 3 the step is 3333, so roll 9999 would give 3.
    return index >= n ? 0 : index;
}

int32_t PickRandomIndex(int32_t count) { return RandomIndexForRoll(count, std::rand() % kRollRange); }
