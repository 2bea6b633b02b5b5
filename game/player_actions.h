#pragma once
// The own player's action state and rules. Before the own character moves,
// attacks, uses a skill or an item, talks to an NPC, touches a map object,
// picks something up or possesses, the input and the windows ask one of the
// rules; each takes the own player (possibly null) and answers whether the
// action may start. The rules change nothing but the load test's shown-once
// flags. The one action state lives here too, with the resets that end the
// own player's pending actions. Main thread only.
#include <cstdint>

#include "game/chat_balloons.h"

class CCharacter;
class CClientBaseChara;

// Reserved actions run when the approach move ends.
enum ReservedAction : int32_t {
    kReserveNone = 0,
    kReserveMelee = 1,
    kReserveLongRange = 2,
    kReserveSkillChara = 3,
    kReserveSkillGround = 4,
    kReservePickUp = 5,
    kReserveNpc = 6,
    kReserveItemChara = 7,
    kReserveItemGround = 8,
    kReserveMapObject = 9,
    kReserveGolem = 10,
    kReservePlaceFurniture = 11,
    kReserveCropOrFurniture = 12,
};

// What a left click means now.
enum ActionMode : int32_t {
    kModeNormal = 0,
    kModeSkillChara = 1,
    kModeSkillGround = 2,
    kModeItemChara = 3,
    kModeItemGround = 4,
    kModePlaceFurniture = 5,
    kModeSkillGround2 = 6,
};

struct PlayerActionState {
    int32_t reservedAction = 0;
    int32_t actionMode = 0;
    uint8_t awaitingAttackResult = 0;
    uint8_t continuousAttack = 0;
    int32_t reservedTargetId = -1;
    int32_t reservedCellX = -1;
    int32_t reservedCellY = -1;
    int32_t reservedSkill = 0;
    int32_t reservedSkillLevel = 0;
    int32_t reservedItem = 0;
    int32_t attackTargetId = 0;
    int32_t markedTargetId = -1;
    // The item or skill icon on the cursor (0 none).
    int32_t cursorIcon = 0;
    // Placement (furniture): the item being placed and the moved furniture.
    int32_t placementItem = 0;
    uint8_t movingFurniture = 0;
    int32_t movedFurnitureId = -1;
    // Marker effects: the destination and the two target markers.
    int32_t destinationMarker = -1;
    int32_t targetMarkers[2] = {-1, -1};
    bool destinationShown = false;
    bool targetMarkersShown = false;
};
PlayerActionState& GetPlayerActionState();
// Zeroes the state (the input task's start).
void ResetPlayerActionStateBlock();

// ---- accessors ----
void SetReservedAction(int32_t action);
int32_t GetReservedAction();
// Also clears the cursor icon when the mode becomes 0, and the manager's
// placement preview.
void SetActionMode(int32_t mode);
int32_t GetActionMode();
void SetContinuousAttack(int32_t on);
int32_t GetContinuousAttack();
void SetReservedTargetId(int32_t id);
int32_t GetReservedTargetId();
void SetReservedCell(int32_t x, int32_t y);
void SetReservedItem(int32_t serial);
int32_t GetReservedItem();
int32_t GetMarkedTargetId();
void SetCursorIcon(int32_t icon);
int32_t GetCursorIcon();

// The shell's names: whether a targeting or placing mode is on (Escape
// leaves it), setting it, and leaving it (ResetMyPlayerActionState).
bool IsPlayerInActionMode();
void SetPlayerActionMode(int32_t mode);
void ResetPlayerActionState();

// The attack state the attack request sets: the result wait, the attack
// target and the reserved skill (id 0 none) with its level.
void SetAwaitingAttackResult(int32_t state);
int32_t GetAwaitingAttackResult();
void SetCurrentAttackTarget(uint32_t target);
uint32_t GetCurrentAttackTarget();
void SetReservedSkill(int32_t skill, int32_t level = 1);
int32_t GetReservedSkill();
int32_t GetReservedSkillLevel();

// Writes refusal reasons to the client log while set (0 at start).
void SetActionReasonLog(int32_t on);

// ---- rules ----
bool CanMyPlayerAccessNpc(const CCharacter* player);
bool CanMyPlayerAccessNpc2(const CCharacter* player);
bool CanMyPlayerAccessMapObject(const CCharacter* player);
bool CanMyPlayerLongRangeAttack(const CCharacter* player);
bool CanMyPlayerMeleeAttack(const CCharacter* player);
bool CanMyPlayerDropItem(const CCharacter* player);
bool CanMyPlayerEquipItemNow(const CCharacter* player);
bool CanMyPlayerEquipItem(const CCharacter* player);
bool CanMyPlayerUseItem(const CCharacter* player);
bool CanMyPlayerUseItem2(const CCharacter* player);
bool CanMyPlayerMoveItem(const CCharacter* player);
bool CanMyPlayerMove(const CCharacter* player);
bool CanMyPlayerPickUpItem(const CCharacter* player);
bool CanMyPlayerPossess(const CCharacter* player);
bool CanMyPlayerUseSkill(const CCharacter* player, int32_t skill);

// 0 when no window or mode blocks actions, else the first blocking code.
int32_t GetBusyWindowState();

// ---- resets ----
void ResetMyPlayerActionState();
void CancelMyPlayerAction();
void StopMyPlayerActions(bool sendCancels);
void CheckAttackTarget();
void SetMarkedTarget(int32_t id);
void HideDestinationMarker();
void ClearMarkedTarget();
