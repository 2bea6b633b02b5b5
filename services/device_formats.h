#pragma once
// What the world asks of the shell's Direct3D set-up for its off-screen
// render targets: the formats the adapter takes and the back buffer's
// description. The set-up installs its answers when its device state is
// made; before that there is no Direct3D object: no format fits
// (D3DFMT_UNKNOWN) and the back buffer is described empty.
#include "platform/gfx/direct3d.h"

struct DeviceFormatQueries {
    platform::gfx::Format (*depthStencilFormat)(platform::gfx::Format adapterFormat) = nullptr;
    platform::gfx::Format (*renderTargetTextureFormat)(platform::gfx::Format adapterFormat) = nullptr;
    platform::gfx::SurfaceDesc (*backBufferDesc)() = nullptr;
};
void SetDeviceFormatQueries(const DeviceFormatQueries& queries);

// The first depth-stencil format (D24S8, D24X8, D15S1, D16) and the first
// render-target texture format (A8R8G8B8, A1R5G5B5, X8R8G8B8, X1R5G5B5,
// R5G6B5) the adapter takes for adapterFormat; D3DFMT_UNKNOWN when none does.
platform::gfx::Format DepthStencilFormatFor(platform::gfx::Format adapterFormat);
platform::gfx::Format RenderTargetTextureFormatFor(platform::gfx::Format adapterFormat);
platform::gfx::SurfaceDesc GetBackBufferSurfaceDesc();
