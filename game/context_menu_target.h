#pragma once
// The object the player-action code last opened a context menu for; windows
// that answer for that object (the ride choice) read it.
#include <cstdint>

void SetContextMenuObjectId(uint32_t objectId);
uint32_t GetContextMenuObjectId();
