#pragma once
// The standard draw callback of model render queues and the flag with which
// it switches alpha blending on.
#include <cstdint>

#include "engine3d/render_queue.h"

void SetModelBlendFlag(bool on);
bool GetModelBlendFlag();
// Applied after each pass of a queued model: alpha blending on while the
// flag is set.
void StandardModelDrawCallback(const dxContextPasses& passes, uint32_t passIndex, uint32_t count);
