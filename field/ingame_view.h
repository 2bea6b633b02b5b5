#pragma once
// The in-game view's shared operations: render ranges by the main camera's
// mode, the mouse cursor kind, and a world point on the screen.
#include <cstdint>

// Render ranges: 0 characters, 1 shadows, 2 map objects; stored values are
// at least 1. Kinds 0 and 2 give 128 in camera modes 14 and 24; any other
// kind gives 120.
int32_t GetRenderRange(int32_t kind);
void SetRenderRange(int32_t kind, int32_t value);
int32_t GetEffectRenderRange();

// Asks the mouse cursor for a cursor kind once the cursor is set up.
void SetMouseCursorKind(int32_t kind);

struct Vector3;
// A world point on the screen through the main camera: x and y in pixels of
// the camera's viewport, z the depth (0 at the near plane, 1 at the far);
// (0, 0, 0) while there is no drawing device.
Vector3 WorldToScreen(const Vector3& world);
