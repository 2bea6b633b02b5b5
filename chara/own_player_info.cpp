#include "chara/own_player_info.h"

#include "chara/chara_manager.h"
#include "game/friend_list.h"

int16_t& JobTierLevel(CharaBaseInfo& base, int32_t jobId) {
    switch (GetJobTier(jobId)) {
        case 1: return base.firstTierLevel;
        case 2: return base.secondTierLevel;
        case 3: return base.thirdTierLevel;
        default: return base.jobLevel;
    }
}

int16_t JobTierLevel(const CharaBaseInfo& base, int32_t jobId) {
    return JobTierLevel(const_cast<CharaBaseInfo&>(base), jobId);
}

OwnPlayerInfo& GetOwnPlayerInfo() {
    static OwnPlayerInfo info;
    return info;
}

// The own player and manager pointers live here, apart from the manager, so
// that the many readers of the own player do not pull the character classes in.
namespace {
CCharacter* g_myPlayer = nullptr;
CCharaMngForCli* g_manager = nullptr;
}  // namespace

CCharaMngForCli*& CCharaMngForCli::Instance() { return g_manager; }
CCharacter* CCharaMngForCli::GetMyPlayer() { return g_myPlayer; }
void CCharaMngForCli::SetMyPlayer(CCharacter* player) { g_myPlayer = player; }

bool OwnPlayerExists() { return g_myPlayer != nullptr; }
