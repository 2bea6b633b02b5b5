#pragma once
// The minimap's war marks the realm plays. --map-war-marks 1: on the
// meadow the knight war's transport areas (7026 naming the meadow's row of
// "kwar_transport_area.csv"), a knight-war leader (7016) and a boss search
// result (1690) beside the script's mob search result. --map-abyss 1: the
// player is taken to the abyss floor 100010000 (map kind 16, on the
// meadow's files), whose team, target point, gates and members the minimap
// shows: the own team record and three members (8954), their values (8951:
// present, team colour and cell; the team's target point) and the floor's
// two gates (3200).
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kMapWarAreaMap = 10010000;  // the meadow's transport row
inline constexpr uint8_t kMapWarLeaderX = 30, kMapWarLeaderY = 56;
inline constexpr uint8_t kMapWarBossX = 56, kMapWarBossY = 30;

inline constexpr uint32_t kMapAbyssFloor = 100010000;
inline constexpr uint8_t kMapAbyssTargetX = 12, kMapAbyssTargetY = 40;
inline constexpr uint32_t kMapAbyssGate = 90000729;
inline constexpr uint32_t kMapAbyssSpecialGate = 90000731;
inline constexpr uint8_t kMapAbyssGateX = 20, kMapAbyssGateY = 12;
inline constexpr uint8_t kMapAbyssSpecialGateX = 44, kMapAbyssSpecialGateY = 12;
struct RealmAbyssMate {
    uint32_t id;
    uint8_t key;
    const char* name;
    uint32_t mapId;
    uint8_t present, colour, x, y;
};
// Brandt and Wren on the floor (team colours 0 and 1), Orrin elsewhere.
inline constexpr RealmAbyssMate kMapAbyssMates[] = {
    {9301, 1, "Brandt", kMapAbyssFloor, 1, 0, 36, 24},
    {9302, 2, "Wren", kMapAbyssFloor, 1, 1, 48, 30},
    {9303, 3, "Orrin", 10011000, 1, 0, 30, 30},
};

// 7026, 7016 and 1690 on the meadow.
std::vector<std::vector<uint8_t>> MapWarMarkRecords();
// The map change to the abyss floor at the cell.
std::vector<uint8_t> MapAbyssEntryRecord(uint8_t cellX, uint8_t cellY);
// Once on the floor: the team (the own character as its record), the
// members, their values and the gates.
std::vector<std::vector<uint8_t>> MapAbyssFloorRecords(uint32_t ownId, const std::string& ownName);

}  // namespace realm
