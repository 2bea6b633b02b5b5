#include "windows/item/repair_window.h"

CRepairWnd& CRepairWnd::Instance() {
    static CRepairWnd window;
    return window;
}

bool CRepairWnd::SetList(int32_t mode, const std::vector<uint32_t>& itemIds) {
    if (itemIds.empty()) return false;
    lists_[mode == kMaximum ? 1 : 0] = itemIds;
    return true;
}

void CRepairWnd::Open(int32_t mode, const std::string& titleKey) {
    if (open_) {
        ++frontRaises_;
        return;
    }
    open_ = true;
    mode_ = mode;
    titleKey_ = titleKey;
}
