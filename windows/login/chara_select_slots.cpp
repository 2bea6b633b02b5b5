// Interim slot figures until the character classes land: the list's records
// are kept, no figure is placed.
#include "windows/login/chara_delete_window.h"
#include "app/settings/client_settings.h"
#include "windows/login/chara_select.h"
#include "windows/login/chara_select_view.h"

const char* GetSlotIdleMotion(const CCharacter* chara) { return chara != nullptr ? "111" : nullptr; }
const char* GetEnterIdleMotion(const CCharacter*) { return nullptr; }
CPlayer* CCharaSelectManager::GetSlotPlayer(int32_t slot) const {
    return slot >= 0 && slot < kCharaSelectSlots && looks_[slot].HasName() ? reinterpret_cast<CPlayer*>(1) : nullptr;
}
void CCharaSelectManager::PlayEnterAction() {}
bool CCharaSelectManager::IsEnterActionOver() const { return true; }
void CCharaSelectManager::PlayEnterIdleAction() {}
void CCharaSelectManager::ReleaseSlotCharacters() { listReceived_ = false; }
int32_t CCharaSelectManager::PickSlot(int32_t, int32_t) const { return -1; }
void CCharaSelectManager::FillSlots(int32_t count, const CharaListArrays& l) {
    hasCharacters_ = false;
    ResetSlotRecords(count);
    for (int32_t i = 0; i < slotCount_; ++i) {
        StoreListEntry(i, l);
        if (looks_[i].HasName()) hasCharacters_ = true;
    }
    if (hasCharacters_) SelectSlot(GetClientSettings().block.Slot);
}
void CCharaSelectManager::ApplyListEquipment(const int32_t counts[kCharaSelectSlots],
                                             const uint32_t* const lists[kCharaSelectSlots]) {
    for (int32_t k = 0; k < kCharaSelectSlots; ++k) records_[k].equipment.assign(lists[k], lists[k] + counts[k]);
    listReceived_ = true;
}
void CCharaSelectManager::UpdateSlotCharacters(float) { UpdateSceneCamera(); }
void CCharaSelectManager::DrawFigures() {}
void CCharaSelectManager::DrawEffects() { DrawSceneEffects(); }
void ClearSceneCharacters() {}
