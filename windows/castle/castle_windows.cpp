#include "windows/castle/castle_windows.h"

CFCastleInfoWnd& CFCastleInfoWnd::Instance() {
    static CFCastleInfoWnd window;
    return window;
}

CCastleListWnd& CCastleListWnd::Instance() {
    static CCastleListWnd window;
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

void CFurnitureSetWnd::SetPlacementHeight(float value) {
    if (IsOpen()) height = value;
}

void CFurnitureSetWnd::SetPlacementValues(int32_t p1, int32_t p2, int32_t p3) {
    if (IsOpen()) values = {p1, p2, p3};
}

void CloseFurnitureSetWnd() { CFurnitureSetWnd::Instance().Close(); }

CGetExpansionWnd& CGetExpansionWnd::Instance() {
    static CGetExpansionWnd window;
    return window;
}
