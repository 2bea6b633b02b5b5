/*
 * Keeps one shared record, which a reset sets back to zeros in place.
 */
#include "chara/own_status_points.h"

OwnStatusPoints& GetOwnStatusPoints() {
    static OwnStatusPoints points;
    return points;
}

void ResetOwnStatusPoints() { GetOwnStatusPoints() = OwnStatusPoints{}; }
