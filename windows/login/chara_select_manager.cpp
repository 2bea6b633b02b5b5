// The selection manager: the dialog, the room model and the selection.
#include <algorithm>

#include "services/desktop_view.h"
#include "media/bgm_requests.h"
#include "services/shell_requests.h"
#include "services/settings/client_settings.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/model_queries.h"
#include "engine3d/render_queue.h"
#include "field/model_blend.h"
#include "platform/gfx/d3d_constants.h"
#include "windows/login/chara_select.h"
#include "windows/login/chara_select_view.h"

namespace {

constexpr uint32_t kCharaSelectManagerRoomQueueEntries = 10000;
constexpr int32_t kSceneMusic = 1150;

}  // namespace

// This is not a modulo: 5 gives 0, not 1. It suits the arrows, which move by one slot at a time.
int32_t WrapSlot(int32_t slot) {
    if (slot < 0) return 3;
    if (slot >= kCharaSelectSlots) return 0;
    return slot;
}

CCharaSelectManager::CCharaSelectManager()
    : room_(std::make_unique<CShadowedModel>()), renderQueue_(std::make_unique<dxRenderQueue>()) {
    SetOwned(false);
    renderQueue_->Reserve(kCharaSelectManagerRoomQueueEntries);
}

CCharaSelectManager::~CCharaSelectManager() {
    // The dialog is a member, so its window is destroyed here while its controls still exist.
    if (dialog_.IsCreated()) dialog_.Destroy();
}

bool CCharaSelectManager::InitDeviceObjects() {
    LoadSelectionRoom(*room_);
    return true;
}

bool CCharaSelectManager::RestoreDeviceObjects() {
    dialog_.PlaceAtLowerLeft();
    return true;
}

bool CCharaSelectManager::InvalidateDeviceObjects() { return true; }

bool CCharaSelectManager::DeleteDeviceObjects() {
    // Only the room's contents go. The model object stays, and InitDeviceObjects loads the room
    // into it again.
    room_->Clear();
    return true;
}

void CCharaSelectManager::Init() {
    // Stays false until ApplyListEquipment has run, so the list counts as received only with its
    // equipment.
    listReceived_ = false;
    dialog_.Open();
    SetUpSceneView();
    LoadSelectionRoom(*room_);
    PlayBgm(kSceneMusic);
}

// Keeps three copies of the selection equal: the manager's, the dialog's and the one in the
// settings, which FillSlots reads to choose the standing slot. After wrapping, the value fits the
// settings' signed byte.
void CCharaSelectManager::StoreSelection(int32_t slot) {
    selectedSlot_ = WrapSlot(slot);
    GetClientSettings().block.Slot = static_cast<int8_t>(selectedSlot_);
    dialog_.selectedSlot = WrapSlot(selectedSlot_);
}

void CCharaSelectManager::SelectSlot(int32_t slot) {
    StoreSelection(slot);
    // Must follow the store, because the dialog reads its own selectedSlot.
    dialog_.RefreshInfo();
}

void CCharaSelectManager::SetDialogHidden(bool hide) {
    dialog_.forceHidden = hide ? 1 : 0;
    dialog_.ShowWindow(hide ? 0 : 1);
}

void CCharaSelectManager::ShowDialog(bool clearForcedHide) {
    if (clearForcedHide) {
        dialog_.forceHidden = 0;
        dialog_.ShowWindow(1);
    }
    // From here UpdateSlotCharacters walks the selected figure again.
    busy_ = false;
    dialog_.ShowWindow(1);
    dialog_.Activate();
}

void CCharaSelectManager::HideDialogForAction() {
    busy_ = true;
    dialog_.ShowWindow(0);
}

void CCharaSelectManager::DrawRoom() {
    UpdateSceneCamera();
    DrawSceneRoom(*renderQueue_, *room_);
}

void CCharaSelectManager::ResetSlotRecords(int32_t count) {
    slotCount_ = std::clamp(count, 0, kCharaSelectSlots);
    // All four slots are cleared whatever the count, so a shorter list leaves no values of the
    // previous one behind.
    for (int32_t i = 0; i < kCharaSelectSlots; ++i) {
        records_[i] = CharaSlotRecord{};
        looks_[i] = CharaSlotLook{};
    }
}

// The byte fields are sign-extended, the panel value from 16 bits.
void CCharaSelectManager::StoreListEntry(int32_t i, const CharaListArrays& l) {
    CharaSlotRecord& r = records_[i];
    r.mapId = static_cast<int32_t>(l.mapId[i]);
    r.baseLevel = static_cast<int8_t>(l.baseLevel[i]);
    r.jobLevel = static_cast<int8_t>(l.jobLevel[i]);
    r.jobLevelX3 = static_cast<int8_t>(l.jobLevelX3[i]);
    r.jobLevelX5 = static_cast<int8_t>(l.jobLevelX5[i]);
    r.jobLevelX7 = static_cast<int8_t>(l.jobLevelX7[i]);
    r.panelValue = static_cast<int16_t>(l.panelValue[i]);
    CharaSlotLook& look = looks_[i];
    // Copies 18 units without looking for an end and then terminates the name, so one that fills
    // all 18 is still a valid string.
    std::copy(l.names[i], l.names[i] + 18, look.name);
    look.name[18] = 0;
    look.race = l.race[i];
    look.form = l.form[i];
    look.sex = l.sex[i];
    look.face = l.face[i];
    look.hair = l.hair[i];
    look.hairColor = l.hairColor[i];
    look.hair2 = l.hair2[i];
    look.hairColor2 = l.hairColor2[i];
    // The signed byte still holds job 120, which the dialog tests for; 0xFF becomes -1.
    look.job = static_cast<int8_t>(l.job[i]);
    look.raceRank = l.raceRank[i];
    for (int k = 0; k < 3; ++k) look.raceParts[k] = l.raceParts[k][i];
}
