#pragma once
// The manager's motion rules: how long one motion blends into the next,
// which weapon models a motion shows, and the reaction motions a hit plays.
#include <cstdint>

class CClientBaseChara;

// The decimal number a motion name holds (leading digits after optional
// white space and sign; 0 when there are none), and its class (number / 100).
int32_t MotionNumberOf(const char* name);

// The blend time in milliseconds from the current motion into the new one:
// 300 between classes 1 and 2 (or when a name is missing), none into
// classes 361, 362 and 371-378, else 150.
float GetMotionBlendTime(const char* current, const char* next);

// The weapon display mode 0..5 of a weapon type in a motion: the weapon
// visibility table's row first, then the fixed rules by motion class.
uint8_t GetWeaponDisplayMode(int32_t weaponType, const char* motion);

// What a hit reaction asks of a character (the client character answers it;
// tests record it).
class HitReactionTarget {
public:
    virtual ~HitReactionTarget() = default;
    virtual void PlayMotion(int32_t id) = 0;
    virtual void PlayAction(int32_t number, int32_t motion) = 0;
    virtual void PlayPartMotion(int32_t slot, int32_t number, int32_t motion) = 0;
    virtual bool IsDead() const = 0;
    virtual void SetDead(bool dead) = 0;
};

// Result flag bits a hit reaction reads.
inline constexpr uint32_t kHitFlagPlain = 0x1;
inline constexpr uint32_t kHitFlagNoReaction = 0x8;
inline constexpr uint32_t kHitFlagKnockBits = 0x1E00;
inline constexpr uint32_t kHitFlagLying = 0x4000;
inline constexpr uint32_t kHitFlagAction457 = 0x10000;
inline constexpr uint32_t kHitFlagPart600 = 0x20000;

// Plays the reaction motions of a result's flags (nothing without a target).
void PlayHitReaction(uint32_t flags, HitReactionTarget* target);
void PlayHitReaction(uint32_t flags, CClientBaseChara* chara);
