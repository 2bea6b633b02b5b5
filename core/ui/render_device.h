#pragma once
// Small global services of the render device: device-event broadcasts to
// every draw object, the shared 2D draw list's device buffers, the probe of
// single-pass texture blending, the mip filter of render-state descriptions
// and the hardware mouse cursor. Main thread only.
#include <cstdint>

struct dxRenderStateDesc;

// 1 when every draw object reported success; every object is called.
int32_t InitAllDeviceObjects();
int32_t RestoreAllDeviceObjects();
int32_t InvalidateAllDeviceObjects();
int32_t DeleteAllDeviceObjects();

// After the device is created or reset: the 2D draw list's command buffer
// (1 MiB) and room for 1024 quads. False when they exist already.
bool CreateSharedDeviceBuffers();
// Before a device reset.
void ReleaseSharedDeviceBuffers();

// Whether two textures blend in one pass on this device; the result is kept.
bool ProbeSinglePassBlend();
bool IsSinglePassBlendSupported();

// The mip-filter setting: 0 none, 2 linear, anything else point.
void SetMipFilterSetting(uint32_t value);
uint32_t GetMipFilterSetting();
// Replaces the mip filter of each stage of the description that sets one
// (a non-zero value) by the filter of the setting.
void ApplyMipFilterSetting(const dxRenderStateDesc& description);

// The hardware-cursor flag (initially on). Switching it on shows the device
// cursor at the mouse position.
void SetHardwareCursor(bool on);
bool IsHardwareCursor();
