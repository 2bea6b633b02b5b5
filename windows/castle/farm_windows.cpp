#include "windows/castle/farm_windows.h"

CFishGuideBookWnd& CFishGuideBookWnd::Instance() {
    static CFishGuideBookWnd window;
    return window;
}

void RegisterFarmWindows() {
    RegisterCropWindows();
    RegisterSowSeedWindow();
    RegisterFarmGuideBookWindow();
}
