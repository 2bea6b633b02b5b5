/*
 * Matches a client's event request against a fixed table of gates and builds the map change to the
 * far side; PassGate does the parsing and uses FindGatePassage for the lookup.
 */
#include "tools/realm/map_gates.h"

#include <cstdio>

#include "tools/realm/field_events.h"

namespace realm {

namespace {

constexpr uint16_t kGateEventRequest = 1510;

constexpr GatePassage kRealmGates[] = {
    {kMeadowGateId, kFordMapId, 6, 50},
    {kFordGateId, kMeadowMapId, 58, 50},
};

}  // namespace

std::optional<GatePassage> FindGatePassage(uint32_t gateId) {
    for (const GatePassage& gate : kRealmGates) {
        if (gate.gateId == gateId) return gate;
    }
    return std::nullopt;
}

std::vector<uint8_t> PassGate(const std::vector<uint8_t>& record, std::string* line) {
    // The size test covers the reads up to record[5]. The id is big-endian, so bytes 00 98 BD 91
    // give 10010001, the meadow gate.
    if (record.size() < 6 || (record[0] << 8 | record[1]) != kGateEventRequest) return {};
    const uint32_t id = static_cast<uint32_t>(record[2]) << 24 | static_cast<uint32_t>(record[3]) << 16 |
                        static_cast<uint32_t>(record[4]) << 8 | record[5];
    const std::optional<GatePassage> gate = FindGatePassage(id);
    if (!gate) return {};
    if (line != nullptr) {
        char text[96];
        std::snprintf(text, sizeof text, "game server: gate %u passed, to map %u at (%u, %u)", id, gate->toMap,
                      gate->cellX, gate->cellY);
        *line = text;
    }
    return MapChangeRecord(gate->toMap, gate->cellX, gate->cellY);
}

}  // namespace realm
