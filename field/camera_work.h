#pragma once
// The camera-work player as the camera uses it: while a camera work owns the
// main camera, the camera task takes its state every frame.
#include <cstdint>

#include "core/math/vector_types.h"

// One camera state of a camera work (the evaluated key).
struct CameraWorkKey {
    Vector3 eye;
    float eyePitch = 0.0f;
    float eyeYaw = 0.0f;
    Vector3 target;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float zoom = 0.0f;
    int32_t charaId = 0;
    int32_t durationMs = 1000;
    int32_t flags = 0;
    int32_t type = 0;
};

class CameraWorkPlayer {
public:
    // Whether a camera work owns the camera (from Start to Stop).
    static bool IsActive();
    // Steps the key index by time.
    static void Advance();
    // The current state, or null when there is none.
    static const CameraWorkKey* Evaluate();
    // Ends the work.
    static void Stop();
};

// The camera-work active flag read outside the camera work.
inline bool IsCameraWorkActive() { return CameraWorkPlayer::IsActive(); }
