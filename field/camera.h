#pragma once
#include <cstdint>
// The field camera as the shell uses it.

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
};
