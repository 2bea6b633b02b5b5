/*
 * Drives the client one frame at a time, with g_clock carrying the timing from each frame to the
 * next. Tasks run on the step count taken at the start of the frame, dead tasks are removed, the
 * scene is drawn, and the limiter waits before it presents. The rate measured there then sets how
 * many background jobs the frame may run. StartFrameClock belongs before the first frame, or the
 * first step count would cover the timer's whole elapsed time.
 */
#include "app/frame_tick.h"

#include <algorithm>

#include "app/desktop/desktop.h"
#include "app/device3d.h"
#include "app/game_init.h"
#include "services/settings/client_settings.h"
#include "core/task/task.h"
#include "chara/chara_manager.h"
#include "core/thread/frame_timer.h"
#include "core/thread/job_manager.h"
#include "core/thread/lock_manager.h"
#include "effect/effect.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/render_target.h"
#include "field/camera.h"
#include "field/free_camera.h"
#include "field/map_env_record.h"
#include "field/map_render.h"
#include "game/screenshot.h"
#include "media/wmv_recorder.h"
#include "platform/os/clock.h"
#include "platform/os/process.h"
#include "ui/toolkit/tex_font.h"
#include "windows/login/loading_model.h"

namespace {

constexpr double kStepsPerSecond = 30.0;
// Keeps a frame that lands a hair under a whole step from losing it: 0.033333 s times 30 is
// 0.99999, which would truncate to 0, but with the bias it counts as 1.
constexpr double kStepRoundingBias = 0.0001;
constexpr double kAveragingWindow = 0.3;
constexpr double kFrameTimeFloor = 1e-7;

struct FrameClock {
    double stepClock = 0;
    double keepAliveClock = 0;
    double lastFrameEnd = 0;
    double windowTime = 0;
    int32_t windowFrames = 0;
    double averageFrameTime = 0;
    bool firstFrame = true;
    float measuredFps = 0;
    bool limiterSlept = false;
};
FrameClock g_clock;

// What a frame rests when the limiter did not sleep (milliseconds): one, or
// what VYR_FRAME_REST_MS asks, up to a second. The display tests ask more:
// drawing with software GL a client would otherwise hold a whole core for
// the whole run and crowd out the tests beside it.
uint32_t FrameRestMs() {
    static const auto rest = static_cast<uint32_t>(platform::EnvironmentNumber("VYR_FRAME_REST_MS", 1, 1, 1000));
    return rest;
}

// The cap is the shortest time a frame should take, in seconds, not a rate. Zero means no limit,
// because the limiter sleeps only when the cap is above the average frame time.
float FrameCap(int32_t limitFpsType) {
    switch (limitFpsType) {
        case 0: return 0.0f;
        case 1: return kFrameCap30;
        default: return kFrameCap60;  // 2, and anything out of range
    }
}

void HandOverToJobManager() {
    JobManager* jobs = JobManager::GetInstance();
    if (!jobs) return;
    float position[3] = {0, 0, 0};
    if (CCharacter* me = CCharaMngForCli::GetMyPlayer()) {
        me->GetPosition(&position[0], &position[1], &position[2]);
    } else {
        const Vector3& eye = GetMainCamera().GetViewRecord().position;
        position[0] = eye.x;
        position[1] = eye.y;
        position[2] = eye.z;
    }
    jobs->SortQueue([&position](const Job& a, const Job& b) {
        return CompareJobsByDistance(position, a.type, a.argument, b.type, b.argument);
    });
    // Slow frames get more jobs, which keeps the quota per second about level: 60 fps gives 200 /
    // 60 = 3 jobs, 30 gives 6 and 5 gives 40. A rate of 0, before the first average exists, is
    // clamped to 5 and so gets 40 too.
    float fps = std::clamp(g_clock.measuredFps, 5.0f, 60.0f);
    auto budget = static_cast<uint32_t>(200.0f / fps);
    jobs->SetJobsPerUpdate(budget == 0 ? 1 : budget);
    jobs->Update(false);
}

}  // namespace

void FrameTick() {
    g_clock.limiterSlept = false;
    CountLogicSteps();
    TaskNode* root = GetRootTask();
    if (root) Task_ExecTree(root);
    // Fetched again because a task may have ended the whole tree during the walk, which would
    // leave the first pointer dangling.
    root = GetRootTask();
    if (root) Task_RemoveDead(root);
    int32_t rendered = RenderFrame();
    LimitFrameRateAndPresent(rendered);
    HandOverToJobManager();
    if (!g_clock.limiterSlept) platform::Sleep(FrameRestMs());
    UiInputConsumed = 0;
}

void CountLogicSteps() {
    bool fading = GetDesktop().GetFadeMode() != 0;
    double now = GetFrameTimer().Elapsed();
    double delta = now - g_clock.stepClock;
    auto n = static_cast<int32_t>(delta * kStepsPerSecond + kStepRoundingBias);
    // No steps run during a fade, yet stepClock still moves on, so that time is not caught up
    // afterwards. Steps over the cap are dropped the same way: the remainder below is taken from
    // the uncapped n and does not bring them back.
    const int32_t steps = fading || n < 0 ? 0 : std::min(n, kMaxLogicStepsPerFrame);
    g_clock.stepClock = now;
    SetLogicSteps(steps, static_cast<float>(delta - n * kLogicStepSeconds));
}

float GetMeasuredFps() { return g_clock.measuredFps; }

bool LimiterSleptThisFrame() { return g_clock.limiterSlept; }

double GetKeepAliveClock() { return g_clock.keepAliveClock; }
void SetKeepAliveClock(double now) { g_clock.keepAliveClock = now; }

int32_t RenderFrame() {
    int32_t result = 0;
    // Without a usable device nothing is drawn and 0 goes back, which makes the limiter skip the
    // present but still keep time.
    if (TestDeviceCooperative() == 0 && IsDeviceReady()) {
        SetFullViewport();
        ClearDeviceTarget(0xFF000000, 1.0f, 0);
        if (DeviceBeginScene()) {
            ResetRenderStateCache(0);
            ApplyMapFog();
            for (int i = 0; i < kPreviewTargetCount; ++i) {
                dxRenderTarget& target = GetPreviewRenderTarget(i);
                if (!target.Begin(GetEngineDevice())) continue;
                ClearDeviceTarget(GetPreviewClearColour(i), 1.0f, 0);
                target.End(GetEngineDevice());
            }
            if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ClearPreviewSlots();
            CharaMngPreDraw();
            const int32_t renderLevel = GetClientSettings().block.RenderLevel;
            {
                LockKeeper_Draw drawLock;
                CLoadingModel& loading = GetLoadingModel();
                // While the loading model is shown it takes the place of the tree's 3D passes; the
                // 2D passes further down still run.
                if (loading.IsShown()) {
                    loading.DrawPass(kPassChar);
                    loading.DrawPass(kPassEffect);
                } else if (TaskNode* root = GetRootTask()) {
                    for (int32_t pass : k3DPassOrder) Task_DrawTree(root, pass, renderLevel);
                }
                CharaMngPostDraw();
            }
            // A set flag turns the screen bump off. The capture sits between the 3D and 2D passes,
            // so this frame's interface is not part of it.
            if (!(GetClientSettings().block.SettingsFlags & kSettingsScrBump)) {
                CaptureScreenBump();
                DrawScreenBump();
            }
            SetDefaultRenderStates();
            for (int slot = 0; slot < 4; ++slot) {
                if (CdxTexFont* font = vanta::GetTexFont(slot)) font->UploadPages();
            }
            if (TaskNode* root = GetRootTask()) {
                Task_DrawTree(root, kPass2D, renderLevel);
                const platform::Rect screen = GetDesktop().GetRect();
                DrawCastleFlightScreen(screen.Width(), screen.Height());
                Task_DrawTree(root, kPass2DSecond, renderLevel);
            }
            UnbindAllTextures();
            DeviceEndScene();
            for (int slot = 0; slot < 4; ++slot) {
                if (CdxTexFont* font = vanta::GetTexFont(slot)) font->AgeGlyphs();
            }
            result = 1;
        }
    }
    // While recording is on, the recorder takes the finished frame.
    if (CWMVRecorder* recorder = GetWMVRecorder()) recorder->CaptureFrame();
    if (IsScreenshotPending()) RunScreenshotCommand(u"/scrshot");
    return result;
}

// The average leaves the limiter's sleep out: lastFrameEnd is taken after it, so each frame adds
// what passed between then and this call. With an average of 0.010 s and the 60 fps cap the sleep
// is 0.00667 s, cut to 6 ms, and measuredFps becomes 1 / 0.01667 = 60. The average is renewed once
// a window holds more than 0.3 s.
void LimitFrameRateAndPresent(int32_t rendered) {
    FrameTimer& timer = GetFrameTimer();
    double now = timer.Now();
    if (g_clock.firstFrame) {
        g_clock.firstFrame = false;
        g_clock.lastFrameEnd = now;
    }
    if (g_clock.windowTime > kAveragingWindow) {
        g_clock.averageFrameTime =
            g_clock.windowFrames == 0 ? 0.0 : g_clock.windowTime / g_clock.windowFrames;
        g_clock.windowTime = 0;
        g_clock.windowFrames = 0;
    }
    g_clock.windowFrames += 1;
    g_clock.windowTime += now - g_clock.lastFrameEnd;
    SetFrameDeltaTime(static_cast<float>(timer.Lap()));

    double sleep = 0;
    if (!timer.IsPaused()) {
        float cap = FrameCap(GetClientSettings().block.OptionValues[kOptionLimitFpsType]);
        if (g_clock.averageFrameTime > kFrameTimeFloor && cap > g_clock.averageFrameTime) {
            sleep = cap - g_clock.averageFrameTime;
            platform::Sleep(static_cast<uint32_t>(sleep * 1000.0));
            g_clock.limiterSlept = true;
            now = timer.Now();
        }
    }
    double frame = g_clock.averageFrameTime + sleep;
    g_clock.measuredFps = frame > kFrameTimeFloor ? static_cast<float>(1.0 / frame) : 0.0f;
    g_clock.lastFrameEnd = now;
    // Presented after lastFrameEnd is set, so a present that blocks counts towards the next
    // frame's time.
    if (rendered) DevicePresent();
}

void StartFrameClock() {
    FrameTimer& timer = GetFrameTimer();
    g_clock.stepClock = timer.Elapsed();
    SetLogicSteps(GetLogicSteps(nullptr), 0);
    g_clock.keepAliveClock = timer.Now();
    ResetFrameStats();
}

// With the average back at 0 the limiter does not sleep, and the measured rate reads 0, until a
// new window has filled. firstFrame makes the next frame add no time, so a long pause does not
// enter the average.
void ResetFrameStats() {
    GetFrameTimer().Resume();
    g_clock.windowFrames = 0;
    g_clock.windowTime = 0;
    g_clock.averageFrameTime = 0;
    g_clock.firstFrame = true;
}

bool CompareJobsByDistance(const float position[3], int32_t kindA, const void* objectA, int32_t kindB,
                           const void* objectB) {
    if (!objectA || !objectB) return false;
    if (kindA != kindB) return kindA < kindB;
    // Jobs without an order between them give false both ways round, which a sort takes as equal.
    if (kindA == JobManager::JOB_TYPE_OTHER || objectA == objectB) return false;
    float a[3];
    float b[3];
    if (kindA == JobManager::JOB_TYPE_CHARA) {
        static_cast<const CCharacter*>(objectA)->GetPosition(&a[0], &a[1], &a[2]);
        static_cast<const CCharacter*>(objectB)->GetPosition(&b[0], &b[1], &b[2]);
    } else if (kindA == JobManager::JOB_TYPE_EFFECT) {
        static_cast<const CEffect*>(objectA)->GetPosition(&a[0], &a[1], &a[2]);
        static_cast<const CEffect*>(objectB)->GetPosition(&b[0], &b[1], &b[2]);
    } else {
        return false;
    }
    auto dist2 = [position](const float* p) {
        float dx = p[0] - position[0];
        float dy = p[1] - position[1];
        float dz = p[2] - position[2];
        return dx * dx + dy * dy + dz * dz;
    };
    return dist2(b) > dist2(a);
}

// The engine's state cache only filters calls between device creation and
// the first frame: every frame switches it off.
void ResetRenderStateCache(int32_t mode) { SetStateCacheEnabled(mode != 0); }
