#pragma once
// The member lists as the shell uses them: the block list of players whose
// chat, invitations and requests are ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "game/member_manager.h"

// The block list of players whose chat, invitations and requests are ignored.
using BlockList = CBlockListMng;

// True when the name is non-empty and on the block list.
bool IsBlockedName(const char16_t* name);

// Resets the member managers at logout (party, friends, ring, teams, block list).
void ResetMemberManagers();

// The object ids of the members of a group the own player belongs to (the
// party, the abyss team, the partner-protect group), filled by their list
// handlers; a server change starts them over.
class MemberRoster {
public:
    void Add(int32_t memberId);
    bool Contains(int32_t memberId) const;
    int32_t Count() const { return static_cast<int32_t>(ids_.size()); }
    void Reset() { ids_.clear(); }

private:
    std::vector<int32_t> ids_;
};
MemberRoster& GetPartyMembers();
MemberRoster& GetAbyssTeamMembers();
MemberRoster& GetPartnerProtectMembers();

// The friend list's offline state (0: friends see the player online; 1:
// the player appears offline).
int32_t GetFriendOfflineState();
// Stores the state.
void SetFriendOfflineState(int32_t state);

// Whether the member list of the friend window's tab 5 or 6 is listed (tab 5:
// not empty or its flag set; tab 6: not empty); set by the list handlers.
bool IsMemberTabListed(int32_t tab);
void SetMemberTabListed(int32_t tab, bool listed);
