#pragma once
// The own player's bond list as the bond messages keep it: the current
// value, the bond count, the bond value, the entries by position (each a
// character id, a name and two values), and the player's own position in
// the list (its index + 1; 0 while it is not listed). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct BondEntry {
    uint32_t charaId = 0;
    std::u16string name;  // at most 255 characters
    uint32_t valueA = 0;
    uint8_t valueB = 0;
};

struct OwnBondList {
    uint32_t value = 0;
    int8_t count = 0;
    uint32_t bondValue = 0;
    std::vector<BondEntry> entries;
    int32_t ownPosition = 0;

    // Largest position a list entry may take.
    static constexpr int32_t kMaxPosition = 127;
    // Removes the entry of the character: the last one by shortening the
    // list, another by moving the later ones down; the player's own entry
    // (ownCharaId) only empties the list's first place.
    void Remove(uint32_t charaId, uint32_t ownCharaId);
    // Stores an entry at a position (0..127) and follows the player's own
    // position and the count.
    void Store(int32_t position, BondEntry entry, uint32_t ownCharaId);
};

OwnBondList& GetOwnBondList();
void ResetOwnBondList();
