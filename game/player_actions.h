#pragma once
// The player-input rules the shell calls: the own player's action modes
// and the system balloon over the chat.
#include <cstdint>
#include <string>

#include "game/chat_balloons.h"

// Whether the own player is in an action mode (a targeting or placing mode
// that Escape leaves), and leaving it.
bool IsPlayerInActionMode();
void SetPlayerActionMode(int32_t mode);
void ResetPlayerActionState();


// The attack and skill state the own player's requests set: whether an attack
// result is awaited, the current attack target and the reserved skill
// (0 none).
void SetAwaitingAttackResult(int32_t state);
int32_t GetAwaitingAttackResult();
void SetCurrentAttackTarget(uint32_t target);
uint32_t GetCurrentAttackTarget();
void SetReservedSkill(int32_t skill);
int32_t GetReservedSkill();
// The target a charged attack goes to once it has charged (0 none).
void SetReservedTargetId(int32_t target);
int32_t GetReservedTargetId();

// Whether the own player may use the skill now: not without a player, and
// not while an attack result is awaited.
class CCharacter;
bool CanMyPlayerUseSkill(const CCharacter* player, int32_t skill);
