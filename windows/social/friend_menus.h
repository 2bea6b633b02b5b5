#pragma once
// The right-click menus of the friend window's rows (party, friends, own
// state, ring, block list, bond, abyss team and partner protect rows): fixed
// commands whose texts InitFriendMenuTexts fills once the text table is
// loaded. The friend window offers them (friend_list_wnd.h).
#include <cstdint>

class MenuTexts;

enum class FriendMenu : int32_t {
    PartyLeaderOnMember,
    PartyLeaderOnSelf,
    PartyMemberOnMember,
    PartyMemberOnLeader,
    PartyMemberOnSelf,
    Friends,
    FriendsWithAddressee,  // the mail send window is open with an addressee entered
    OwnState,
    RingMaster,
    RingMasterWithAddressee,
    RingOwnRow,
    BlockList,
    BondMember,
    BondLeaderOwnRow,
    AbyssTeamOwnRow,
    AbyssTeamLeaderOwnRow,
    PartnerProtectOwnRow,
    PartnerProtectMasterOwnRow,
    PartnerProtectOther,
    Count
};

void InitFriendMenuTexts();
const MenuTexts& GetFriendMenu(FriendMenu menu);
