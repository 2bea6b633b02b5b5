#pragma once
// Records of the game server's team and room lists (abyss teams, 8932, and
// partner-protect rooms, 9052) for the realm's scripts and the tests; the
// other messages of those features go through LayoutRecord.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

struct RealmAbyssTeam {
    uint32_t teamId = 0;
    std::string name;
    std::string leader;
    std::string comment;
    std::array<uint8_t, 5> flags{};     // A to E
    uint32_t valueF = 0;
    std::array<uint16_t, 4> values{};   // G to J
};
std::vector<uint8_t> AbyssTeamListRecord(uint8_t result, uint16_t pageCount, uint16_t page,
                                         const std::vector<RealmAbyssTeam>& teams);

struct RealmPartnerProtectRoom {
    uint32_t roomId = 0;
    std::string name;
    std::string master;
    std::string comment;
    std::array<uint8_t, 3> flags{};  // A, B, C
    uint32_t valueD = 0;
    uint8_t flagE = 0;
};
std::vector<uint8_t> PartnerProtectRoomListRecord(uint8_t result, uint16_t pageCount, uint16_t page,
                                                  const std::vector<RealmPartnerProtectRoom>& rooms);

}  // namespace realm
