#include "windows/golem/golem_shop.h"

namespace {
bool g_open = false;
}

bool IsGolemShopOpen() { return g_open; }
void SetGolemShopOpen(bool open) { g_open = open; }
