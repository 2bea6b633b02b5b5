#pragma once
// The drawing device of the client: the adapter, device and display-mode
// lists and the device choice, creation for the main window with the fixed
// shaders and the engine-wide device resources, recovery from lost devices
// and window size changes, and the switch between a window and full screen
// (a display-mode change with a borderless window; the device itself always
// renders windowed). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/direct3d.h"
#include "platform/window/messages.h"
#include "services/device_formats.h"
#include "engine3d/ui_pass_states.h"  // SetDefaultRenderStates, UnbindAllTextures

// Bounds of the lists.
constexpr size_t kMaxAdapters = 10;
constexpr size_t kMaxDevicesPerAdapter = 5;
constexpr size_t kMaxModesPerDevice = 150;
constexpr size_t kMaxDistinctModes = 100;
constexpr size_t kMaxFormats = 20;

// Window styles of the device window.
constexpr uint32_t kDeviceWindowedStyle = 0x10CA0000;    // visible, caption, system menu, minimise box
constexpr uint32_t kDeviceFullScreenStyle = 0x90080000;  // popup, visible, system menu

// ModeInfo, DeviceInfo and AdapterInfo (the adapter, device and display-mode
// lists): services/device_formats.h.

// 1, or 0 when the device object or its device list cannot be made (the
// error box for the list's code has been shown then).
int32_t CreateDirect3D(bool useDepthBuffer);
// Lists adapters, modes and devices and picks the device: 0 or an error code.
int32_t BuildDeviceList();
bool FindDepthStencilFormat(uint32_t adapter, platform::gfx::DeviceType type, platform::gfx::Format target,
                            platform::gfx::Format* result);
// 0, or a negative code when the device cannot be created.
int32_t CreateDevice3D();
int32_t InitDeviceEnvironment();
int32_t LoadFixedShaders();
int32_t RestoreDeviceResources();
int32_t InvalidateDeviceResources();
int32_t DeleteDeviceResources();
// Destroys and recreates the device; E_FAIL (after ShutdownClient) on failure.
int32_t RebuildDevice();
int32_t ResetDeviceForSize(int32_t oldWidth, int32_t oldHeight);
// 0 when the device can be drawn on this frame, else an error code.
int32_t TestDeviceCooperative();
bool IsDeviceReady();
bool IsDeviceActive();
bool IsFullScreen();
void ToggleScreenMode();
int32_t ChangeScreenMode(bool fullScreen, int32_t width, int32_t height, int32_t bitsPerPixel);
int32_t SwitchToWindowedDevice();
void LeaveFullscreenMinimised();
void ReenterFullscreen();
// After a move or size loop: 1 after a fatal failure, else 0.
int32_t HandlePossibleSizeChange();
void ReleaseDirect3D();

void SetDeviceWindow(platform::WindowHandle window);
// Windowed only: clips the window to its client area.
void SetClientRegion(platform::WindowHandle window);
void RemoveWindowRegion(platform::WindowHandle window);

// For off-screen render targets: 0 when none fits or without a device object.
platform::gfx::Format PickDepthStencilFormat(platform::gfx::Format adapterFormat);
platform::gfx::Format PickRenderTargetTextureFormat(platform::gfx::Format adapterFormat);

// Helpers of the window procedure.
void SetDeviceActiveFlag();
// WM_PAINT: shows the last frame while the device is not ready in a window.
void PresentWhileDevicePaused();
// WM_SETCURSOR: hides the system cursor for the device's; true when done.
bool ShowDeviceCursorForWindow();
// Applies the cursor setting again: with the hardware cursor the system
// cursor is hidden and the device's shown.
void RefreshMouseCursor();
// WM_MOUSEMOVE: the device cursor follows the mouse.
void MoveDeviceCursorToMouse();

// Accessors.
platform::gfx::SurfaceDesc GetBackBufferDesc();
const DeviceInfo* GetCurrentDeviceInfo();
const std::vector<AdapterInfo>& GetAdapterInfos();
uint32_t GetCurrentAdapter();
platform::gfx::Viewport GetDeviceViewport();
const platform::gfx::PresentParameters& GetPresentParameters();
platform::gfx::Direct3D* GetDirect3D();
// Whether the chosen device lists a display mode of that size.
bool DeviceHasDisplayMode(int32_t width, int32_t height);
// Size of the full-screen mode in use.
void GetFullScreenModeSize(int32_t* width, int32_t* height);
// Lines this module wrote to the client log, oldest first (at most 64 kept).
const std::vector<std::u16string>& GetDeviceLogLines();

void SetFullViewport();
void ClearDeviceTarget(uint32_t argb, float depth, uint32_t stencil);
bool DeviceBeginScene();
void DeviceEndScene();
void DevicePresent();

