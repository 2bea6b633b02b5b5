/*
 * Puts the use-message and move-item window singletons back through one call.
 */
#include "windows/item/item_change_windows.h"

#include "windows/item/quantity_dialog.h"

void ResetItemChangeWindows() {
    CItemUseMsgWnd::Instance().Reset();
    CMoveItem::Instance().Reset();
}
