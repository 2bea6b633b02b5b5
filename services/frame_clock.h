#pragma once
// The frame clock every game folder reads: the draw passes in the frame's
// order and the 30 Hz logic steps of the last frame, which the shell's frame
// tick (app/frame_tick.h) counts. Main thread only.
#include <array>
#include <cstdint>

// Draw passes in the order the frame draws them; the 2D passes follow.
constexpr int32_t kPassMap = 2;
constexpr int32_t kPassMapObj = 3;
constexpr int32_t kPassChar = 4;
constexpr int32_t kPassCharTrans = 5;
constexpr int32_t kPassEffect = 6;
constexpr int32_t kPassWeather = 7;
constexpr int32_t kPassMapObjTrans = 8;
constexpr int32_t kPass2D = 9;
constexpr int32_t kPass2DSecond = 10;
constexpr std::array<int32_t, 7> k3DPassOrder = {kPassMap, kPassChar, kPassMapObj, kPassCharTrans,
                                                 kPassEffect, kPassWeather, kPassMapObjTrans};

constexpr double kLogicStepSeconds = 0.03333333333333333;
constexpr int32_t kMaxLogicStepsPerFrame = 10;

// Whole 30 Hz steps of the last frame (0..10); writes the rest of its time.
int32_t GetLogicSteps(float* remainder);
// The frame tick's count of the steps and the rest of the frame's time.
void SetLogicSteps(int32_t steps, float remainder);
