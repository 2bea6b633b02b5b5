/*
 * Runs the opening logos as a task below the game task. Init loads the pictures and sets the frame
 * countdown, exec steps from the logos through the fade-out to waiting for its end, and draw
 * paints the pictures. The callbacks share one static scene, so two openings cannot run side by
 * side. When the fade has ended, exec kills this task and creates the startup task.
 */
#include "windows/login/opening.h"

#include "services/local_switches.h"
#include "services/desktop_view.h"
#include "services/frame_clock.h"
#include "services/task_roots.h"
#include "services/shell_requests.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/info_images.h"
#include "windows/login/login_dlg.h"
#include "windows/login/scene_images.h"
#include "windows/login/startup_task.h"

namespace {

constexpr uint32_t kOpeningOutOfGameBit = 2;

struct OpeningScene {
    TaskNode* task = nullptr;
    SceneImage background, title, maker, series, middleware;
    int32_t frames = 0;
    int32_t step = 0;
};

OpeningScene& Scene() {
    static OpeningScene scene;
    return scene;
}

void LoadOpeningImages() {
    OpeningScene& s = Scene();
    LoadSceneImage(s.background, "exe_BG.tga");
    LoadSceneImage(s.title, "exe_LOGO_title.tga");
    LoadSceneImage(s.maker, "exe_LOGO_corporation.tga");
    LoadSceneImage(s.series, "exe_LOGO_series0.tga");
    // Without the switch this picture stays empty, which the draw callback allows for.
    if (IsTextSwitchOn("LOCAL_SYSTEM_NMWLOGO_ENABLE")) LoadSceneImage(s.middleware, "nmw_logo.tga");
}

int32_t OpeningTaskInit(TaskNode*) {
    ClientStateWord |= kOpeningOutOfGameBit;
    LoadOpeningImages();
    OpenLoginInfoImages();
    // The scene is static and outlives the task, so both values are set again here; otherwise a
    // second opening would go on from the old step.
    Scene().frames = kOpeningLogoFrames;
    Scene().step = 0;
    return 0;
}

void HandOverToStartup(TaskNode* task) {
    StartScreenFade(1, 1.0f, 0, 0);
    SetScreenWhiteFade(true);
    Task_Kill(task);
    Scene().task = nullptr;
    CreateStartupTask();
    // This comes after CreateStartupTask because the startup task's init is what opens the login
    // dialog that receives the launcher's account and password.
    if (GetLocalSystemSwitches().singleSignOn) {
        if (CLoginDlg* dialog = GetLoginDlg()) {
            const LauncherValues& l = GetShellState().launcher;
            dialog->SetCredentials(l.accountId.c_str(), l.password.c_str());
        }
    }
}

int32_t OpeningTaskExec(TaskNode* task) {
    OpeningScene& s = Scene();
    switch (s.step) {
        case 0:
            // The test sees the count before it drops. Starting from 90, the 90th call finds 1 and
            // moves on, and the call after it starts the fade.
            if (s.frames-- == 1) s.step = 1;
            break;
        case 1:
            StartScreenFade(2, 1.0f, 0, 0);
            SetScreenWhiteFade(true);
            s.step = 2;
            break;
        default:
            if (GetScreenFadeMode() == 0) HandOverToStartup(task);
            break;
    }
    return 0;
}

void OpeningTaskKill(TaskNode*) {
    // Frees the pictures but leaves the step as it was, so GetOpeningStep keeps its last value
    // until the next init.
    OpeningScene& s = Scene();
    s.background.reset();
    s.title.reset();
    s.maker.reset();
    s.series.reset();
    s.middleware.reset();
    s.task = nullptr;
}

int32_t OpeningTaskDraw(TaskNode*, int32_t pass, int32_t) {
    if (pass != kPass2DSecond) return 0;
    const vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    const vanta::Rect d = desktop != nullptr ? desktop->rect : GetShellState().clientRect;
    const OpeningScene& s = Scene();
    DrawSceneImage(s.background, static_cast<float>(d.Width() / 2), static_cast<float>(d.Height() / 2 - 244));
    DrawSceneImage(s.title, static_cast<float>(d.left + 14), static_cast<float>(d.top + 25));
    DrawSceneImage(s.maker, static_cast<float>(d.left + 16), static_cast<float>(d.bottom - 127));
    DrawSceneImage(s.series, static_cast<float>(d.left + 28), static_cast<float>(d.top + 303));
    // The position is derived from the picture's own size, so an empty picture must be skipped
    // before DrawSceneImage could do it.
    if (s.middleware) {
        DrawSceneImage(s.middleware, static_cast<float>(d.right - s.middleware->Width()),
                       static_cast<float>(d.bottom - s.middleware->Height()));
    }
    return 0;
}

}  // namespace

TaskNode* CreateOpeningTask() {
    TaskNode* game = GetGameTask();
    if (!game) return nullptr;
    TaskDesc desc;
    desc.parent = game;
    desc.tag = kTagTorv;
    desc.id = kOpeningTaskId;
    desc.init = OpeningTaskInit;
    desc.exec = OpeningTaskExec;
    desc.kill = OpeningTaskKill;
    desc.draw = OpeningTaskDraw;
    Scene().task = Task_CreateStarted(desc);
    return Scene().task;
}

int32_t GetOpeningStep() { return Scene().step; }
