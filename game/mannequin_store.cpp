/*
 * Holds the mannequin looks and worn item records in one shared store and carries look changes
 * over to the figures in the field. SetLook stores a copy, fixes its ranges and dresses the figure
 * from that stored copy, so the fixes must come first. Dressing needs a character manager and a
 * furniture figure with the look's object id; without them the look is still stored.
 */
#include "game/mannequin_store.h"

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/mannequin_dress.h"
#include "game/item_manager.h"

namespace {

constexpr int16_t kMannequinIdleMotion = 111;

}  // namespace

void FixMannequinLookRanges(MannequinLook& look) {
    if (look.sex < 0) look.sex = 1;
    if (look.race < 0) look.race = 0;
    if (look.scale < 0) look.scale = 1000;
    if (look.face < 0) look.face = 0;
    if (look.hairStyle < 0) look.hairStyle = 0;
    // The other negatives collapse to the one value that means the plain entry, so -7 becomes -1.
    if (look.hairVariant < 0) look.hairVariant = -1;
    if (look.hairColour < 0) look.hairColour = 50;
    if (look.motion < 0) look.motion = 0;
    if (look.emotion < 0) look.emotion = 0;
    for (int8_t& p : look.privileges) {
        if (p < 0) p = 0;
    }
}

MannequinLook DefaultMannequinLook() { return MannequinLook{}; }

MannequinStore& MannequinStore::Instance() {
    static MannequinStore store;
    return store;
}

void MannequinStore::Reset() {
    for (MannequinLook& look : looks_) {
        MannequinLook fresh;
        // Models and weapons are carried into the fresh look, since assigning it whole would wipe
        // them.
        fresh.models = look.models;
        fresh.leftWeapon = look.leftWeapon;
        fresh.rightWeapon = look.rightWeapon;
        look = std::move(fresh);
    }
    for (auto& slot : items_) slot.fill(ItemRecord{});
}

void MannequinStore::ClearObjectIds() {
    for (MannequinLook& look : looks_) look.objectId = 0;
}

int32_t MannequinStore::FindSlotByObjectId(uint32_t objectId) const {
    if (objectId == 0) return -1;
    for (int32_t i = 0; i < kSlots; ++i) {
        if (looks_[static_cast<size_t>(i)].objectId == objectId) return i;
    }
    return -1;
}

const ItemRecord* MannequinStore::FindItemBySerial(int32_t serial) const {
    // This must precede the unsigned cast below, where -1 would turn into 4294967295.
    if (serial <= 0) return nullptr;
    for (const auto& slot : items_) {
        for (const ItemRecord& item : slot) {
            if (item.Serial == static_cast<uint32_t>(serial)) return &item;
        }
    }
    return CItemManager::Instance().FindItem(serial);
}

void MannequinStore::SetLook(int32_t slot, const MannequinLook& look) {
    if (!ValidSlot(slot)) return;
    MannequinLook& stored = Look(slot);
    stored = look;
    FixMannequinLookRanges(stored);
    ApplyLookToFigure(slot);
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (stored.objectId != 0 && manager != nullptr && manager->FindChara(static_cast<int32_t>(stored.objectId)) != nullptr)
        SetPlaced(slot, true);
}

void MannequinStore::ApplyLookToFigure(int32_t slot) {
    if (!ValidSlot(slot)) return;
    const MannequinLook& look = Look(slot);
    // Look() hands out a writable reference, so a race can get here without the range fixes.
    if (look.race < 0 || look.objectId == 0) return;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CClientBaseChara* figure = manager != nullptr ? manager->FindFurniture(static_cast<int32_t>(look.objectId)) : nullptr;
    if (figure == nullptr) return;
    // The motion is read before dressing and reloading and set again as the last step, so the
    // figure keeps its pose. A current motion of 5 stays 5, while 0 or less becomes 111.
    const int32_t current = figure->GetMotion();
    const auto motion = static_cast<int16_t>(current > 0 ? current : kMannequinIdleMotion);
    DressMannequinLook(*figure, look);
    DressMannequinEquipment(*figure, look);
    figure->SetModelScale(1.0f);
    figure->RefreshPictEffect(true);
    figure->RefreshAuraEffect(true);
    figure->ReloadModel(0xFFFFFFFFu);
    figure->SetMotionParams(motion, 1);
}
