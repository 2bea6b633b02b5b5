#include "engine3d/device_wrapper.h"

namespace {
std::unique_ptr<dxDeviceWrapper> g_wrapper;
}  // namespace

bool dxCreateDeviceWrapper(std::shared_ptr<platform::gfx::Device> device) {
    if (!device) return false;
    g_wrapper = std::make_unique<dxDeviceWrapper>();
    g_wrapper->device = std::move(device);
    return true;
}

void dxDestroyDeviceWrapper() { g_wrapper.reset(); }

dxDeviceWrapper* GetDeviceWrapper() { return g_wrapper.get(); }

platform::gfx::Device* GetEngineDevice() { return g_wrapper ? g_wrapper->device.get() : nullptr; }
