/*
 * Answers questions about the own player's weapon and channel, with fixed replies of -1 and 1
 * without a player.
 */
#include "chara/own_player_checks.h"

#include "chara/chara_manager.h"
#include "services/ingame_utils.h"
#include "session/account_session.h"

int32_t GetOwnWeaponClass() {
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (!player) return -1;
    return WeaponClassOfType(player->GetWeaponType(), player->HasFlaggedSlot14Item());
}

int32_t IsChannelFeatureAllowed() {
    const CCharacter* player = CCharaMngForCli::GetMyPlayer();
    if (!player) return 1;
    const uint8_t channel = GetAccountChannelType();
    // Type 3 refuses everyone, type 2 only players whose portal flag is 1.
    if (channel == 3 || (channel == 2 && player->GetPortalFlag() == 1)) return 0;
    return 1;
}
