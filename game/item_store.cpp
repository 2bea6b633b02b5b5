#include "game/item_store.h"

#include <map>

namespace {
int32_t g_resets = 0;
}  // namespace

void ResetItemStoreMapItems() { ++g_resets; }
int32_t GetItemStoreMapResets() { return g_resets; }

namespace {
std::map<int32_t, std::u16string>& GolemParts() {
    static std::map<int32_t, std::u16string> parts;
    return parts;
}
}  // namespace

std::u16string FindGolemItemParts(int32_t slot) {
    auto it = GolemParts().find(slot);
    return it == GolemParts().end() ? std::u16string() : it->second;
}

void SetGolemItemParts(int32_t slot, const std::u16string& parts) { GolemParts()[slot] = parts; }
