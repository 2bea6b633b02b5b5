#include "windows/charge_shop/charge_shop_manager.h"

#include <algorithm>

CChargeShopManager& CChargeShopManager::Instance() {
    static CChargeShopManager manager;
    return manager;
}

void CChargeShopManager::ShowCategory(uint32_t id) {
    entries_.clear();
    listShown_ = false;
    shownCategory_.clear();
    for (const ChargeShopCategory& c : categories_) {
        if (c.id == id) {
            shownCategory_ = c.name;
            break;
        }
    }
}

CGiftReadWnd& CGiftReadWnd::Instance() {
    static CGiftReadWnd window;
    return window;
}

void CGiftReadWnd::Open(std::vector<uint32_t> giftIds) {
    gifts_ = std::move(giftIds);
    taken_.clear();
    open_ = true;
}

void CGiftReadWnd::RemoveGift(uint32_t giftId) {
    gifts_.erase(std::remove(gifts_.begin(), gifts_.end(), giftId), gifts_.end());
    if (gifts_.empty()) open_ = false;
}
