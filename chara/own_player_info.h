#pragma once
// What the character code keeps of the own player for the heads-up windows:
// its base information, status words and holdings, filled by the status,
// experience, level and gold handlers. Main thread only.
#include <array>
#include <cstdint>
#include <string>

constexpr uint8_t kRaceDem = 3;

// The base information record of a character: its name, look values and
// classes. The look values (race to second hair colour) are the character's
// appearance codes; 0xFF or -1 means none.
struct CharaBaseInfo {
    std::u16string name;
    uint8_t race = 0;
    uint8_t form = 0;
    uint8_t sex = 0;
    int16_t face = 0;
    uint8_t expression = 0;
    int16_t hairStyle = 0;
    int8_t hairColour = 0;
    int16_t secondHairStyle = -1;
    uint8_t secondHairColour = 0;
    int16_t raceRank = 0;
    int16_t lateLook = 0;
    uint32_t ridingState = 0;
    uint8_t privileges[3] = {0, 0, 0};
    int16_t level = 0;
    int16_t jobLevel = 0;  // of tier-0 jobs
    // The levels of the jobs of tiers 1, 2 and 3 (job ids ending in 3, 5
    // and 7; job 120 is of tier 3).
    int16_t firstTierLevel = 0;
    int16_t secondTierLevel = 0;
    int16_t thirdTierLevel = 0;
    int32_t jobId = 0;
    int32_t dualJobId = 0;  // positive while a dual job is set
    int16_t dualJobLevel = 0;
    int16_t costLimit = 0;  // DEM
    uint8_t demForm = 0;
    uint8_t channelFlag = 0;
    uint8_t knightWarGroup = 0;  // bit 1, 2, 4 or 8: knight-war group 0..3
    uint32_t teamBits = 0;       // the war teams the character belongs to
    int16_t transmigrationValue = 0;
};

// The level field of a job's tier: the job level for tier 0 (and ids of no
// tier), the first, second or third tier level for the jobs ending in 3, 5
// and 7 (job 120 is of the third tier).
int16_t& JobTierLevel(CharaBaseInfo& base, int32_t jobId);
int16_t JobTierLevel(const CharaBaseInfo& base, int32_t jobId);

// Words 0, 4, 6, 8: current HP (low word), MP, SP, EP; 2, 5, 7, 9: the maxima.
struct CharaStatusInfo {
    std::array<int32_t, 12> words{};
    uint32_t stateFlags = 0;
    // The charges shown as marks around the character, and how many it can hold.
    uint8_t chargeCount = 0;
    uint8_t chargeMax = 0;
};

struct PlayerHoldings {
    int64_t gold = 0;
    int32_t baseExpPerMille = -1;  // -1 when the server sent amounts
    int32_t jobExpPerMille = -1;
    int64_t baseExp = -1;          // -1 when the server sent per-mille values
    int64_t jobExp = -1;
};

struct OwnPlayerInfo {
    CharaBaseInfo base;
    CharaStatusInfo status;
    PlayerHoldings holdings;
    int32_t levelSyncId = 0;  // positive while a level sync applies
    // The two wide values and the five class values of the last level-up.
    std::array<int64_t, 2> levelValues{};
    std::array<uint16_t, 5> classValues{};
    // States the shortcut menu lists its entries by.
    bool possessing = false;         // possesses another character
    bool linkedChara = false;        // any of the four link slots is used
    uint8_t bondState = 0;           // non-zero while in a bond
    bool tab1Membership = false;     // the friend window's tab 1 has a membership
    bool canUseAnotherWorld = false;
    uint8_t transmigrationLevel = 0;
    uint32_t cellAttribute = 0;  // of the server cell area the player stands in
};

OwnPlayerInfo& GetOwnPlayerInfo();
// Whether the own player exists (between its entry record and logout).
bool OwnPlayerExists();
