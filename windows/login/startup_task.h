#pragma once
// The start-up scene that shows the login dialog after a return to the start.
#include "core/task/task.h"

constexpr int32_t kStartupTaskId = 21;

// Creates the startup task ("TORV", 21) below the game task; null when there
// is no game task or the creation failed.
TaskNode* CreateStartupTask();
