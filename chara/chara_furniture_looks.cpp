// Dressing a furniture character from its furniture.csv row: the normal
// look (booth, attraction unit or the row's picture, with colour variants)
// or the figure look of the monster, mirror or partner it shows, and the
// row's bytes and card frame.
#include "chara/chara_furniture_looks.h"

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/partner_tables.h"
#include "data/castle_tables.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "field/castle_lists.h"
#include "field/ground_attribute.h"
#include "game/item_manager.h"

namespace {

constexpr uint32_t kCharaFurnitureLooksItemColourVariants = 0x8;
constexpr uint32_t kCharaFurnitureLooksFlagMirror = 0x20000;
constexpr uint32_t kCharaFurnitureLooksFlagPartnerMirror = 0x2000000;
// These two pictures stand in for a placed attraction unit whose castle entry names no picture of
// its own; UnitLevelPicture picks between them by unit level.
constexpr int32_t kUnitPictureLevel1 = 40260000;
constexpr int32_t kUnitPictureLevel2 = 40300000;
constexpr int32_t kEquipPartner = 18;

// The manager's table wins when one is set, otherwise the type's global instance is used. The
// choice is made again at each lookup, so nothing here holds on to a table.
template <typename T>
const T& Table(const T* chosen) {
    return chosen != nullptr ? *chosen : T::Instance();
}

// A row counts only when its own id equals the one asked for, so callers can treat null as the
// single sign of an unknown item.
const ItemMasterRecord* ItemRow(int32_t itemId) {
    const ItemMasterRecord* item = FurnitureLookTables::Items().Find(itemId);
    return item != nullptr && item->id == itemId ? item : nullptr;
}

// The description effect (none below 1) attached and shown.
void AttachPictEffect(CClientBaseChara& chara, const CharaPartsDesc& desc) {
    // The setter is called even without an effect, so an effectId1 of -1 arrives as 0 instead of
    // the call being skipped.
    chara.SetPictEffect(desc.effectId1 > 0 ? desc.effectId1 : 0, true);
}

// A description applied, its first model in the colour variant when the
// item has variants.
void ApplyColoured(CClientBaseChara& chara, const CharaPartsDesc& desc, const ItemMasterRecord* item, int32_t colour) {
    using namespace FurnitureLookTables;
    // Without an item row, or without the variant bit, the colour number is ignored and the
    // description is applied as it stands.
    if (item == nullptr || (item->itemFlags & kCharaFurnitureLooksItemColourVariants) == 0) {
        chara.ApplyPartsDesc(desc, false);
        return;
    }
    // The description belongs to the shared picture table, so the variant name goes into a copy.
    CharaPartsDesc look = desc;
    look.modelName = ColourVariantName(look.modelName, colour);
    chara.ApplyPartsDesc(look, false);
}

void ApplyOneEquipment(CClientBaseChara& chara, int32_t pictureId) {
    // The list lives on the stack for this one call, and the count passed with it must stay equal
    // to its length.
    const uint32_t ids[1] = {static_cast<uint32_t>(pictureId)};
    chara.ApplyEquipment(ids, 1, false, true, 0, false);
}

}  // namespace

namespace FurnitureLookTables {
const CFurnitureContainer& Rows() { return Table(CCharaMngForCli::Tables().furnitureTable); }
const CFurnitureRideContainer& Rides() { return Table(CCharaMngForCli::Tables().furnitureRideTable); }
const CIrisCardContainer& IrisCards() { return Table(CCharaMngForCli::Tables().irisCardTable); }
const CItemContainer& Items() { return Table(CCharaMngForCli::Tables().itemTable); }
const CMonsterContainer& Monsters() { return Table(CCharaMngForCli::Tables().monsterTable); }
const CNPCContainer& Npcs() { return Table(CCharaMngForCli::Tables().npcTable); }
const CPictContainer& Pictures() { return Table(CCharaMngForCli::Tables().pictureTable); }

bool ApplyPicture(CClientBaseChara& chara, int32_t pictureId) {
    using namespace FurnitureLookTables;
    // Callers may pass 0 when they found no picture, as the attraction branch does; the lookup
    // then decides, and a miss leaves the character as it was.
    const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(pictureId));
    if (desc == nullptr) return false;
    chara.ApplyPartsDesc(*desc, false);
    chara.SetCurrentPictureId(pictureId);
    return true;
}
}  // namespace FurnitureLookTables

void PlaceOnPoint(CClientBaseChara& chara, const Vector3& at) {
    int32_t cellX = 0;
    int32_t cellY = 0;
    CGroundAttribute::WorldToCell(at.x, at.y, at.z, &cellX, &cellY);
    chara.SetCellPos(cellX, cellY);
    chara.SetPosition(at);
    // The move target is set to the same point, so no older target is left for the character to
    // walk to.
    chara.SetMoveTarget(at);
}

// A missing entry is read as a default-built one. Level 1 gives 40260000, level 2 gives 40300000
// and any other level gives 0.
int32_t CCharaMngForCli::UnitLevelPicture(int32_t key) {
    const CastleUnitEntry unit = CastleUnitStateList::Instance().GetEntry(key).value_or(CastleUnitEntry{});
    return unit.unitLevel == 1 ? kUnitPictureLevel1 : unit.unitLevel == 2 ? kUnitPictureLevel2 : 0;
}

// The booth and attraction flags set here choose the branch in DressNormalLook, so this has to run
// before the piece is dressed.
void CCharaMngForCli::ApplyFurnitureKind(CFurniture& furniture, int32_t itemId) {
    using namespace FurnitureLookTables;
    CFurniture::Values& v = furniture.GetValues();
    // Each case below sets only its own flags, so all six are cleared first; a piece given another
    // item would otherwise keep the flags of the old kind.
    v.seatSource = v.rideable = v.figureFlag = v.castleFlag = v.boothFlag = v.attractionFlag = 0;
    const ItemMasterRecord* item = ItemRow(itemId);
    // An unknown item becomes kind 0 and falls to the default case, where the ride table can still
    // make it rideable.
    switch (item != nullptr ? item->kind : 0) {
        case 86: case 87: case 88:
            if (Rows().Find(itemId) != nullptr) v.seatSource = v.rideable = 1;
            break;
        case 84: case 85: v.figureFlag = 1; break;
        case 37: v.castleFlag = 1; break;
        case 40: v.boothFlag = 1; break;
        case 41: v.attractionFlag = 1; break;
        default: v.rideable = Rides().Find(itemId) != nullptr ? 1 : 0; break;
    }
}

void CCharaMngForCli::DressNormalLook(CFurniture& furniture, const FurnitureRecord& row,
                                      const FurnitureLookSource& source) {
    using namespace FurnitureLookTables;
    const CFurniture::Values& v = furniture.GetValues();
    if (v.boothFlag != 0) {
        const auto entry = CastleExpansionList::Instance().CopyEntry(source.expansionKey);
        // A missing entry and an entry with a picture below 1 both end at the default booth
        // picture.
        const int32_t picture = entry && entry->pictureId >= 1 ? entry->pictureId : kBoothDefaultPicture;
        ApplyPicture(furniture, picture);
    } else if (v.attractionFlag != 0) {
        const auto unit = CastleUnitStateList::Instance().GetEntry(source.unitKey);
        int32_t picture = unit ? unit->pictureId : 0;
        // While placing, the row's picture fills the gap; a placed unit goes by its level. A
        // placed unit of level 2 whose entry has picture 0 therefore gets 40300000.
        if (picture < 1) picture = source.placing ? row.pictureId : UnitLevelPicture(source.unitKey);
        ApplyPicture(furniture, picture);
    } else {
        const ItemMasterRecord* item = ItemRow(v.itemId);
        // The placing furniture shows the item's own model; a placed piece its row's.
        const int32_t picture = source.placing ? (item != nullptr ? item->modelNo : 0) : row.pictureId;
        const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(picture));
        // While placing, the picture number came from the item, so a missing item rules this
        // branch out. A placed piece needs only its row's picture and is then dressed without a
        // colour variant.
        if (desc != nullptr && (item != nullptr || !source.placing)) {
            ApplyColoured(furniture, *desc, item, v.colourNumber);
            // ApplyColoured does not note the picture id as ApplyPicture does, so it is set here.
            furniture.SetCurrentPictureId(picture);
            AttachPictEffect(furniture, *desc);
        } else if (source.placing) {
            // When the item's own model leads to no picture, the placing furniture wears the row's
            // picture as equipment. A placed piece with an unknown picture keeps the look it had.
            ApplyOneEquipment(furniture, row.pictureId);
        }
    }
    furniture.StartScaleChange(row.scale, 0);
}

// The partner is found through a chain: equipment slot, item row, the item's modelNo, partner row.
// A break at any link ends in a null partner, so one test covers them all.
bool CCharaMngForCli::DressPartnerMirror(CClientBaseChara& chara, bool withWeaponTable) {
    using namespace FurnitureLookTables;
    const ItemRecord* slot = CItemManager::Instance().GetEquipSlot(kEquipPartner);
    const ItemMasterRecord* item = slot != nullptr ? ItemRow(static_cast<int32_t>(slot->ItemId)) : nullptr;
    const PartnerTableRow* partner = item != nullptr ? CPartnerTables::Instance().FindPartner(item->modelNo) : nullptr;
    if (partner == nullptr) {
        // The character is marked not live and the false result travels up through
        // DressFigureLook, so DressFurniture stops before it copies the row's values.
        chara.SetLive(false);
        return false;
    }
    chara.StartScaleChange(partner->scale, 0);
    // An unknown picture is not a failure: the partner's scale and weapon motions still apply and
    // the result stays true.
    if (const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(partner->pictureId))) {
        chara.ApplyPartsDesc(*desc, false);
        chara.SetCurrentPictureId(partner->pictureId);
        AttachPictEffect(chara, *desc);
    }
    if (withWeaponTable) chara.SetRightWeaponMotionTable(0, partner->rightMotionTable);
    return true;
}

bool CCharaMngForCli::DressFigureLook(CFurniture& furniture, bool placing) {
    using namespace FurnitureLookTables;
    const int32_t id = furniture.GetValues().cardId;
    const MonsterMasterRecord* monster = Monsters().Find(id);
    if (monster == nullptr) {
        // The card id may be a monster id or an item id whose modelNo names the monster. The
        // direct match is tried first and wins.
        if (const ItemMasterRecord* item = ItemRow(id)) monster = Monsters().Find(item->modelNo);
    }
    if (monster == nullptr) return true;  // the look stays unset
    // Both mirror cases leave before the monster's own scale and picture are used. With both bits
    // set, this one wins.
    if ((monster->flags & kCharaFurnitureLooksFlagMirror) != 0) {
        ApplyMirrorLook(furniture);
        return true;
    }
    if ((monster->flags & kCharaFurnitureLooksFlagPartnerMirror) != 0) return DressPartnerMirror(furniture, !placing);
    furniture.StartScaleChange(monster->scale, 0);
    const CharaPartsDesc* desc = Pictures().Find(static_cast<uint32_t>(monster->pictureId));
    if (placing) {
        // The equipment is applied even when the picture has no description; only the effect
        // further down needs one.
        ApplyOneEquipment(furniture, monster->pictureId);
    } else {
        if (desc != nullptr) {
            furniture.ApplyPartsDesc(*desc, false);
            furniture.SetCurrentPictureId(monster->pictureId);
        }
        // The figure holds its weapon the way the monster does.
        furniture.SetRightWeaponMotionTable(0, monster->value9);
    }
    if (desc != nullptr) AttachPictEffect(furniture, *desc);
    return true;
}

bool CCharaMngForCli::DressFurniture(CFurniture& furniture, const FurnitureRecord& row,
                                     const FurnitureLookSource& source) {
    using namespace FurnitureLookTables;
    CFurniture::Values& v = furniture.GetValues();
    // A card id shows the normal look when the table knows the card and the
    // row has a card frame; otherwise it is taken as a monster id.
    bool normal = v.cardId <= 0;
    if (!normal) {
        const IrisCardRecord* card = IrisCards().Find(v.cardId);
        // The row's value6 must be non-zero as well: a known card on a row with value6 of 0 is
        // taken down the figure path.
        normal = card != nullptr && card->id != 0 && row.value6 != 0;
    }
    if (normal) {
        DressNormalLook(furniture, row, source);
    } else if (!DressFigureLook(furniture, source.placing)) {
        return false;
    }
    v.stackType = static_cast<int8_t>(row.flag13);
    v.passMode = row.flag14;
    v.drawPass = row.flag15;
    v.freeRotation = row.value12;
    // Any non-zero value6 lets a known card show the normal look, but only 1 and 2 bring a frame;
    // a 3 gives the normal look without one.
    const int32_t frameKind = row.value6;
    if (frameKind != 1 && frameKind != 2) return true;
    // The placing furniture of a piece being moved takes the piece's frame
    // only while that piece is there.
    if (!source.placing || v.ownerValue == 0 || FurnitureInMap(v.ownerValue) != nullptr)
        furniture.SetCardFrame(v.itemId, v.cardId, frameKind);
    return true;
}
