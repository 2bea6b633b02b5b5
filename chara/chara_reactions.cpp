/*
 * Turns action state bits into motions on one character, by a fixed priority: hit, then knock,
 * stagger and guard, with the down motion tested separately at the end.
 */
#include "chara/chara_reactions.h"

#include "chara/client_chara.h"

namespace {
constexpr uint32_t kNoReaction = 0x8;
constexpr uint32_t kHitBits = 0x200 | 0x400 | 0x800 | 0x1000;
constexpr uint32_t kKnockBit = 0x10000;
constexpr uint32_t kStaggerBit = 0x20000;
constexpr uint32_t kGuardBit = 0x1;
constexpr uint32_t kDownBit = 0x4000;
constexpr int32_t kHitMotion = 4, kStaggerMotion = 600, kKnockMotion = 457, kGuardMotion = 31, kDownMotion = 32;

void PlayOnce(CClientBaseChara& chara, int32_t motion) { chara.PlayMotion(motion, false); }
}  // namespace

void ApplyActionStateBits(uint32_t bits, CClientBaseChara* chara) {
    if (chara == nullptr || (bits & kNoReaction) != 0) return;
    if ((bits & kHitBits) != 0) {
        PlayOnce(*chara, kHitMotion);
        // With 0x200 and 0x20000 both set, motion 4 is requested first and 600 directly after it.
        if ((bits & kStaggerBit) != 0) PlayOnce(*chara, kStaggerMotion);
    } else if ((bits & kKnockBit) != 0) {
        chara->SetForceMotion(true);
        PlayOnce(*chara, kKnockMotion);
    } else if ((bits & kStaggerBit) != 0) {
        PlayOnce(*chara, kStaggerMotion);
    } else if ((bits & kGuardBit) != 0) {
        PlayOnce(*chara, kGuardMotion);
    }
    // Outside the chain, so 0x10000 with 0x4000 requests 457 and then 32.
    if ((bits & kDownBit) != 0) PlayOnce(*chara, kDownMotion);
}
