#include "windows/item/potential_force_window.h"

CPotentialForceWnd& CPotentialForceWnd::Instance() {
    static CPotentialForceWnd window;
    return window;
}

void CPotentialForceWnd::Open(std::vector<PotentialForceEntry> entries, uint8_t value1, uint16_t value2) {
    entries_ = std::move(entries);
    value1_ = value1;
    value2_ = value2;
    open_ = true;
    listShown_ = true;
}
