#pragma once
// The close-all entry of a war window that keeps the player from nothing: its
// name, closer, open test and place in CloseAllWindows.
#include <cstdint>

#include "services/window_registry.h"

GameWindowEntry WarWindowEntry(const char* name, void (*close)(), bool (*isOpen)(), int32_t closeOrder);
