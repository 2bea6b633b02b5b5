#pragma once
// The castle siege registration window and the military gauge (least
// versions): the values the server stored for them and whether they are open.
#include <array>
#include <cstdint>
#include <string>

struct CastleWarRegistration {
    int32_t state = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    bool open = false;
    std::string layout;
};
CastleWarRegistration& GetCastleWarRegistration();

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
