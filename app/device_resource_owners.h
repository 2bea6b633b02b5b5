#pragma once
// The device set-up's calls of the device resource owners
// (services/device_resource_hooks.h) in a fixed order.
#include "services/device_resource_hooks.h"

// The owners in the order the device set-up restores them, and in the order
// it releases them (the minimap, the system window and the browser window
// release nothing). The NPC talk and choice windows take part only while
// NPC graphics drawing is on.
void RestoreDeviceResourceOwners(bool npcGraphics);
void InvalidateDeviceResourceOwners(bool npcGraphics);
