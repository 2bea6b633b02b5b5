#pragma once
// The first scene.
#include "core/task/task.h"

constexpr int32_t kOpeningTaskId = 20;

// Creates the opening task ("TORV", 20) below the game task; null when there
// is no game task or the creation failed.
TaskNode* CreateOpeningTask();
