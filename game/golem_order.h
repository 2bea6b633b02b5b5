#pragma once
// The golem being set up: the item serial of the golem whose set-up window
// is open (the placement rules keep it) and the order flag, set while a
// set-up runs. Main thread only.
#include <cstdint>

struct GolemOrderState {
    bool ordering = false;
    uint32_t setupSerial = 0;
};
GolemOrderState& GetGolemOrderState();
