// The ten preview slots of the partner catalogue, mannequin and free-shop
// windows: each slot's window character drawn through the slot's camera
// into the slot's render target, its shadow and floor, its effects, and the
// slot's picture in its window.
#include <array>

#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/preview_target_scope.h"
#include <functional>
#include "effect/effect_context.h"
#include "effect/effect_manager.h"
#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "engine3d/model_draw.h"
#include "field/camera.h"
#include "field/ground_model.h"
#include "platform/gfx/d3d_constants.h"
#include "services/settings/client_settings.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/frame.h"

namespace gfx = platform::gfx;

namespace {

// The fixed part of a slot, found by slot number: slot 3, for example, shows window character
// 320026 and draws effect group 23. Owner, camera and render target are not in the table and reach
// the slot separately.
struct SlotRow {
    int32_t objectId;
    int32_t effectGroup;
    uint32_t clearColour;
    uint8_t floor;
};

// 0 the partner catalogue, 1 the mannequin, 2..6 the mannequin manager's
// five views, 7 and 8 the extended mannequin's two, 9 the free shop.
constexpr std::array<SlotRow, CCharaMngForCli::kPreviewSlots> kSlotRows = {{
    {320020, 20, 0xFFEADB90, 0},
    {320024, 21, 0xFF101010, 1},
    {320025, 22, 0xFF101010, 1},
    {320026, 23, 0xFF101010, 1},
    {320027, 24, 0xFF101010, 1},
    {320028, 25, 0xFF101010, 1},
    {320029, 26, 0xFF101010, 1},
    {320030, 27, 0xFF101010, 1},
    {320031, 28, 0xFF101010, 1},
    {320032, 29, 0xFF101010, 1},
}};

// Guards two things at once: the index into kSlotRows, and operator[] on previewSlots_, which
// would otherwise add an entry for a bad slot number.
bool InSlotRange(int32_t slot) { return slot >= 0 && slot < CCharaMngForCli::kPreviewSlots; }

// These constants are shared by the passes, so whoever sets them for a slot camera has to put the
// main camera's values back afterwards.
void UploadCameraConstants(const CCamera& camera) {
    const dxCamera& view = camera.GetViewRecord();
    SetCommonShaderConstants(view.nearZ, view.farZ);
}

}  // namespace

// Clearing first drops every owner, camera and target held so far, so slots have to be attached
// again after this call.
void CCharaMngForCli::BuildPreviewSlots() {
    previewSlots_.clear();
    for (int32_t slot = 0; slot < kPreviewSlots; ++slot) {
        const SlotRow& row = kSlotRows[static_cast<size_t>(slot)];
        PreviewSlot& entry = previewSlots_[slot];
        entry.objectId = row.objectId;
        entry.effectGroup = row.effectGroup;
        entry.clearColour = row.clearColour;
        entry.floor = row.floor;
    }
}

// Touches only the owner and the camera, creating the entry if it is absent. Both are kept as
// plain pointers that later draws follow, so they must stay valid until replaced or until the slot
// is cleared.
void CCharaMngForCli::AttachPreviewSlot(int32_t slot, const vanta::CCtrlBase* owner, CCamera* camera) {
    if (!InSlotRange(slot)) return;
    PreviewSlot& entry = previewSlots_[slot];
    entry.owner = owner;
    entry.camera = camera;
}

// Overwrites the whole entry, including the values that came from kSlotRows; EnsurePreviewSlot
// puts those back.
void CCharaMngForCli::SetPreviewSlot(int32_t slot, const PreviewSlot& preview) {
    if (!InSlotRange(slot)) return;
    previewSlots_[slot] = preview;
}

// Needs no range check, because erasing a key that is not there does nothing.
void CCharaMngForCli::ClearPreviewSlot(int32_t slot) { previewSlots_.erase(slot); }

// Rewrites only the table values, so an attached owner, camera and target survive, unlike in
// BuildPreviewSlots.
void CCharaMngForCli::EnsurePreviewSlot(int32_t slot) {
    if (!InSlotRange(slot)) return;
    PreviewSlot& entry = previewSlots_[slot];
    const SlotRow& row = kSlotRows[static_cast<size_t>(slot)];
    entry.objectId = row.objectId;
    entry.effectGroup = row.effectGroup;
    entry.clearColour = row.clearColour;
    entry.floor = row.floor;
}

// Looks up with find so that no entry is created. The entry keeps its target pointer after the
// release.
void CCharaMngForCli::ReleasePreviewSlotTarget(int32_t slot) {
    const auto it = previewSlots_.find(slot);
    if (it != previewSlots_.end() && it->second.target != nullptr) it->second.target->Release();
}

// The pointer leads into previewSlots_ and dies when that entry is erased or the map is cleared.
const CCharaMngForCli::PreviewSlot* CCharaMngForCli::GetPreviewSlot(int32_t slot) const {
    const auto it = previewSlots_.find(slot);
    return it == previewSlots_.end() ? nullptr : &it->second;
}

CCharacter* CCharaMngForCli::FindWindowChara(int32_t slot) const {
    const PreviewSlot* preview = GetPreviewSlot(slot);
    return preview != nullptr ? FindWindowCharaById(preview->objectId) : nullptr;
}

void CCharaMngForCli::ClearPreviewSlots() {
    gfx::Device* device = GetEngineDevice();
    for (const auto& [slot, preview] : previewSlots_) {
        // End is paired only with a Begin that succeeded; a slot whose target cannot begin is
        // passed over and the others are still cleared.
        if (preview.target == nullptr || !preview.target->Begin(device)) continue;
        device->Clear({}, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, preview.clearColour, 1.0f, 0);
        preview.target->End(device);
    }
}

namespace {

// The shared way into a slot for the character, shadow and effect passes. Their callbacks use
// preview.camera without a null test, so they depend on DrawInsidePreviewTarget calling them only
// when there is a camera.
bool InsideSlot(const CCharaMngForCli::PreviewSlot& preview, const std::function<void()>& draw) {
    return DrawInsidePreviewTarget(preview.target.get(), preview.camera, draw);
}

}  // namespace

int32_t CCharaMngForCli::DrawPreviewSlots() {
    int32_t drawn = 0;
    for (const auto& entry : previewSlots_) {
        const PreviewSlot& preview = entry.second;
        CCharacter* chara = FindWindowChara(entry.first);
        // InsideSlot stands first so that the callback also gets its turn for a slot with no
        // character. Swapping the operands would skip that call; the null test is there only to
        // keep empty slots out of the count.
        if (InsideSlot(preview, [&] { DrawPreviewCharacter(chara, preview.camera); }) && chara != nullptr) ++drawn;
    }
    return drawn;
}

void CCharaMngForCli::RenderPreviewSlotShadows() {
    for (const auto& entry : previewSlots_) {
        const int32_t slot = entry.first;
        const PreviewSlot& preview = entry.second;
        InsideSlot(preview, [&] {
            UploadCameraConstants(*preview.camera);
            auto* chara = dynamic_cast<CClientBaseChara*>(FindWindowChara(slot));
            // This leaves only the callback: without a character neither shadow nor floor is
            // drawn, but the main camera's constants below are still restored.
            if (chara == nullptr) return;
            RenderPreviewShadow(chara, preview.camera, chara->GetPosition(), chara->GetPreviewShadow() != 0);
            if (preview.floor != 0 && GetGroundModel() != nullptr) GetGroundModel()->DrawShopStage(slot);
        });
        // Runs for each slot, even if the callback did not, so that later drawing does not inherit
        // a preview camera's near and far planes.
        UploadCameraConstants(GetMainCamera());
    }
}

void CCharaMngForCli::DrawPreviewSlotEffects() {
    for (const auto& entry : previewSlots_) {
        const PreviewSlot& preview = entry.second;
        InsideSlot(preview, [&] {
            UploadCameraConstants(*preview.camera);
            CEffectManager& effects = CEffectManager::Instance();
            // The origin is 0, 0 because the effects are drawn into the slot's own target, not at
            // the window's place on the screen.
            const int32_t viewport[4] = {0, 0, preview.camera->GetViewportWidth(), preview.camera->GetViewportHeight()};
            // The effect manager is one shared instance, so the view has to be set for this slot
            // before its group is drawn.
            effects.SetView(preview.camera->GetViewRecord().position, preview.camera->GetTargetPtr(), viewport);
            SetEffectDetailMode(GetClientSettings().block.RenderLevel);
            effects.Draw(preview.effectGroup);
        });
        UploadCameraConstants(GetMainCamera());
    }
}

void CCharaMngForCli::DrawPreviewSlot(int32_t slot, const platform::Rect& rect) {
    if (!InSlotRange(slot)) return;
    const PreviewSlot& preview = previewSlots_[slot];
    if (preview.target == nullptr) return;
    platform::Rect origin;
    if (preview.owner != nullptr) preview.owner->GetRect(&origin);
    // The rectangle comes relative to the owner. With the owner at 300, 200, a rectangle of 10,
    // 20, 110, 170 lands at 310, 220, 410, 370.
    const platform::Rect destination{rect.left + origin.left, rect.top + origin.top, rect.right + origin.left,
                                     rect.bottom + origin.top};
    vanta::DrawRenderTargetPicture(*preview.target, destination, 1.0f);
}

// Entries and target objects stay in place, which lets RecreatePreviewTargets restore them later.
void CCharaMngForCli::ReleasePreviewSlotTargets() {
    for (auto& [slot, preview] : previewSlots_) {
        if (preview.target != nullptr) preview.target->Invalidate();
    }
}

void CCharaMngForCli::RecreatePreviewTargets() {
    gfx::Device* device = GetEngineDevice();
    for (auto& entry : previewSlots_) {
        const std::shared_ptr<dxRenderTarget>& target = entry.second.target;
        // Targets without a size and those that already exist are left alone, so calling this
        // again does not restore a live target twice.
        if (target != nullptr && target->Width() > 0 && !target->IsCreated()) target->Restore(device);
    }
}
