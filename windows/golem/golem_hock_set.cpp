#include "windows/golem/golem_hock_set.h"

CGolemHockSetWnd& CGolemHockSetWnd::Instance() {
    static CGolemHockSetWnd window;
    return window;
}

void CGolemHockSetWnd::TakeEditValue(int32_t editId) {
    if (editId < kFirstEditId || editId > kMoneyEditId) return;
    taken.push_back(editId);
}
