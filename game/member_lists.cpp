/*
 * Answers block list checks by name, resets the server-filled lists in one call, and holds small
 * shared state: three id rosters, the friend offline state and two tab flags.
 */
#include "game/member_lists.h"

#include <algorithm>

#include "game/friend_list.h"

bool IsBlockedName(const char16_t* name) {
    if (!name || !*name) return false;
    return BlockList::GetInstance().Contains(name);
}

void ResetMemberManagers() {
    CFriendlistMng::GetInstance().Clear();
    CPartyMng::GetInstance().Clear();
    CRingMng::GetInstance().Clear();
    CBlockListMng::GetInstance().Clear();
    CAbyssTeamMng::GetInstance().Clear();
    CPPMemberMng::GetInstance().Clear();
}

void MemberRoster::Add(int32_t memberId) {
    // Keeps ids unique, so a repeated handler call cannot inflate Count.
    if (!Contains(memberId)) ids_.push_back(memberId);
}

bool MemberRoster::Contains(int32_t memberId) const {
    return std::find(ids_.begin(), ids_.end(), memberId) != ids_.end();
}

MemberRoster& GetPartyMembers() {
    static MemberRoster roster;
    return roster;
}

MemberRoster& GetAbyssTeamMembers() {
    static MemberRoster roster;
    return roster;
}

MemberRoster& GetPartnerProtectMembers() {
    static MemberRoster roster;
    return roster;
}

namespace {
int32_t g_friendOfflineState = 0;
}  // namespace

int32_t GetFriendOfflineState() { return g_friendOfflineState; }
void SetFriendOfflineState(int32_t state) { g_friendOfflineState = state; }

namespace {
bool g_memberTabListed[2] = {false, false};
}  // namespace

// Tabs 5 and 6 use slots 0 and 1, so tab 6 reads 6 - 5 = 1. The range test must come first, as it
// keeps other tabs from indexing outside the array.
bool IsMemberTabListed(int32_t tab) { return (tab == 5 || tab == 6) && g_memberTabListed[tab - 5]; }

void SetMemberTabListed(int32_t tab, bool listed) {
    if (tab == 5 || tab == 6) g_memberTabListed[tab - 5] = listed;
}
