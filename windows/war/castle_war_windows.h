#pragma once
// The military gauge (least version): the values the server stored for it
// and whether it is open. The castle war registration window is in
// group_battle_reg_wnd.h.
#include <array>
#include <cstdint>
#include <string>

struct MilitaryGaugeData {
    std::array<int32_t, 4> shares{};  // of 10,000
    uint32_t single1 = 0;
    uint32_t single2 = 0;
    uint8_t kind = 0;                  // the last message's kind: 1..4 pick the share that takes the rounding rest
    std::array<uint32_t, 6> values{};  // the last two kept modulo 5
    std::array<uint16_t, 4> pairs{};   // the second pair first
    bool open = false;
    std::string layout;
    std::u16string title;
};
MilitaryGaugeData& GetMilitaryGaugeData();
