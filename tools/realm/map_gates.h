#pragma once
// The gates between the realm's two sample maps: the client reports the
// gate cell its character walked onto (1510 with the gate's event id, as
// for any event cell), and the realm moves the character to the gate's far
// side with a map change (4605). The meadow's east gate leads to Harrow
// ford, the ford's west gate back to the meadow; the arrival cell lies two
// cells inside the map, off the gate cell.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kMeadowMapId = 10010000;
inline constexpr uint32_t kFordMapId = 10011000;
inline constexpr uint32_t kMeadowGateId = 10010001;  // at (60, 50) on the meadow
inline constexpr uint32_t kFordGateId = 10011001;    // at (4, 50) on the ford

struct GatePassage {
    uint32_t gateId = 0;
    uint32_t toMap = 0;
    uint8_t cellX = 0;
    uint8_t cellY = 0;
};

// The passage of a gate id; nothing for an id that is no gate of the realm.
std::optional<GatePassage> FindGatePassage(uint32_t gateId);

// The map change answering a client's event request (1510) on a gate cell,
// and a line for the terminal; empty for every other record.
std::vector<uint8_t> PassGate(const std::vector<uint8_t>& record, std::string* line);

}  // namespace realm
