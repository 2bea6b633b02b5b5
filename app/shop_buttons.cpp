#include "app/shop_buttons.h"

namespace {

struct ShortcutButtons {
    int32_t chargeShopRefreshes = 0;
    int32_t lotteryRefreshes = 0;
};

ShortcutButtons& Buttons() {
    static ShortcutButtons buttons;
    return buttons;
}

}  // namespace

void RefreshChargeShopOpenButton() { ++Buttons().chargeShopRefreshes; }
void RefreshLotOfVYROpenButton() { ++Buttons().lotteryRefreshes; }
int32_t GetChargeShopButtonRefreshCount() { return Buttons().chargeShopRefreshes; }
int32_t GetLotOfVYRButtonRefreshCount() { return Buttons().lotteryRefreshes; }
