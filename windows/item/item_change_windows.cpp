#include "windows/item/item_change_windows.h"

#include "windows/item/quantity_dialog.h"

CBaitEquipWnd& CBaitEquipWnd::Instance() {
    static CBaitEquipWnd window;
    return window;
}

void ResetItemChangeWindows() {
    CItemUseMsgWnd::Instance().Reset();
    CBaitEquipWnd::Instance().Reset();
    CMoveItem::Instance().Reset();
}
