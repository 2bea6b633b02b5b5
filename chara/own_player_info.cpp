#include "chara/own_player_info.h"

OwnPlayerInfo& GetOwnPlayerInfo() {
    static OwnPlayerInfo info;
    return info;
}
