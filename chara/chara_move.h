#pragma once
// A character's move operation as the server's move messages drive it: the
// move kind decides whether the character walks, runs or warps to the
// position. This version places the character at the goal at once (no path
// following yet) and keeps the last goal and kind; a move never touches the
// character's action state (a skill in use stays in use).
#include <cstdint>

class CCharacter;

inline constexpr uint16_t kFaceTravelDirection = 0xFFFF;

struct CharaMoveGoal {
    float x = 0;
    float z = 0;
    uint16_t kind = 0;
    float speedFactor = 1.0f;  // kinds 16 and 17 play five times faster
};

// Moves the character toward (x, z) by the kind; direction
// in degrees, or kFaceTravelDirection to face the way it travels.
void MoveCharaTo(CCharacter& chara, float x, float z, uint16_t direction, uint16_t kind);
// The last goal given to the character (kind 0 when it never moved).
CharaMoveGoal GetCharaMoveGoal(const CCharacter& chara);
// Forgets the goals (field teardown, tests).
void ClearCharaMoveGoals();
