#include "engine3d/render_target.h"

#include "engine3d/device_wrapper.h"

using namespace platform::gfx;

bool dxRenderTarget::Create(uint32_t width, uint32_t height) {
    Release();
    Device* device = GetEngineDevice();
    if (!device || width == 0 || height == 0) return false;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Surface> colour;
    std::shared_ptr<Surface> depth;
    if (Failed(device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &texture)) ||
        Failed(texture->GetSurfaceLevel(0, &colour)) ||
        Failed(device->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth))) {
        return false;
    }
    texture_ = std::move(texture);
    colour_ = std::move(colour);
    depth_ = std::move(depth);
    return true;
}

void dxRenderTarget::Release() {
    if (bound_) End();
    texture_.reset();
    colour_.reset();
    depth_.reset();
}

bool dxRenderTarget::Begin() {
    Device* device = GetEngineDevice();
    if (!device || !texture_ || bound_) return false;
    device->GetRenderTarget(&savedColour_);
    device->GetDepthStencilSurface(&savedDepth_);
    if (Failed(device->SetRenderTarget(colour_, depth_))) {
        savedColour_.reset();
        savedDepth_.reset();
        return false;
    }
    bound_ = true;
    return true;
}

void dxRenderTarget::End() {
    if (!bound_) return;
    if (Device* device = GetEngineDevice()) device->SetRenderTarget(savedColour_, savedDepth_);
    savedColour_.reset();
    savedDepth_.reset();
    bound_ = false;
}
