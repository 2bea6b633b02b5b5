#include "windows/castle/castle_windows.h"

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
