#include "windows/castle/farm_windows.h"

CFarmGuideBookWnd& CFarmGuideBookWnd::Instance() {
    static CFarmGuideBookWnd window;
    return window;
}

CFishGuideBookWnd& CFishGuideBookWnd::Instance() {
    static CFishGuideBookWnd window;
    return window;
}

void RegisterFarmWindows() {
    RegisterCropWindows();
    RegisterSowSeedWindow();
}
