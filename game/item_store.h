#pragma once
// The item store's map and transfer items as the shell resets them.
#include <cstdint>

// Clears the map items and the transfer items of the item store (logout).
void ResetItemStoreMapItems();
int32_t GetItemStoreMapResets();
