#include "windows/garden/labo_window.h"

CElekitelLaboWnd& CElekitelLaboWnd::Instance() {
    static CElekitelLaboWnd window;
    return window;
}

void CElekitelLaboWnd::Open(uint32_t v1, uint32_t v2, const std::u16string& t, const std::u16string& playerName) {
    open = true;
    value1 = v1;
    value2 = v2;
    text = t;
    name = playerName;
}
