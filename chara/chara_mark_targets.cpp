// Whether the own player may target a marked monster or a listed combat NPC
// now: the target-restriction tables against its items, skill and action mode.
#include "services/util/item_record.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/player_actions.h"

namespace {

constexpr int32_t kModeNone = 0;
constexpr int32_t kModeSkill = 1;
constexpr int32_t kModeItem = 3;
constexpr int32_t kWeaponSlotA = 14;
constexpr int32_t kWeaponSlotB = 15;
constexpr int32_t kFormExtraSlot = 4;

int32_t ItemIdOf(const ItemRecord* item) { return item != nullptr ? static_cast<int32_t>(item->ItemId) : 0; }

}  // namespace

// Works only while no action mode is running. An empty slot gives item 0, which passes only table
// entries whose own item column is 0, the table's "any".
bool CCharaMngForCli::IsMarkMonsterTarget(int32_t monsterId) const {
    if (GetActionMode() != kModeNone || myPlayer_ == nullptr) return false;
    const CItemManager& items = CItemManager::Instance();
    int32_t itemA = 0;
    int32_t itemB = 0;
    // In this case extra slot 4 alone supplies the item and itemB stays 0, so an entry that asks
    // for a certain itemB can't match.
    if (myPlayer_->Look().a == 3 && myPlayer_->GetBaseInfo().form != 0) {
        itemA = ItemIdOf(items.GetExtraSlot(kFormExtraSlot));
    } else {
        itemA = ItemIdOf(items.GetEquipSlot(kWeaponSlotA));
        itemB = ItemIdOf(items.GetEquipSlot(kWeaponSlotB));
    }
    return mngTables_.MatchesMarkMonster(monsterId, itemA, itemB);
}

// Both modes search the same table column. Skill mode looks for the current skill id there, item
// mode for value27 of the item in use. Any other mode refuses.
bool CCharaMngForCli::IsSmarkMonsterTarget(int32_t monsterId) const {
    if (myPlayer_ == nullptr) return false;
    const int32_t mode = GetActionMode();
    if (mode == kModeSkill)
        return mngTables_.MatchesSmarkMonster(monsterId, static_cast<int16_t>(myPlayer_->GetCurrentSkillId()));
    if (mode != kModeItem) return false;
    const ItemRecord* item = CItemManager::Instance().FindItem(myPlayer_->GetItemInUse());
    if (item == nullptr || item->Master == nullptr) return false;
    return mngTables_.MatchesSmarkMonster(monsterId, item->Master->value27);
}

// Id, state value and skill must agree within one table entry; matches spread over several entries
// don't count.
bool CCharaMngForCli::IsSmarkCombatNpcTarget(int32_t combatNpcId, int32_t stateValue) const {
    if (myPlayer_ == nullptr || GetActionMode() != kModeSkill) return false;
    return mngTables_.MatchesSmarkCombatNpc(combatNpcId, stateValue,
                                            static_cast<int16_t>(myPlayer_->GetCurrentSkillId()));
}
