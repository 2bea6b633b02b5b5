#include "windows/partner/partner_setting_windows.h"

#include <algorithm>

CPartnerDetailWnd& CPartnerDetailWnd::Instance() {
    static CPartnerDetailWnd window;
    return window;
}

CAICustomSettingWnd& CAICustomSettingWnd::Instance() {
    static CAICustomSettingWnd window;
    return window;
}

CAISimpleSettingWnd& CAISimpleSettingWnd::Instance() {
    static CAISimpleSettingWnd window;
    return window;
}

void CPartnerDetailWnd::AddAutoFood(int32_t foodItemId) {
    if (std::find(autoFoodList.begin(), autoFoodList.end(), foodItemId) == autoFoodList.end()) {
        autoFoodList.push_back(foodItemId);
    }
}

void CPartnerDetailWnd::RemoveAutoFood(int32_t foodItemId) {
    autoFoodList.erase(std::remove(autoFoodList.begin(), autoFoodList.end(), foodItemId), autoFoodList.end());
}
