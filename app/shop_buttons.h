#pragma once
// The desktop's cash-shop and lottery shortcut buttons.
#include <cstdint>

// Show, refresh or remove the shortcut windows by the edition switches and
// the account's channel type.
void RefreshChargeShopOpenButton();
void RefreshLotOfVYROpenButton();
// How often each was refreshed (the shortcut windows are not built yet).
int32_t GetChargeShopButtonRefreshCount();
int32_t GetLotOfVYRButtonRefreshCount();
