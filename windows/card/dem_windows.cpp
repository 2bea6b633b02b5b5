/*
 * Creates the two shared windows, each on its first Instance call.
 */
#include "windows/card/dem_windows.h"


CDEMCostLimitWnd& CDEMCostLimitWnd::Instance() {
    static CDEMCostLimitWnd window;
    return window;
}

CDemCustomWnd& CDemCustomWnd::Instance() {
    static CDemCustomWnd window;
    return window;
}
