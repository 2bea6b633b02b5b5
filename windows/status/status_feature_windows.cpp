/*
 * Holds the single motion preview window and stores the motion and title it is opened with.
 */
#include "windows/status/status_feature_windows.h"

CMotionTryWindow& CMotionTryWindow::Instance() {
    static CMotionTryWindow window;
    return window;
}

void CMotionTryWindow::Open(uint32_t motion_, const std::u16string& title_) {
    open = true;
    busy = false;
    motion = motion_;
    title = title_;
}
