/*
 * Shows the outcome of a blow on a character: effects at the target, then rising numbers.
 * ShowHitResult goes through the result flags, picks effect numbers from the hit table, the
 * attacker's weapon and the skill records, and hands over to QueueDamageNumbers. ShowPointNumber
 * is a separate way into the same number queue. Table pairs are indexed by whether the target is
 * the player's own character (1) or not (0). An installed test can suppress the numbers and part
 * of the effects.
 */
#include "effect/hit_effects.h"

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/client_chara.h"
#include "effect/effect_manager.h"
#include "effect/skill_presentation.h"
#include "effect/skill_records.h"
#include "data/picture_table.h"
#include "game/player_actions.h"
#include "field/camera.h"
#include "field/env_slots.h"
#include "field/map_services.h"

namespace {

// Null means that nothing is suppressed.
HitDisplaySuppressedTest g_suppressed = nullptr;

// Result flag: the player's marked target takes no reserved skill any more.
constexpr uint32_t kHitClearsReservedSkill = 0x8000;

constexpr int32_t kWeaponTypes = 35;

// Indexes without a check, so type must be 0 to 34; WeaponHitEffect sees to that. Types 22, 23 and
// 28 to 34 have no effect and give 0.
int32_t Row0(int32_t type) {
    static const int32_t row[kWeaponTypes] = {8005, 8038, 8038, 8039, 8038, 8005, 8005, 8005, 8039, 8005, 8040, 8040,
                                              8005, 8005, 8005, 8005, 8005, 8005, 8005, 8005, 8040, 8005, 0,    0,
                                              8005, 8038, 8039, 8040, 0,    0,    0,    0,    0,    0,    0};
    return row[type];
}

CCharacter* Find(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr && id >= 0 ? m->FindChara(id) : nullptr;
}

// The null test matters: while there is no own player, a null character would otherwise compare
// equal to it.
bool IsOwnPlayer(const CCharacter* c) { return c != nullptr && c == CCharaMngForCli::GetMyPlayer(); }

// A character that isn't a client one has no status word here and reads as 0, so every bit test on
// it fails.
uint32_t StatusWord(const CCharacter* c, int32_t word) {
    const auto* client = dynamic_cast<const CClientBaseChara*>(c);
    return client != nullptr ? client->GetStatusWord(word) : 0;
}

float CurrentSizeFactor() {
    return HitSizeFactor(GetMapKind(GetCurrentMapId()), GetMainCamera().GetDistance());
}

// Plays at the target with owner and target given (load now, no block).
int32_t PlayAt(int32_t effect, const CCharacter& at, int32_t owner, int32_t target, int32_t kindFlags) {
    const Vector3 p = at.GetPosition();
    return CEffectManager::Instance().PlayEffectWithTarget(effect, &p, owner, target, kindFlags, -1.0f, true, nullptr);
}

int32_t WeaponRow(const CCharacter& attacker, bool own) {
    // The hand value of the weapon the attacker uses: 0 or 1.
    const auto* client = dynamic_cast<const CClientBaseChara*>(&attacker);
    const int32_t hand = client != nullptr && client->UsesRightWeapon() ? 1 : 0;
    // Gives 0 to 3, the row WeaponHitEffect expects. The own player struck by a right-hand weapon
    // is 1 + 2 * 1 = 3.
    return (own ? 1 : 0) + 2 * hand;
}

}  // namespace

const HitEffectTable& GetHitEffectTable() {
    static const HitEffectTable table;
    return table;
}

// Rows 1 and 3, where the own player is the target, share the default case. Type 21 shows the
// differences: 8005 in row 0, 8052 in row 2 and 0 in the other two. A row or type out of range
// gives 0.
int32_t WeaponHitEffect(int32_t row, int32_t type) {
    if (type < 0 || type >= kWeaponTypes || row < 0 || row > 3) return 0;
    switch (row) {
    case 0: return Row0(type);
    case 2: return (type <= 22 || (type >= 24 && type <= 27)) ? 8052 : 0;
    default: return (type <= 20 || (type >= 24 && type <= 27)) ? 8019 : 0;
    }
}

void SetHitDisplaySuppressedTest(HitDisplaySuppressedTest test) { g_suppressed = test; }
bool IsHitDisplaySuppressed() { return g_suppressed != nullptr && g_suppressed(); }

// Grows the effect with the camera distance on maps of kind 17, so that it doesn't shrink away
// when seen from afar. It starts at 1 without a jump and has no upper limit: 5500 gives 1 + 4500 *
// 4 / 9000 = 3, and 10000 gives 5.
float HitSizeFactor(int32_t mapKind, float d) { return mapKind == 17 && d > 1000.0f ? 1.0f + (d - 1000.0f) * 4.0f / 9000.0f : 1.0f; }

// A rider's numbers rise from its ride pet; a seated character's from its
// seat (that rule wins).
Vector3 NumberAnchor(const CCharacter& c) {
    if (c.IsSeated()) return c.GetAnchorPosition();
    const auto* client = dynamic_cast<const CClientBaseChara*>(&c);
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // A ride pet that can't be found falls through to the rider's own position.
    if (client != nullptr && client->IsRiding() && m != nullptr) {
        if (const CClientBaseChara* pet = m->FindRidePet(client->GetRidePetId())) return pet->GetPosition();
    }
    return c.GetPosition();
}

// Returns the target's object id, or -1 without a target. The id says nothing about whether an
// effect was played.
int32_t ShowHitResult(int32_t attackerId, uint32_t flags, int32_t, int32_t a, int32_t b, int32_t c, CCharacter* target,
                      int32_t skillId, int32_t key) {
    if (target == nullptr) return -1;
    const HitEffectTable& t = GetHitEffectTable();
    const bool own = IsOwnPlayer(target);
    const int r = own ? 1 : 0;
    const bool suppressed = IsHitDisplaySuppressed();
    const int32_t id = static_cast<int32_t>(target->GetObjectId());
    // The handle of the latest guard, dodge, block or second critical effect. Each overwrites the
    // one before, and only the last is resized at the end; the other plays are not recorded.
    int32_t remembered = 0;
    auto play = [&](int32_t effect, int32_t owner, int32_t tgt, int32_t kind) { return PlayAt(effect, *target, owner, tgt, kind); };
    // Suppression removes the guard effect altogether, while a dodge, miss or block loses just its
    // second effect.
    if ((flags & kHitGuard) && !suppressed) remembered = play(t.guard[r], attackerId, id, 0);
    if (flags & (kHitMiss | kHitDodge)) {
        remembered = play(t.dodgeFirst[r], attackerId, id, 0);
        if (!suppressed) remembered = play(t.dodgeSecond[r], attackerId, id, 0);
    }
    if (flags & kHitBlock) {
        remembered = play(t.blockFirst[r], attackerId, id, 0);
        if (!suppressed) remembered = play(t.blockSecond[r], attackerId, id, 0);
    }
    if ((flags & kHitCritical) && !(flags & kHitQuiet)) play(t.critical[r], attackerId, id, 0);
    if (flags & kHitStatus) play(3320, id, id, 0);
    // Applies only to a blow that landed: quiet, guarded, dodged, missed and blocked results are
    // left out. With a known attacker the roles are turned round, the struck character being the
    // owner and the attacker the target.
    if ((StatusWord(target, 0) & 0x20000) && !(flags & (kHitQuiet | kHitGuard | kHitDodge | kHitMiss | kHitBlock))) {
        if (attackerId > 0)
            play(4221, id, attackerId, 1);
        else
            play(4222, id, id, 1);
    }
    // Null for an id that isn't positive and for an attacker that can't be found. Only the exact
    // id -1 takes the branch without an attacker below, so a positive id that finds nobody plays
    // no weapon or skill effect.
    CCharacter* attacker = attackerId > 0 ? Find(attackerId) : nullptr;
    const bool criticalSecond = (flags & kHitCritical) && !(flags & kHitQuiet) && !suppressed;
    if (attacker != nullptr) {
        const int32_t weapon = WeaponHitEffect(WeaponRow(*attacker, own), attacker->GetWeaponType());
        const auto* client = dynamic_cast<const CClientBaseChara*>(attacker);
        // The blow's own target: the one of the attacker's first waiting hit.
        const std::deque<PendingHit>* hits = PendingHitsOf(attackerId);
        // Without a waiting hit the blow's target is the character this result is for.
        const int32_t blowTarget = hits != nullptr && !hits->empty() ? hits->front().targetId : id;
        if (attacker->GetActionState() == 5) {
            // The result motion runs: its skill result shows its own effects,
            // unless it asks for the weapon's.
            const SkillResult* waiting = FrontPendingSkillResult(attackerId);
            // Filled by the copy in the condition below; the tests on its flags and slots come
            // after that call and are reached only if it succeeds.
            SkillEffectRecord record;
            if (!(flags & kHitQuiet) && waiting != nullptr &&
                CopySkillEffectRecord(static_cast<int16_t>(waiting->skillId), waiting->key, &record) &&
                (record.flags & 0x4) != 0 && record.slots[5] == 0)
                play(weapon, attackerId, id, 0);
        } else if (client != nullptr && client->IsAttacking() && (flags & kHitWeapon)) {
            // The equipped items' own hit effects, else the weapon's.
            bool played = false;
            const CPictContainer& pictures = CPictContainer::Instance();
            for (uint32_t item : client->GetCurrentEquipment()) {
                const CharaPartsDesc* desc = item != 0 ? pictures.Find(item) : nullptr;
                // Several items may each play their own effect; the weapon's is used only if no
                // item has one.
                if (desc == nullptr || desc->effectId3 <= 0) continue;
                play(desc->effectId3, attackerId, blowTarget, 2);
                played = true;
            }
            if (!played) play(weapon, attackerId, blowTarget, 2);
        } else if (flags & kHitWeapon) {
            // Reached by attackers that aren't client characters or aren't in an attack at the
            // moment.
            play(weapon, attackerId, blowTarget, 2);
        }
        if (criticalSecond) {
            // This status bit of the attacker replaces the table's second critical effect with
            // 8011, whoever the target is.
            const int32_t second = (StatusWord(attacker, 0) & 0x40000000) ? 8011 : t.criticalSecond[r];
            remembered = play(second, attackerId, id, 0);
        }
        // The target the player's attacks are locked on (-1 when none).
        if ((flags & kHitClearsReservedSkill) && static_cast<int32_t>(GetCurrentAttackTarget()) == id)
            SetReservedSkill(0);
    } else if (attackerId == -1) {
        SkillEffectRecord record;
        int32_t effect = 0;
        if (skillId > 0 && CopySkillEffectRecord(static_cast<int16_t>(skillId), static_cast<uint8_t>(key), &record)) {
            // Kinds 4, 13 and 15 take their effect from slot 5, kind 2 has none, and the rest use
            // slot 3.
            if (record.kind == 4 || record.kind == 13 || record.kind == 15)
                effect = record.slots[5];
            else if (record.kind != 2)
                effect = record.slots[3];
        }
        // With no attacker to ask, weapon type 0 stands in: 8005 on others, 8019 on the own
        // player.
        if ((flags & kHitWeapon) && effect == 0) effect = WeaponHitEffect(r, 0);
        play(effect, id, id, 0);
        if (criticalSecond) remembered = play(t.criticalSecond[r], id, id, 0);
    }
    if (GetMapKind(GetCurrentMapId()) == 17 && remembered > 0) {
        // Looked up again by handle, since the effect may not exist any more.
        if (CEffect* e = CEffectManager::Instance().FindEffect(remembered)) {
            const float s = CurrentSizeFactor();
            e->SetScale({s, s, s});
        }
    }
    if (!suppressed) QueueDamageNumbers(flags, a, b, c, target);
    return id;
}

// Queues up to three numbers and returns how many. Each later number waits 800 longer than the one
// before, counted over the numbers actually shown: A, B and C start at 0, 800 and 1600, but B and
// C alone at 0 and 800.
int32_t QueueDamageNumbers(uint32_t flags, int32_t a, int32_t b, int32_t c, CCharacter* target) {
    if (target == nullptr) return 0;
    const HitEffectTable& t = GetHitEffectTable();
    const int r = IsOwnPlayer(target) ? 1 : 0;
    const int32_t id = static_cast<int32_t>(target->GetObjectId());
    const Vector3 anchor = NumberAnchor(*target);
    const float size = CurrentSizeFactor();
    CEffectManager& m = CEffectManager::Instance();
    int32_t n = 0;
    auto queue = [&](int32_t base, int32_t value, float delay) { m.QueueNumber(base, id, anchor, value, 1, delay, size, 0, 0.0f); };
    if (flags & kHitNumberA) {
        queue((flags & kHitVariantA) ? t.digitsAVariant[r] : t.digitsA[r], a, 0.0f);
        n = 1;
    }
    if (flags & kHitNumberB) queue((flags & kHitVariantB) ? t.digitsBVariant[r] : t.digitsB[r], b, 800.0f * static_cast<float>(n++));
    if (flags & kHitNumberC) queue((flags & kHitVariantC) ? t.digitsCVariant[r] : t.digitsC[r], c, 800.0f * static_cast<float>(n++));
    // Shows value a once more after the others, in the next free delay step, and isn't included in
    // the returned count.
    if (flags & kHitExtraNumber) queue(8500, a, 800.0f * static_cast<float>(n));
    return n;
}

void ShowPointNumber(int32_t objectId, int32_t number, int32_t) {
    CCharacter* c = Find(objectId);
    if (c == nullptr) return;
    // Object ids from 110000 to 119999 show their number at once; the others wait 800.
    const float delay = objectId >= 110000 && objectId <= 119999 ? 0.0f : 800.0f;
    // Point numbers take the map kind of the environment in force.
    const float size = HitSizeFactor(CurrentEnvironmentMapKind(), GetMainCamera().GetDistance());
    CEffectManager::Instance().QueueNumber(8910, objectId, NumberAnchor(*c), number, 1, delay, size, 8920, 38.0f);
}
