#pragma once
// The realm's abyss: with --abyss 1 the game server lists three abyss teams
// after the map change (8930, the client asks for the page, 8932), one of
// them locked. It opens the creation window (8934 -> 8935 with a log point),
// founds the team the player creates (8937 -> 8938 and the own member entry),
// answers a join (8940: the open team takes the player, 8941 and 8954; the
// locked one only with the password "abyss"), a leave or break-up (8946,
// 8948 -> 8947, 8949). Closing the list (8933) starts the ranking (8950, the
// lobby lists it) and a mission on floor 7 (8952) with a count and an hour.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmAbyssOpenTeamId = 1480;
inline constexpr uint32_t kRealmAbyssLockedTeamId = 1481;
inline constexpr uint32_t kRealmAbyssMissionMonster = 40001;  // the sample field rabbit
inline constexpr uint32_t kRealmAbyssLogPoint = 12;
inline constexpr uint32_t kRealmAbyssMissionSeconds = 3600;
inline constexpr uint16_t kRealmAbyssMissionCount = 5;
inline constexpr uint32_t kRealmAbyssMissionFloor = 7;
inline constexpr const char* kRealmAbyssPassword = "abyss";

class AbyssKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    static bool Handles(uint16_t id);
    // The list's reload that makes the client ask for the first page.
    static std::vector<uint8_t> ReloadRecord();
    // The answer to a client record of the abyss team messages; the own
    // character joins under its id and name.
    Records Answer(const uint8_t* record, int length, uint32_t ownId, const std::string& ownName);

    // What the client sent, for the tests.
    std::vector<int32_t> pagesAsked;
    int32_t joinsAsked = 0;
    std::string lastPassword;
    std::string createdName;
    uint32_t ownTeam = 0;  // 0: none

private:
    Records Create(const uint8_t* record, int length, uint32_t ownId, const std::string& ownName);
    Records Join(const uint8_t* record, int length, uint32_t ownId, const std::string& ownName);
};

}  // namespace realm
