#pragma once
// A headless device with the engine's wrapper, made once for a fuzz target
// whose reader creates textures.
#include <memory>

#include "engine3d/device_wrapper.h"
#include "platform/gfx/headless_direct3d.h"

// The device's call log is emptied for every input, so that long runs do not
// grow it.
inline void EnsureEngineDevice() {
    static platform::gfx::HeadlessDevice* device = [] {
        static platform::gfx::HeadlessDirect3D d3d;
        platform::gfx::PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 64;
        p.backBufferHeight = 64;
        std::shared_ptr<platform::gfx::Device> device;
        d3d.CreateDevice(0, platform::gfx::D3DDEVTYPE_HAL, {}, platform::gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                         &device);
        dxCreateDeviceWrapper(device);
        return dynamic_cast<platform::gfx::HeadlessDevice*>(device.get());
    }();
    device->ClearCalls();
}
