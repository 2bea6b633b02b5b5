#include "windows/card/dem_windows.h"

CDEMCostLimitWnd& CDEMCostLimitWnd::Instance() {
    static CDEMCostLimitWnd window;
    return window;
}

CDemCustomWnd& CDemCustomWnd::Instance() {
    static CDemCustomWnd window;
    return window;
}

CDemicWnd& CDemicWnd::Instance() {
    static CDemicWnd window;
    return window;
}

void CDemicWnd::TurnPage(int32_t step) {
    const int32_t n = DemicState::kPanels;
    state_.currentPanel = ((state_.currentPanel + step) % n + n) % n;
}
