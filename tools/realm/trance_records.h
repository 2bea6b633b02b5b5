/*
 * Declares free functions that each turn plain values into the bytes of one record, leaving the
 * sending to the caller. RealmTransStatus gathers the inputs of the one record that has too many
 * fields for a plain argument list.
 */
#pragma once
// Records of the game server's trance, item trance, link and transformation
// messages for the realm's scripts and the tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// A forward declaration is enough for the reference parameters below. Code that builds an item to
// pass in must include the full type itself.
struct RealmItem;

std::vector<uint8_t> TranceRecord(uint32_t trancerId, uint32_t hostId, int8_t result);
std::vector<uint8_t> TranceReleaseRecord(uint32_t trancerId, uint32_t hostId, uint8_t place, uint8_t cellX,
                                         uint8_t cellY, uint8_t direction);
std::vector<uint8_t> TranceCastTimeRecord(uint32_t durationMs);
std::vector<uint8_t> TransCatalogEntryRecord(uint32_t value, const std::string& name, const RealmItem& item);
std::vector<uint8_t> TransCatalogPageRecord(int16_t page);
// The members stand in the order in which TransStatusRecord writes them. The default result is 0,
// so a caller reporting a failure has to set it.
struct RealmTransStatus {
    int8_t result = 0;
    uint32_t a = 0, b = 0;
    uint8_t c = 0;
    std::vector<uint32_t> words;
    std::vector<uint16_t> values;
    uint8_t d = 0, e = 0;
};
std::vector<uint8_t> TransStatusRecord(const RealmTransStatus& status);
std::vector<uint8_t> TransItemInfoRecord(uint32_t value, const RealmItem& item);
std::vector<uint8_t> ItemTranceRecord(uint32_t serial, int8_t result, uint32_t value);
std::vector<uint8_t> ItemTranceReleaseRecord(int8_t result);
std::vector<uint8_t> CharaLinkRecord(uint32_t charaId, uint8_t slot, std::array<uint32_t, 3> values);
std::vector<uint8_t> CharaLinkShowRecord(uint32_t charaId, uint8_t a, uint8_t b);

}  // namespace realm
