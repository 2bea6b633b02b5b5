/*
 * Reduces motion names to their leading number and uses that number divided by 100 as the class
 * from which blend times and weapon display modes are chosen. The display mode asks the visibility
 * table first, and the fixed rules below it also read a client setting for class 1. Hit reactions
 * take a separate path: flag bits become calls on a HitReactionTarget, and the overload for a
 * client character wraps it in an adapter so that both use the same rules. No state is kept
 * between calls.
 */
#include "chara/chara_motion_rules.h"

#include <cstdio>

#include "services/settings/client_settings.h"
#include "chara/client_chara.h"
#include "data/motion_tables.h"

namespace {

constexpr float kBlendLong = 300.0f;
constexpr float kBlendShort = 150.0f;
constexpr int32_t kHitPartSlot = 14;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool IsOneOf(int32_t n, std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        if (n == v) return true;
    return false;
}

bool IsBlendClass(int32_t c) { return c == 1 || c == 2; }

bool IsNoBlendClass(int32_t c) { return c == 361 || c == 362 || (c >= 371 && c <= 378); }

// The fixed display modes of motion class 1.
uint8_t ClassOneMode(int32_t weaponType, int32_t n) {
    if (n == 156 || n == 157) return 0;
    if (!IsOneOf(n, {111, 112, 121, 122, 154, 155, 183, 184, 186, 187})) return 3;
    // The setting matters for 111 and 121 alone. With weapon type 4, motion 111 gives 0 while the
    // flag is clear and 5 while it is set, but motion 112 gives 5 either way.
    const bool alwaysShown = (GetClientSettings().block.SettingsFlags & kSettingsWeaponEverVisible) != 0;
    if (!alwaysShown && (n == 111 || n == 121)) return 0;
    const bool standing = IsOneOf(n, {111, 112, 121, 122});
    if (weaponType == 4) return standing ? 5 : 4;
    if (weaponType == 12) return standing ? 5 : 0;
    if (IsOneOf(weaponType, {14, 16, 22, 23, 32})) return 0;
    return 4;
}

// The client character's side of a hit reaction.
class ClientHitTarget : public HitReactionTarget {
public:
    explicit ClientHitTarget(CClientBaseChara& chara) : chara_(chara) {}
    void PlayMotion(int32_t id) override { chara_.PlayMotion(id, false, 0, false, false, false); }
    void PlayAction(int32_t number, int32_t motion) override { chara_.PlayAction(number, motion, false, false, false); }
    void PlayPartMotion(int32_t slot, int32_t number, int32_t motion) override {
        chara_.PlayPartMotion(slot, number, motion, false);
    }
    bool IsDead() const override { return chara_.IsDead(); }
    void SetDead(bool dead) override { chara_.SetDead(dead); }

private:
    CClientBaseChara& chara_;
};

}  // namespace

int32_t MotionNumberOf(const char* name) {
    if (name == nullptr) return 0;
    const char* p = name;
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps the 64-bit value far from overflow however long the digit
        // run is. Larger numbers are pinned to the int32_t limit of their sign.
        if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

float GetMotionBlendTime(const char* current, const char* next) {
    if (current == nullptr || next == nullptr) return kBlendLong;
    const int32_t a = MotionNumberOf(current) / 100;
    const int32_t b = MotionNumberOf(next) / 100;
    // Two motions of the same class also count: 111 into 112 blends for 300 ms, as 111 into 205
    // does. A no-blend target overrides this on the next line.
    const float t = IsBlendClass(a) && IsBlendClass(b) ? kBlendLong : kBlendShort;
    return IsNoBlendClass(b) ? 0.0f : t;
}

uint8_t GetWeaponDisplayMode(int32_t weaponType, const char* motion) {
    if (motion == nullptr) return 0;
    const int32_t n = MotionNumberOf(motion);
    const int32_t fromTable = CWeaponVisibleContainer::Instance().GetValue(n, weaponType);
    // A negative value means the table has no answer; any other value, 0 included, ends the search
    // here.
    if (fromTable >= 0) return static_cast<uint8_t>(fromTable);
    if (weaponType >= 24 && weaponType <= 31) return 0;
    const int32_t c = n / 100;
    if (c == 1) return ClassOneMode(weaponType, n);
    if (c == 2) return weaponType == 32 ? 3 : (n >= 200 && n <= 206 ? 1 : 3);
    if (c == 3 || c == 4) return weaponType == 32 ? 3 : 0;
    if (IsOneOf(c, {8, 20, 21, 22, 23, 24, 80})) return 3;
    return 0;
}

void PlayHitReaction(uint32_t flags, HitReactionTarget* target) {
    if (target == nullptr) return;
    if ((flags & kHitFlagNoReaction) == 0) {
        // Any one of the knock bits is enough, and the branches are ranked, so one reaction wins.
        // Flags 0x20200 play motion 4 and then part motion 600, while 0x30000 play 457 and leave
        // 600 out.
        if ((flags & kHitFlagKnockBits) != 0) {
            target->PlayMotion(4);
            if ((flags & kHitFlagPart600) != 0) target->PlayPartMotion(kHitPartSlot, 600, 31);
        } else if ((flags & kHitFlagAction457) != 0) {
            target->PlayAction(457, 31);
            target->PlayPartMotion(kHitPartSlot, 457, 31);
        } else if ((flags & kHitFlagPart600) != 0) {
            target->PlayPartMotion(kHitPartSlot, 600, 31);
        } else if ((flags & kHitFlagPlain) != 0) {
            target->PlayMotion(31);
        }
    }
    // Stands outside the no-reaction test, so flags 0x4008 still play motion 32. The target counts
    // as dead just while that motion is started, and its earlier state is then restored.
    if ((flags & kHitFlagLying) != 0) {
        const bool wasDead = target->IsDead();
        target->SetDead(true);
        target->PlayMotion(32);
        target->SetDead(wasDead);
    }
}

void PlayHitReaction(uint32_t flags, CClientBaseChara* chara) {
    if (chara == nullptr) return;
    ClientHitTarget target(*chara);
    PlayHitReaction(flags, &target);
}
