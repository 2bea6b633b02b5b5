#include "windows/war/daily_dungeon.h"

CDailyDungeonWnd& CDailyDungeonWnd::Instance() {
    static CDailyDungeonWnd window;
    return window;
}

void CDailyDungeonWnd::Open(uint32_t value, std::vector<uint8_t> codes) {
    if (codes.size() > kMaxCodes) codes.resize(kMaxCodes);
    value_ = value;
    codes_ = std::move(codes);
    open_ = true;
}
