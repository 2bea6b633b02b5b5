#pragma once
#include <array>
#include <cstdint>

#include "engine3d/camera.h"
// The field camera as the shell and the session helpers use it.

class CCamera {
public:
    // Resets the camera at start-up.
    static void Init();
    // The camera view record; its first three floats are the camera position.
    static const float* GetViewRecord();
    static void SetEyePosition(float x, float y, float z);
    // The camera mode (0 the normal follow camera; 18 the number-entry camera
    // in which digits steer the camera rather than typing).
    static int32_t GetMode();
    static void SetMode(int32_t mode);
    // The camera's turn about the vertical axis in radians.
    static float GetYaw();
    static void SetYaw(float radians);
    // Turns the camera to a direction given in degrees.
    static void TurnToDirection(float degrees);
    // The point the camera follows.
    static void SetTarget(float x, float y, float z);
    // Points the camera from its eye position at a fixed point.
    static void LookAt(float x, float y, float z);
    static const float* GetLookAt();
    static const float* GetTarget();

    // The camera's slots, each an engine camera with its view matrix and
    // view-space frustum planes; the current one is the view being drawn.
    static constexpr int32_t kSlots = 4;
    static dxCamera& Slot(int32_t index);
    static dxCamera& CurrentSlot();
    static void SetCurrentSlot(int32_t index);
    // Whether the box is not outside any of the current slot's planes, taken
    // into world space by the slot's view matrix.
    static bool IsBoxInFrustum(const Vector3& min, const Vector3& max);
    // Whether the oriented box is not outside any of the six planes.
    static bool IsOrientedBoxInFrustum(const std::array<dxPlane, 6>& planes, const dxOrientedBox& box);
};
