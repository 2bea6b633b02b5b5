#include "game/item_store.h"

namespace {
int32_t g_resets = 0;
}  // namespace

void ResetItemStoreMapItems() { ++g_resets; }
int32_t GetItemStoreMapResets() { return g_resets; }
