/*
 * Counts the holds on the one loading window and creates or destroys that window as the count
 * moves, so overlapping loads share a single screen. The model's shown flag, not the window
 * itself, tells whether the screen is open, so it can be open with no desktop to put a window on.
 * Draw passes go to the model only while that flag is set.
 */
#include "windows/login/loading_screen.h"

#include "ui/toolkit/ctrl_window.h"
#include "windows/login/loading_model.h"
#include "windows/login/scene_images.h"

namespace {

int32_t g_holds = 0;

void CreateWindowOnDesktop(CLoadingModel& model) {
    vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return;
    vanta::WindowCreateParams params;
    params.skinId = -1;
    params.modal = 1;
    const vanta::Rect rect{0, 0, desktop->rect.right, desktop->rect.bottom};
    if (model.CCtrlWindow::Create(vanta::kExStyleTopmost, vanta::kKindWindow, u"", vanta::kStyleVisible, rect, desktop,
                                  kLoadingWindowId, &params)) {
        model.OnCreate();
    }
}

void DestroyWindow(CLoadingModel& model) {
    if (model.IsCreated()) model.Destroy();
    // Cleared even when no window was created, or the screen would stay marked as open.
    model.SetShown(false);
}

}  // namespace

void OpenLoadingScreen() {
    ++g_holds;
    CLoadingModel& model = GetLoadingModel();
    if (!model.IsShown()) {
        model.SetShown(true);
        CreateWindowOnDesktop(model);
    }
    if (model.IsCreated()) model.Activate();
}

void ReleaseLoadingScreen() {
    // Two opens from zero give 2; the first release leaves 1 and the window stays, the second
    // reaches 0 and closes it.
    --g_holds;
    CLoadingModel& model = GetLoadingModel();
    if (model.IsShown() && g_holds <= 0) {
        g_holds = 0;
        DestroyWindow(model);
    }
}

void CloseLoadingScreen() {
    CLoadingModel& model = GetLoadingModel();
    if (model.IsShown()) {
        g_holds = 0;
        DestroyWindow(model);
    } else {
        g_holds = -1;
    }
    model.ReleaseLoadingChara();
}

bool IsLoadingScreenCreated() { return GetLoadingModel().IsShown(); }
int32_t GetLoadingScreenHolds() { return g_holds; }

void DrawLoadingScreen(int32_t pass) {
    CLoadingModel& model = GetLoadingModel();
    if (model.IsShown()) model.DrawPass(pass);
}
