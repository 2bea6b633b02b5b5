#pragma once
// What the world and the windows ask of the shell's Direct3D set-up: for
// off-screen render targets the formats the adapter takes and the back
// buffer's description; for the system options the adapters with their
// display modes, the screen mode and its change, and the cursor. The set-up
// installs its answers when its device state is made; before that there is
// no Direct3D object: no format fits (D3DFMT_UNKNOWN), the back buffer is
// described empty, no adapter is listed, the client runs in a window, a mode
// change fails and the cursor stays as it is.
#include <cstdint>
#include <vector>

#include "platform/gfx/direct3d.h"

struct ModeInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    platform::gfx::Format format = platform::gfx::D3DFMT_UNKNOWN;
    uint32_t behavior = 0;  // D3DCREATE_ vertex processing
    platform::gfx::Format depthStencilFormat = platform::gfx::D3DFMT_UNKNOWN;
};

struct DeviceInfo {
    platform::gfx::DeviceType deviceType = platform::gfx::D3DDEVTYPE_HAL;
    platform::gfx::DeviceCaps caps;
    const char16_t* description = u"";
    int32_t canDoWindowed = 0;
    std::vector<ModeInfo> modes;  // at most kMaxModesPerDevice
    uint32_t currentMode = 0;
    int32_t windowed = 0;
    platform::gfx::MultiSampleType multiSampleWindowed = platform::gfx::D3DMULTISAMPLE_NONE;
    platform::gfx::MultiSampleType multiSampleFullscreen = platform::gfx::D3DMULTISAMPLE_NONE;
};

struct AdapterInfo {
    platform::gfx::AdapterIdentifier identifier;
    platform::gfx::DisplayMode desktopMode;
    std::vector<DeviceInfo> devices;  // at most kMaxDevicesPerAdapter
    uint32_t currentDevice = 0;
};

struct DeviceFormatQueries {
    platform::gfx::Format (*depthStencilFormat)(platform::gfx::Format adapterFormat) = nullptr;
    platform::gfx::Format (*renderTargetTextureFormat)(platform::gfx::Format adapterFormat) = nullptr;
    platform::gfx::SurfaceDesc (*backBufferDesc)() = nullptr;
    const std::vector<AdapterInfo>& (*adapters)() = nullptr;
    uint32_t (*currentAdapter)() = nullptr;
    bool (*fullScreen)() = nullptr;
    // 0, or a negative code when the mode could not be taken.
    int32_t (*changeScreenMode)(bool fullScreen, int32_t width, int32_t height, int32_t bitsPerPixel) = nullptr;
    // Applies the cursor setting again (the hardware cursor or the system's).
    void (*refreshMouseCursor)() = nullptr;
};
void SetDeviceFormatQueries(const DeviceFormatQueries& queries);

// The first depth-stencil format (D24S8, D24X8, D15S1, D16) and the first
// render-target texture format (A8R8G8B8, A1R5G5B5, X8R8G8B8, X1R5G5B5,
// R5G6B5) the adapter takes for adapterFormat; D3DFMT_UNKNOWN when none does.
platform::gfx::Format DepthStencilFormatFor(platform::gfx::Format adapterFormat);
platform::gfx::Format RenderTargetTextureFormatFor(platform::gfx::Format adapterFormat);
platform::gfx::SurfaceDesc GetBackBufferSurfaceDesc();

const std::vector<AdapterInfo>& GetDisplayAdapters();
uint32_t GetDisplayAdapterIndex();
bool IsScreenFullScreen();
int32_t ChangeDisplayMode(bool fullScreen, int32_t width, int32_t height, int32_t bitsPerPixel);
void RefreshCursorSetting();
