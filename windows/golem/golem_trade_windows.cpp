#include "windows/golem/golem_trade_windows.h"

CGolemSellShopSetWnd& CGolemSellShopSetWnd::Instance() {
    static CGolemSellShopSetWnd window;
    return window;
}

CGolemWHouseManager& CGolemWHouseManager::Instance() {
    static CGolemWHouseManager manager;
    return manager;
}

CGolemWHouseWnd& CGolemWHouseWnd::Instance() {
    static CGolemWHouseWnd window;
    return window;
}

CGolemShopManager& CGolemShopManager::Instance() {
    static CGolemShopManager manager;
    return manager;
}

CGolemSellShopWnd& CGolemSellShopWnd::Instance() {
    static CGolemSellShopWnd window;
    return window;
}

CGolemHockWnd& CGolemHockWnd::Instance() {
    static CGolemHockWnd window;
    return window;
}
