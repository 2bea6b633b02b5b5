#pragma once
// The partner-protect stage, during which typed characters do not start chat lines.
#include <cstdint>

bool IsPartnerProtectStageRunning();
void SetPartnerProtectStageRunning(bool running);

// The partner-protect manager as the camera uses it.
class CPartnerProtectMng {
public:
    // True while the stage runs (states 2 and 3 on a partner-protect map).
    static bool IsInStage();
    // 0..3.
    static int32_t GetState();
    static void SetState(int32_t state);
    // The camera distance camera mode 24 takes in state 3.
    static float GetCameraDistance();
    // The point the camera looks at during the stage.
    static const float* GetCameraPoint();
    // Sets the main camera's target, yaw and pitch (zoom 1.0 in state 3)
    // while the state is not 0.
    static void ApplyCamera();
    // The end angle of a camera turn started during the stage.
    static void SetTurnEnd(float radians);
    static float GetTurnEnd();
};
