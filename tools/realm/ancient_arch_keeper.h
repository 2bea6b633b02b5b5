#pragma once
// The realm's ancient arch: it offers the captures (8101, then 8102 opens
// the capture window), reads the player's choice (8106) and, for a capture,
// starts it: the capture's time (8107), the move onto the arch map (4605),
// the gimmicks of the first stage (8108, 8109) with a kill count and a time
// limit (8113). A declined choice (-1) gets no answer.
#include <cstdint>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmArchMapId = 80260000;  // a map of kind 11
inline constexpr uint32_t kRealmArchSeconds = 1800;
inline constexpr uint16_t kRealmArchChoiceMsg = 8106;
inline constexpr uint32_t kRealmArchBossObjectId = 119020;
inline constexpr uint32_t kRealmArchAddedSeconds = 600;

class AncientArchKeeper {
public:
    static bool Handles(uint16_t id) { return id == kRealmArchChoiceMsg; }
    // The available captures and the capture window's opening.
    static std::vector<std::vector<uint8_t>> OfferRecords();
    // The answer to a choice record (8106); the own place is where the arch
    // map puts the character.
    static std::vector<std::vector<uint8_t>> Answer(const uint8_t* record, int length, uint8_t cellX, uint8_t cellY);

    // Once the character stands on the arch map: the hall guards' boss (the
    // training dummy, combat NPC 110001) three cells above it (9003, 9000)
    // and ten more minutes (8112).
    static std::vector<std::vector<uint8_t>> ArrivalRecords(uint8_t cellX, uint8_t cellY);

    // The map windows' arch (--map-arch-rooms 1|2): the run of capture 1
    // starts at once (8107) and the character moves onto the arch map at its
    // own cell (4605).
    static std::vector<std::vector<uint8_t>> RoomRunEntryRecords(uint8_t cellX, uint8_t cellY);
    // Once it stands on the arch map: mode 1 starts the stage in the centre
    // room (8114, room 13 of the grid) and names the four halls around it
    // (8110, stages 8, 12, 14, 18); mode 2 puts the character in the great
    // hall, a large room (8109, stage 1). Then the capture's cast stands
    // around the character (8115: two gate stones and a rabbit) and the party
    // mate stands in the same room (her place, and 8111).
    static std::vector<std::vector<uint8_t>> RoomRunRecords(int mode, uint8_t cellX, uint8_t cellY);
};

// Where the map windows' arch puts its cast and the party mate, from the
// character's cell.
inline constexpr int kRealmArchCastOffsets[3][2] = {{8, -14}, {-16, 6}, {4, 10}};
inline constexpr int kRealmArchMateOffset[2] = {-10, -8};

}  // namespace realm
