/*
 * Ties one preview slot of the character manager to a box in an owner window, with a camera held
 * here. Attach has to come first, since it stores the slot, owner and box that the other methods
 * read; CreateChara then fills the slot, and Release gives back stage, character and target. In
 * between, mouse messages and the per-frame calls change only the camera, and Draw has the manager
 * paint the slot. The free functions at the end copy the own player's look and items onto a
 * character and then reload its model.
 */
#include "windows/appearance/window_preview.h"

#include <algorithm>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_look_copy.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "field/ground_model.h"
#include "game/item_kinds.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "ui/framework/window_preview_panel.h"
#include "ui/toolkit/ctrl_window.h"

using vanta::Rect;

namespace {

constexpr float kWindowPreviewButtonZoom = 3.0f;
constexpr float kWindowPreviewWheelZoom = 5.0f;

}  // namespace

// Without a character manager the fields and the camera are still set up, so Zoom and Over work
// while Chara returns null and Draw does nothing.
void WindowPreview::Attach(int32_t slot, vanta::CCtrlBase* owner, const Rect& box) {
    slot_ = slot;
    owner_ = owner;
    box_ = box;
    turning_ = false;
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->EnsurePreviewSlot(slot_);
        manager->SetPreviewRenderTarget(slot_, box_);
        manager->AttachPreviewSlot(slot_, owner_, &camera_);
    }
    camera_.Init();
    camera_.SetViewport(static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(box_.Width())),
                        static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(box_.Height())));
}

void WindowPreview::CreateChara() {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->CreateMappedPreviewChara(slot_);
    if (CGroundModelForCli* ground = GetGroundModel()) ground->LoadShopStage(slot_);
}

void WindowPreview::Release() {
    // slot_ is -1 until Attach has run, so releasing a preview that was not attached does nothing.
    if (slot_ < 0) return;
    if (CGroundModelForCli* ground = GetGroundModel()) ground->ReleaseShopStage(slot_);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) {
        manager->ReleaseMappedPreviewChara(slot_);
        manager->ReleasePreviewSlotTarget(slot_);
    }
    if (turning_) EndPreviewCameraDrag(camera_);
    turning_ = false;
}

// Null has three causes: no manager, no slot yet, or a window character that is not a
// CClientBaseChara, which the dynamic_cast turns into null.
CClientBaseChara* WindowPreview::Chara() const {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr && slot_ >= 0 ? dynamic_cast<CClientBaseChara*>(manager->FindWindowChara(slot_)) : nullptr;
}

CClientBaseChara* WindowPreview::ShowCharaAgain() {
    CClientBaseChara* chara = Chara();
    if (chara == nullptr) {
        if (CCharaMngForCli* manager = CCharaMngForCli::Get(); manager != nullptr && slot_ >= 0) {
            manager->CreateMappedPreviewChara(slot_);
        }
        chara = Chara();
    }
    if (chara == nullptr) return nullptr;
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no argument.
    if ((chara->GetModel()->flags & dxModel::kHidden) != 0) ::ShowCharaAgain(chara);
    chara->SetPreviewShadow(1);
    return chara;
}

// The box is relative to the owner, so the owner's absolute corner is added. Left and top edges
// count as inside, right and bottom do not: a box from 10 to 110 takes 10 up to 109.
bool WindowPreview::Over(int32_t screenX, int32_t screenY) const {
    if (owner_ == nullptr) return false;
    const Rect abs = owner_->GetAbsRect();
    return screenX >= abs.left + box_.left && screenX < abs.left + box_.right && screenY >= abs.top + box_.top &&
           screenY < abs.top + box_.bottom;
}

bool WindowPreview::OnMouse(uint32_t message, int32_t x, int32_t y) {
    if (owner_ == nullptr) return false;
    const Rect abs = owner_->GetAbsRect();
    if (message == platform::WM_RBUTTONDOWN && Over(abs.left + x, abs.top + y)) {
        // The input's camera drag turns this preview's camera, not the field's.
        BeginPreviewCameraDrag(owner_, camera_);
        turning_ = true;
        return true;
    }
    // The release is taken wherever the pointer is, because a turn may end outside the box;
    // turning_ alone tells that the drag began here.
    if (message == platform::WM_RBUTTONUP && turning_) {
        EndPreviewCameraDrag(camera_);
        turning_ = false;
        return true;
    }
    return false;
}

void WindowPreview::PollWheel(bool underPointer) {
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel == 0 || owner_ == nullptr || vanta::CCtrlBase::GetActiveWindow() != owner_) return;
    // The snapshot keeps the pointer on the desktop; the window under it is
    // looked for on the screen.
    platform::Point cursor{};
    GetMousePos(&cursor);
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{cursor.x, cursor.y});
    if (underPointer && vanta::WindowFromPoint(screen.x, screen.y, 1) != owner_) return;
    if (!Over(cursor.x, cursor.y)) return;
    // The division is between whole numbers: a delta of 240 counts as 2 notches, one of 60 as
    // none. One notch in a frame of 0.02 s adds 0.02 * 5 = 0.1.
    camera_.SetZoom(camera_.GetZoom() + GetFrameDeltaTime() * kWindowPreviewWheelZoom * static_cast<float>(wheel / 120));
}

void WindowPreview::Zoom(bool in, bool out) {
    const float step = GetFrameDeltaTime() * kWindowPreviewButtonZoom;
    // Zooming in lowers the camera's zoom value and zooming out raises it. A frame of 0.02 s moves
    // it by 0.06.
    if (in) camera_.SetZoom(camera_.GetZoom() - step);
    if (out) camera_.SetZoom(camera_.GetZoom() + step);
    // A drag of the inertial kind leaves the turn to whoever updates the camera.
    if (camera_.dragActive != 0) camera_.SetYaw(camera_.GetYaw() + camera_.yawSpeed);
}

void WindowPreview::ShowStage() {
    if (CGroundModelForCli* ground = GetGroundModel()) {
        ground->SetShopStageFlag(true, slot_, 0);
        ground->SetShopStageFlag(true, slot_, 1);
    }
}

void WindowPreview::Draw() const {
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->DrawPreviewSlot(slot_, box_);
}

// The order matters: the raw base information goes in first, the look values are written over it,
// and form comes last so that neither copy replaces it.
void DressPreviewAsOwn(CClientBaseChara& chara, const CMyPlayerChara& own, uint8_t form) {
    chara.SetDead(false);
    chara.SetLive(true);
    chara.SetBaseInfoRaw(own.GetBaseInfo());
    chara.SetTypeId(own.GetTypeId());
    CopyOwnLookValues(own.Look(), chara.GetBaseInfo());
    chara.GetBaseInfo().form = form;
}

void DressPreviewItems(CClientBaseChara& chara, const std::array<int32_t, 14>& shown) {
    std::array<uint32_t, 14> values{};
    for (size_t p = 0; p < shown.size(); ++p) {
        const ItemMasterRecord* row = shown[p] > 0 ? FindKnownItem(shown[p]) : nullptr;
        // An id with a table row gives the row's modelNo, a positive id without one passes through
        // unchanged, and zero or a negative id becomes 0, so -1 does not turn into a huge unsigned
        // number.
        values[p] = static_cast<uint32_t>(row != nullptr ? row->modelNo : std::max(shown[p], 0));
    }
    chara.ApplyEquipment(values.data(), static_cast<int32_t>(values.size()), false, true, 0, false);
    WeaponLook weapons;
    // The weapons are worked out from the original ids in shown, not from the converted values.
    // Index 0 of each array is the right hand, index 1 the left.
    GetWeaponLookOfSet(shown, weapons);
    chara.SetRightWeaponType(weapons.types[0]);
    chara.SetLeftWeaponType(weapons.types[1]);
    chara.SetRightWeaponGraphic(0, weapons.firstGraphic[0]);
    chara.SetRightWeaponGraphic(1, weapons.secondGraphic[0]);
    chara.SetLeftWeaponGraphic(0, weapons.firstGraphic[1]);
    chara.SetLeftWeaponGraphic(1, weapons.secondGraphic[1]);
}

void FinishPreviewLook(CClientBaseChara& chara) {
    chara.SetScaleVec(1.0f, 1.0f, 1.0f);
    chara.RefreshPictEffect(true);
    chara.ReloadModel(0xFFFFFFFFu);
}
