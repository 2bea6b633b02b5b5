/*
 * Stores the step count and leftover time set by the frame tick, for readers later in the frame.
 */
#include "services/frame_clock.h"

namespace {

struct LogicSteps {
    int32_t steps = 0;
    float remainder = 0;
};
LogicSteps g_logicSteps;

}  // namespace

int32_t GetLogicSteps(float* remainder) {
    if (remainder) *remainder = g_logicSteps.remainder;
    return g_logicSteps.steps;
}

void SetLogicSteps(int32_t steps, float remainder) { g_logicSteps = LogicSteps{steps, remainder}; }
