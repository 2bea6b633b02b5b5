#include "services/device_formats.h"

namespace {
DeviceFormatQueries g_deviceFormatQueries;
}  // namespace

void SetDeviceFormatQueries(const DeviceFormatQueries& queries) { g_deviceFormatQueries = queries; }

platform::gfx::Format DepthStencilFormatFor(platform::gfx::Format adapterFormat) {
    if (g_deviceFormatQueries.depthStencilFormat == nullptr) return platform::gfx::D3DFMT_UNKNOWN;
    return g_deviceFormatQueries.depthStencilFormat(adapterFormat);
}

platform::gfx::Format RenderTargetTextureFormatFor(platform::gfx::Format adapterFormat) {
    if (g_deviceFormatQueries.renderTargetTextureFormat == nullptr) return platform::gfx::D3DFMT_UNKNOWN;
    return g_deviceFormatQueries.renderTargetTextureFormat(adapterFormat);
}

platform::gfx::SurfaceDesc GetBackBufferSurfaceDesc() {
    if (g_deviceFormatQueries.backBufferDesc == nullptr) return platform::gfx::SurfaceDesc{};
    return g_deviceFormatQueries.backBufferDesc();
}
