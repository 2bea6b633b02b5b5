#pragma once
// Records of the game server's character action, bond and title messages for
// the realm's scripts and the tests.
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

}  // namespace realm
