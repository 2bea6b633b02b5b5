#pragma once
// The field's tasks and the field state the shell resets.
#include <cstdint>

#include "core/task/task.h"
#include "field/mouse_cursor.h"

constexpr int32_t kMapTaskId = 2;

// The map task ("PELD", 2) below parent.
TaskNode* CreateMapTask(TaskNode* parent);

// Ends a running camera work (the camera goes back to the player); the last
// step of every window close-down.
void ResetCameraWorkBand();
// Resets the field map (logout).
void ResetFieldMap();
int32_t GetFieldMapResets();
