#include "game/player_actions.h"

namespace {
int32_t g_actionMode = 0;
}  // namespace

bool IsPlayerInActionMode() { return g_actionMode != 0; }
void SetPlayerActionMode(int32_t mode) { g_actionMode = mode; }
void ResetPlayerActionState() { g_actionMode = 0; }


namespace {
int32_t g_awaitingAttackResult = 0;
uint32_t g_attackTarget = 0;
int32_t g_reservedSkill = 0;
int32_t g_reservedTarget = 0;
}  // namespace

void SetAwaitingAttackResult(int32_t state) { g_awaitingAttackResult = state; }
int32_t GetAwaitingAttackResult() { return g_awaitingAttackResult; }
void SetCurrentAttackTarget(uint32_t target) { g_attackTarget = target; }
uint32_t GetCurrentAttackTarget() { return g_attackTarget; }
void SetReservedSkill(int32_t skill) { g_reservedSkill = skill; }
int32_t GetReservedSkill() { return g_reservedSkill; }
void SetReservedTargetId(int32_t target) { g_reservedTarget = target; }
int32_t GetReservedTargetId() { return g_reservedTarget; }

bool CanMyPlayerUseSkill(const CCharacter* player, int32_t) {
    return player != nullptr && g_awaitingAttackResult == 0;
}
