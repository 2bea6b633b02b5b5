#include "windows/item/item_service_windows.h"

CTransSelectWnd& CTransSelectWnd::Instance() {
    static CTransSelectWnd window;
    return window;
}

CItemTransWnd& CItemTransWnd::Instance() {
    static CItemTransWnd window;
    return window;
}
