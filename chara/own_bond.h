#pragma once
// The own player's bond: its leader and members in order, and the player's
// role in it. Held while an own player exists; the bond handlers fill it.
#include <array>
#include <cstdint>

struct OwnBondRecord {
    uint32_t leaderId = 0;
    std::array<uint32_t, 8> memberIds{};
    int32_t role = 0;  // 1: the own player leads the bond
};

// False (out untouched) while there is no own player.
bool GetOwnBondRecord(OwnBondRecord* out);
// Stores the record (null: no own player any more).
void SetOwnBondRecord(const OwnBondRecord* record);
