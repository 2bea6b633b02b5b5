/*
 * Turns a browser address ending in "#" and digits into a try-on call through one stored callback,
 * then cancels the navigation.
 */
#include "game/shop_links.h"

#include <limits>

namespace {
std::function<void(int32_t)>& TryOn() {
    static std::function<void(int32_t)> tryOn;
    return tryOn;
}
}  // namespace

void SetShopItemTryOn(std::function<void(int32_t)> tryOn) { TryOn() = std::move(tryOn); }

void ShopBrowserBeforeNavigate(const std::u16string& address, int16_t* cancel) {
    const size_t hash = address.rfind(u'#');
    if (hash == std::u16string::npos) return;
    int64_t id = 0;
    for (size_t i = hash + 1; i < address.size() && address[i] >= u'0' && address[i] <= u'9'; ++i) {
        id = id * 10 + (address[i] - u'0');
        // Checked after every digit, so the 64-bit sum cannot overflow however long the digit run
        // is.
        if (id > std::numeric_limits<int32_t>::max()) {
            id = 0;  // no item has such an id
            break;
        }
    }
    if (TryOn()) TryOn()(static_cast<int32_t>(id));
    if (cancel) *cancel = -1;
}
