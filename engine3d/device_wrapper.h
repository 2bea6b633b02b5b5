#pragma once
// The engine's record of the drawing device it draws through.
#include <memory>

#include "platform/gfx/direct3d.h"

struct dxDeviceWrapper {
    std::shared_ptr<platform::gfx::Device> device;  // null before device creation
};

// Creates the engine's record for a new device; false refuses the device.
bool dxCreateDeviceWrapper(std::shared_ptr<platform::gfx::Device> device);
// Releases the record (last step of deleting the device resources).
void dxDestroyDeviceWrapper();
// The record, or null when there is no device.
dxDeviceWrapper* GetDeviceWrapper();
// The device of the record, or null.
platform::gfx::Device* GetEngineDevice();
