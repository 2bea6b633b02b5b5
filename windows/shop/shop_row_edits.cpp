#include "windows/shop/shop_row_edits.h"

void CShopRowWindow::Take(int32_t row, uint32_t key) {
    if (row < 0 || row >= kRows) return;
    taken.push_back(RowEditTaken{row, key});
}

CShopBuyWnd& CShopBuyWnd::Instance() {
    static CShopBuyWnd window;
    return window;
}

CShopSellWnd& CShopSellWnd::Instance() {
    static CShopSellWnd window;
    return window;
}

CStallWnd& CStallWnd::Instance() {
    static CStallWnd window;
    return window;
}
