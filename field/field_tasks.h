#pragma once
// The field's tasks and the field state the shell resets.
#include <cstdint>

#include "core/task/task.h"
#include "field/mouse_cursor.h"

constexpr int32_t kMapTaskId = 2;

// The map task ("PELD", 2) below parent.
TaskNode* CreateMapTask(TaskNode* parent);

// Resets the camera-work band; the last step of every window close-down.
void ResetCameraWorkBand();
int32_t GetCameraWorkBandResets();
// Resets the field map (logout).
void ResetFieldMap();
int32_t GetFieldMapResets();
