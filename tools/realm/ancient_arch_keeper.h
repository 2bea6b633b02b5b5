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

class AncientArchKeeper {
public:
    static bool Handles(uint16_t id) { return id == kRealmArchChoiceMsg; }
    // The available captures and the capture window's opening.
    static std::vector<std::vector<uint8_t>> OfferRecords();
    // The answer to a choice record (8106); the own place is where the arch
    // map puts the character.
    static std::vector<std::vector<uint8_t>> Answer(const uint8_t* record, int length, uint8_t cellX, uint8_t cellY);
};

}  // namespace realm
