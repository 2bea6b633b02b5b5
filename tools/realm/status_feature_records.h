#pragma once
// Records of the game server's emotion, transmigration and military gauge
// messages that carry lists, for the realm's scripts and the tests (the
// scalar ones are written with ScalarRecord, record_lists.h).
#include <array>
#include <cstdint>
#include <vector>

namespace realm {

// 7400 (set B, up to 16 words) or 7430 (set A, up to 3).
std::vector<uint8_t> EmotionWordsRecord(uint16_t id, const std::vector<uint32_t>& words);
std::vector<uint8_t> TransMigrationInfoRecord(uint8_t layout, const std::vector<uint8_t>& rewards);

struct MilitaryGauge {
    std::vector<uint32_t> values;  // up to four
    uint32_t single1 = 0;
    uint32_t single2 = 0;
    uint8_t kind = 0;
    std::vector<uint32_t> six = std::vector<uint32_t>(6, 0);
    std::vector<uint16_t> pair1;
    std::vector<uint16_t> pair2;
};
std::vector<uint8_t> MilitaryGaugeRecord(const MilitaryGauge& gauge);

}  // namespace realm

namespace realm {

// The another-world book's records with lists: the skill list (9121), the
// distribution answer (9123) and the book update (9125); the scalar answers
// go through ScalarRecord.
std::vector<uint8_t> TalewindSkillListRecord(const std::vector<uint16_t>& ids, const std::vector<uint8_t>& levels);
std::vector<uint8_t> TalewindDistributeResultRecord(uint8_t result, const std::vector<uint16_t>& ids,
                                                    const std::vector<uint64_t>& amounts, uint64_t points);
// A page of the another-world book (9125): the first entry is the
// equipped one, then the page's six entries.
struct TalewindUpdate {
    uint8_t result = 0;
    uint8_t tab = 0;
    uint8_t page = 1;
    uint8_t pageCount = 1;
    uint64_t pool = 0;
    std::vector<uint16_t> entryIds;
    std::vector<uint64_t> pieceMasks;
    std::vector<uint8_t> levels;
    std::array<std::vector<uint64_t>, 6> skillExp;
};
std::vector<uint8_t> TalewindBookUpdateRecord(const TalewindUpdate& update);

}  // namespace realm
