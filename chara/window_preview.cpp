// The window previews: each window character drawn through its window's
// camera into the window's render target, opaque and lit by the preview
// light, and its shadow rendered from the window camera's own shadow camera
// into the shared shadow texture.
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
#include "windows/card/dem_part_switch_view.h"
#include "windows/guide/monster_guide.h"
#include "windows/item/item_info_preview.h"
#include "windows/partner/partner_talk_preview.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_feature_windows.h"
#include "windows/status/status_previews.h"

namespace gfx = platform::gfx;

namespace {

constexpr int32_t kWindowPreviewTryOnCharaId = 310000;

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

std::vector<PreviewDragEntry>& PreviewDragOwners() {
    static std::vector<PreviewDragEntry> owners;
    return owners;
}

}  // namespace

void SetPreviewDragOwner(CCamera& camera, const void* owner) {
    ClearPreviewDragOwner(camera);
    if (owner != nullptr) PreviewDragOwners().push_back({&camera, owner});
}

void ClearPreviewDragOwner(CCamera& camera) {
    std::vector<PreviewDragEntry>& owners = PreviewDragOwners();
    std::erase_if(owners, [&](const PreviewDragEntry& e) { return e.camera == &camera; });
}

CCamera* FindPreviewDragCamera(const void* activeWindow) {
    if (activeWindow == nullptr) return nullptr;
    for (const PreviewDragEntry& e : PreviewDragOwners()) {
        if (e.owner == activeWindow) return e.camera;
    }
    return nullptr;
}

// ---- the preview draw ----

void CCharaMngForCli::DrawPreviewCharacter(CCharacter* chara, CCamera* camera) {
    if (camera == nullptr) return;
    dxModelDrawList& list = CharaModelDrawList();
    list.Clear();
    CharaTranslucentDrawList().Clear();
    // Opaque whatever its alpha: a preview is never blended into the window.
    if (chara != nullptr) chara->AddToDrawList(list, camera->GetCurrentSlot().view.position);
    SetToonStageStates();
    ApplyToonOutline(GetOutlineMode() == 2);
    ApplyMapFog();
    UploadPreviewCameraConstants(*camera);
    list.queue.callback = OpaqueCharaStateHook;
    list.queue.flags = 0;
    GetLight().Apply(1);
    list.Flush(nullptr);
    GetLight().Apply(0);
    list.queue.callback = nullptr;
    list.Clear();
}

namespace {

CCharacter* LiveChara(const CCharaMngForCli& m, int32_t id) { return m.FindChara(id); }

}  // namespace

void CCharaMngForCli::DrawTryOnPreview() {
    CTryOnPreviewWindow& window = ActiveTryOnWindow();
    DrawPreviewCharacter(LiveChara(*this, kWindowPreviewTryOnCharaId + (window.GetSelector() != 0 ? 1 : 0)), &window.GetCamera());
}
void CCharaMngForCli::DrawHairBinderPreview(int32_t index) {
    if (index < 0 || index > 3) return;
    DrawPreviewCharacter(LiveChara(*this, 320000 + index), &CHairBinderWnd::GetSlotCamera(index));
}
void CCharaMngForCli::DrawEquipLookPreview() { DrawPreviewCharacter(LiveChara(*this, 320004), &GetDemPartSwitchCamera()); }
void CCharaMngForCli::DrawPartsLookPreview() { DrawPreviewCharacter(LiveChara(*this, 320005), &GetDemPartSwitchCamera()); }
void CCharaMngForCli::DrawMigrationPreview() {
    DrawPreviewCharacter(LiveChara(*this, 320006), &CTransMigrationViewWnd::GetPreviewCamera());
}
void CCharaMngForCli::DrawFaceChangePreview() {
    DrawPreviewCharacter(LiveChara(*this, 320007), &CFaceChangeViewWnd::GetCamera());
}
void CCharaMngForCli::DrawFaceBinderPreview(int32_t index) {
    if (index < 0 || index > 3) return;
    DrawPreviewCharacter(LiveChara(*this, 320008 + index), &CFaceBinderWnd::GetSlotCamera(index));
}
void CCharaMngForCli::DrawMonsterGuidePreview() {
    DrawPreviewCharacter(LiveChara(*this, 320012), &CMonsterGuideWnd::GetCamera());
}
void CCharaMngForCli::DrawItemInfoPreview() {
    DrawPreviewCharacter(LiveChara(*this, 320014), &CItemInfo::GetPreviewCamera());
}
void CCharaMngForCli::DrawEquipPreview1() {
    DrawPreviewCharacter(LiveChara(*this, 320015), &EquipWindowPreviewView(0).camera);
}
void CCharaMngForCli::DrawEquipPreview2() {
    DrawPreviewCharacter(LiveChara(*this, 320016), &EquipWindowPreviewView(1).camera);
}
void CCharaMngForCli::DrawPartnerTalkPreview() {
    DrawPreviewCharacter(LiveChara(*this, 320017), &CPartnerTalkWnd::GetCamera());
}
void CCharaMngForCli::DrawLookChangePreview() {
    DrawPreviewCharacter(LiveChara(*this, 320018), &LookChangePreviewView().camera);
}

// ---- the preview shadow ----

void CCharaMngForCli::RenderPreviewShadow(CCharacter* chara, CCamera* camera, const Vector3& target, bool draw) {
    gfx::Device* device = GetEngineDevice();
    dxTexture* shadow = GetModelShadowTexture();
    std::shared_ptr<gfx::Texture> texture = shadow != nullptr ? shadow->GetTexture() : nullptr;
    auto* caster = dynamic_cast<CClientBaseChara*>(chara);
    if (device == nullptr || camera == nullptr || caster == nullptr || texture == nullptr) return;
    std::shared_ptr<gfx::Surface> level0;
    if (gfx::Failed(texture->GetSurfaceLevel(0, &level0)) || level0 == nullptr) return;
    const std::vector<CClientBaseChara*> casters{caster};
    SavedShadowTarget saved;
    saved.Save(*device);
    camera->SetupShadowCamera(target, nullptr);
    device->SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(camera->shadowView));
    device->SetTransform(gfx::D3DTS_PROJECTION, ToDeviceMatrix(camera->shadowProj));
    CShadowedModel::SetShadowViewMatrix(camera->shadowView);
    CShadowedModel::SetShadowProjMatrix(camera->shadowProj);
    device->SetViewport(BindShadowTexture(*device, level0, saved.viewport));
    if (draw && GetShadowType() == 1) DrawBlobShadows(casters);
    if (draw && GetShadowType() == 2) DrawShadowCasters(casters);
    saved.Restore(*device, camera->GetViewMatrix());
}

namespace {

Vector3 PositionOf(const CCharacter* chara) { return chara != nullptr ? chara->GetPosition() : Vector3{}; }

}  // namespace

void CCharaMngForCli::RenderTryOnPreviewShadow() {
    CTryOnPreviewWindow& window = ActiveTryOnWindow();
    CCharacter* shown = LiveChara(*this, kWindowPreviewTryOnCharaId + (window.GetSelector() != 0 ? 1 : 0));
    // The pair shares one shadow, centred on the outfit character.
    RenderPreviewShadow(shown, &window.GetCamera(), PositionOf(LiveChara(*this, kWindowPreviewTryOnCharaId)), true);
}

namespace {

void ShadowOf(CCharaMngForCli& m, int32_t id, CCamera& camera) {
    CCharacter* chara = m.FindChara(id);
    m.RenderPreviewShadow(chara, &camera, PositionOf(chara), true);
}

}  // namespace

void CCharaMngForCli::RenderMigrationPreviewShadow() { ShadowOf(*this, 320006, CTransMigrationViewWnd::GetPreviewCamera()); }
void CCharaMngForCli::RenderFaceChangePreviewShadow() { ShadowOf(*this, 320007, CFaceChangeViewWnd::GetCamera()); }
void CCharaMngForCli::RenderMonsterGuidePreviewShadow() { ShadowOf(*this, 320012, CMonsterGuideWnd::GetCamera()); }
void CCharaMngForCli::RenderItemInfoPreviewShadow() { ShadowOf(*this, 320014, CItemInfo::GetPreviewCamera()); }
void CCharaMngForCli::RenderEquipPreview1Shadow() { ShadowOf(*this, 320015, EquipWindowPreviewView(0).camera); }
void CCharaMngForCli::RenderEquipPreview2Shadow() { ShadowOf(*this, 320016, EquipWindowPreviewView(1).camera); }
void CCharaMngForCli::RenderPartnerTalkPreviewShadow() { ShadowOf(*this, 320017, CPartnerTalkWnd::GetCamera()); }
void CCharaMngForCli::RenderLookChangePreviewShadow() { ShadowOf(*this, 320018, LookChangePreviewView().camera); }

// ---- the frame's order ----

namespace {

using MemberOp = void (CCharaMngForCli::*)();
using StageOp = std::optional<CGroundModelForCli::Stage>;

// One window of the frame's order: its view, the camera its character is
// seen through, its operation (null: none) and its floor (none: no floor).
struct PreviewRow {
    WindowPreviewView* view;
    CCamera* camera;
    MemberOp op;
    StageOp floor;
};

}  // namespace

void CCharaMngForCli::DrawWindowPreviews() {
    CTryOnPreviewWindow& tryOn = ActiveTryOnWindow();
    DrawInsidePreviewTarget(&tryOn.PreviewView().Target(), &tryOn.GetCamera(), [&] { DrawTryOnPreview(); });
    for (int32_t i = 0; i < 4; ++i) {
        DrawInsidePreviewTarget(&CHairBinderWnd::SlotView(i).Target(), &CHairBinderWnd::GetSlotCamera(i),
                     [&] { DrawHairBinderPreview(i); });
    }
    const PreviewRow middle[] = {
        {&DemEquipLookPreviewView(), &GetDemPartSwitchCamera(), &CCharaMngForCli::DrawEquipLookPreview, {}},
        {&DemPartsLookPreviewView(), &GetDemPartSwitchCamera(), &CCharaMngForCli::DrawPartsLookPreview, {}},
        {&MigrationPreviewView(), &MigrationPreviewView().camera, &CCharaMngForCli::DrawMigrationPreview, {}},
        {&FaceChangePreviewView(), &FaceChangePreviewView().camera, &CCharaMngForCli::DrawFaceChangePreview, {}},
    };
    for (const PreviewRow& row : middle) DrawInsidePreviewTarget(&row.view->Target(), row.camera, [&] { (this->*row.op)(); });
    for (int32_t i = 0; i < 4; ++i) {
        DrawInsidePreviewTarget(&CFaceBinderWnd::SlotView(i).Target(), &CFaceBinderWnd::GetSlotCamera(i),
                     [&] { DrawFaceBinderPreview(i); });
    }
    const PreviewRow last[] = {
        {&CMonsterGuideWnd::PreviewView(), &CMonsterGuideWnd::GetCamera(), &CCharaMngForCli::DrawMonsterGuidePreview, {}},
        {&CItemInfo::PreviewView(), &CItemInfo::GetPreviewCamera(), &CCharaMngForCli::DrawItemInfoPreview, {}},
        {&EquipWindowPreviewView(0), &EquipWindowPreviewView(0).camera, &CCharaMngForCli::DrawEquipPreview1, {}},
        {&EquipWindowPreviewView(1), &EquipWindowPreviewView(1).camera, &CCharaMngForCli::DrawEquipPreview2, {}},
        {&CPartnerTalkWnd::PreviewView(), &CPartnerTalkWnd::GetCamera(), &CCharaMngForCli::DrawPartnerTalkPreview, {}},
        {&LookChangePreviewView(), &LookChangePreviewView().camera, &CCharaMngForCli::DrawLookChangePreview, {}},
    };
    for (const PreviewRow& row : last) DrawInsidePreviewTarget(&row.view->Target(), row.camera, [&] { (this->*row.op)(); });
    DrawPreviewSlots();
}

void CCharaMngForCli::RenderWindowPreviewShadows() {
    using Stage = CGroundModelForCli::Stage;
    const auto run = [&](const PreviewRow& row) {
        DrawInsidePreviewTarget(&row.view->Target(), row.camera, [&] {
            UploadPreviewCameraConstants(*row.camera);
            if (row.op != nullptr) (this->*row.op)();
            if (row.floor.has_value() && Ground() != nullptr) Ground()->DrawStage(*row.floor);
        });
    };
    CTryOnPreviewWindow& tryOn = ActiveTryOnWindow();
    run({&tryOn.PreviewView(), &tryOn.GetCamera(), &CCharaMngForCli::RenderTryOnPreviewShadow, Stage::TryOn});
    for (int32_t i = 0; i < 4; ++i)
        run({&CHairBinderWnd::SlotView(i), &CHairBinderWnd::GetSlotCamera(i), nullptr, Stage::HairBinder});
    run({&MigrationPreviewView(), &MigrationPreviewView().camera, &CCharaMngForCli::RenderMigrationPreviewShadow, {}});
    run({&FaceChangePreviewView(), &FaceChangePreviewView().camera, &CCharaMngForCli::RenderFaceChangePreviewShadow,
         {}});
    for (int32_t i = 0; i < 4; ++i)
        run({&CFaceBinderWnd::SlotView(i), &CFaceBinderWnd::GetSlotCamera(i), nullptr, Stage::HairBinder});
    const PreviewRow rows[] = {
        {&CMonsterGuideWnd::PreviewView(), &CMonsterGuideWnd::GetCamera(),
         &CCharaMngForCli::RenderMonsterGuidePreviewShadow, {}},
        {&CItemInfo::PreviewView(), &CItemInfo::GetPreviewCamera(), &CCharaMngForCli::RenderItemInfoPreviewShadow, {}},
        {&EquipWindowPreviewView(0), &EquipWindowPreviewView(0).camera, &CCharaMngForCli::RenderEquipPreview1Shadow,
         Stage::Equip},
        {&EquipWindowPreviewView(1), &EquipWindowPreviewView(1).camera, &CCharaMngForCli::RenderEquipPreview2Shadow,
         Stage::Equip},
        {&CPartnerTalkWnd::PreviewView(), &CPartnerTalkWnd::GetCamera(),
         &CCharaMngForCli::RenderPartnerTalkPreviewShadow, {}},
        {&LookChangePreviewView(), &LookChangePreviewView().camera, &CCharaMngForCli::RenderLookChangePreviewShadow,
         Stage::LookChange},
    };
    for (const PreviewRow& row : rows) run(row);
    RenderPreviewSlotShadows();
}
