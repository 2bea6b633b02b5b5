#pragma once
// The flying castle the player stands in, as the player action rules keep
// it: the ring that owns the castle (0 none) and whether it is the player's
// own ring's (set and cleared by the ring messages). Main thread only.
#include <cstdint>

struct OwnCastleState {
    int32_t castleRingId = 0;
    bool inOwnCastle = false;
};
OwnCastleState& GetOwnCastleState();
