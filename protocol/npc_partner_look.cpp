/*
 * Finds the picture of the partner the own player wears and puts it on an NPC named by the
 * message. The handler checks the character manager, the NPC and the equipped item in turn and
 * stops at the first that is absent. PartnerLookPicture then tries its sources in a fixed order,
 * with 0 passed up through the helpers as the sign for no picture.
 */
#include "protocol/npc_partner_look.h"

#include <cstdint>

#include "services/util/item_record.h"
#include "chara/chara_manager.h"
#include "chara/partner_tables.h"
#include "core/fs/client_log.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/pet_tables.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"

namespace {

constexpr int16_t kRobotRidePetKind = 87;

// A model number without a pet row gives 0, which the handler treats as nothing to show.
int32_t PetPicture(int32_t modelNo) {
    const PetTable& pets = GetPetTable();
    const auto it = pets.find(modelNo);
    return it != pets.end() ? it->second.pictureId : 0;
}

// The monster a stored item stands for (its partner number), when the item
// is one the table knows.
int32_t StoredMonsterPicture(uint32_t storedItemId) {
    // Zero means no stored item, and ids above the int range would turn negative in the cast
    // below.
    if (storedItemId == 0 || storedItemId > static_cast<uint32_t>(INT32_MAX)) return 0;
    const ItemMasterRecord* stored = FindKnownItem(static_cast<int32_t>(storedItemId));
    if (stored == nullptr) return 0;
    // The manager's own monster table is preferred; the shared container stands in when none is
    // set.
    const CMonsterContainer* table = CCharaMngForCli::Tables().monsterTable;
    const CMonsterContainer& monsters = table != nullptr ? *table : CMonsterContainer::Instance();
    const MonsterMasterRecord* monster = monsters.Find(stored->partnerNo);
    return monster != nullptr ? monster->pictureId : 0;
}

}  // namespace

int32_t PartnerLookPicture(const ItemRecord& partner) {
    const ItemMasterRecord* master = partner.Master;
    if (master == nullptr) return 0;
    // This kind is settled here: its stored item is not looked at, even when the pet row gives no
    // picture.
    if (master->kind == kRobotRidePetKind) return PetPicture(master->modelNo);
    // Only a positive picture ends the search, so an unknown item or monster falls through to the
    // partner row.
    if (const int32_t monster = StoredMonsterPicture(partner.Value0); monster > 0) return monster;
    const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(master->modelNo);
    return row != nullptr ? row->pictureId : 0;
}

int32_t OnNpcPartnerLook(const RecordView<NpcPartnerLookMsg>& msg) {
    const uint32_t npcId = msg.Get<npc_partner_look::NpcId>();
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr) return 0;
    CCharacter* npc = nullptr;  // hidden NPCs take the picture too
    // The range test comes first, so the cast in the lookup is made only for ids that fit an
    // int32_t.
    if (npcId > static_cast<uint32_t>(INT32_MAX) ||
        !FindCharaInMap(manager->Map(CCharacterManager::kNpcs), static_cast<int32_t>(npcId), &npc)) {
        WriteClientLogF(1, 0, "partner look for NPC %u, which is not here, dropped\n", npcId);
        return 0;
    }
    const ItemRecord* partner = CItemManager::Instance().GetEquipSlot(kEquipPet);
    if (partner == nullptr) return 0;
    const int32_t picture = PartnerLookPicture(*partner);
    // Without a picture the NPC keeps the figure it has.
    if (picture > 0) manager->ChangeNpcFigure(static_cast<int32_t>(npcId), picture);
    return 0;
}
