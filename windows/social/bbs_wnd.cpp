#include "windows/social/bbs_wnd.h"

CbbsWnd& CbbsWnd::Instance() {
    static CbbsWnd window;
    return window;
}

void CbbsWnd::Open(const char* layout_, const std::u16string& title_) {
    open = true;
    layout = layout_;
    title = title_;
}
