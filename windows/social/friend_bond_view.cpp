/*
 * Turns the own player's bond value into the bond tab's state; no player counts as unbonded.
 */
#include "windows/social/friend_bond_view.h"

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "windows/social/friend_list_wnd.h"

void RefreshFriendBondView() {
    const CMyPlayerChara* me = OwnPlayerChara();
    SetBondTabState(me != nullptr && me->GetBondValue() > 0);
}
