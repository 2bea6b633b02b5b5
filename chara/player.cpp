/*
 * Resets a player's fields, composes its title and answers level questions. The reset runs the
 * base's part first, then clears the fields here and deletes a linked soul character through the
 * manager. The job level comes from the base unless an override id is set.
 */
#include "chara/player.h"

#include <cstdlib>

#include "chara/chara_manager.h"
#include "data/title_tables.h"

void CPlayer::InitState() {
    CClientBaseChara::InitState();
    partyName_.clear();
    ringName_.clear();
    titleText_.clear();
    ringId_ = 0;
    charaId_ = 0;
    boardToggle_ = 0;
    boardStamp_ = 0;
    extraJobId_ = 0;
    plateRankValue_ = 0;
    rank_ = -1;
    pvpLevel_ = 0;
    jobOverrideId_ = 0;
    jobOverrideLevel_ = 0;
    serverValue_ = -1;
    soulItemId_ = 0;
    // A soul character still linked would stay in the soul map with no
    // player to follow: it goes with the link.
    if (soulCharaId_ > 0)
        if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->DeleteSoulCharaData(soulCharaId_);
    soulCharaId_ = 0;
}

// The composed text is stored, so changing the ids in the battle info directly would leave it
// stale.
void CPlayer::SetTitles(uint32_t id1, uint32_t id2, uint32_t id3) {
    auto& titles = GetBattleInfo().titles;
    titles[0] = id1;
    titles[1] = id2;
    titles[2] = id3;
    titleText_ = CCharaTitleContainer::Instance().ComposeTitle(static_cast<int32_t>(id1), static_cast<int32_t>(id2),
                                                               static_cast<int32_t>(id3));
}

int32_t CPlayer::GetJobLevel() const {
    if (jobOverrideId_ > 0) return jobOverrideLevel_;
    return CClientBaseChara::GetJobLevel();
}

// Both ends count: 50 against 40 or 60 is true.
bool CPlayer::IsLevelWithin10(int8_t level) const { return std::abs(GetBaseInfo().level - level) <= 10; }
