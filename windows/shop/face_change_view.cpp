#include "windows/shop/face_change_view.h"

CFaceChangeViewWnd& CFaceChangeViewWnd::Instance() {
    static CFaceChangeViewWnd window;
    return window;
}

void CFaceChangeViewWnd::Open(int32_t mode_) {
    if (open) return;
    open = true;
    mode = mode_;
}

HairTryOnWindow& GetHairTryOnWindow() {
    static HairTryOnWindow window;
    return window;
}

void OpenHairTryOnWindow(int32_t hairSet, int32_t a, int32_t b) {
    HairTryOnWindow& w = GetHairTryOnWindow();
    w.open = true;
    w.hairSet = hairSet;
    w.first = a;
    w.second = b;
}

void CloseHairTryOnWindow() { GetHairTryOnWindow().open = false; }
