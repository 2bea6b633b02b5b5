// Which of the characters under the mouse is the hover target: the action
// mode decides what may be targeted (a skill's target kinds, the item in
// use, or what a plain click reaches), and the first listed character of
// those kinds is taken.
#include "chara/chara_hover_target.h"

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "services/util/item_record.h"

namespace {

constexpr int32_t kHoverModeNormal = 0;
constexpr int32_t kHoverModeSkill = 1;
constexpr int32_t kHoverModeItem = 3;
constexpr uint32_t kHoverOutOfBody = 0x200000;
// A plain click reaches NPCs, golems, furniture, what may be attacked and
// players in their extra state.
constexpr uint32_t kHoverNormalKinds = 0x38188;
// An item without a skill is used on a friend or on what may be attacked.
constexpr uint32_t kHoverItemKinds = 0xC000;
constexpr int32_t kHoverItemKindSkillScroll = 14;
constexpr int32_t kHoverItemKindSkillItem = 21;
constexpr int16_t kHoverPetOnlySkill = 2321;
constexpr uint8_t kHoverOneCharacter = 0x2;
// What may be attacked, friends, the party and the own character.
constexpr uint32_t kHoverAnyCharacterKinds = 0x8000 | 0x4000 | 0x1001;

// The record's target flags turned into the kinds the skill may target.
uint32_t SkillTargetKinds(const SkillEffectRecord& record) {
    if (record.skillId == kHoverPetOnlySkill) return 0x20;
    struct FlagKinds {
        uint32_t flag;
        uint32_t kinds;
    };
    static constexpr FlagKinds kTable[] = {{0x40, 0x4000},   {0x10, 0x8000},    {0x08, 0x1001},
                                           {0x80, 0x800},    {0x200, 0x2000},   {0x4000, 0x80000},
                                           {0x8000, 0x100000}};
    uint32_t kinds = 0;
    for (const FlagKinds& row : kTable)
        if ((record.targetFlags & row.flag) != 0) kinds |= row.kinds;
    // A record that names no target kinds, only "a character" (0x2), would
    // take no character at all: it may be aimed at any character a click
    // reaches, and the server judges the target.
    if (kinds == 0 && (record.targetFlags & kHoverOneCharacter) != 0) kinds = kHoverAnyCharacterKinds;
    return kinds;
}

}  // namespace

int32_t FindHoverTargetForSkill(const CCharaMngForCli& manager, int32_t skillId, int32_t level) {
    const SkillEffectRecord* record =
        FindSkillEffectRecord(static_cast<int16_t>(skillId), static_cast<uint8_t>(level));
    if (record == nullptr) return 0;
    return manager.FindPickedByKinds(SkillTargetKinds(*record));
}

int32_t ChooseHoverTargetId(const CCharaMngForCli& manager) {
    const CMyPlayerChara* me = manager.GetMyPlayerChara();
    if (me == nullptr || manager.GetHoverPickCount() == 0 || (me->GetStatusWord(0) & kHoverOutOfBody) != 0) return -1;
    switch (GetActionMode()) {
        case kHoverModeNormal: return manager.FindPickedByKinds(kHoverNormalKinds);
        case kHoverModeSkill:
            return FindHoverTargetForSkill(manager, me->GetCurrentSkillId(), me->GetCurrentSkillLevel());
        case kHoverModeItem: {
            // Without the item in use or its table record nothing is targeted.
            const ItemRecord* item = CItemManager::Instance().FindItem(me->GetItemInUse());
            if (item == nullptr) return -1;
            const ItemMasterRecord* master =
                item->Master != nullptr ? item->Master : CItemContainer::Instance().Find(static_cast<int32_t>(item->ItemId));
            if (master == nullptr) return -1;
            if (master->kind == kHoverItemKindSkillItem) {
                const SkillEffectRecord* record = FindSkillEffectRecord(master->useSkillNo, 1);
                return record != nullptr ? FindHoverTargetForSkill(manager, master->useSkillNo, record->key) : -1;
            }
            if (master->kind == kHoverItemKindSkillScroll) return FindHoverTargetForSkill(manager, master->useSkillNo, 1);
            return manager.FindPickedByKinds(kHoverItemKinds);
        }
        default: return -1;
    }
}
