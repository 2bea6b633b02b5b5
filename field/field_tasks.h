#pragma once
// The field's tasks and the field state the shell resets.
#include <cstdint>

#include "core/task/task.h"

constexpr int32_t kMapTaskId = 2;
constexpr int32_t kMouseCursorTaskId = 5;

// The map task ("PELD", 2) and the mouse cursor task ("PELD", 5) below parent.
TaskNode* CreateMapTask(TaskNode* parent);
TaskNode* CreateMouseCursorTask(TaskNode* parent);

class CMouseCursor {
public:
    // Sets the cursor up after its task exists.
    static void Init();
    // Back to the default cursor kind (logout).
    static void ResetToDefault();
    static bool IsInitialised();
    static int32_t GetKind();
    static void SetKind(int32_t kind);
};

class CWorldNodeManager {
public:
    // Forgets the route being walked (logout).
    static void ClearRoute();
    static bool HasRoute();
    static void SetRoute(bool present);
};

// Resets the camera-work band; the last step of every window close-down.
void ResetCameraWorkBand();
int32_t GetCameraWorkBandResets();
// Resets the field map (logout).
void ResetFieldMap();
int32_t GetFieldMapResets();
