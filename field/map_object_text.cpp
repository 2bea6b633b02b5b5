/*
 * Keeps texts in one map by object id, made on first use; an id must be added before its text can
 * be set, and adding it again keeps the text.
 */
#include "field/map_object_text.h"

#include <map>

namespace {
std::map<uint32_t, std::u16string>& Objects() {
    static std::map<uint32_t, std::u16string> objects;
    return objects;
}
}  // namespace

bool SetMapObjectText(uint32_t mapObjectId, const std::u16string& text) {
    const auto it = Objects().find(mapObjectId);
    if (it == Objects().end()) return false;
    it->second = text;
    return true;
}

void AddTextMapObject(uint32_t mapObjectId) { Objects().emplace(mapObjectId, std::u16string()); }
void RemoveTextMapObject(uint32_t mapObjectId) { Objects().erase(mapObjectId); }

// The pointer leads into the stored entry, so removing the object ends its use.
const std::u16string* GetMapObjectText(uint32_t mapObjectId) {
    const auto it = Objects().find(mapObjectId);
    return it != Objects().end() ? &it->second : nullptr;
}
