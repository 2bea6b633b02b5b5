/*
 * Looks the item up in the master table and sends its use one of two ways: kinds 14 and 21 are
 * repacked as a SkillStart for PresentSkillStart, the rest only set state on the user's character.
 * An item without a record touches no character.
 */
#include "effect/item_use_start.h"

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "data/item_container.h"
#include "effect/skill_presentation.h"

namespace {

bool ItemActsAsSkill(int32_t kind) { return kind == 14 || kind == 21; }

}  // namespace

int32_t PresentItemUseStart(const ItemUseStart& start) {
    const ItemMasterRecord* item = CItemContainer::Instance().Find(static_cast<int32_t>(start.itemId));
    if (item == nullptr) return 1;
    if (ItemActsAsSkill(item->kind)) {
        SkillStart skill;
        skill.skillId = start.valueE;
        skill.key = start.byteF;
        skill.value = static_cast<uint16_t>(start.result);
        skill.casterId = start.userId;
        skill.castTime = start.valueA;
        skill.targetId = start.valueB;
        skill.cellX = start.byteC;
        skill.cellY = start.byteD;
        // The true flag makes PresentSkillStart put the caster into action state 4 instead of 3.
        return PresentSkillStart(skill, true);
    }
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    auto* user = manager ? dynamic_cast<CClientBaseChara*>(manager->FindChara(static_cast<int32_t>(start.userId)))
                         : nullptr;
    if (user == nullptr) return 0;
    user->SetItemUseState(item->kind == 13 ? 4 : 3);
    user->SetActionTarget(-1, 1, 0);
    // Other users get the state but no gauge.
    if (user == CCharaMngForCli::GetMyPlayer()) user->StartCastGauge(start.valueA);
    return 0;
}
