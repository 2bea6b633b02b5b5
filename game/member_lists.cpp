#include "game/member_lists.h"

#include <algorithm>

BlockList& BlockList::GetInstance() {
    static BlockList list;
    return list;
}

void BlockList::Add(const std::u16string& name) {
    if (!Contains(name)) names_.push_back(name);
}

bool BlockList::Contains(const std::u16string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void ResetMemberManagers() { BlockList::GetInstance().Clear(); }

namespace {
int32_t g_friendOfflineState = 0;
}  // namespace

int32_t GetFriendOfflineState() { return g_friendOfflineState; }
void SetFriendOfflineState(int32_t state) { g_friendOfflineState = state; }
