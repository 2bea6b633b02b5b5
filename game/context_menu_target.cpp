/*
 * Keeps a single object id, 0 until the first set.
 */
#include "game/context_menu_target.h"

namespace {
uint32_t g_contextMenuObject = 0;
}  // namespace

void SetContextMenuObjectId(uint32_t objectId) { g_contextMenuObject = objectId; }
uint32_t GetContextMenuObjectId() { return g_contextMenuObject; }
