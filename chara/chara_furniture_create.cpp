// Furniture characters from their placements: the furniture table's
// picture and scale, placed on the ground and faded in.
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_records.h"
#include "data/castle_tables.h"
#include "data/picture_table.h"
#include "field/ground_attribute.h"

namespace {

constexpr float kFadeInSeconds = 0.7f;

const CPictContainer& FurniturePictures() {
    const CPictContainer* table = CCharaMngForCli::Tables().pictureTable;
    return table != nullptr ? *table : CPictContainer::Instance();
}

const CFurnitureContainer& FurnitureRows() {
    const CFurnitureContainer* table = CCharaMngForCli::Tables().furnitureTable;
    return table != nullptr ? *table : CFurnitureContainer::Instance();
}

}  // namespace

bool CCharaMngForCli::CreateFurniture(const FurniturePlacementRecord& p) {
    CFurniture* furniture = GetOrCreateInMap<CFurniture>(Map(kFurniture), p.objectId);
    if (furniture == nullptr) return false;
    furniture->InitState();
    furniture->SetDead(false);
    furniture->SetLive(true);
    furniture->SetObjectId(static_cast<uint32_t>(p.objectId));
    furniture->SetName(p.name);
    furniture->SetHiddenFlag(false);
    if (const FurnitureRecord* row = FurnitureRows().Find(p.itemId)) {
        if (const CharaPartsDesc* desc = FurniturePictures().Find(static_cast<uint32_t>(row->pictureId)))
            furniture->ApplyPartsDesc(*desc, false);
        if (row->scale > 0.0f) furniture->StartScaleChange(row->scale, 0.0f);
    }
    furniture->ReloadModel(0xFFFFFFFFu);
    furniture->PlayMotion(p.motion > 0 ? p.motion : 1, true, 0, true, false, false);
    const Vector3 at{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    int32_t cellX = 0;
    int32_t cellY = 0;
    CGroundAttribute::WorldToCell(at.x, at.y, at.z, &cellX, &cellY);
    furniture->SetCellPos(cellX, cellY);
    furniture->SetPosition(at);
    furniture->SetCharaDirection(static_cast<float>(p.direction), false);
    furniture->Update(0.0f);
    furniture->StartFade(1, kFadeInSeconds);
    return true;
}
