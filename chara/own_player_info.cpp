#include "chara/own_player_info.h"

#include "chara/chara_manager.h"

OwnPlayerInfo& GetOwnPlayerInfo() {
    static OwnPlayerInfo info;
    return info;
}

bool OwnPlayerExists() { return CCharaMngForCli::GetMyPlayer() != nullptr; }
