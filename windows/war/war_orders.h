#pragma once
// The recapture part of the war order state: the player's four contested
// maps, the war timer, and how often the windows and the map markers were
// redrawn. The orders themselves are in war_order_mng.h. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/window_record.h"

// One contested map of the recapture war.
struct WarOrderSlot {
    int32_t orderId = -1;  // the map's id; -1: empty
    uint8_t gauge = 0;     // recapture progress in percent
    uint8_t owner = 0;     // above 0: held by the player's side
};

struct WarOrderData {
    // The two maps without base markers.
    static constexpr int32_t kNoMarkerMaps[2] = {32003001, 22197000};
    static constexpr uint32_t kDefaultOrder = 22198001;

    std::array<WarOrderSlot, 4> slots{};
    int32_t currentIndex = -1;  // the slot shown first (the map the player is on), -1 none
    uint8_t single = 0;         // 1: one map (7114); 0: four maps (7115)
    // The war order timer: 1 running, 2 ended (a result came), 0 none.
    int32_t resultState = 0;
    uint32_t timerSeconds = 0;
    uint32_t timerStart = 0;
    // What was redrawn.
    int32_t markerRedraws = 0;
    int32_t warOrderRedraws = 0;
    int32_t listRebuilds = 0;
    void ClearSlots() {
        slots = {};
        currentIndex = -1;
    }
};
WarOrderData& GetWarOrderData();
void ResetWarOrderData();
