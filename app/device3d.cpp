#include "app/device3d.h"

#include "app/settings/client_settings.h"
#include "app/shell_state.h"
#include "engine3d/render_state_cache.h"
#include "platform/window/window_system.h"

namespace {

struct DeviceState {
    bool direct3D = false;
    bool device = false;
    bool active = false;
    bool ready = false;
    bool inScene = false;
    int32_t windowedMode = 1;
    platform::WindowHandle window;
};
DeviceState g_device;

}  // namespace

int32_t CreateDirect3D(bool) {
    g_device.direct3D = true;
    return 1;
}

int32_t CreateDevice3D() {
    if (!g_device.direct3D || !g_device.window) return -1;
    platform::WindowSystem& ws = platform::GetWindowSystem();
    ws.SetWindowStyle(g_device.window, platform::WS_VISIBLE | kMainWindowStyle);
    ws.ShowWindow(g_device.window, platform::SW_SHOW);
    g_device.device = true;
    g_device.active = true;
    g_device.ready = true;
    return 0;
}

int32_t TestDeviceCooperative() {
    if (!g_device.active || !g_device.ready) return static_cast<int32_t>(0x80004005u);
    return 0;
}

bool IsDeviceReady() { return g_device.ready; }
bool IsFullScreen() { return g_device.windowedMode == 0; }

void ReleaseDirect3D() {
    g_device = DeviceState{};
}

void SetDeviceWindow(platform::WindowHandle window) { g_device.window = window; }

void SetClientRegion(platform::WindowHandle window) {
    if (g_device.windowedMode == 0) return;
    platform::WindowSystem& ws = platform::GetWindowSystem();
    platform::Rect windowRect;
    platform::Rect clientRect;
    if (!ws.GetWindowRect(window, windowRect) || !ws.GetClientRect(window, clientRect)) return;
    platform::Point origin{0, 0};
    ws.ClientToScreen(window, origin);
    platform::Rect region{origin.x - windowRect.left, origin.y - windowRect.top,
                          origin.x - windowRect.left + clientRect.Width(),
                          origin.y - windowRect.top + clientRect.Height()};
    ws.SetWindowRegion(window, region);
}

bool DeviceHasDisplayMode(int32_t width, int32_t height) { return width >= 1024 || height >= 768; }

void GetFullScreenModeSize(int32_t* width, int32_t* height) {
    const SettingsBlock& s = GetClientSettings().block;
    *width = s.FullX;
    *height = s.FullY;
}

void SetFullViewport() {}
void ClearDeviceTarget(uint32_t, float, uint32_t) {}

bool DeviceBeginScene() {
    if (!g_device.device || g_device.inScene) return false;
    g_device.inScene = true;
    return true;
}

void DeviceEndScene() { g_device.inScene = false; }
void DevicePresent() {}

void SetDefaultRenderStates() { GetDrawList2D().Begin(); }

void UnbindAllTextures() {
    GetDrawList2D().End();
    RenderStateCache& cache = GetRenderStateCache();
    for (const void*& texture : cache.stageTexture) texture = nullptr;
}
