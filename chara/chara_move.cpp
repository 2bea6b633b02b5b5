/*
 * Carries out a move in one step: the character is turned, placed at the goal with its height
 * kept, and its goal is stored by object id in one shared map that lasts until it is cleared.
 */
#include "chara/chara_move.h"

#include <cmath>
#include <map>

#include "chara/character.h"

namespace {

constexpr float kCharaMoveFadeInSeconds = 0.6f;
constexpr float kFastSpeedFactor = 5.0f;
constexpr float kRadiansToDegrees = 57.29578f;

// By object id, so a character made again under an id starts without a goal
// only after ClearCharaMoveGoals.
std::map<uint32_t, CharaMoveGoal>& Goals() {
    static std::map<uint32_t, CharaMoveGoal> goals;
    return goals;
}

bool IsWarpKind(uint16_t kind) { return (kind >= 13 && kind <= 15) || kind == 18 || kind == 23; }

float TravelDirection(const CCharacter& chara, float x, float z) {
    const Vector3& from = chara.GetPosition();
    const float dx = x - from.x;
    const float dz = z - from.z;
    if (dx == 0 && dz == 0) return chara.GetDirection();
    // With dx first the angle runs from +z towards +x: a step along +x gives 90, and one along -x
    // gives -90, which becomes 270.
    float degrees = std::atan2(dx, dz) * kRadiansToDegrees;
    if (degrees < 0) degrees += 360.0f;
    return degrees;
}

}  // namespace

void MoveCharaTo(CCharacter& chara, float x, float z, uint16_t direction, uint16_t kind) {
    const bool special = kind == 8;
    // Must come before SetPosition: the travel direction is measured from the old position. Kind 8
    // keeps the present facing.
    if (!special) chara.SetDirection(direction == kFaceTravelDirection ? TravelDirection(chara, x, z) : direction);
    chara.SetPosition(x, chara.GetPosition().y, z);
    if (IsWarpKind(kind)) chara.StartFade(1, kCharaMoveFadeInSeconds);
    Goals()[chara.GetObjectId()] = CharaMoveGoal{x, z, kind, (kind == 16 || kind == 17) ? kFastSpeedFactor : 1.0f};
}

CharaMoveGoal GetCharaMoveGoal(const CCharacter& chara) {
    const auto it = Goals().find(chara.GetObjectId());
    return it == Goals().end() ? CharaMoveGoal{} : it->second;
}

void ClearCharaMoveGoals() { Goals().clear(); }
