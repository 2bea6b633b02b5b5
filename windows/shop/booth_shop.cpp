/*
 * Keeps one booth shop state for the whole process; closing clears the three open flags and leaves
 * boothId as it was.
 */
#include "windows/shop/booth_shop.h"

#include "windows/shop/shop_row_edits.h"

BoothShopState& GetBoothShopState() {
    static BoothShopState state;
    return state;
}

void CloseBoothShopWindows() {
    CShopBuyWnd::Instance().open = false;
    CShopSellWnd::Instance().open = false;
    GetBoothShopState().open = false;
}
