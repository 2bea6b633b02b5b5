#include "windows/item/refortify_recycle.h"

CReFortifyWnd& CReFortifyWnd::Instance() {
    static CReFortifyWnd window;
    return window;
}

CRecycleDeliveryWnd& CRecycleDeliveryWnd::Instance() {
    static CRecycleDeliveryWnd window;
    return window;
}

CRecycleWnd& CRecycleWnd::Instance() {
    static CRecycleWnd window;
    return window;
}

void OpenRecycleWnd() { CRecycleWnd::Instance().open_ = true; }
