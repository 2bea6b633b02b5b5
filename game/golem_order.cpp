/*
 * Hands out one shared golem set-up state, created on first use.
 */
#include "game/golem_order.h"

GolemOrderState& GetGolemOrderState() {
    static GolemOrderState state;
    return state;
}
