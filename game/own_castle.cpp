/*
 * Keeps the one own-castle state, built on first use and shared by reference.
 */
#include "game/own_castle.h"

OwnCastleState& GetOwnCastleState() {
    static OwnCastleState state;
    return state;
}
