// Status words of a client character: the effects and tints of their bits,
// the motions their changes start, the character's fixed effects and the
// queues of attack and skill results.
#include <cstdlib>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/client_chara.h"
#include "data/chara_state_table.h"
#include "data/picture_table.h"
#include "data/talewind_tables.h"
#include "chara/chara_motion_rules.h"
#include "effect/effect_manager.h"
#include "effect/hit_effects.h"
#include "effect/skill_presentation.h"
#include "platform/os/clock.h"
#include "ui/framework/window_actions.h"

namespace {

constexpr uint32_t kNameEffectBit = 0x800000;  // word 0
constexpr uint32_t kFadeOutBit = 0x400000;     // word 0
constexpr uint32_t kVariantBit = 0x20000;      // word 8

// The bits whose set state tints the character, in the order they are added.
struct TintBit {
    int32_t word;
    uint32_t bit;
};
// One table serves both directions: ApplyStatusFlags adds a tint when its bit becomes set and
// ApplyStatusChange removes it when the bit clears, so a new entry is undone without further code.
constexpr TintBit kTintBits[] = {{0, 1},     {0, 4},      {0, 0x80},     {0, 2},     {1, 1},     {1, 0x40},
                                 {1, 0x10000}, {5, 2},    {5, 0x400000}, {6, 8},     {9, 8},     {10, 0x20},
                                 {10, 0x40}, {10, 0x80},  {10, 0x100}};

// Bit values of a word's examined range, lowest first.
template <typename Fn>
void ForEachExaminedBit(int32_t word, Fn&& fn) {
    const uint32_t last = StatusWordLastBit(word);
    // The test for zero ends the loop for words 5 to 9: their last bit is 0x80000000, and shifting
    // it left gives 0, which would otherwise pass the comparison for ever. A word without a range
    // has last bit 0 and runs no step.
    for (uint32_t bit = 1; bit != 0 && bit <= last; bit <<= 1) fn(bit);
}

// Gives the position of the highest set bit, so 0x20000 becomes 17. Both 0 and 1 give 0, so a
// caller has to rule out an empty mask first, as GetStatusEffectId does.
int32_t BitIndex(uint32_t bit) {
    int32_t n = 0;
    while (bit > 1) {
        bit >>= 1;
        ++n;
    }
    return n;
}

int32_t PlayAtCharacter(const CClientBaseChara& chara, int32_t effect, uint32_t kind) {
    // An effect number of zero or less plays nothing and gives -1, the value that also marks an
    // empty slot, so the result can be stored as it is.
    if (effect <= 0) return -1;
    const int32_t id = chara.GetObjectIdSigned();
    return CEffectManager::Instance().PlayEffectWithTarget(effect, chara.GetPosition(), id, id, kind, -1.0f, true,
                                                           nullptr);
}

// Takes the slot by reference and leaves it at -1, so stopping it a second time never reaches the
// effect manager with a stale number.
void StopInstance(int32_t& instance) {
    if (instance > 0) CEffectManager::Instance().StopEffect(instance);
    instance = -1;
}

}  // namespace

// Bits above this limit are still stored with their word, but changing them starts and stops
// nothing, since the set and cleared masks are built from the examined bits alone. An unknown word
// gives 0 and so has no examined bits.
uint32_t StatusWordLastBit(int32_t word) {
    switch (word) {
        case 0: return 0x800000;
        case 1:
        case 3:
        case 4: return 0x40000000;
        case 2: return 0x8000000;
        case 10: return 0x20000;
        default: return word >= 5 && word <= 9 ? 0x80000000u : 0;
    }
}

int32_t CClientBaseChara::GetStatusEffectId(int32_t word, uint32_t bit) const {
    if (word < 0 || word >= kStatusWords || bit == 0) return -1;
    // Every word owns 32 neighbouring slots: word 1 with bit 0x40 is slot 1 * 32 + 6 = 38.
    // OnStatusChanged and ReplayStatusBit use the same formula, so all three must change together.
    return statusEffects_[static_cast<size_t>(word * 32 + BitIndex(bit))];
}

int32_t CClientBaseChara::PlayStatusEffect(int32_t word, uint32_t bit, bool variant) {
    return PlayStateEffect(word, bit, variant, -1);
}

int32_t CClientBaseChara::PlayStateEffect(int32_t word, uint32_t bit, bool variant, int32_t keyA) {
    const int32_t effect = GetCharaStateEffect(GetCharaWorld().GetMapKind(), word, bit, variant ? 1 : 0, keyA, 1);
    return PlayAtCharacter(*this, effect, 0);
}

// Takes the complete new words, not a difference, and works out the changes itself. If a word goes
// from 5 to 6, bit 1 is cleared, bit 2 is set and bit 4 causes nothing because it stays. The masks
// collected here then drive the tints, motions and other reactions, once all the words are stored.
void CClientBaseChara::OnStatusChanged(const std::array<uint32_t, kStatusWords>& words) {
    std::array<uint32_t, kStatusWords> old{};
    std::array<uint32_t, kStatusWords> set{};
    std::array<uint32_t, kStatusWords> cleared{};
    // Read from the new words, because the loop stores word 8 only after words 0 to 7 have already
    // played their effects; the stored word would still hold the former variant by then.
    const bool variant = (words[8] & kVariantBit) != 0;
    for (int32_t w = 0; w < kStatusWords; ++w) {
        const size_t wi = static_cast<size_t>(w);
        old[wi] = GetStatusWord(w);
        SetStatusWord(w, words[wi]);
        ForEachExaminedBit(w, [&](uint32_t bit) {
            int32_t& effect = statusEffects_[static_cast<size_t>(w * 32 + BitIndex(bit))];
            const bool was = (old[wi] & bit) != 0;
            const bool is = (words[wi] & bit) != 0;
            if (!was && is) {
                // A withheld effect leaves its slot at -1 while the bit still counts as set.
                // ReplayStatusBit can play it later, once the name is visible.
                const bool withheld = w == 0 && bit == kNameEffectBit && !IsNameVisible();
                // A slot that already holds an instance is left alone; playing over it would lose
                // the number needed to stop the running effect.
                if (effect == -1 && !withheld) effect = PlayStatusEffect(w, bit, variant);
                set[wi] |= bit;
            } else if (was && !is) {
                StopInstance(effect);
                cleared[wi] |= bit;
            }
        });
    }
    ApplyStatusFlags(set);
    ApplyStatusChange(cleared);
    // Asked after the new words are stored and the motions of the cleared bits have started, so a
    // character that cannot act under its new state goes idle even if one of those motions has
    // just begun.
    if (!CanAct()) ReturnToIdle();
    CollectStateTexts(old, words);
    // Which of the own player's skills can be used follows its states: the
    // skill window and the shortcut bars' skill slots show them anew.
    if (CCharaMngForCli::GetMyPlayer() == this) RunWindowAction("RefreshSkillWnd");
}

// Restarts the effect of a bit that is still set, for instance when the map kind or the variant
// now selects another one. The status words stay as they are. The old instance is stopped first,
// as its number is about to be overwritten.
void CClientBaseChara::ReplayStatusBit(int32_t word, uint32_t bit) {
    if ((GetStatusWord(word) & bit) == 0) return;
    if (word == 0 && bit == kNameEffectBit && !IsNameVisible()) return;
    int32_t& effect = statusEffects_[static_cast<size_t>(word * 32 + BitIndex(bit))];
    StopInstance(effect);
    effect = PlayStatusEffect(word, bit, (GetStatusWord(8) & kVariantBit) != 0);
}

// Changes no status word, it just replays effects. Here bit is an index and not a mask, so 6
// stands for 0x40. If either argument is negative, every examined bit of all words is replayed; a
// pair that is too large is ignored, which also keeps the shift below 32.
void CClientBaseChara::ApplyStateChange(int32_t word, int32_t bit) {
    if (word >= 0 && bit >= 0) {
        if (word < kStatusWords && bit < 32) ReplayStatusBit(word, 1u << bit);
        return;
    }
    for (int32_t w = 0; w < kStatusWords; ++w) ForEachExaminedBit(w, [&](uint32_t b) { ReplayStatusBit(w, b); });
}

// Handles just the bits that have newly become set, so a state that lasts over several updates
// does not hide the character or add its tint again.
void CClientBaseChara::ApplyStatusFlags(const std::array<uint32_t, kStatusWords>& set) {
    if (set[0] & kStatusDead) {
        // Shows every waiting hit and skill result before the action ends, because no later HIT
        // event of that action can be relied on to show them.
        OnHitEvent(0.0f, true);
        EndAction();
    }
    if (set[0] & kFadeOutBit) StartFade(2, 3.5f);
    if (set[1] & kStatusHidden) {
        CClientBaseChara* ride = IsRiding() ? FindClientChara(ridePetId_) : nullptr;
        // The ridden pet carries the hidden bit as well, so its own state agrees with what is
        // drawn. ApplyStatusChange takes the bit back when the rider's clears.
        if (ride != nullptr) ride->SetStatusBit(1, kStatusHidden, true);
        HideChara(this);
        if (ride != nullptr) HideChara(ride);
    }
    for (const TintBit& t : kTintBits) {
        if ((set[static_cast<size_t>(t.word)] & t.bit) == 0) continue;
        const CharaStateColour c = GetCharaStateColour(t.word, t.bit);
        ambCtrl_.Add(t.word, t.bit, {c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]});
    }
}

void CClientBaseChara::ApplyStatusChange(const std::array<uint32_t, kStatusWords>& cleared) {
    if (cleared[0] & kStatusDead) {
        // The pet named by petId_ rises into motion 34 together with its owner; it is a separate
        // id from ridePetId_, which the hidden state uses.
        if (CClientBaseChara* pet = FindClientChara(petId_)) {
            pet->SetForceMotion(true);
            pet->PlayMotion(34, false);
        }
        CancelAction();
        ClearItemUse();
        SetForceMotion(true);
        PlayMotion(34, false);
    }
    if (cleared[0] & kStatusMotionLock) {
        PlayMotion(1, true);
        SetMotionLock(0);
    }
    if (cleared[1] & kStatusHidden) {
        ShowCharaAgain(this);
        // The pet is looked up without asking IsRiding, so one that was hidden with its rider is
        // shown again even if the ride has ended since, as long as ridePetId_ still names it.
        if (CClientBaseChara* ride = FindClientChara(ridePetId_)) {
            ride->SetStatusBit(1, kStatusHidden, false);
            ShowCharaAgain(ride);
        }
    }
    // Motion 7 is started anew when one of these bits ends during a run. In any other move mode
    // their end starts no motion here.
    if (GetMoveMode() == kRunning) {
        if ((cleared[1] & 0x40000000) || (cleared[5] & 0x200000) || (cleared[6] & 0x2000))
            PlayMotion(7, true, 0, true, false, false);
        if (cleared[0] & kNameEffectBit) PlayMotion(7, true, 0, true, false, false);
    }
    if (GetMoveMode() != kStanding && ((cleared[0] & 0x40) || (cleared[1] & 1))) {
        // A character on the move is put straight at its target when either bit ends. The height
        // comes from the world at that point, and the cell is worked out from the same position,
        // so the two agree before it goes idle.
        Vector3 p = target_;
        p.y = GetCharaWorld().GetHeightAt(p);
        SetPosition(p);
        const RouteCell cell = GetCharaWorld().WorldToCell(p);
        SetCellPos(cell.x, cell.y);
        ReturnToIdle();
    }
    if ((cleared[5] & 4) || (cleared[5] & 8) || (cleared[8] & 0x8000)) PlayMotion(1, true);
    for (const TintBit& t : kTintBits)
        if (cleared[static_cast<size_t>(t.word)] & t.bit) ambCtrl_.Remove(t.word, t.bit);
}

// Decides more than the name: OnStatusChanged and ReplayStatusBit also ask it before playing the
// effect of word 0's bit 0x800000, so a new condition here withholds that effect too.
bool CClientBaseChara::IsNameVisible() const {
    if (baseInfo_.race == 0xFF || IsCarrierForm() || IsSeatedOnCharacter() || !IsSeatSelectable()) return false;
    return !RidePetHidesRider();
}

// ---- fixed effects ----

void CClientBaseChara::StopFixedEffect(int slot) { StopInstance(fixedEffects_[static_cast<size_t>(slot)]); }

// Empties the slot before anything else, so switching on an effect that already runs restarts it
// instead of leaving two. With on false, or an effect of zero or less, the slot ends at -1.
void CClientBaseChara::SetFixedEffect(int slot, int32_t effect, bool on, bool forOwner) {
    StopFixedEffect(slot);
    if (!on) return;
    const int32_t id = GetObjectIdSigned();
    fixedEffects_[static_cast<size_t>(slot)] =
        effect <= 0 ? -1
                    : CEffectManager::Instance().PlayEffectWithTarget(effect, GetPosition(), id, forOwner ? -1 : id, 1,
                                                                      -1.0f, true, nullptr);
}

void CClientBaseChara::SetEffect4146(bool on) { SetFixedEffect(kEffect4146Slot, 4146, on, true); }
void CClientBaseChara::SetEffect6034(bool on) { SetFixedEffect(kEffect6034Slot, 6034, on, false); }
void CClientBaseChara::SetEffect6035(bool on) { SetFixedEffect(kEffect6035Slot, 6035, on, false); }
void CClientBaseChara::SetEffect1800(bool on) { SetFixedEffect(kEffect1800Slot, 1800, on, false); }

void CClientBaseChara::SetKnightWarEffect(bool on) {
    static constexpr int32_t kGroupEffects[4] = {4409, 4146, 4411, 4410};
    const uint8_t bits = baseInfo_.knightWarGroup;
    // The lowest set bit wins: bits 2 and 4 together, value 6, choose group 1 and so effect 4146
    // outside the war mode. No bit at all falls back to group 0.
    const int32_t group = (bits & 1) ? 0 : (bits & 2) ? 1 : (bits & 4) ? 2 : (bits & 8) ? 3 : 0;
    const int32_t effect = CharaModes().knightWarMode ? CharaModes().knightWarEffects[static_cast<size_t>(group)]
                                                      : kGroupEffects[group];
    SetFixedEffect(kKnightWarSlot, effect, on, true);
}

void CClientBaseChara::RefreshAuraEffect(bool on) {
    StopFixedEffect(kAuraSlot);
    if (!on) return;
    // The reward table names the aura of a race's first privilege by its
    // effect number.
    const int32_t effect =
        std::atoi(GetTalewindRewardLabel(GetTalewindRewardTable(), baseInfo_.race, baseInfo_.privileges[0]).c_str());
    // A label that does not begin with a number gives 0 from atoi, and the comparison then leaves
    // the slot empty.
    SetFixedEffect(kAuraSlot, effect, effect > 0, false);
}

void CClientBaseChara::RefreshPictEffect(bool on) {
    StopFixedEffect(kPictSlot);
    if (!on) return;
    int32_t effect = pictEffectId_ > 0 ? pictEffectId_ : 0;
    // An item in equipment place 13 takes precedence over pictEffectId_. Its effect starts from 0,
    // so an item absent from the picture table, or a missing table, shows nothing rather than the
    // stored effect.
    if (currentEquip_[13] != 0) {
        effect = 0;
        const CPictContainer* table = CCharaMngForCli::Tables().pictureTable;
        if (const CharaPartsDesc* desc = table ? table->Find(currentEquip_[13]) : nullptr) effect = desc->effectId1;
    }
    SetFixedEffect(kPictSlot, effect, effect > 0, false);
}

// Does not store the number in pictEffectId_, so the next RefreshPictEffect chooses from the
// equipment and the stored id again.
void CClientBaseChara::SetPictEffect(int32_t effectId, bool on) { SetFixedEffect(kPictSlot, effectId, on && effectId > 0, false); }

void CClientBaseChara::SetShowFlag(int32_t code) {
    CCharacter::SetShowFlag(code);
    CEffectManager& effects = CEffectManager::Instance();
    // Held from the lookup to the write of the layer, so the pointer found is used under the same
    // lock.
    vanta::vntScopedLock guard(effects.Lock());
    for (const int32_t instance : {fixedEffects_[kAuraSlot], fixedEffects_[kPictSlot]})
        if (CEffect* effect = instance > 0 ? effects.FindEffect(instance) : nullptr) effect->layer = code;
}

void CClientBaseChara::SetEffectsVisible(bool on) { effectsVisible_ = on; }

// The status words keep their bits while their slots return to -1, so ApplyStateChange with
// negative arguments can bring the status effects back. The slots are emptied before the sweep by
// owner, which then takes what no slot records.
void CClientBaseChara::RemoveAllEffects() {
    for (int32_t& id : statusEffects_) StopInstance(id);
    for (int32_t& id : fixedEffects_) StopInstance(id);
    // Every other effect the character owns, but those of kind 4.
    CEffectManager::Instance().RemoveEffectsOfOwner(GetObjectIdSigned(), kAllButKind4Effects);
    eventEffects_.clear();
}

void CClientBaseChara::UpdateWeatherEffect() {
    if (!CharaModes().weatherActive || !CharaModes().weatherActive(1)) return;
    if (!IsDrawReady() || IsSeatedOnCharacter() || IsHiddenByState()) return;
    const std::string& motion = GetMotionName();
    if (motion != "304" && motion != "305" && motion != "306") return;
    const uint32_t now = platform::GetClock().Milliseconds();
    // The unsigned difference stays right when the millisecond clock wraps: a stamp of 4294967000
    // and a time of 500 give 796, so the pause goes on. A stamp of 0 means nothing has played yet.
    if (weatherStamp_ != 0 && now - weatherStamp_ < 3000u) return;
    weatherStamp_ = now;
    for (int32_t effect : {9938, 9939, 9940}) {
        const int32_t id = GetObjectIdSigned();
        // Each of the three effects gets its own random value from 0 to 2499 where the other
        // effects here pass -1, so they do not run alike.
        CEffectManager::Instance().PlayEffectWithTarget(effect, GetPosition(), id, -1, 1,
                                                        static_cast<float>(std::rand() % 2500), true, nullptr);
    }
}

// ---- results ----

void CClientBaseChara::PopPendingHit() {
    if (pendingHits_.empty()) return;
    // The hit is kept on leaving the queue, so GetCurrentHit still has an answer when nothing
    // waits any more.
    currentHit_ = pendingHits_.front();
    pendingHits_.pop_front();
}

// The reference is to a member that the next pop or query may overwrite; copy the hit if it must
// outlast that.
const PendingHit& CClientBaseChara::GetCurrentHit() {
    if (!pendingHits_.empty()) currentHit_ = pendingHits_.front();
    return currentHit_;
}

// (0, all): every waiting skill result and hit is shown at once. At the
// motion's HIT event: the result motion shows its waiting skill result, an
// attack motion its first waiting hit and then moves on to the next one.
void CClientBaseChara::OnHitEvent(float, bool all) {
    if (all) {
        // Taken out first: what they show may queue anew on this character.
        std::deque<SkillResult> skills = std::move(pendingSkills_);
        std::deque<PendingHit> hits = std::move(pendingHits_);
        // A moved-from deque has no guaranteed content, so both are emptied explicitly before
        // anything can queue on them again.
        pendingSkills_.clear();
        pendingHits_.clear();
        if (!hits.empty()) currentHit_ = hits.back();
        SetActionState(0);
        for (const SkillResult& result : skills) PresentSkillResultEffects(result);
        for (const PendingHit& hit : hits) {
            CCharacter* target = FindClientChara(hit.targetId);
            PlayHitReaction(hit.flags, dynamic_cast<CClientBaseChara*>(target));
            ShowHitResult(-1, hit.flags, 0, hit.a, hit.b, hit.c, target, 0, 1);
        }
        return;
    }
    if (GetActionState() == 5 && !pendingSkills_.empty()) {
        // Taken from the queue before it is shown, so whatever the effects trigger cannot show the
        // same result twice.
        const SkillResult result = std::move(pendingSkills_.front());
        pendingSkills_.pop_front();
        SetActionState(0);
        PresentSkillResultEffects(result);
        return;
    }
    if (!IsAttacking() || pendingHits_.empty()) return;
    static constexpr int32_t kOneHitWeapons[] = {10, 11, 12, 13, 20, 21, 27, 31};
    const int32_t weapon = GetWeaponType();
    const bool oneHit = std::find(std::begin(kOneHitWeapons), std::end(kOneHitWeapons), weapon) !=
                        std::end(kOneHitWeapons);
    // Weapon type 11 with a single waiting hit ends the wait for results here, as do the listed
    // status bits or a second hit behind this one. Another weapon with one hit and none of those
    // bits leaves resultPending_ as it is.
    if (oneHit || (GetStatusWord(1) & 0x1F00000) || (GetStatusWord(6) & 0x3C000) || pendingHits_.size() >= 2)
        resultPending_ = false;
    const PendingHit hit = pendingHits_.front();
    CClientBaseChara* target = FindClientChara(hit.targetId);
    PlayHitReaction(hit.flags, target);
    // Shown while the hit still waits: its equipment effects aim at its target.
    ShowHitResult(GetObjectIdSigned(), hit.flags, 0, hit.a, hit.b, hit.c, target, 0, 1);
    PopPendingHit();
    if (!pendingHits_.empty()) ShowPendingHit(pendingHits_.front());
}
