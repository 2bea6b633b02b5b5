/*
 * Holds the quest record and the offer list as statics built on first use.
 */
#include "chara/quest_state.h"

QuestState& GetOwnQuestState() {
    static QuestState state;
    return state;
}

std::vector<QuestOffer>& GetQuestOfferList() {
    static std::vector<QuestOffer> offers;
    return offers;
}
