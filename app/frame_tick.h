#pragma once
// One frame of the client: fixed 30 Hz logic-step counting, the task tree's
// exec and removal walks, the draw passes, the frame limiter and the job
// manager hand-over. Main thread only.
#include <array>
#include <cstdint>

#include "chara/preview_targets.h"
#include "services/frame_clock.h"

// Frame-rate caps by limit_fps_type: none, 1/30 s, 1/60 s.
constexpr float kFrameCap30 = 0.033333335f;
constexpr float kFrameCap60 = 0.016666668f;

void FrameTick();
void CountLogicSteps();
float GetMeasuredFps();
// 1 when a scene was drawn.
int32_t RenderFrame();
void LimitFrameRateAndPresent(int32_t rendered);
void StartFrameClock();
void ResetFrameStats();
// Whether job A runs before job B: lower kinds first, then among character
// (0) and effect (1) jobs the one nearer to the position.
bool CompareJobsByDistance(const float position[3], int32_t kindA, const void* objectA, int32_t kindB,
                           const void* objectB);
void ResetRenderStateCache(int32_t mode);
// The keep-alive clock of the root task (FrameTimer::Now when last sent).
double GetKeepAliveClock();
void SetKeepAliveClock(double now);
// Whether the limiter slept in the current frame.
bool LimiterSleptThisFrame();
