// The creation room with the figures' shadows: the shown figures are drawn
// into the engine's shadow texture as seen from the light above the room
// (blobs or silhouettes, as the character shadow setting says), then the
// room is drawn and takes the shadows. Without a device or a shadow texture
// the room is drawn plain.
#include <memory>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/player.h"
#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/game_model.h"
#include "engine3d/math3d.h"
#include "engine3d/shadow_texture.h"
#include "engine3d/texture.h"
#include "field/camera.h"
#include "platform/gfx/d3d_constants.h"
#include "windows/login/chara_create.h"
#include "windows/login/chara_select_view.h"

namespace {

namespace gfx = platform::gfx;

constexpr uint32_t kShadowClearColour = 0xFFFFFFFF;
constexpr float kShadowViewSize = 300.0f;
constexpr float kShadowNear = 50.0f;
constexpr float kShadowFar = 10000.0f;

// The device's target, depth surface, viewport and projection, put back when
// the pass ends (the view goes back to the scene camera's).
class SavedTarget {
public:
    explicit SavedTarget(gfx::Device& device) : device_(device) {
        device_.GetRenderTarget(&target_);
        device_.GetDepthStencilSurface(&depth_);
        device_.GetViewport(&viewport_);
        device_.GetTransform(gfx::D3DTS_PROJECTION, &projection_);
    }
    ~SavedTarget() {
        device_.SetRenderTarget(target_, depth_);
        device_.SetViewport(viewport_);
        device_.SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(GetMainCamera().GetViewMatrix()));
        device_.SetTransform(gfx::D3DTS_PROJECTION, projection_);
    }
    SavedTarget(const SavedTarget&) = delete;
    SavedTarget& operator=(const SavedTarget&) = delete;
    const gfx::Viewport& Viewport() const { return viewport_; }

private:
    gfx::Device& device_;
    std::shared_ptr<gfx::Surface> target_;
    std::shared_ptr<gfx::Surface> depth_;
    gfx::Viewport viewport_;
    gfx::Matrix projection_;
};

// The surface less a one-pixel border, so the texture's edge stays clear.
gfx::Viewport InnerViewport(const gfx::Surface& surface, gfx::Viewport viewport) {
    const gfx::SurfaceDesc desc = surface.GetDesc();
    viewport.x = 1;
    viewport.y = 1;
    viewport.width = desc.width > 2 ? desc.width - 2 : 0;
    viewport.height = desc.height > 2 ? desc.height - 2 : 0;
    return viewport;
}

}  // namespace

std::vector<CClientBaseChara*> CCharaCreateManager::ShadowCasters() const {
    std::vector<CClientBaseChara*> casters;
    for (int32_t k = 0; k < 3; ++k) {
        CPlayer* f = Figure(k);
        if (page != 1 && k != 0) continue;
        if (f->IsLive() && !f->GetModel()->parts.empty()) casters.push_back(f);
    }
    return casters;
}

void CCharaCreateManager::RenderFigureShadows() {
    gfx::Device* device = GetEngineDevice();
    CCharaMngForCli* characters = CCharaMngForCli::Get();
    dxTexture* shadow = GetModelShadowTexture();
    const std::shared_ptr<gfx::Texture> texture = shadow != nullptr ? shadow->GetTexture() : nullptr;
    std::shared_ptr<gfx::Surface> level0;
    if (device == nullptr || characters == nullptr || texture == nullptr ||
        texture->GetSurfaceLevel(0, &level0) != gfx::D3D_OK || level0 == nullptr) {
        return;
    }
    const SavedTarget saved(*device);
    device->SetRenderTarget(level0, nullptr);
    device->Clear({}, gfx::D3DCLEAR_TARGET, kShadowClearColour, 1.0f, 0);
    const Matrix4 view = LookAtMatrixLH(kCreateShadowLight, Vector3{}, Vector3{0.0f, 1.0f, 0.0f});
    const Matrix4 projection = OrthoMatrixLH(kShadowViewSize, kShadowViewSize, kShadowNear, kShadowFar);
    device->SetTransform(gfx::D3DTS_VIEW, ToDeviceMatrix(view));
    device->SetTransform(gfx::D3DTS_PROJECTION, ToDeviceMatrix(projection));
    CShadowedModel::SetShadowViewMatrix(view);
    CShadowedModel::SetShadowProjMatrix(projection);
    device->SetViewport(InnerViewport(*level0, saved.Viewport()));
    const std::vector<CClientBaseChara*> casters = ShadowCasters();
    if (characters->GetShadowType() == 1) characters->DrawBlobShadows(casters);
    if (characters->GetShadowType() == 2) characters->DrawShadowCasters(casters);
}

void CCharaCreateManager::DrawRoomWithShadows() {
    UpdateSceneCamera();
    RenderFigureShadows();
    DrawSceneRoom(*renderQueue_, *room_);
}
