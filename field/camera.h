#pragma once
// The field camera as the shell uses it.

class CCamera {
public:
    // Resets the camera at start-up.
    static void Init();
    // The camera view record; its first three floats are the camera position.
    static const float* GetViewRecord();
    static void SetEyePosition(float x, float y, float z);
};
