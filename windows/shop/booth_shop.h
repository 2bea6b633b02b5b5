#pragma once
// The booth shop of a castle furniture as the shop manager keeps it: which
// booth the open shop buy or sell window belongs to. Least version: the
// booth id and the windows' closing; the shop manager's other shops keep
// their own state. Main thread only.
#include <cstdint>

struct BoothShopState {
    static constexpr int32_t kBoothShopKind = 10;
    uint32_t boothId = 0;
    bool open = false;
};
BoothShopState& GetBoothShopState();
// Closes the open shop buy and sell windows of the booth.
void CloseBoothShopWindows();
