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

