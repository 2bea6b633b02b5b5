/*
 * Holds the one shared pair of values behind these setters and getters in a function-local static,
 * built on first use; a reset assigns a fresh struct, so both return to their defaults together.
 */
#include "game/group_battle_state.h"

namespace {

struct GroupBattleState {
    int32_t areaId = 0;
    bool running = false;
};

GroupBattleState& GroupBattle() {
    static GroupBattleState state;
    return state;
}

}  // namespace

void SetKnightWarAreaId(int32_t id) { GroupBattle().areaId = id; }
int32_t GetKnightWarAreaId() { return GroupBattle().areaId; }
void SetGroupBattleRunning(bool running) { GroupBattle().running = running; }
bool IsGroupBattleRunning() { return GroupBattle().running; }
void ResetGroupBattleState() { GroupBattle() = GroupBattleState{}; }
