#pragma once
// The drawing device, shaped after the Direct3D 8 model the client was written
// for: a Direct3D object that lists adapters, display modes and device
// capabilities and creates devices; devices that clear, draw scenes, present,
// keep render and texture-stage states by number, and own textures and
// surfaces; devices that can be lost and must then be reset.
//
// Every interface here is abstract; the backend is chosen when the Direct3D
// object is created (Direct3DCreate). The headless backend
// (headless_direct3d.h) records every call for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/gfx/d3d_constants.h"
#include "platform/window/geometry.h"
#include "platform/window/messages.h"

namespace platform::gfx {

using Color = uint32_t;  // ARGB

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;  // 0: the adapter's default
    Format format = D3DFMT_UNKNOWN;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSystemId = 0;
    uint32_t revision = 0;
};

struct DeviceCaps {
    DeviceType deviceType = D3DDEVTYPE_HAL;
    uint32_t adapterOrdinal = 0;
    uint32_t caps2 = 0;    // D3DCAPS2_ bits
    uint32_t devCaps = 0;  // D3DDEVCAPS_ bits
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxSimultaneousTextures = 0;
};

struct PresentParameters {
    uint32_t backBufferWidth = 0;   // 0 in a window: the window's client width
    uint32_t backBufferHeight = 0;  // 0 in a window: the window's client height
    Format backBufferFormat = D3DFMT_UNKNOWN;  // unknown in a window: the desktop format
    uint32_t backBufferCount = 0;
    MultiSampleType multiSampleType = D3DMULTISAMPLE_NONE;
    SwapEffect swapEffect = D3DSWAPEFFECT_DISCARD;
    WindowHandle deviceWindow;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = D3DFMT_UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = 0;
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

struct SurfaceDesc {
    Format format = D3DFMT_UNKNOWN;
    ResourceType type = D3DRTYPE_SURFACE;
    uint32_t usage = 0;
    Pool pool = D3DPOOL_DEFAULT;
    MultiSampleType multiSampleType = D3DMULTISAMPLE_NONE;
    uint32_t width = 0;
    uint32_t height = 0;
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual SurfaceDesc GetDesc() const = 0;
};

class Texture {
public:
    virtual ~Texture() = default;
    virtual uint32_t GetLevelCount() const = 0;
    virtual HResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) const = 0;
    // The surface of one mip level; it keeps the texture's storage alive.
    virtual HResult GetSurfaceLevel(uint32_t level, std::shared_ptr<Surface>* surface) = 0;
};

class Device {
public:
    virtual ~Device() = default;

    // D3D_OK, D3DERR_DEVICELOST while the device cannot be used, or
    // D3DERR_DEVICENOTRESET once it can be reset.
    virtual HResult TestCooperativeLevel() = 0;
    // Recreates the back buffer from the parameters (filled in where they
    // were 0) and restores every state to its default. Every default-pool
    // resource must have been released before.
    virtual HResult Reset(PresentParameters* parameters) = 0;
    // Shows the back buffer in the device window.
    virtual HResult Present() = 0;
    virtual HResult GetBackBuffer(uint32_t index, std::shared_ptr<Surface>* surface) = 0;

    // Clears the current render target (D3DCLEAR_TARGET), depth and stencil
    // (D3DCLEAR_ZBUFFER, D3DCLEAR_STENCIL) within the rectangles, or all of
    // the viewport when none are given.
    virtual HResult Clear(std::span<const Rect> rects, uint32_t flags, Color color, float z, uint32_t stencil) = 0;
    virtual HResult BeginScene() = 0;
    virtual HResult EndScene() = 0;

    virtual HResult SetViewport(const Viewport& viewport) = 0;
    virtual HResult GetViewport(Viewport* viewport) = 0;
    virtual HResult SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual HResult GetRenderState(uint32_t state, uint32_t* value) = 0;
    virtual HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) = 0;
    // A null texture unbinds the stage.
    virtual HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) = 0;

    // levels 0: the full chain of mip levels.
    virtual HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                  Pool pool, std::shared_ptr<Texture>* texture) = 0;
    virtual HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                              MultiSampleType multiSample, std::shared_ptr<Surface>* surface) = 0;
    // A null colour surface keeps the current one; a null depth surface
    // draws without depth. Sets the viewport to the whole new target.
    virtual HResult SetRenderTarget(std::shared_ptr<Surface> color, std::shared_ptr<Surface> depthStencil) = 0;
    virtual HResult GetRenderTarget(std::shared_ptr<Surface>* surface) = 0;
    virtual HResult GetDepthStencilSurface(std::shared_ptr<Surface>* surface) = 0;

    // Whether the bound states and textures draw in one pass; *passes gets
    // the number of passes the set-up needs.
    virtual HResult ValidateDevice(uint32_t* passes) = 0;
    // The device's own mouse cursor: shown or hidden, and moved to a screen
    // point (flags D3DCURSOR_IMMEDIATE_UPDATE or 0).
    virtual bool ShowCursor(bool show) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
};

class Direct3D {
public:
    virtual ~Direct3D() = default;

    virtual uint32_t GetAdapterCount() = 0;
    virtual HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* identifier) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;
    virtual HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* displayMode) = 0;
    virtual HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* displayMode) = 0;
    virtual HResult CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat, Format backBufferFormat,
                                    bool windowed) = 0;
    virtual HResult CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                                      ResourceType resourceType, Format checkFormat) = 0;
    virtual HResult CheckDeviceMultiSampleType(uint32_t adapter, DeviceType type, Format surfaceFormat, bool windowed,
                                               MultiSampleType multiSample) = 0;
    virtual HResult CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                           Format renderTargetFormat, Format depthStencilFormat) = 0;
    virtual HResult GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps* caps) = 0;
    // parameters are filled in where they were left 0. The device is shared:
    // whoever still holds it after the creator let go keeps it alive.
    virtual HResult CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow, uint32_t behaviorFlags,
                                 PresentParameters* parameters, std::shared_ptr<Device>* device) = 0;
};

enum class GfxBackend {
    kHeadless,  // no display: records every call (headless_direct3d.h)
};

struct Direct3DOptions {
    GfxBackend backend = GfxBackend::kHeadless;
};

// The Direct3D object of the chosen backend; null when sdkVersion is not
// D3D_SDK_VERSION or the backend cannot start. An installed factory makes it
// instead (tests script adapters, modes and failures that way).
std::unique_ptr<Direct3D> Direct3DCreate(uint32_t sdkVersion, const Direct3DOptions& options = {});

using Direct3DFactory = std::function<std::unique_ptr<Direct3D>()>;
// Installs a factory for Direct3DCreate; an empty one restores the backend's own.
void SetDirect3DFactory(Direct3DFactory factory);

class ScopedDirect3DFactory {
public:
    explicit ScopedDirect3DFactory(Direct3DFactory factory) { SetDirect3DFactory(std::move(factory)); }
    ~ScopedDirect3DFactory() { SetDirect3DFactory({}); }
    ScopedDirect3DFactory(const ScopedDirect3DFactory&) = delete;
    ScopedDirect3DFactory& operator=(const ScopedDirect3DFactory&) = delete;
};

}  // namespace platform::gfx
