#include "windows/item/item_service_windows.h"

CTransSelectWnd& CTransSelectWnd::Instance() {
    static CTransSelectWnd window;
    return window;
}

CItemTransWnd& CItemTransWnd::Instance() {
    static CItemTransWnd window;
    return window;
}

CItemExChgWnd& CItemExChgWnd::Instance() {
    static CItemExChgWnd window;
    return window;
}

void CItemExChgWnd::Open(uint32_t kind) {
    selected_ = -1;
    kind_ = kind;
    open_ = true;
}
