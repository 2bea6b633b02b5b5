// The window preview slots: each slot's window character drawn through the
// slot's camera into the slot's render target, cleared to the slot's colour;
// the device's target, viewport and matrices come back afterwards.
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_draw.h"
#include "field/camera.h"
#include "platform/gfx/d3d_constants.h"

namespace gfx = platform::gfx;

void CCharaMngForCli::SetPreviewSlot(int32_t slot, const PreviewSlot& preview) {
    if (slot < 0 || slot >= kPreviewSlots) return;
    previewSlots_[slot] = preview;
}

void CCharaMngForCli::ClearPreviewSlot(int32_t slot) { previewSlots_.erase(slot); }

const CCharaMngForCli::PreviewSlot* CCharaMngForCli::GetPreviewSlot(int32_t slot) const {
    const auto it = previewSlots_.find(slot);
    return it == previewSlots_.end() ? nullptr : &it->second;
}

CCharacter* CCharaMngForCli::FindWindowChara(int32_t slot) const {
    const PreviewSlot* preview = GetPreviewSlot(slot);
    return preview != nullptr ? FindWindowCharaById(preview->objectId) : nullptr;
}

int32_t CCharaMngForCli::DrawPreviewSlots() {
    gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return 0;
    int32_t drawn = 0;
    for (const auto& [slot, preview] : previewSlots_) {
        if (preview.camera == nullptr || preview.target == nullptr) continue;
        CCharacter* chara = FindWindowChara(slot);
        std::shared_ptr<gfx::Surface> level0;
        if (preview.target->GetSurfaceLevel(0, &level0) != gfx::D3D_OK || level0 == nullptr) continue;
        std::shared_ptr<gfx::Surface> savedTarget;
        std::shared_ptr<gfx::Surface> savedDepth;
        gfx::Viewport savedViewport;
        gfx::Matrix savedView;
        gfx::Matrix savedProjection;
        device->GetRenderTarget(&savedTarget);
        device->GetDepthStencilSurface(&savedDepth);
        device->GetViewport(&savedViewport);
        device->GetTransform(gfx::D3DTS_VIEW, &savedView);
        device->GetTransform(gfx::D3DTS_PROJECTION, &savedProjection);
        device->SetRenderTarget(level0, preview.depth);
        const gfx::SurfaceDesc desc = level0->GetDesc();
        device->SetViewport(gfx::Viewport{0, 0, desc.width, desc.height, 0.0f, 1.0f});
        const uint32_t flags = gfx::D3DCLEAR_TARGET | (preview.depth != nullptr ? gfx::D3DCLEAR_ZBUFFER : 0u);
        device->Clear({}, flags, preview.clearColour, 1.0f, 0);
        if (chara != nullptr) {
            device->SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(preview.camera->GetViewMatrix()));
            device->SetTransform(gfx::D3DTS_PROJECTION, ToDeviceMatrix(preview.camera->GetProjMatrix()));
            dxModelDrawList& list = CharaModelDrawList();
            list.Clear();
            QueueCharacter(*chara, list, preview.camera->GetViewRecord().position);
            list.Flush(nullptr);
            list.Clear();
            ++drawn;
        }
        device->SetRenderTarget(savedTarget, savedDepth);
        device->SetViewport(savedViewport);
        device->SetTransform(gfx::D3DTS_VIEW, savedView);
        device->SetTransform(gfx::D3DTS_PROJECTION, savedProjection);
    }
    return drawn;
}
