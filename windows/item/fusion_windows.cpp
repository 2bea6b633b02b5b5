#include "windows/item/fusion_windows.h"

CArmorFusionWnd& CArmorFusionWnd::Instance() {
    static CArmorFusionWnd window;
    return window;
}

CDemArmorFusionWnd& CDemArmorFusionWnd::Instance() {
    static CDemArmorFusionWnd window;
    return window;
}

CFusionReleaseWnd& CFusionReleaseWnd::Instance() {
    static CFusionReleaseWnd window;
    return window;
}
