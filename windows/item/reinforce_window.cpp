#include "windows/item/reinforce_window.h"

CReinforceWnd& CReinforceWnd::Instance() {
    static CReinforceWnd window;
    return window;
}

void CReinforceWnd::Open(const std::vector<uint32_t>& itemIds, uint32_t value1, int32_t value2, int32_t value3) {
    open_ = true;
    list_ = itemIds;
    value1_ = value1;
    value2_ = value2;
    value3_ = value3;
    selected_ = 0;
    lines_.clear();
    state_ = State::None;
}
