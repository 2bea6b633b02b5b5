#include "app/device3d.h"

#include <memory>
#include <vector>

#include "app/error_box.h"
#include "app/settings/client_settings.h"
#include "app/shell_state.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/render_state_cache.h"
#include "platform/gfx/direct3d.h"
#include "platform/window/window_system.h"

using namespace platform::gfx;

namespace {

constexpr uint32_t kWindowedStyle = 0x10CA0000;  // visible, caption, system menu, minimise box

struct DeviceState {
    std::unique_ptr<Direct3D> direct3D;
    std::shared_ptr<Device> device;
    bool useDepthBuffer = true;
    bool active = false;
    bool ready = false;
    int32_t windowedMode = 1;
    uint32_t adapter = 0;
    DisplayMode desktopMode;
    std::vector<DisplayMode> modes;  // kept modes: at least 1024 wide or 768 high
    PresentParameters present;
    Viewport viewport;
    platform::WindowHandle window;
};
DeviceState& State() {
    static DeviceState state;
    return state;
}

// The adapter's modes of at least 1024 x 768 in either direction, and its
// desktop mode. The full device list (formats, depth formats, vertex
// processing) comes with the device set-up.
int32_t BuildDeviceList() {
    DeviceState& d = State();
    if (d.direct3D->GetAdapterCount() == 0) return kErrNoDirect3DDevice;
    d.adapter = 0;
    if (Failed(d.direct3D->GetAdapterDisplayMode(d.adapter, &d.desktopMode))) return kErrNoDirect3DDevice;
    d.modes.clear();
    for (uint32_t i = 0, n = d.direct3D->GetAdapterModeCount(d.adapter); i < n; ++i) {
        DisplayMode mode;
        if (Failed(d.direct3D->EnumAdapterModes(d.adapter, i, &mode))) continue;
        if (mode.width < 1024 && mode.height < 768) continue;
        d.modes.push_back(mode);
    }
    DeviceCaps caps;
    if (Failed(d.direct3D->GetDeviceCaps(d.adapter, D3DDEVTYPE_HAL, &caps)) ||
        Failed(d.direct3D->CheckDeviceType(d.adapter, D3DDEVTYPE_HAL, d.desktopMode.format,
                                           d.desktopMode.format, true))) {
        return kErrNoWindowedDevice;
    }
    return 0;
}

}  // namespace

int32_t CreateDirect3D(bool useDepthBuffer) {
    DeviceState& d = State();
    d.useDepthBuffer = useDepthBuffer;
    d.direct3D = Direct3DCreate(D3D_SDK_VERSION);
    if (!d.direct3D) return 0;
    int32_t result = BuildDeviceList();
    if (result != 0) {
        ShowDirect3DError(result, nullptr);
        d.direct3D.reset();
        return 0;
    }
    return 1;
}

int32_t CreateDevice3D() {
    DeviceState& d = State();
    if (!d.direct3D || !d.window) return E_FAIL;
    platform::WindowSystem& ws = platform::GetWindowSystem();
    ws.SetWindowStyle(d.window, kWindowedStyle);
    ws.ShowWindow(d.window, platform::SW_SHOW);

    const ShellState& shell = GetShellState();
    d.present = PresentParameters{};
    d.present.windowed = true;
    d.present.backBufferCount = 1;
    d.present.swapEffect = D3DSWAPEFFECT_DISCARD;
    d.present.enableAutoDepthStencil = d.useDepthBuffer;
    d.present.autoDepthStencilFormat = D3DFMT_D16;
    d.present.deviceWindow = d.window;
    if (ws.IsIconic(d.window)) {
        const SettingsBlock& s = GetClientSettings().block;
        d.present.backBufferWidth = static_cast<uint32_t>(s.WinX);
        d.present.backBufferHeight = static_cast<uint32_t>(s.WinY);
    } else {
        d.present.backBufferWidth = static_cast<uint32_t>(shell.clientRect.Width());
        d.present.backBufferHeight = static_cast<uint32_t>(shell.clientRect.Height());
    }
    d.present.backBufferFormat = d.desktopMode.format;
    std::shared_ptr<Device> device;
    HResult result = d.direct3D->CreateDevice(d.adapter, D3DDEVTYPE_HAL, d.window,
                                              D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                              &d.present, &device);
    if (Failed(result)) return result;
    if (!dxCreateDeviceWrapper(device)) return E_FAIL;
    d.device = std::move(device);
    d.viewport = Viewport{0, 0, d.present.backBufferWidth, d.present.backBufferHeight, 0.0f, 1.0f};
    d.device->SetViewport(d.viewport);
    d.active = true;
    d.ready = true;
    return 0;
}

int32_t TestDeviceCooperative() {
    DeviceState& d = State();
    if (!d.active || !d.ready || !d.device) return E_FAIL;
    HResult result = d.device->TestCooperativeLevel();
    if (Succeeded(result)) return 0;
    if (result == D3DERR_DEVICELOST) return E_FAIL;
    if (result != D3DERR_DEVICENOTRESET) return result;
    // The device can be reset now.
    d.ready = false;
    result = d.device->Reset(&d.present);
    if (Succeeded(result)) {
        d.device->SetViewport(d.viewport);
        d.ready = true;
        return 0;
    }
    return result;
}

bool IsDeviceReady() { return State().ready; }
bool IsFullScreen() { return State().windowedMode == 0; }

void ReleaseDirect3D() {
    DeviceState& d = State();
    d.active = false;
    d.ready = false;
    if (d.device) {
        dxDestroyDeviceWrapper();
        d.device.reset();
    }
    d.direct3D.reset();
    d.window = {};
}

void SetDeviceWindow(platform::WindowHandle window) { State().window = window; }

void SetClientRegion(platform::WindowHandle window) {
    if (State().windowedMode == 0) return;
    platform::WindowSystem& ws = platform::GetWindowSystem();
    platform::Rect windowRect;
    platform::Rect clientRect;
    if (!ws.GetWindowRect(window, windowRect) || !ws.GetClientRect(window, clientRect)) return;
    platform::Point origin{0, 0};
    ws.ClientToScreen(window, origin);
    const int32_t left = origin.x - windowRect.left;
    const int32_t top = origin.y - windowRect.top;
    ws.SetWindowRegion(window, platform::Rect{left, top, left + clientRect.Width(), top + clientRect.Height()});
}

bool DeviceHasDisplayMode(int32_t width, int32_t height) {
    for (const DisplayMode& mode : State().modes) {
        if (static_cast<int32_t>(mode.width) == width && static_cast<int32_t>(mode.height) == height) return true;
    }
    return false;
}

void GetFullScreenModeSize(int32_t* width, int32_t* height) {
    const SettingsBlock& s = GetClientSettings().block;
    *width = s.FullX;
    *height = s.FullY;
}

void SetFullViewport() {
    DeviceState& d = State();
    if (d.device) d.device->SetViewport(d.viewport);
}

void ClearDeviceTarget(uint32_t argb, float depth, uint32_t stencil) {
    DeviceState& d = State();
    if (!d.device) return;
    uint32_t flags = D3DCLEAR_TARGET | (d.useDepthBuffer ? D3DCLEAR_ZBUFFER : 0);
    d.device->Clear({}, flags, argb, depth, stencil);
}

bool DeviceBeginScene() {
    DeviceState& d = State();
    return d.device && Succeeded(d.device->BeginScene());
}

void DeviceEndScene() {
    if (State().device) State().device->EndScene();
}

void DevicePresent() {
    if (State().device) State().device->Present();
}

void SetDefaultRenderStates() {
    GetDrawList2D().Begin();
    Device* device = State().device.get();
    if (!device) return;
    const std::pair<uint32_t, uint32_t> states[] = {
        {D3DRS_ZENABLE, 0}, {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {D3DRS_FILLMODE, D3DFILL_SOLID}, {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_STENCILENABLE, 0}, {D3DRS_CLIPPING, 1}, {D3DRS_EDGEANTIALIAS, 0},
        {D3DRS_MULTISAMPLEANTIALIAS, 0}, {D3DRS_CLIPPLANEENABLE, 0}, {D3DRS_VERTEXBLEND, 0},
        {D3DRS_INDEXEDVERTEXBLENDENABLE, 0}, {D3DRS_FOGENABLE, 0}, {D3DRS_LASTPIXEL, 1}};
    for (const auto& [state, value] : states) device->SetRenderState(state, value);
    const std::pair<uint32_t, uint32_t> stage0[] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_DIFFUSE},
        {D3DTSS_ALPHAOP, D3DTOP_MODULATE}, {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {D3DTSS_MINFILTER, D3DTEXF_POINT}, {D3DTSS_MAGFILTER, D3DTEXF_POINT}, {D3DTSS_MIPFILTER, D3DTEXF_NONE},
        {D3DTSS_TEXCOORDINDEX, 0}, {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}};
    for (const auto& [type, value] : stage0) device->SetTextureStageState(0, type, value);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void UnbindAllTextures() {
    GetDrawList2D().End();
    Device* device = State().device.get();
    RenderStateCache& cache = GetRenderStateCache();
    for (uint32_t stage = 0; stage < 4; ++stage) {
        if (cache.caching && !cache.stageTexture[stage]) continue;
        if (device) device->SetTexture(stage, nullptr);
        cache.stageTexture[stage] = nullptr;
    }
}
