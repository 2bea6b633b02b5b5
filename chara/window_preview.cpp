// The window previews: each window character drawn through its window's
// camera into the window's render target, opaque and lit by the preview
// light, and its shadow rendered from the window camera's own shadow camera
// into the shared shadow texture.
#include <algorithm>
#include <optional>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_pass_hooks.h"
#include "chara/preview_target_scope.h"
#include "chara/shadow_target.h"
#include "chara/window_preview_view.h"
#include "chara/preview_targets.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/model_draw.h"
#include "engine3d/shadow_texture.h"
#include "engine3d/texture.h"
#include "engine3d/toon_texture.h"
#include "field/camera.h"
#include "field/ground_model.h"
#include "field/light.h"
#include "field/map_env_record.h"
#include "platform/gfx/d3d_constants.h"

namespace gfx = platform::gfx;

namespace {

// Only the near and far planes of the view record are used. Every preview has a camera of its own,
// so the constants have to be loaded again for each preview that is drawn.
void UploadPreviewCameraConstants(const CCamera& camera) {
    const dxCamera& view = camera.GetViewRecord();
    SetCommonShaderConstants(view.nearZ, view.farZ);
}

CGroundModelForCli* Ground() { return GetGroundModel(); }

}  // namespace

dxRenderTarget& WindowPreviewView::Target() const { return GetPreviewRenderTarget(targetIndex); }

namespace {

struct PreviewDragEntry {
    CCamera* camera;
    const void* owner;
};

// The list is built on the first call, so an owner set while other files are still initialising
// their statics finds it ready.
std::vector<PreviewDragEntry>& PreviewDragOwners() {
    static std::vector<PreviewDragEntry> owners;
    return owners;
}

}  // namespace

// Removing the camera's old entry first keeps at most one owner per camera. A null owner therefore
// only ends the ownership. One window may own several cameras.
void SetPreviewDragOwner(CCamera& camera, const void* owner) {
    ClearPreviewDragOwner(camera);
    if (owner != nullptr) PreviewDragOwners().push_back({&camera, owner});
}

// Entries are matched by the camera's address. The list holds plain pointers, so a camera has to
// be cleared here before it is destroyed.
void ClearPreviewDragOwner(CCamera& camera) {
    std::vector<PreviewDragEntry>& owners = PreviewDragOwners();
    std::erase_if(owners, [&](const PreviewDragEntry& e) { return e.camera == &camera; });
}

// When a window owns several cameras, the one added first is returned.
CCamera* FindPreviewDragCamera(const void* activeWindow) {
    if (activeWindow == nullptr) return nullptr;
    for (const PreviewDragEntry& e : PreviewDragOwners()) {
        if (e.owner == activeWindow) return e.camera;
    }
    return nullptr;
}

// ---- the registered previews ----

namespace {

std::vector<WindowPreviewEntry>& WindowPreviews() {
    static std::vector<WindowPreviewEntry> previews;
    return previews;
}

// The accessor function and the slot identify a preview. Its character, shadow and floor are not
// compared, so registering again with other values replaces them.
bool SamePreview(const WindowPreviewEntry& a, const WindowPreviewEntry& b) { return a.view == b.view && a.slot == b.slot; }

int32_t TargetOrder(const WindowPreviewEntry& e) { return e.view(e.slot).targetIndex; }

}  // namespace

// The passes call both accessors without a check, so an entry lacking either one is dropped here.
void RegisterWindowPreview(const WindowPreviewEntry& entry) {
    if (entry.view == nullptr || entry.camera == nullptr) return;
    std::vector<WindowPreviewEntry>& previews = WindowPreviews();
    // The old entry goes before the position is searched, because erasing afterwards would
    // invalidate the iterator used for the insertion.
    std::erase_if(previews, [&](const WindowPreviewEntry& e) { return SamePreview(e, entry); });
    // Places the entry behind those with the same target: with targets 2, 5 and 8, a new 5 lands
    // before the 8. The search needs a sorted list, so a view's targetIndex must not change once
    // its preview is registered.
    const auto at = std::upper_bound(previews.begin(), previews.end(), TargetOrder(entry),
                                     [](int32_t order, const WindowPreviewEntry& e) { return order < TargetOrder(e); });
    previews.insert(at, entry);
}

const std::vector<WindowPreviewEntry>& GetWindowPreviews() { return WindowPreviews(); }

// ---- the preview draw ----

void CCharaMngForCli::DrawPreviewCharacter(CCharacter* chara, CCamera* camera) {
    if (camera == nullptr) return;
    // The lists are shared with other callers, so what they still hold is dropped before the
    // character is added. Only the opaque list is flushed below.
    dxModelDrawList& list = CharaModelDrawList();
    list.Clear();
    CharaTranslucentDrawList().Clear();
    // Opaque whatever its alpha: a preview is never blended into the window.
    if (chara != nullptr) chara->AddToDrawList(list, camera->GetCurrentSlot().view.position);
    SetToonStageStates();
    ApplyToonOutline(GetOutlineMode() == 2);
    ApplyMapFog();
    UploadPreviewCameraConstants(*camera);
    // The callback and the light setting belong to this one flush. Both are put back afterwards,
    // as the list and the light are used again elsewhere.
    list.queue.callback = OpaqueCharaStateHook;
    list.queue.flags = 0;
    GetLight().Apply(1);
    list.Flush(nullptr);
    GetLight().Apply(0);
    list.queue.callback = nullptr;
    list.Clear();
}

namespace {

// With charaId 310000, selectorAdds set and a selector of 1, this gives 310001; without
// selectorAdds the selector is ignored.
int32_t ShownCharaId(const WindowPreviewEntry& e) {
    return e.charaId + (e.selectorAdds ? e.view(e.slot).selector : 0);
}

Vector3 PositionOf(const CCharacter* chara) { return chara != nullptr ? chara->GetPosition() : Vector3{}; }

}  // namespace

void CCharaMngForCli::DrawWindowPreview(const WindowPreviewEntry& entry) {
    DrawPreviewCharacter(FindChara(ShownCharaId(entry)), &entry.camera(entry.slot));
}

// ---- the preview shadow ----

void CCharaMngForCli::RenderPreviewShadow(CCharacter* chara, CCamera* camera, const Vector3& target, bool draw) {
    gfx::Device* device = GetEngineDevice();
    dxTexture* shadow = GetModelShadowTexture();
    std::shared_ptr<gfx::Texture> texture = shadow != nullptr ? shadow->GetTexture() : nullptr;
    // The cast gives null both for no character and for one of another class. All these checks
    // come before the device state is saved, so an early return has nothing to restore.
    auto* caster = dynamic_cast<CClientBaseChara*>(chara);
    if (device == nullptr || camera == nullptr || caster == nullptr || texture == nullptr) return;
    std::shared_ptr<gfx::Surface> level0;
    if (gfx::Failed(texture->GetSurfaceLevel(0, &level0)) || level0 == nullptr) return;
    const std::vector<CClientBaseChara*> casters{caster};
    // Saving has to come before the transforms and the target change, and BindShadowTexture also
    // takes the saved viewport.
    SavedShadowTarget saved;
    saved.Save(*device);
    // This call comes before shadowView and shadowProj are read. The same two matrices go to the
    // device and to CShadowedModel, so that casters and shadowed models agree on the projection.
    camera->SetupShadowCamera(target, nullptr);
    device->SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(camera->shadowView));
    device->SetTransform(gfx::D3DTS_PROJECTION, ToDeviceMatrix(camera->shadowProj));
    CShadowedModel::SetShadowViewMatrix(camera->shadowView);
    CShadowedModel::SetShadowProjMatrix(camera->shadowProj);
    device->SetViewport(BindShadowTexture(*device, level0, saved.viewport));
    // At most one kind of shadow is drawn. With draw false or another shadow type, the target is
    // still bound and restored, but no caster is drawn.
    if (draw && GetShadowType() == 1) DrawBlobShadows(casters);
    if (draw && GetShadowType() == 2) DrawShadowCasters(casters);
    saved.Restore(*device, camera->GetViewMatrix());
}

void CCharaMngForCli::RenderWindowPreviewShadow(const WindowPreviewEntry& entry) {
    // A pair shares one shadow, centred on the character of the entry's id.
    RenderPreviewShadow(FindChara(ShownCharaId(entry)), &entry.camera(entry.slot), PositionOf(FindChara(entry.charaId)),
                        true);
}

// ---- the frame's order ----

void CCharaMngForCli::DrawWindowPreviews() {
    for (const WindowPreviewEntry& entry : GetWindowPreviews()) {
        // The lambda captures the loop's entry by reference, so it must run before this call
        // returns.
        DrawInsidePreviewTarget(&entry.view(entry.slot).Target(), &entry.camera(entry.slot),
                                [&] { DrawWindowPreview(entry); });
    }
    DrawPreviewSlots();
}

void CCharaMngForCli::RenderWindowPreviewShadows() {
    for (const WindowPreviewEntry& entry : GetWindowPreviews()) {
        // FloorOnly passes this check: it skips the character's shadow below but still gets its
        // floor.
        if (entry.shadow == PreviewShadow::None) continue;
        CCamera& camera = entry.camera(entry.slot);
        DrawInsidePreviewTarget(&entry.view(entry.slot).Target(), &camera, [&] {
            UploadPreviewCameraConstants(camera);
            // The previews take turns with one shadow texture, so each entry's floor is drawn
            // right after its own shadow, before the next entry renders over it.
            if (entry.shadow == PreviewShadow::Character) RenderWindowPreviewShadow(entry);
            if (entry.floor.has_value() && Ground() != nullptr) Ground()->DrawStage(*entry.floor);
        });
    }
    RenderPreviewSlotShadows();
}
