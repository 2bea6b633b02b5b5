#pragma once
// The flying castle's expansion shop and the elekitel laboratory card on the
// realm. With --castle-expansion 1 the own ring's castle reports its EX points
// (8222) and every expansion's state (8340: the garden gate and the awning
// obtained, the lantern hall, the sky dock, the bazaar tent and the great hall
// to obtain, the others out of reach) after the scripted map change. A request
// for an expansion (8342) is granted when it can be obtained and the castle
// has the EX points (8222 with what is left, then 8343 0); else refused (8343
// -1 not obtainable, -2 too few points). With --garden-labo 1 the laboratory
// card opens after the map change (1546 mode 1), with --castle-expansion 1 as
// well once the shop is closed.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

class CastleShopKeeper {
public:
    CastleShopKeeper();
    std::vector<std::vector<uint8_t>> OpeningRecords() const;
    // The answers to 8342; nothing for 8341 or other records.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    // A line for 8341 and 8342; empty for other records.
    static std::string Describe(const std::vector<uint8_t>& record);
    uint64_t ExPoints() const { return exPoints_; }
    // The shop's closings: the player's (8341) and those by an answer (8343).
    int32_t Closings() const { return closings_; }
    // The state of an expansion of the table; -1 for another id.
    int32_t State(int32_t expansionId) const;

private:
    std::vector<uint8_t> states_;
    uint64_t exPoints_ = 0;
    int32_t closings_ = 0;
};

// The laboratory card with its text and numbers (1546 mode 1).
std::vector<uint8_t> LaboCardRecord();

}  // namespace realm
