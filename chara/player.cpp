#include "chara/player.h"

#include <cstdlib>

void CPlayer::InitState() {
    CClientBaseChara::InitState();
    partyName_.clear();
    ringName_.clear();
    ringId_ = 0;
    charaId_ = 0;
    rank_ = -1;
    serverValue_ = -1;
}

bool CPlayer::IsLevelWithin10(int8_t level) const { return std::abs(GetBaseInfo().level - level) <= 10; }
