#pragma once
// The effect task and the effect manager's logout reset.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kEffectTaskId = 6;

// The effect task ("PELD", 6) below parent.
TaskNode* CreateEffectTask(TaskNode* parent);
