/*
 * Keeps one shared record; a reset assigns defaults in place, so references to it stay valid.
 */
#include "chara/own_player_values.h"

OwnPlayerValues& GetOwnPlayerValues() {
    static OwnPlayerValues values;
    return values;
}

void ResetOwnPlayerValues() { GetOwnPlayerValues() = OwnPlayerValues{}; }
