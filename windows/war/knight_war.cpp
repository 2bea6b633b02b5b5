#include "windows/war/knight_war.h"

KnightWarState& GetKnightWarState() {
    static KnightWarState state;
    return state;
}

void ResetKnightWarState() { GetKnightWarState() = KnightWarState{}; }
