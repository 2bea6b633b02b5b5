/*
 * Registers, for several windows, one callback that reports where the window stands and, where it
 * has a list, one that rebuilds that list. The callbacks look their window up when they are
 * called, not when they are registered, so the answer follows windows that open or close later. A
 * window that is not open gives no rectangle, and its list is left alone.
 */
#include "app/try_on_openers.h"

#include <functional>

#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/charge_shop/point_shop_manager.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/item/item_info.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/stall_windows.h"
#include "windows/shop/try_on_windows.h"
#include "windows/social/browser_window.h"

namespace {

// The window's desktop rectangle while it is open.
bool OpenerRect(const vanta::CCtrlBase* window, vanta::Rect* out) {
    // The null test matters for the browser getter, which returns a pointer; the other getters
    // take the address of a reference. On false, out is left unchanged.
    if (window == nullptr || !window->IsCreated()) return false;
    *out = window->GetAbsRect();
    return true;
}

// Keeps the getter, not a window pointer, and calls it for each rectangle query. An empty refresh
// stays empty, and calling an empty std::function throws, so it has to be tested before use.
TryOnOpener OpenerOf(std::function<vanta::CCtrlBase*()> window, std::function<void()> refresh) {
    TryOnOpener opener;
    opener.rect = [window](vanta::Rect* out) { return OpenerRect(window(), out); };
    opener.refresh = std::move(refresh);
    return opener;
}

}  // namespace

void InstallTryOnOpeners() {
    using namespace try_on_opener;
    RegisterTryOnOpener(kShopBuy, OpenerOf([]() -> vanta::CCtrlBase* { return &CShopBuyWnd::Instance(); }, [] {
                            if (CShopBuyWnd::Instance().IsOpen()) CShopBuyWnd::Instance().RefreshItemList();
                        }));
    RegisterTryOnOpener(kGolemSellShop,
                        OpenerOf([]() -> vanta::CCtrlBase* { return &CGolemSellShopWnd::Instance(); }, [] {
                            if (CGolemSellShopWnd::Instance().IsOpen()) CGolemSellShopWnd::Instance().Refresh();
                        }));
    RegisterTryOnOpener(kStallSell, OpenerOf([]() -> vanta::CCtrlBase* { return &CStallSellWnd::Instance(); }, [] {
                            if (CStallSellWnd::Instance().IsOpen()) CStallSellWnd::Instance().RefreshItemList();
                        }));
    RegisterTryOnOpener(kChargeShop,
                        OpenerOf([]() -> vanta::CCtrlBase* { return &CChargeShopManager::Instance().Window(); }, [] {
                            CChargeShopWindow& shop = CChargeShopManager::Instance().Window();
                            if (shop.IsCreated()) shop.RefreshList();
                        }));
    // nullptr becomes an empty refresh: this opener only gives a rectangle.
    RegisterTryOnOpener(kBrowser, OpenerOf([]() -> vanta::CCtrlBase* { return GetBrowserWnd(); }, nullptr));
    RegisterTryOnOpener(kPointShop,
                        OpenerOf([]() -> vanta::CCtrlBase* { return &CPointShopManager::Instance().Window(); }, [] {
                            CPointShopWindow& shop = CPointShopManager::Instance().Window();
                            if (shop.IsCreated()) shop.RefreshList();
                        }));
    RegisterTryOnOpener(kItemInfo, OpenerOf([]() -> vanta::CCtrlBase* { return &CItemInfo::Instance(); }, nullptr));
}
