#pragma once
// The camera task ("PELD", 3): once per frame it decides where the main
// camera looks (the own player, the seat, the pet, a camera work, the
// partner-protect stage, the castle flight), hands it the screen size and the
// effects' shake, keeps a right-button drag turning it, and updates it.
#include <cstdint>

#include "core/math/vector_types.h"
#include "core/task/task.h"

constexpr int32_t kCameraTaskId = 3;

// Creates and starts the task below parent; null when it cannot be made.
TaskNode* CreateCameraTask(TaskNode* parent);
// The task's per-frame step; returns 0.
int32_t CameraTaskExec(TaskNode* task);

// What the camera needs of a character it follows: the position, the height
// of its first collision box (none before its model has parts) and its scale.
struct CameraFocus {
    Vector3 position;
    bool hasParts = false;
    float boxHeight = 0.0f;
    float scale = 1.0f;
};
// The own player's position, false without an own player.
bool GetOwnPlayerPosition(Vector3* out);
