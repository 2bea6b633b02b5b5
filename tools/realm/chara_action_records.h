#pragma once
// Records of the game server's character action, bond and title messages for
// the realm's scripts and the tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// 4007: two values kept on a character.
std::vector<uint8_t> CharaValuesRecord(uint32_t charaId, uint32_t a, uint32_t b);
// 4631: an emotion played on a character.
std::vector<uint8_t> EmotionRecord(uint32_t charaId, uint32_t emotionId);
// 4638: a character's wait motion command.
std::vector<uint8_t> ActionCommandRecord(uint32_t charaId, int16_t command);
// 8171 and 8172: the own player's bond list and count.
std::vector<uint8_t> BondListRecord(uint32_t charaId, const std::string& name, int8_t position, uint32_t a,
                                    uint8_t b);
std::vector<uint8_t> BondCountRecord(uint32_t value, uint32_t bondValue, int8_t count);
// 9241, 9242: the own player's shown titles and another player's titles.
std::vector<uint8_t> TitleSetRecord(uint8_t result, const std::vector<uint32_t>& ids);
std::vector<uint8_t> PlayerTitlesRecord(uint32_t charaId, const std::vector<uint32_t>& ids);
// 9546 (table B) or 9547 (table A).
std::vector<uint8_t> TitleTableRecord(uint16_t id, const std::vector<uint32_t>& ids, const std::vector<uint64_t>& a,
                                      const std::vector<uint64_t>& b);
// 9545: the title flags and values.
std::vector<uint8_t> TitleFlagsRecord(const std::vector<uint64_t>& flags1, const std::vector<uint64_t>& values1,
                                      const std::vector<uint64_t>& flags2, const std::vector<uint64_t>& values2);

// 575: a character's level-up (kind 1 level, 2 job level).
struct RealmLevelUp {
    uint32_t charaId = 0;
    uint8_t level = 0, jobLevel = 0;
    uint32_t exp = 0, jobExp = 0;
    uint64_t value1 = 0, value2 = 0;
    std::array<uint16_t, 5> classValues{};
    uint8_t kind = 0;
};
std::vector<uint8_t> LevelUpRecord(const RealmLevelUp& up);
// 2542: the own point balance; a kind above 1 names its notice.
std::vector<uint8_t> PointUpdateRecord(uint32_t points, int8_t kind, uint32_t value);
std::vector<uint8_t> Notice7336Record(uint32_t value, const std::string& text);

}  // namespace realm
