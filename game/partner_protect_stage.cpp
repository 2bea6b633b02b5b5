// The stage side of the partner-protect manager: the protected target's
// damage phase, the objects the stage skills placed and the skill queries of
// the shortcut bar and the skill use.
#include <array>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "data/partner_tables.h"
#include "data/picture_table.h"
#include "effect/effect_manager.h"
#include "game/partner_protect.h"

namespace partner_protect_stage {
namespace {

// The hit effect plays on a loss of hit points; the look effect plays after the target has taken
// on the picture of another damage phase.
constexpr int32_t kTargetHitEffect = 9236;
constexpr int32_t kTargetLookEffect = 9235;
// Indexed directly by the result of DamagePhaseOf, so the table needs one picture for each phase
// from 0 to 3, in that order.
constexpr std::array<uint32_t, 4> kTargetPhasePictures{41154700, 41154710, 41154720, 41154730};
constexpr int32_t kTargetShowFlags = 31;
constexpr int32_t kStageGroundSkillId = 5600;
constexpr int32_t kStageTargetSkillId = 5601;

// Id 0 stands for no character, so a protectedTarget that was never set gives null here without a
// search. Callers must test the result, since the NPC may also have left the manager.
CClientBaseChara* StageCombatNpc(int32_t id) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr && id != 0 ? m->FindCombatNpc(id) : nullptr;
}

// The first stage skill entry (of any stage) with a level that places this
// combat NPC type, or null.
const PartnerProtectSkillEntry* EntryPlacing(int32_t typeId) {
    for (const PartnerProtectSkillEntry& e : CPartnerProtectSkillContainer::Instance().Entries()) {
        // One skill can place a different type at each level, so every level row is compared, not
        // just the first.
        for (const auto& [level, row] : e.levels) {
            if (row.value5 == typeId) return &e;
        }
    }
    return nullptr;
}

void PlayAtChara(int32_t effect, const CClientBaseChara& chara) {
    const Vector3 at = chara.GetPosition();
    CEffectManager::Instance().PlayEffect(effect, &at, 0.0f, false, nullptr);
}

}  // namespace
}  // namespace partner_protect_stage

using namespace partner_protect_stage;

// The limits belong to the worse phase: 750 of 1000 is exactly 0.75 and gives phase 1, while 751
// still gives 0. A maximum of zero or less counts as ratio 0 and gives phase 3, which also avoids
// the division.
int32_t CPartnerProtectMng::DamagePhaseOf(int64_t hp, int64_t maxHp) {
    const float ratio = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
    if (ratio > 0.75f) return 0;
    if (ratio > 0.5f) return 1;
    if (ratio > 0.25f) return 2;
    return 3;
}

// Returns 0 for a missing target as well as for one without hit points, so a caller cannot tell
// the two apart. The result is held within 0 to 1.
float CPartnerProtectMng::TargetHpRatio() {
    const CClientBaseChara* target = StageCombatNpc(Rooms().protectedTarget);
    if (target == nullptr || target->GetMaxHitPoints() <= 0) return 0.0f;
    const float ratio = static_cast<float>(target->GetHitPoints()) / static_cast<float>(target->GetMaxHitPoints());
    return ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio);
}

void CPartnerProtectMng::NoteCombatNpc(int32_t objectId, int32_t typeId) {
    PartnerProtectRoomState& s = Rooms();
    if (GetCharaWorld().GetMapKind() != partner_protect_rooms::kStageMapKind || typeId == 0) return;
    const PartnerProtectEntry* stage = CPartnerProtectContainer::Instance().FindEntry(s.current.stageEntryId);
    // Only the type that the current room's stage guards may become the protected target; other
    // combat NPCs leave the state as it was.
    if (stage == nullptr || stage->GuardedCombatNpc() != typeId) return;
    CClientBaseChara* npc = StageCombatNpc(objectId);
    if (npc == nullptr) return;
    s.protectedTarget = objectId;
    // Starting from the NPC's present hit points keeps the first WatchTargetHp from taking them
    // for a loss. Phase 0 is assumed, so an NPC that is already damaged gets its look at that
    // first watch.
    s.lastHp = npc->GetHitPoints();
    s.damagePhase = 0;
    npc->SetShowFlag(kTargetShowFlags);
}

bool CPartnerProtectMng::IsCombatNpcRemovable(int32_t objectId) {
    if (GetCharaWorld().GetMapKind() != partner_protect_rooms::kStageMapKind) return false;
    const CClientBaseChara* npc = StageCombatNpc(objectId);
    // A non-zero combatNpcValue rules the NPC out, as it does in CountPlacedObjects. The guarded
    // type is excluded below, and without a stage entry nothing is removable.
    if (npc == nullptr || npc->GetBattleInfo().combatNpcValue != 0) return false;
    const PartnerProtectEntry* stage = CPartnerProtectContainer::Instance().FindEntry(Rooms().current.stageEntryId);
    return stage != nullptr && stage->GuardedCombatNpc() != npc->GetTypeId();
}

// Compares the target with the values of the last call. With a maximum of 1000, a fall from 800 to
// 700 plays the hit effect, moves the phase from 0 to 1 and applies picture 41154710. A rise back
// to 800 plays no hit effect but restores the look of phase 0.
void CPartnerProtectMng::WatchTargetHp() {
    PartnerProtectRoomState& s = Rooms();
    CClientBaseChara* target = StageCombatNpc(s.protectedTarget);
    if (target == nullptr) return;
    const int64_t hp = target->GetHitPoints();
    if (hp < s.lastHp) PlayAtChara(kTargetHitEffect, *target);
    s.lastHp = hp;
    const int32_t phase = DamagePhaseOf(hp, target->GetMaxHitPoints());
    if (phase == s.damagePhase) return;
    // Stored before the picture is looked up, so a missing picture or a target at zero hit points
    // is not tried again on each call.
    s.damagePhase = phase;
    const CharaPartsDesc* look = CPictContainer::Instance().Find(kTargetPhasePictures[static_cast<size_t>(phase)]);
    if (look == nullptr || hp <= 0) return;
    target->ApplyPartsDesc(*look, false);
    target->ReloadModel(0xFFFFFFFFu);
    target->SetShowFlag(kTargetShowFlags);
    PlayAtChara(kTargetLookEffect, *target);
}

void CPartnerProtectMng::CountPlacedObjects() {
    PartnerProtectRoomState& s = Rooms();
    // Counts from scratch on each call, so a repeated or skipped notice of a change cannot make
    // the totals drift.
    s.placedCounts.clear();
    s.placedTotal = 0;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr) return;
    for (const auto& [id, chara] : m->Map(CCharacterManager::kCombatNpcs)) {
        const auto* npc = dynamic_cast<const CClientBaseChara*>(chara.get());
        if (npc == nullptr || npc->GetBattleInfo().combatNpcValue != 0) continue;
        const PartnerProtectSkillEntry* e = EntryPlacing(npc->GetTypeId());
        if (e == nullptr) continue;
        ++s.placedCounts[e->key1];
        ++s.placedTotal;
    }
}

void CPartnerProtectMng::OnCombatNpcChanged() {
    // The recount comes before the hooks so that a menu reading the counts sees the new ones.
    CountPlacedObjects();
    const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks();
    if (hooks.updateMenuLayout) hooks.updateMenuLayout();
    if (hooks.refreshMenuStatus) hooks.refreshMenuStatus();
}

bool CPartnerProtectMng::IsStageSkill(int32_t skillId, int32_t level) {
    const PartnerProtectRoomState& s = Rooms();
    if (!s.inRoom || skillId == kStageGroundSkillId || skillId == kStageTargetSkillId) return false;
    for (const PartnerProtectSkillEntry& e : CPartnerProtectSkillContainer::Instance().Entries()) {
        if (e.key1 != skillId || level < e.minLevel || level > e.maxLevel) continue;
        // An entry with key0 of -1 fits any stage; otherwise key0 must be the current room's stage
        // entry. The search goes on after a mismatch because the same skill may have entries for
        // several stages.
        if (e.key0 == -1 || e.key0 == s.current.stageEntryId) return true;
    }
    return false;
}

bool CPartnerProtectMng::IsSecondListSkill(int32_t skillId) {
    for (const PartnerProtectSkillEntry& e : CPartnerProtectSkillContainer::Instance().Entries()) {
        // The first entry with this skill id decides, whatever its stage or level.
        if (e.key1 == skillId) return e.value6 == 1;
    }
    return false;
}
