#include "windows/castle/farm_windows.h"

CSowSeedWnd& CSowSeedWnd::Instance() {
    static CSowSeedWnd window;
    return window;
}

CCropInfoWnd& CCropInfoWnd::Instance() {
    static CCropInfoWnd window;
    return window;
}

void CloseCropInfoWnd() {
    CCropInfoWnd& window = CCropInfoWnd::Instance();
    window.Close();
    window.plotIndex = -1;
}

CCropListWnd& CCropListWnd::Instance() {
    static CCropListWnd window;
    return window;
}


CFarmGuideBookWnd& CFarmGuideBookWnd::Instance() {
    static CFarmGuideBookWnd window;
    return window;
}

CFishGuideBookWnd& CFishGuideBookWnd::Instance() {
    static CFishGuideBookWnd window;
    return window;
}
