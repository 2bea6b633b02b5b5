#include "game/golem_shop_state.h"

#include "chara/chara_manager.h"

namespace {

bool g_golemShopOpen = false;

}  // namespace

bool GolemShopOwnerOverloaded() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr && manager->IsLoadOver(false);
}

bool IsGolemShopOpen() {
    // The carry check runs first: an overload reaches the log once.
    const bool overloaded = GolemShopOwnerOverloaded();
    return g_golemShopOpen && !overloaded;
}

bool IsGolemShopFlagSet() { return g_golemShopOpen; }

void SetGolemShopOpen(bool open) { g_golemShopOpen = open; }
