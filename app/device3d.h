#pragma once
// The Direct3D-style device of the client as start-up, the frame and the
// shutdown use it: creation for the main window, the per-frame recovery
// check, the scene bracket, clearing and presenting, and the 2D state bracket.
#include <cstdint>

#include "platform/window/messages.h"

// 1, or 0 when the device object or its device list cannot be made.
int32_t CreateDirect3D(bool useDepthBuffer);
// 0, or a negative code when the device cannot be created.
int32_t CreateDevice3D();
// 0 when the device can be drawn on this frame, else an error code.
int32_t TestDeviceCooperative();
bool IsDeviceReady();
bool IsFullScreen();
void ReleaseDirect3D();

void SetDeviceWindow(platform::WindowHandle window);
// Windowed only: clips the window to its client area.
void SetClientRegion(platform::WindowHandle window);
// Whether the chosen device lists a display mode of that size.
bool DeviceHasDisplayMode(int32_t width, int32_t height);
// Size of the full-screen mode in use.
void GetFullScreenModeSize(int32_t* width, int32_t* height);

void SetFullViewport();
void ClearDeviceTarget(uint32_t argb, float depth, uint32_t stencil);
bool DeviceBeginScene();
void DeviceEndScene();
void DevicePresent();

// Bracket of the 2D interface passes.
void SetDefaultRenderStates();
void UnbindAllTextures();
