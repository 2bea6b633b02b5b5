/*
 * Asks the party manager, using the player's signed object id.
 */
#include "chara/player_party.h"

#include "chara/player.h"
#include "game/member_manager.h"

bool IsPartyMemberActive(const CPlayer& player) {
    return CPartyMng::GetInstance().IsMemberActive(player.GetObjectIdSigned());
}
