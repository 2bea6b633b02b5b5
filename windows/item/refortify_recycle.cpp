#include "windows/item/refortify_recycle.h"

CRecycleDeliveryWnd& CRecycleDeliveryWnd::Instance() {
    static CRecycleDeliveryWnd window;
    return window;
}

CRecycleWnd& CRecycleWnd::Instance() {
    static CRecycleWnd window;
    return window;
}

void OpenRecycleWnd() { CRecycleWnd::Instance().open_ = true; }
