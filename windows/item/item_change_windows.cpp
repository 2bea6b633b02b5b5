#include "windows/item/item_change_windows.h"

CItemUseMsgWnd& CItemUseMsgWnd::Instance() {
    static CItemUseMsgWnd window;
    return window;
}

CBaitEquipWnd& CBaitEquipWnd::Instance() {
    static CBaitEquipWnd window;
    return window;
}

CMoveItem& CMoveItem::Instance() {
    static CMoveItem move;
    return move;
}

void ResetItemChangeWindows() {
    CItemUseMsgWnd::Instance().Reset();
    CBaitEquipWnd::Instance().Reset();
    CMoveItem::Instance().Reset();
}
