/*
 * Keeps one pair of release and restore hooks per owner in an array indexed by the owner's enum
 * value; installing again replaces the earlier pair.
 */
#include "services/device_resource_hooks.h"

#include <array>
#include <utility>

namespace {

using O = DeviceResourceOwner;

std::array<DeviceResourceHooks, static_cast<size_t>(O::kCount)>& Hooks() {
    // Built on first use, so hooks can be installed even during static initialisation.
    static std::array<DeviceResourceHooks, static_cast<size_t>(O::kCount)> hooks;
    return hooks;
}

}  // namespace

void SetDeviceResourceHooks(DeviceResourceOwner owner, DeviceResourceHooks hooks) {
    if (owner >= O::kCount) return;
    Hooks()[static_cast<size_t>(owner)] = std::move(hooks);
}

void ClearDeviceResourceHooks() {
    for (auto& hooks : Hooks()) hooks = {};
}

const DeviceResourceHooks& GetDeviceResourceHooks(DeviceResourceOwner owner) {
    return Hooks()[static_cast<size_t>(owner)];
}
