#include "chara/quest_state.h"

QuestState& GetOwnQuestState() {
    static QuestState state;
    return state;
}
