/*
 * Builds each golem trade singleton on its first use and keeps it until exit.
 */
#include "windows/golem/golem_trade_windows.h"

CGolemWHouseManager& CGolemWHouseManager::Instance() {
    static CGolemWHouseManager manager;
    return manager;
}

CGolemWHouseWnd& CGolemWHouseWnd::Instance() {
    static CGolemWHouseWnd window;
    return window;
}

// Reset() assigns over this same object, so references to the window stay valid.
CGolemHockWnd& CGolemHockWnd::Instance() {
    static CGolemHockWnd window;
    return window;
}
