/*
 * Queues price edits for rows 0 to 9 on one process-wide window object.
 */
#include "windows/shop/shop_row_edits.h"

void CStallWnd::TakeRowPrice(int32_t row, uint32_t key) {
    if (row < 0 || row >= kRows) return;
    taken.push_back(RowEditTaken{row, key});
}

CStallWnd& CStallWnd::Instance() {
    static CStallWnd window;
    return window;
}
