/*
 * Holds one shared state, built on first use and reset in place.
 */
#include "windows/war/war_orders.h"

WarOrderData& GetWarOrderData() {
    static WarOrderData data;
    return data;
}

void ResetWarOrderData() { GetWarOrderData() = WarOrderData{}; }
