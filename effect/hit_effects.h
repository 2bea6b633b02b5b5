#pragma once
// The hit of one result on one target: effects chosen by the result flags,
// the attacker's weapon and the target's status, and the floating numbers
// of the damage values (queued on the effect manager).
#include <cstdint>

#include "core/math/vector_types.h"

class CCharacter;

// Result flag bits read here.
enum HitResultFlags : uint32_t {
    kHitNumberA = 0x1,
    kHitNumberB = 0x2,
    kHitNumberC = 0x4,
    kHitQuiet = 0x8,
    kHitVariantA = 0x10,
    kHitVariantB = 0x20,
    kHitVariantC = 0x40,
    kHitCritical = 0x100,
    kHitGuard = 0x200,
    kHitDodge = 0x400,
    kHitMiss = 0x800,
    kHitBlock = 0x1000,
    kHitWeapon = 0x2000,
    kHitStatus = 0x10000,
    kHitExtraNumber = 0x40000,
};

// Effect ids by role: [0] another character is hit, [1] the own player.
struct HitEffectTable {
    int32_t guard[2] = {8510, 8310};
    int32_t critical[2] = {8006, 8041};
    int32_t criticalSecond[2] = {8311, 8511};
    int32_t digitsA[2] = {8300, 8500};
    int32_t digitsB[2] = {8600, 8600};
    int32_t digitsC[2] = {8700, 8700};
    int32_t digitsAVariant[2] = {8400, 8400};
    int32_t digitsBVariant[2] = {8800, 8800};
    int32_t digitsCVariant[2] = {8900, 8900};
    int32_t dodgeFirst[2] = {8037, 8037};
    int32_t dodgeSecond[2] = {8312, 8312};
    int32_t blockFirst[2] = {8042, 8042};
    int32_t blockSecond[2] = {8313, 8313};
};
const HitEffectTable& GetHitEffectTable();
// The weapon hit effect of a row (0..3) and weapon type (0..34); 0 outside.
int32_t WeaponHitEffect(int32_t row, int32_t weaponType);

// Whether floating numbers and the second hit effects are hidden now
// (screenshot mode, a player motion): the shell installs the test.
using HitDisplaySuppressedTest = bool (*)();
void SetHitDisplaySuppressedTest(HitDisplaySuppressedTest test);
bool IsHitDisplaySuppressed();
// 1, or on maps of kind 17 with a camera distance d above 1000: 1 + (d - 1000) x 4 / 9000.
float HitSizeFactor(int32_t mapKind, float cameraDistance);

int32_t ShowHitResult(int32_t attackerId, uint32_t flags, int32_t unused, int32_t a, int32_t b, int32_t c,
                      CCharacter* target, int32_t skillId, int32_t key);
int32_t QueueDamageNumbers(uint32_t flags, int32_t a, int32_t b, int32_t c, CCharacter* target);
void ShowPointNumber(int32_t objectId, int32_t number, int32_t unused);
// The anchor of floating numbers over a character.
Vector3 NumberAnchor(const CCharacter& character);
