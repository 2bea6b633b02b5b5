#include "windows/status/chara_equip_info.h"

CCharaEquipInfoWnd& CCharaEquipInfoWnd::Instance() {
    static CCharaEquipInfoWnd window;
    return window;
}

void CCharaEquipInfoWnd::Accept() {
    accepted_ = true;
    ready_ = false;
    readyTick_ = 0;
    name_.clear();
    lists_[0].clear();
    lists_[1].clear();
}

bool CCharaEquipInfoWnd::AddItem(int32_t list, const ItemRecord& item) {
    std::vector<ItemRecord>& items = lists_[list == 1 ? 1 : 0];
    if (items.size() >= kListMax) return false;
    items.push_back(item);
    return true;
}
