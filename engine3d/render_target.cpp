#include "engine3d/render_target.h"

using platform::gfx::D3DDEVTYPE_HAL;
using platform::gfx::D3DFMT_UNKNOWN;
using platform::gfx::D3DMULTISAMPLE_NONE;
using platform::gfx::D3DPOOL_DEFAULT;
using platform::gfx::D3DRTYPE_SURFACE;
using platform::gfx::D3DRTYPE_TEXTURE;
using platform::gfx::D3DUSAGE_DEPTHSTENCIL;
using platform::gfx::D3DUSAGE_RENDERTARGET;
using platform::gfx::Device;
using platform::gfx::Direct3D;
using platform::gfx::DisplayMode;
using platform::gfx::Failed;
using platform::gfx::Format;
using platform::gfx::Succeeded;

namespace {

// Whether the adapter takes the colour format as a render-target texture and
// the depth format beside it. The adapter format is the display's own: a
// colour format with alpha is no display format, so asking with it would
// refuse every such target.
bool FormatsSupported(Device& device, Format colour, Format depth) {
    std::unique_ptr<Direct3D> d3d;
    if (Failed(device.GetDirect3D(&d3d)) || !d3d) return false;
    DisplayMode mode;
    const Format adapter = Succeeded(d3d->GetAdapterDisplayMode(0, &mode)) ? mode.format : colour;
    return Succeeded(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapter, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                            colour)) &&
           Succeeded(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapter, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                            depth));
}

}  // namespace

bool dxRenderTarget::Create(Device* device, uint32_t width, uint32_t height, Format colourFormat,
                            Format depthFormat) {
    if (!device || width == 0 || height == 0 || !FormatsSupported(*device, colourFormat, depthFormat)) return false;
    width_ = width;
    height_ = height;
    colourFormat_ = colourFormat;
    depthFormat_ = depthFormat;
    const bool made =
        texture_.Create({width, height, colourFormat, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT}) &&
        Succeeded(texture_.GetTexture()->GetSurfaceLevel(0, &colour_)) &&
        // The depth surface takes the texture's size, which powers of two may
        // have made larger: a smaller one could not be bound with it.
        Succeeded(device->CreateDepthStencilSurface(texture_.width, texture_.height, depthFormat, D3DMULTISAMPLE_NONE,
                                                    &depth_));
    if (!made) Release();
    return made;
}

bool dxRenderTarget::Begin(Device* device) {
    if (!device || !colour_) return false;
    device->GetRenderTarget(&savedTarget_);
    device->GetDepthStencilSurface(&savedDepth_);
    if (Succeeded(device->SetRenderTarget(colour_, depth_))) return true;
    savedTarget_.reset();
    savedDepth_.reset();
    return false;
}

void dxRenderTarget::End(Device* device) {
    if (!device) return;
    device->SetRenderTarget(savedTarget_, savedDepth_);
    savedTarget_.reset();
    savedDepth_.reset();
}

void dxRenderTarget::Invalidate() {
    colour_.reset();
    savedTarget_.reset();
    savedDepth_.reset();
    texture_.Release();
    depth_.reset();
}

bool dxRenderTarget::Restore(Device* device) {
    const bool made = Create(device, width_, height_, colourFormat_, depthFormat_);
    if (!made) Release();
    return made;
}

void dxRenderTarget::Release() {
    Invalidate();
    width_ = height_ = 0;
    colourFormat_ = depthFormat_ = D3DFMT_UNKNOWN;
}
