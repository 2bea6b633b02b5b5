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

    // The free view (state 2) the input pans and turns: its target's x and
    // z stay within -2048..2048.
    static void PanFreeView(float dx, float dz);
    static void TurnFreeView(float angle);
    static float GetFreeViewYaw();

    // The stage's own moves of the player's unit: skill 5600 at the ground
    // cell, skill 5601 on the character, at level 1; the pending action is
    // cleared and the action mode set to 0 afterwards. True when the use
    // started.
    static bool UseStageGroundSkill(int32_t x, int32_t y);
    static bool UseStageTargetSkill(int32_t charaId);
};
