#pragma once
// One frame of the client: fixed 30 Hz logic-step counting, the task tree's
// exec and removal walks, the draw passes, the frame limiter and the job
// manager hand-over. Main thread only.
#include <array>
#include <cstdint>

class dxRenderTarget;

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

// Frame-rate caps by limit_fps_type: none, 1/30 s, 1/60 s.
constexpr float kFrameCap30 = 0.033333335f;
constexpr float kFrameCap60 = 0.016666668f;

// The twenty off-screen preview targets that try-on and preview windows draw
// characters into; the frame clears each one that can be bound.
constexpr int kPreviewTargetCount = 20;
// Slot i (0..19) in the frame's clearing order.
dxRenderTarget& GetPreviewRenderTarget(int index);
uint32_t GetPreviewClearColour(int index);

void FrameTick();
void CountLogicSteps();
// Whole 30 Hz steps of the last frame (0..10); writes the rest of its time.
int32_t GetLogicSteps(float* remainder);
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
