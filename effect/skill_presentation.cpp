/*
 * Turns reported attacks, skill starts, skill results, area hits and item results into motions,
 * effects and numbers on the characters. A blow or skill result first starts the acting
 * character's motion; if its model has a "HIT" event the result waits on that character, otherwise
 * it is shown at once. What was still waiting is flushed before a new action begins, so results
 * keep their order. A skill's effect record decides the rest: its kind picks which effect slots
 * play and on whom. A riding character's ride pet acts in its place.
 */
#include "effect/skill_presentation.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "chara/chara_kinds.h"
#include "chara/chara_motion_rules.h"
#include "chara/chara_relations.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "core/fs/client_log.h"
#include "chara/own_player_values.h"
#include "core/math/heading.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "effect/hit_effects.h"
#include "effect/skill_records.h"
#include "effect/vyr_effect.h"
#include "field/ground_attribute.h"
#include "game/chat_balloons.h"
#include "game/ground_skill_objects.h"
#include "game/player_actions.h"
#include "session/game_send.h"
#include "services/settings/client_settings.h"

namespace {

// While this is null, Stance does nothing.
BattleStanceSender g_stance = nullptr;

// Negative ids give null, so callers can pass -1 for no character.
CCharacter* FindChara(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr && id >= 0 ? m->FindChara(id) : nullptr;
}

bool IsOwn(const CCharacter* c) { return c != nullptr && c == CCharaMngForCli::GetMyPlayer(); }

// The display option that shows garden ropes only to their owners (the
// settings flag "GardenRopeDisp") also keeps skill 3250's ground effects to
// the own player's casts.
constexpr int32_t kOwnerOnlyGroundSkillId = 3250;
bool HidesOthersGroundEffect(int32_t skillId, const CCharacter* caster) {
    return skillId == kOwnerOnlyGroundSkillId && (GetClientSettings().block.SettingsFlags & kSettingsGardenRopeDisp) != 0 &&
           !IsOwn(caster);
}
int32_t IdOf(const CCharacter& c) { return static_cast<int32_t>(c.GetObjectId()); }

// Only ids positive as 16-bit values are logged; 0 and negative ones are skipped quietly.
void LogMissing(int32_t skillId) {
    if (static_cast<int16_t>(skillId) > 0) WriteClientLogW(1, 0, u"スキル結果処理中：スキルデータがありません\n");
}

// The id is cut to 16 bits and the key to 8 before the lookup, so a key of 256 would look up key
// 0. Callers must not use the record when this returns false.
bool Record(int32_t skillId, int32_t key, SkillEffectRecord* out) {
    return CopySkillEffectRecord(static_cast<int16_t>(skillId), static_cast<uint8_t>(key), out);
}

// Only a hit on the own player reports the stance; the callers leave out quiet skill and area
// hits.
void Stance(const CCharacter* target) {
    if (g_stance != nullptr && IsOwn(target)) g_stance(1);
}

// The heading from the character towards a point, in whole degrees.
void TurnToward(CCharacter& c, const Vector3& point) {
    if (const auto* client = dynamic_cast<const CClientBaseChara*>(&c); client != nullptr && client->TestDataFlag28())
        return;  // characters of that data flag keep their heading
    const float radians = GetHeadingXZ(point, c.GetPosition(), 1);
    // The fraction is cut off, not rounded: 1 radian is 57.3 degrees and turns the character to
    // 57.
    c.SetCharaDirection(std::trunc(radians * 57.295776f), false);
}

Vector3 CellCentre(uint8_t x, uint8_t y) {
    Vector3 p{};
    CGroundAttribute::CellToWorld(x, y, &p.x, &p.z);
    p.y = EffectGroundHeight(p);
    return p;
}

// The character is both the owner and the target of the effect, unlike in PlayAtTarget, where the
// two may differ.
int32_t PlayOn(int32_t effect, const CCharacter& c, int32_t kind) {
    const Vector3 p = c.GetPosition();
    return CEffectManager::Instance().PlayEffectWithTarget(effect, &p, IdOf(c), IdOf(c), kind, -1.0f, true, nullptr);
}

// The effect belongs to the given owner, such as the caster, and not to the character it plays on.
int32_t PlayAtTarget(int32_t effect, const CCharacter& target, int32_t owner, int32_t kind) {
    const Vector3 p = target.GetPosition();
    return CEffectManager::Instance().PlayEffectWithTarget(effect, &p, owner, IdOf(target), kind, -1.0f, true, nullptr);
}

int32_t PlayAtCell(int32_t effect, const Vector3& p, int32_t owner, uint8_t x, uint8_t y, int32_t kind) {
    const int32_t cell[2] = {x, y};
    return CEffectManager::Instance().PlayEffectAtCell(effect, &p, owner, cell, kind, -1.0f, true, nullptr);
}

CClientBaseChara* FindClient(int32_t id) { return dynamic_cast<CClientBaseChara*>(FindChara(id)); }

// Ride pets (kind flag 0x200) act for their riders: the rider turns and
// moves with them.
constexpr uint32_t kKindRidePet = 0x200;
CClientBaseChara* RiderOf(const CCharacter& c) {
    if ((GetObjectKindFlags(IdOf(c)) & kKindRidePet) == 0) return nullptr;
    const auto* pet = dynamic_cast<const CPet*>(&c);
    return pet != nullptr ? FindClient(pet->GetOwnerId()) : nullptr;
}

// A riding character's ride pet acts in its place: the rider keeps motion 1
// and the pet's waiting halves are shown first. Null when the ride pet is
// not there.
CClientBaseChara* RidePetActingFor(CClientBaseChara& rider) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CClientBaseChara* pet = m != nullptr ? m->FindRidePet(rider.GetRidePetId()) : nullptr;
    if (pet == nullptr) return nullptr;
    // The pet's own waiting results are shown before its state is reset, so they are not mixed
    // with the action it now takes over.
    FlushPendingResults(IdOf(*pet));
    pet->SetResultPending(false);
    pet->SetActionState(0);
    rider.SetForceMotion(true);
    rider.PlayMotion(1, true, 0, false, false, false);
    return pet;
}

// Skill 2133's key picks its variant; skill 5510 holds its targets.
constexpr int32_t kSkillVariantSkill = 2133;
constexpr int32_t kHitHoldSkill = 5510;

// Monsters, pets and combat NPCs call out the skill they use.
constexpr uint32_t kCallOutKinds = 0x4 | 0x10 | 0x20 | 0x40000 | 0x200000;

// False also for a character without a model, so its results are shown at once instead of waiting
// for an event that cannot come.
bool HasHitEvent(CCharacter& c) { return c.GetModel() != nullptr && c.GetModel()->HasMotionEventText("HIT"); }

// The value lists of a result may be shorter than its target list; a missing entry reads as 0.
template <class T>
T At(const std::vector<T>& v, size_t i) {
    return i < v.size() ? v[i] : T{};
}

}  // namespace

void SetBattleStanceSender(BattleStanceSender sender) { g_stance = sender; }

// The queue belongs to the character, so the pointer must not be kept beyond its life. Null when
// the id is not a client character.
const std::deque<PendingHit>* PendingHitsOf(int32_t id) {
    const CClientBaseChara* c = FindClient(id);
    return c != nullptr ? &c->PendingHits() : nullptr;
}

size_t PendingSkillResultsOf(int32_t id) {
    const CClientBaseChara* c = FindClient(id);
    return c != nullptr ? c->PendingSkillResultCount() : 0;
}

const SkillResult* FrontPendingSkillResult(int32_t id) {
    const CClientBaseChara* c = FindClient(id);
    return c != nullptr ? c->GetFrontPendingSkillResult() : nullptr;
}

// Makes the character act as if its hit event had come, so that what still waits on it is shown
// now.
void FlushPendingResults(int32_t id) {
    if (CClientBaseChara* c = FindClient(id)) c->OnHitEvent(0.0f, true);
}

// Queues one PendingHit for each target on the acting character and shows only the first; the
// others wait in its queue. The arrays run parallel to each other and each may be null, in which
// case its values read as 0. Without an attacker there is no queue to use, so the targets get
// their reaction directly, with no effects or numbers.
int32_t PresentAttackResult(int32_t count, int32_t attackerId, const uint32_t* targets, uint8_t kind, const int64_t* a,
                            const int64_t* b, const int64_t* c, const uint32_t* flags, const uint8_t* flagBytes,
                            int32_t delay, int32_t, int32_t trailing0, int32_t trailing1) {
    CClientBaseChara* attacker = FindClient(attackerId);
    if (attacker != nullptr && IsOwn(attacker)) attacker->ReturnToIdle();
    if (attacker == nullptr) {
        // Nobody to show the blow: the targets still take its state bits.
        for (int32_t i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i);
            PlayHitReaction(flags ? flags[k] : 0, FindClient(targets ? static_cast<int32_t>(targets[k]) : -1));
        }
        return 0;
    }
    // The blows of the last attack come out first; otherwise the new ones would line up behind
    // them.
    FlushPendingResults(attackerId);
    attacker->SetResultPending(false);
    attacker->SetActionState(0);
    CClientBaseChara* acting = attacker;
    if (attacker->IsRiding()) {
        // The pet takes the queue and is named as the attacker in each hit. If the ride pet is not
        // there, nothing is queued.
        acting = RidePetActingFor(*attacker);
        if (acting == nullptr) return 0;
    }
    const int32_t actingId = IdOf(*acting);
    for (int32_t i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        PendingHit h;
        h.attackerId = actingId;
        h.kind = kind;
        h.targetId = targets != nullptr ? static_cast<int32_t>(targets[k]) : 0;
        h.a = a ? static_cast<int32_t>(a[k]) : 0;
        h.b = b ? static_cast<int32_t>(b[k]) : 0;
        h.c = c ? static_cast<int32_t>(c[k]) : 0;
        h.flags = flags ? flags[k] : 0;
        // The delay is shared out in whole numbers: 600 over three targets gives 200 each, 100
        // over three gives 33.
        h.delay = count > 0 ? delay / count : 0;
        h.index = i;
        h.flagByte = flagBytes ? flagBytes[k] : 0;
        h.trailing[0] = trailing0;
        h.trailing[1] = trailing1;
        acting->QueuePendingHit(h);
        Stance(FindChara(h.targetId));
    }
    if (!acting->HasNoPendingHit()) ShowPendingHit(acting->GetFrontPendingHit());
    return 0;
}

// Takes the hit by value, so taking the entry off the queue cannot pull it away while it is in
// use.
void ShowPendingHit(PendingHit hit) {
    CCharacter* attacker = FindChara(hit.attackerId);
    CCharacter* target = FindChara(hit.targetId);
    auto* client = dynamic_cast<CClientBaseChara*>(attacker);
    // Kinds from 128 up show no blow. Kind 255 is taken off the queue and the next hit is shown in
    // its place, which repeats until an ordinary kind comes up or the queue is empty.
    if (hit.kind & 0x80) {
        if (hit.kind == 255 && client != nullptr) {
            client->PopPendingHit();
            if (!client->HasNoPendingHit()) ShowPendingHit(client->GetFrontPendingHit());
        }
        return;
    }
    if (attacker != nullptr) {
        CClientBaseChara* rider = RiderOf(*attacker);
        if (target != nullptr && target != attacker) {
            if (rider != nullptr) TurnToward(*rider, target->GetPosition());
            else TurnToward(*attacker, target->GetPosition());
        }
        // Kind 4 gives 26 + 4 % 3 = 27, or 45 when the critical bit is set, so the motions run
        // from 26 to 28 or from 44 to 46. A rider plays the same one as its pet.
        const int32_t motion = ((hit.flags & 0x100) ? 44 : 26) + hit.kind % 3;
        if (client != nullptr) client->PlayMotion(motion, false, hit.index, false, false, false);
        if (rider != nullptr) rider->PlayMotion(motion, false, hit.index, false, false, false);
        // The attack motion waits for its hits until the motion ends. A
        // character whose model is not loaded plays no motion that could end,
        // so it is not held as attacking (the own player could attack no more).
        if (client != nullptr && client->IsDrawReady()) client->SetResultPending(true);
        // The hit must stay queued on this path, because the event takes it from there; only a hit
        // shown directly below is removed here.
        if (HasHitEvent(*attacker)) return;  // the character shows it at the event
    }
    PlayHitReaction(hit.flags, dynamic_cast<CClientBaseChara*>(target));
    // A plain blow has no skill, so it passes skill 0 with key 1, and -1 for the attacker.
    ShowHitResult(-1, hit.flags, 0, hit.a, hit.b, hit.c, target, 0, 1);
    if (client != nullptr) client->PopPendingHit();
}

// The removal comes before the result is shown, so it can reach only effects that were started
// earlier.
int32_t PresentSkillResult(const SkillResult& result) {
    CEffectManager::Instance().RemoveEffectsOfOwner(static_cast<int32_t>(result.casterId), 8);
    return BeginSkillResult(result);
}

// Starts the caster's motion, then either leaves the result on the acting character until its hit
// event or shows the effects straight away. Without a caster there is no motion to wait for, so
// the effects follow at once.
int32_t BeginSkillResult(const SkillResult& result) {
    SkillEffectRecord record;
    const int32_t casterId = static_cast<int32_t>(result.casterId);
    CCharacter* caster = FindChara(casterId);
    if (!Record(result.skillId, result.key, &record)) {
        LogMissing(result.skillId);
        // With no record there is no motion or effect that would end the skill. The own player's
        // aim, reserved target and cell, action mode and running effects are therefore cleared
        // here, or they would outlast the skill.
        if (caster != nullptr && IsOwn(caster)) {
            // The own player's aim at the skill's target ends with it.
            if (auto* own = dynamic_cast<CClientBaseChara*>(caster)) own->SetActionTarget(-1, 1, 0);
            SetReservedTargetId(-1);
            SetReservedCell(-1, -1);
            SetActionMode(0);
            caster->SetActionState(0);
            CEffectManager::Instance().RemoveEffectsOfOwner(casterId, 12);
        }
        return 0;
    }
    if ((GetObjectKindFlags(casterId) & kCallOutKinds) != 0 && !record.name.empty() && record.name != u" ")
        ShowChatBalloon(casterId, record.name, 0, nullptr, 0);
    auto* client = dynamic_cast<CClientBaseChara*>(caster);
    if (client != nullptr) {
        // Results of the previous action are shown before the new motion replaces the one they
        // were waiting for.
        FlushPendingResults(casterId);
        client->SetResultPending(false);
        client->SetActionState(0);
        if (result.skillId == kSkillVariantSkill) client->SetSkillVariant(result.key);
        CClientBaseChara* user = client;
        if (client->IsRiding()) {
            user = RidePetActingFor(*client);
            if (user == nullptr) return 0;
        }
        PlayResultMotion(result.skillId, result.key, IdOf(*user));
        // Skill 5512 does not wait even when the model has the event. The result is kept on the
        // pet when riding, but its caster id still names the rider, so the caster's effects play
        // on the rider.
        if (HasHitEvent(*user) && result.skillId != 5512) {
            user->PendSkillResult(result);
            return 0;
        }
    }
    return PresentSkillResultEffects(result);
}

// Works from the result alone and looks up the record and characters again, so it can run long
// after the motion began. A target that has left in the meantime is skipped, and so are the
// caster's effects when the caster is gone.
int32_t PresentSkillResultEffects(const SkillResult& result) {
    SkillEffectRecord record;
    if (!Record(result.skillId, result.key, &record)) {
        LogMissing(result.skillId);
        return 0;
    }
    const int32_t kind = record.kind;
    const int32_t casterId = static_cast<int32_t>(result.casterId);
    CCharacter* caster = FindChara(casterId);
    auto kindIn = [kind](std::initializer_list<int32_t> kinds) {
        for (int32_t k : kinds)
            if (k == kind) return true;
        return false;
    };
    if (caster != nullptr && kindIn({0, 2, 4, 7, 9, 10, 13, 15, 16})) PlayOn(record.slots[3], *caster, 4);
    // A coordinate of 255 means the result has no cell.
    if (result.cellX != 255 && result.cellY != 255 && !HidesOthersGroundEffect(result.skillId, caster)) {
        Vector3 p = CellCentre(result.cellX, result.cellY);
        // An area with an even side has no middle cell, so its effects move 50 along x and z, off
        // the centre of the named cell. A size of 3 stays on the cell, a size of 4 is shifted.
        if (record.targetFlags == 2 && record.areaType == 2 && record.areaSize % 2 == 0) p = p + Vector3{50, 0, -50};
        if (kindIn({10, 11, 13}))
            CEffectManager::Instance().PlayEffectForOwner(record.slots[5], &p, casterId, 4, -1.0f, true, nullptr);
        if (kind == 11) PlayAtCell(record.slots[6], p, casterId, result.cellX, result.cellY, 4);
        if (kind == 12) {
            PlayAtCell(record.slots[7], p, casterId, result.cellX, result.cellY, 4);
            PlayAtCell(record.slots[4], p, casterId, result.cellX, result.cellY, 4);
        }
    }
    // The extra object gets effects only for kinds 10 and 16, in addition to what the cell and the
    // targets receive.
    if (CCharacter* extra = result.extraObjectId > 0 ? FindChara(static_cast<int32_t>(result.extraObjectId)) : nullptr) {
        if (kind == 16) {
            PlayAtTarget(record.slots[4], *extra, casterId, 4);
            PlayOn(record.slots[9], *extra, 4);
        }
        if (kind == 10) PlayOn(record.slots[5], *extra, 4);
    }
    for (size_t i = 0; i < result.targets.size(); ++i) {
        CCharacter* target = FindChara(static_cast<int32_t>(result.targets[i]));
        if (target == nullptr) continue;
        // This skill pins every target where it stands, hit or not.
        if (result.skillId == kHitHoldSkill) {
            if (auto* held = dynamic_cast<CClientBaseChara*>(target)) held->StartHitHold(casterId);
        }
        // A result of 0 means the skill took effect on this target, and a missing entry counts as
        // 0 too. Targets with another value show no hit and no effect.
        if (At(result.results, i) == 0) {
            ShowTargetHit(result.skillId, result.key, casterId, At(result.d, i), 0, static_cast<int32_t>(At(result.a, i)),
                          static_cast<int32_t>(At(result.b, i)), static_cast<int32_t>(At(result.c, i)), IdOf(*target));
            // When skill 2230 lists its own caster among the targets, the hit is still shown but
            // the target effects are left out.
            if (!(result.skillId == 2230 && target == caster)) {
                if (kindIn({1, 2, 7, 8, 12, 15, 16})) PlayOn(record.slots[5], *target, 4);
                if (kind == 7) PlayAtTarget(record.slots[4], *target, casterId, 4);
                if (kind == 14) PlayOn(record.slots[7], *target, 4);
            }
        }
    }
    return 0;
}

void ShowTargetHit(int32_t skillId, int32_t key, int32_t casterId, uint32_t flags, int32_t, int32_t a, int32_t b, int32_t c,
                   int32_t targetId) {
    CCharacter* target = FindChara(targetId);
    // The quiet flag holds back only the stance; the reaction and the hit effects are still called
    // for.
    if (!(flags & kHitQuiet)) Stance(target);
    PlayHitReaction(flags, dynamic_cast<CClientBaseChara*>(target));
    ShowHitResult(casterId, flags, 0, a, b, c, target, skillId, key);
}

// Plays the motion on the user, which is the pet when riding, then on its rider and on linked
// trance characters. The rider is found from the pet here, so callers pass the pet's id and not
// the rider's.
void PlayResultMotion(int32_t skillId, int32_t key, int32_t userId) {
    SkillEffectRecord record;
    if (!Record(skillId, key, &record)) {
        LogMissing(skillId);
        return;
    }
    auto* user = dynamic_cast<CClientBaseChara*>(FindChara(userId));
    if (user == nullptr) return;
    CClientBaseChara* rider = RiderOf(*user);
    // The trance characters linked to the user for this skill move with it.
    auto playLinked = [&] {
        CCharaMngForCli* m = CCharaMngForCli::Get();
        for (int32_t index = 0; index < 4 && m != nullptr; ++index) {
            const int32_t linkId = user->GetLinkId(index);
            // A link counts only if it was made for this same skill and key; links made for other
            // skills stay still.
            if (linkId <= 0 || !user->HasLink(static_cast<uint32_t>(skillId), static_cast<uint32_t>(key), index)) continue;
            if (CClientBaseChara* trance = m->FindTranceChara(linkId)) {
                trance->PlayMotion(30, false, 0, false, false, false);
                trance->SetActionState(5);
            }
        }
    };
    // Records without a motion of their own fall back to the common motion 30, and none of the
    // skill cases below apply.
    if (record.resultMotion == 0) {
        user->PlayMotion(30, false, 0, false, false, false);
        if (rider != nullptr) rider->PlayMotion(30, false, 0, false, false, false);
        playLinked();
        user->SetActionState(5);
        return;
    }
    int32_t type = 30;
    bool lock = false;
    bool sent = false;
    // These skills differ from the default of type 30 without a lock. A lock also changes the
    // action state set at the end, and the skills that set sent have the own player's motion sent
    // out as well.
    switch (skillId) {
    case 713:
    case 715:
    case 2221:
    case 3402:
        type = 3, lock = true;
        user->SetForceMotion(true);
        user->SetMotionLock(1);
        break;
    case 2391:
    case 9056:
    case 9229:
        type = 1, lock = true, sent = true;
        user->SetForceMotion(true);
        break;
    case kSkillVariantSkill:
        lock = true;
        user->SetStandStill(true);
        break;
    case 2184: lock = true; break;
    default: break;
    }
    user->PlayAction(record.resultMotion, type, lock, false, false);
    // Only the own player reports its motion; for other characters it is just shown.
    if (sent && IsOwn(user)) SendPlayMotion(record.resultMotion, 1);
    if (rider != nullptr) rider->PlayAction(record.resultMotion, type, lock, false, false);
    playLinked();
    // A locked motion leaves the action state at 0, an ordinary one sets 5. Skill 2184, for
    // example, ends with 0.
    user->SetActionState(lock ? 0 : 5);
}

void PlayStartEffect(int32_t effect, int32_t skillId, int32_t key, uint32_t, int32_t casterId) {
    auto* caster = dynamic_cast<CClientBaseChara*>(FindChara(casterId));
    if (caster == nullptr) return;
    // Played before the record is looked up, so a missing record costs only the motion.
    PlayOn(effect, *caster, 12);
    SkillEffectRecord record;
    if (!Record(skillId, key, &record)) {
        LogMissing(skillId);
        return;
    }
    // A record without a start motion uses the common motion 29.
    if (record.startMotion != 0)
        caster->PlayAction(record.startMotion, 29, false, false, false);
    else
        caster->PlayMotion(29, false, 0, false, false, false);
}

// Shows the beginning of a cast: earlier results are flushed, the caster takes its casting state,
// gauge and start motion, the placed effect appears and the caster turns to its aim. The caster
// may be missing; an effect on the target can still play.
int32_t PresentSkillStart(const SkillStart& start, bool itemFlag) {
    SkillEffectRecord record;
    const int32_t casterId = static_cast<int32_t>(start.casterId);
    CCharacter* caster = FindChara(casterId);
    if (!Record(start.skillId, start.key, &record)) {
        // No effect or motion follows without a record, so the own player is released from its
        // action here.
        if (caster != nullptr && IsOwn(caster)) caster->SetActionState(0);
        return 0;
    }
    CCharacter* target = FindChara(static_cast<int32_t>(start.targetId));
    const int32_t kind = record.kind;
    if (caster != nullptr) {
        FlushPendingResults(casterId);
        caster->SetActionState(itemFlag ? 4 : 3);
        if (auto* client = dynamic_cast<CClientBaseChara*>(caster)) {
            client->SetResultPending(false);
            client->SetActionTarget(start.skillId, start.key, (record.flags & 0x2000) != 0 ? 1 : 0);
            client->StartCastGauge(start.castTime);
            client->SetSkillStartBytes(0, start.lastByte);
        }
        // PlayStartEffect also plays the start motion, so a kind that is not in this list, such as
        // 3, 5, 8, 9 or 14, gets neither the effect nor the motion.
        for (int32_t k : {0, 1, 2, 4, 6, 7, 10, 11, 12, 13, 15, 16}) {
            if (k == kind) {
                PlayStartEffect(record.slots[1], start.skillId, start.key, record.flags, casterId);
                break;
            }
        }
    }
    const bool placed = kind == 7 || kind == 10 || kind == 11 || kind == 12 || kind == 13 || kind == 16;
    const bool hasCell = start.cellX != 255 && start.cellY != 255;
    // The first target bit that is set places the effect; its character
    // missing, nothing plays.
    if (placed) {
        // The bits are tried in the order 1, 2, 4. Flags of 6 choose the target: if it is missing
        // nothing plays, even when a valid cell was given.
        if (record.targetFlags & 1) {
            if (caster != nullptr) PlayOn(record.slots[2], *caster, 12);
        } else if (record.targetFlags & 2) {
            if (target != nullptr) PlayAtTarget(record.slots[2], *target, casterId, 12);
        } else if ((record.targetFlags & 4) && caster != nullptr && hasCell) {
            PlayAtCell(record.slots[2], CellCentre(start.cellX, start.cellY), casterId, start.cellX, start.cellY, 12);
        }
    }
    if (caster != nullptr) {
        // Bit 1 has no say in turning, unlike in placing the effect. A caster aiming at itself
        // keeps its heading, since there is no direction to turn to, and the cell counts only when
        // bit 2 is not set.
        if ((record.targetFlags & 2) && target != nullptr && target != caster)
            TurnToward(*caster, target->GetPosition());
        else if (!(record.targetFlags & 2) && (record.targetFlags & 4) && hasCell)
            TurnToward(*caster, CellCentre(start.cellX, start.cellY));
    }
    return 0;
}

// Shows the hits of a placed skill. They are not tied to an attacker, so they pass -1 and no
// character plays an attack motion.
int32_t PresentAreaResult(int32_t placedKey, const uint32_t* targets, int32_t count, const int64_t* a,
                          const int64_t* b, const int64_t* c, const uint32_t* flags) {
    // The placed skill effect of the key names the skill; without one the
    // hits show alone.
    int32_t skillId = 0, key = 1, targetEffect = 0;
    if (const GroundSkillObject* placed = FindGroundSkillObject(placedKey)) {
        skillId = placed->skillId;
        key = placed->effectKey;
        SkillEffectRecord record;
        if (Record(skillId, key, &record)) {
            // Only kinds 9 and 2 supply an effect for the targets; for the others the number stays
            // 0.
            if (record.kind == 9) targetEffect = record.slots[3];
            if (record.kind == 2) {
                targetEffect = record.slots[5];
                // Kind 2 may also have an effect at the place of the object itself, played once
                // and without an owner, however many targets are hit.
                if (record.slots[9] > 0) {
                    const Vector3 at{placed->position[0], placed->position[1], placed->position[2]};
                    int32_t cell[2] = {0, 0};
                    CGroundAttribute::WorldToCell(at.x, at.y, at.z, &cell[0], &cell[1]);
                    CEffectManager::Instance().PlayEffectAtCell(record.slots[9], &at, -1, cell, 1, -1.0f, true, nullptr);
                }
            }
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Without a target list each id becomes -1, so every entry is skipped.
        CCharacter* target = FindChara(targets ? static_cast<int32_t>(targets[k]) : -1);
        if (target == nullptr) continue;
        const uint32_t f = flags ? flags[k] : 0;
        if (!(f & kHitQuiet)) Stance(target);
        PlayHitReaction(f, dynamic_cast<CClientBaseChara*>(target));
        ShowHitResult(-1, f, 0, a ? static_cast<int32_t>(a[k]) : 0, b ? static_cast<int32_t>(b[k]) : 0,
                      c ? static_cast<int32_t>(c[k]) : 0, target, skillId, key);
        PlayOn(targetEffect, *target, 1);
    }
    return 0;
}

int32_t PresentItemUseResult(const ItemUseResult* result) {
    if (result == nullptr) return 1;
    const int32_t userId = static_cast<int32_t>(result->userId);
    CClientBaseChara* user = FindClient(userId);
    // The item state and the pending value are cleared before the item is looked up, so a use of
    // an unknown item still ends.
    if (user != nullptr) user->SetItemUseState(0);
    GetOwnPlayerValues().pendingItemValue = 0;
    const ItemMasterRecord* item = CItemContainer::Instance().Find(result->itemId);
    if (item == nullptr) return 0;
    const int32_t effect = item->useEffectNo;
    // Kind 2 plays the effect on the user, besides the effects on the targets and the cell below.
    if (result->kind == 2 && user != nullptr) PlayOn(effect, *user, 1);
    // The shorter of the two lists sets the count, so a target without a result is left out here,
    // unlike in PresentSkillResultEffects, where it counts as hit.
    const size_t count = std::min(result->results.size(), result->targets.size());
    for (size_t i = 0; i < count; ++i) {
        CCharacter* target = FindChara(static_cast<int32_t>(result->targets[i]));
        if (target == nullptr || result->results[i] != 0) continue;
        PlayAtTarget(effect, *target, userId, 1);
        // Hiding the display holds back the numbers only; the effect above still plays.
        if (!IsHitDisplaySuppressed()) QueueDamageNumbers(At(result->d, i), At(result->a, i), At(result->b, i), At(result->c, i), target);
    }
    if (result->cellX != 255 && result->cellY != 255)
        PlayAtCell(effect, CellCentre(result->cellX, result->cellY), userId, result->cellX, result->cellY, 1);
    return 0;
}

// Gives the lowest cell of a square area around x, y. For (10, 10) a size of 3 starts at (9, 9)
// and covers 9 to 11; a size of 4 also starts at (9, 9) but covers 9 to 12, so an even area
// reaches one cell further on the high side. Near the map's edge the result can be negative, as
// nothing is clamped: x = 0 with size 3 gives -1.
std::array<int32_t, 2> GetAreaOriginCell(int32_t x, int32_t y, int8_t size) {
    const int32_t h = size / 2;
    if (size % 2 == 0) return {x - h + 1, y - h + 1};
    return {x - h, y - h};
}
