#pragma once
// The first scene: the opening logos for 90 frames, a fade-out, then the
// startup scene.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kOpeningTaskId = 20;
constexpr int32_t kOpeningLogoFrames = 90;

// Creates the opening task ("TORV", 20) below the game task; null when there
// is no game task or the creation failed.
TaskNode* CreateOpeningTask();
// The opening's step (0 logos, 1 fade-out starts, 2 waiting for the fade).
int32_t GetOpeningStep();
