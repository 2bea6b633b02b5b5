/*
 * Passes questions about the display device to installed function pointers and supplies a fallback
 * for each pointer that is null. The table is replaced as a whole, and its pointers are tested
 * separately, so a partly filled one works too.
 */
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

const std::vector<AdapterInfo>& GetDisplayAdapters() {
    // The function returns a reference, so the empty fallback has to be static to outlive the
    // call.
    static const std::vector<AdapterInfo> none;
    return g_deviceFormatQueries.adapters != nullptr ? g_deviceFormatQueries.adapters() : none;
}

uint32_t GetDisplayAdapterIndex() {
    // Index 0 is also the fallback, so it does not prove that an adapter exists; check it against
    // the size of GetDisplayAdapters first.
    return g_deviceFormatQueries.currentAdapter != nullptr ? g_deviceFormatQueries.currentAdapter() : 0;
}

bool IsScreenFullScreen() { return g_deviceFormatQueries.fullScreen != nullptr && g_deviceFormatQueries.fullScreen(); }

int32_t ChangeDisplayMode(bool fullScreen, int32_t width, int32_t height, int32_t bitsPerPixel) {
    // E_FAIL is negative, so callers see the same kind of failure as from a mode that could not be
    // taken.
    if (g_deviceFormatQueries.changeScreenMode == nullptr) return platform::gfx::E_FAIL;
    return g_deviceFormatQueries.changeScreenMode(fullScreen, width, height, bitsPerPixel);
}

void RefreshCursorSetting() {
    if (g_deviceFormatQueries.refreshMouseCursor != nullptr) g_deviceFormatQueries.refreshMouseCursor();
}
