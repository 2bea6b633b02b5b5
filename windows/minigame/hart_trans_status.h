#pragma once
// The running Hart transfer (least version of its manager and windows): its
// end time, value and kind, the bonus parameters of its kind for the own
// player's class, and whether the icon and status windows are open. Main
// thread only.
#include <array>
#include <cstdint>

class CHartTransStatusMng {
public:
    static CHartTransStatusMng& Instance();
    void Start(uint32_t endTime, uint16_t value, uint8_t kind, const std::array<int32_t, 5>& bonus);
    void Reset();

    bool active = false;
    uint32_t endTime = 0;
    uint16_t value = 0;
    uint8_t kind = 0;
    std::array<int32_t, 5> bonus{};
    bool iconOpen = false;
    bool statusWndOpen = false;
    int32_t windowUpdates = 0;
};
