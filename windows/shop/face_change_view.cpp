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

