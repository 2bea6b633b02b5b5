#include "windows/castle/castle_windows.h"

CFCastleInfoWnd& CFCastleInfoWnd::Instance() {
    static CFCastleInfoWnd window;
    return window;
}

CCastleListWnd& CCastleListWnd::Instance() {
    static CCastleListWnd window;
    return window;
}

CItemDeliveryWnd& CItemDeliveryWnd::Instance() {
    static CItemDeliveryWnd window;
    return window;
}

CFCastleEquipWnd& CFCastleEquipWnd::Instance() {
    static CFCastleEquipWnd window;
    return window;
}

CFurnitureSetWnd& CFurnitureSetWnd::Instance() {
    static CFurnitureSetWnd window;
    return window;
}

void CloseFurnitureSetWnd() { CFurnitureSetWnd::Instance().Close(); }

CGetExpansionWnd& CGetExpansionWnd::Instance() {
    static CGetExpansionWnd window;
    return window;
}

CSetExpansionWnd& CSetExpansionWnd::Instance() {
    static CSetExpansionWnd window;
    return window;
}

void CloseSetExpansionWnd() {
    CSetExpansionWnd& window = CSetExpansionWnd::Instance();
    window.Close();
    window.entries.clear();
}
