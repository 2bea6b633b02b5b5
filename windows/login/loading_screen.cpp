#include "windows/login/loading_screen.h"

#include "windows/login/loading_model.h"

namespace {
int32_t g_holds = 0;
}  // namespace

void OpenLoadingScreen() {
    ++g_holds;
    GetLoadingModel().SetShown(true);
}

void ReleaseLoadingScreen() {
    if (g_holds == 0) return;
    if (--g_holds == 0) GetLoadingModel().SetShown(false);
}

bool IsLoadingScreenCreated() { return g_holds > 0; }
int32_t GetLoadingScreenHolds() { return g_holds; }

void DrawLoadingScreen(int32_t pass) {
    if (g_holds > 0) GetLoadingModel().Draw(pass);
}
