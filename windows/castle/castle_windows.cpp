#include "windows/castle/castle_windows.h"

CGetExpansionWnd& CGetExpansionWnd::Instance() {
    static CGetExpansionWnd window;
    return window;
}
