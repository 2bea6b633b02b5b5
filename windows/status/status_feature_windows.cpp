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

CTransMigrationViewWnd& CTransMigrationViewWnd::Instance() {
    static CTransMigrationViewWnd window;
    return window;
}

void CTransMigrationViewWnd::Open(const char* layout_, int32_t level_) {
    open = true;
    layout = layout_;
    level = level_;
    rewards.clear();
}

RefreshedWindow& GetTransMigrationAddWnd() {
    static RefreshedWindow window;
    return window;
}

