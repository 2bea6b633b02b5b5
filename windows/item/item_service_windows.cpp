/*
 * Holds the exchange window's single shared state; opening drops any earlier selection.
 */
#include "windows/item/item_service_windows.h"

CItemExChgWnd& CItemExChgWnd::Instance() {
    static CItemExChgWnd window;
    return window;
}

void CItemExChgWnd::Open(uint32_t kind) {
    selected_ = -1;
    kind_ = kind;
    open_ = true;
}
