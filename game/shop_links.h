#pragma once
// The item shop page's try-on links: an address whose last "#" is followed
// by an item id opens the try-on preview for that item instead of leaving
// the page.
#include <cstdint>
#include <functional>
#include <string>

// The shop browser's before-navigate step: with a "#" in the address the
// try-on is asked for the number after the last one (0 when there are no
// digits) and *cancel becomes -1; without one nothing changes.
void ShopBrowserBeforeNavigate(const std::u16string& address, int16_t* cancel);
// The shop window's try-on of an item id (nothing for an unknown item).
void SetShopItemTryOn(std::function<void(int32_t itemId)> tryOn);
