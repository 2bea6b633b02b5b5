#include "game/golem_shop_state.h"

namespace {

bool g_golemShopOpen = false;

}  // namespace

bool IsGolemShopOpen() { return g_golemShopOpen; }
void SetGolemShopOpen(bool open) { g_golemShopOpen = open; }
