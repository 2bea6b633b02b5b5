/*
 * Stores a 64-bit value as two 32-bit halves.
 */
#include "chara/own_shop_value.h"

namespace {

struct ShopValueHalves {
    uint32_t low = 0;
    uint32_t high = 0;
};

ShopValueHalves& Halves() {
    static ShopValueHalves halves;
    return halves;
}

}  // namespace

void SetMyPlayerShopValue(uint64_t value) {
    Halves().low = static_cast<uint32_t>(value);
    Halves().high = static_cast<uint32_t>(value >> 32);
}

// The high half is widened before the shift, or its bits would be lost: high 1 and low 2 give
// 0x100000002.
uint64_t GetMyPlayerShopValue() { return static_cast<uint64_t>(Halves().high) << 32 | Halves().low; }
