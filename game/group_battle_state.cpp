#include "game/group_battle_state.h"

namespace {

struct GroupBattleState {
    int32_t areaId = 0;
    bool running = false;
};

GroupBattleState& State() {
    static GroupBattleState state;
    return state;
}

}  // namespace

void SetKnightWarAreaId(int32_t id) { State().areaId = id; }
int32_t GetKnightWarAreaId() { return State().areaId; }
void SetGroupBattleRunning(bool running) { State().running = running; }
bool IsGroupBattleRunning() { return State().running; }
void ResetGroupBattleState() { State() = GroupBattleState{}; }
