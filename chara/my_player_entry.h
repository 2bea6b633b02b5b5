#pragma once
// The own player as the game server hands it over on entry (message 511):
// the values its creation takes and those stored on it afterwards. The
// character manager creates the player from them and keeps them with it.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCharacter;

// What the creation of the own player takes.
struct MyPlayerCreateValues {
    uint32_t objectId = 0;
    std::u16string name;
    // The appearance and class values in message order (twelve values of
    // u8 and u16 widths, widened).
    std::array<uint16_t, 12> looks{};
    uint32_t createValue1 = 0;
    uint32_t createValue2 = 0;
    uint8_t createValue3 = 0;
    int32_t mapId = 0;
    uint8_t cellX = 0;
    uint8_t cellY = 0;
};

// What the entry stores on the own player once it exists.
struct MyPlayerEntryValues {
    uint32_t characterId = 0;
    uint32_t value3 = 0;
    std::array<uint64_t, 8> status{};  // two widened words, then six more
    uint16_t value30 = 0;
    std::vector<uint16_t> list1;  // at most 8
    std::vector<uint16_t> list2;  // at most 20
    bool markSet = false;  // value35 and value36 stored
    uint32_t value35 = 0;
    uint8_t value36 = 0;
    uint64_t money = 0;
    uint32_t points = 0;
    uint8_t value40 = 0;
    std::vector<uint32_t> equipment;  // at most 16
    uint32_t handValue = 0;           // both hands
    uint32_t value48 = 0, value49 = 0, value50 = 0;
    int8_t lookByte = 0;  // both look bytes
    uint8_t value52 = 0;
    std::array<uint32_t, 4> values{};
    uint16_t titleId = 0;
    std::u16string titleText;  // the title shown over the player
};

// Has the character manager create the own player from the values (an own
// player that exists already stays as it is) and keeps the values; null
// without a manager or when the manager refuses the id.
CCharacter* CreateMyPlayerFromEntry(const MyPlayerCreateValues& values);
// Deletes the own player and forgets its values and quest state (logout).
void ReleaseMyPlayer();

// The own player's job as the game server tells it, written both into the
// own player character's base information and into the own player's values
// that the windows and rules read: the job id and the joint job id (above 0
// while a joint job is set).
void SetOwnJob(int32_t jobId, int32_t jointJobId);
// The base level and the levels of the job tiers 0 to 3.
struct OwnJobLevels {
    int16_t level = 0;
    int16_t jobLevel = 0;  // tier 0
    int16_t firstTierLevel = 0;
    int16_t secondTierLevel = 0;
    int16_t thirdTierLevel = 0;
};
void SetOwnJobLevels(const OwnJobLevels& levels);
// The class levels a level-up tells: the levels of the job tiers 0 to 3 and
// the joint job's level.
void SetOwnClassLevels(const std::array<int16_t, 5>& levels);
// A job level for the class the player is in now: the joint job's while one
// is set, else the level of its job's tier.
void SetOwnCurrentJobLevel(int16_t level);

// The creation values and the stored values of the current own player.
const MyPlayerCreateValues& GetMyPlayerCreateValues();
MyPlayerEntryValues& GetMyPlayerEntryValues();
// How many times the own player's model was reloaded and its mark effects
// refreshed.
int32_t GetMyPlayerModelReloads();
void ReloadMyPlayerModel();
